/*
 * Checks the SQL texts of the report as they are assembled from compiled-in resources: their
 * leading tag, their parameters, the shared fragments pulled in by include directives, and the
 * refusal of unknown names. Most tests only read text through QueryText, and some compare it with
 * the raw resource files; the last one needs the database fixture to learn the column names the
 * queries return. Anyone who renames a parameter, a fragment or a column has to change the
 * expectations here too.
 */
#include "ReportFixture.h"

#include "dataaccess/SqlDialect.h"
#include "report/queries/QueryText.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QStringList kReportTexts = {"Q_Relatorio", "Q_RelatorioObjetoCusto", "Q_RelatorioDetalhe",
                                  "Q_RelatorioObjetoCustoDetalhe"};

TEST(ReportQueryTexts, EveryReportTextAndTheCheckAreTaggedAfterTheirFirstKeyword)
{
    for (const QString &name : kReportTexts + QStringList{"Q_ValidaObjetoCusto"}) {
        const QString text = report::QueryText::text(name);
        // Only white space may come before SELECT, so a comment or a WITH clause at the top of a
        // text would fail.
        static const QRegularExpression firstKeyword(QStringLiteral("^\\s*SELECT\\s*/\\*PRG# 7823\\*/"));
        EXPECT_TRUE(firstKeyword.match(text).hasMatch()) << name.toStdString();
    }
}

TEST(ReportQueryTexts, EachReportTextHasItsSixteenParameters)
{
    // Fifteen names shared by the four texts; the sixteenth depends on how the text groups its
    // lines.
    const QStringList common = {"DATA_INICIAL", "DATA_FINAL",   "CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO",
                                "CODIGO_MATERIAL", "CODIGO_FAMILIA", "CODIGO_GRUPO", "ESTOQUE", "ADMATERIAL",
                                "ADSERVICO", "TODOS_OBJ_CUSTO", "INCLUIR_FILHOS", "EXIBE_MATERIAL", "TIPO", "VALOR"};
    for (const QString &name : kReportTexts) {
        QStringList expected = common;
        // Texts grouped by cost object can show or hide the family, and those grouped by family
        // can show or hide the cost object.
        expected << (name.contains("ObjetoCusto") ? "EXIBE_FAMILIA" : "EXIBE_OBJETO");
        QStringList found = db::SqlDialect::parameterNames(report::QueryText::text(name));
        // Upper case and sorting make spelling and order irrelevant, but the lists must still have
        // equal length, so a missing, extra or repeated name fails.
        for (QString &p : found)
            p = p.toUpper();
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected) << name.toStdString();
    }
    // Not upper-cased here: the check query must keep its parameter in lower case.
    EXPECT_EQ(db::SqlDialect::parameterNames(report::QueryText::text("Q_ValidaObjetoCusto")),
              QStringList{"codigo_objeto_custo"});
    EXPECT_TRUE(db::SqlDialect::parameterNames(report::QueryText::text("q_Empresa")).isEmpty());
}

TEST(ReportQueryTexts, SharedRunsAreIncludedOnceEachAndLeaveNoDirective)
{
    // Gives an empty string when the resource can't be opened, which the assertion on the fragment
    // below turns into a clear failure.
    const auto resource = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    for (const QString &fragmentName : {QStringLiteral("objetos_em_escopo"), QStringLiteral("movimentos_estoque")}) {
        QString fragment = resource(":/report/queries/fragments/" + fragmentName + ".sql");
        ASSERT_FALSE(fragment.isEmpty()) << fragmentName.toStdString();
        // Without this the fragment would end in a line break that belongs to the including text,
        // and the search would rest on what follows the directive.
        fragment.chop(1); // its last line end is the directive line's
        for (const QString &name : kReportTexts) {
            const QString raw = resource(":/report/queries/" + name + ".sql");
            // The line break in the pattern keeps a longer fragment name from matching and demands
            // that nothing follow the name on its line.
            EXPECT_EQ(raw.count("--@include " + fragmentName + "\n"), 1) << name.toStdString();
            const QString text = report::QueryText::text(name);
            // Counted in the assembled text, so it also catches a fragment pasted in by hand
            // beside its directive.
            EXPECT_EQ(text.count(fragment), 1) << name.toStdString() << " " << fragmentName.toStdString();
            EXPECT_FALSE(text.contains("--@include")) << name.toStdString();
        }
    }
}

TEST(ReportQueryTexts, ADirectiveNamesOnlyAFragmentThatIsCompiledIn)
{
    // The directive's line, indented as its surroundings, is replaced; the lines around it stay.
    const QString scope = report::QueryText::withFragments("--@include objetos_em_escopo");
    EXPECT_TRUE(scope.trimmed().startsWith("WITH RECURSIVE")) << scope.toStdString();
    // Leading and trailing blanks around the directive vanish with it, while the line breaks on
    // both sides remain.
    EXPECT_EQ(report::QueryText::withFragments("SELECT 1\n  --@include objetos_em_escopo  \nFROM X\n"),
              "SELECT 1\n" + scope + "\nFROM X\n");
    // An unknown name, a path out of the folder, a path into it and a directive with no name must
    // all be refused, not left in the SQL, where they would pass as ordinary comments.
    for (const char *directive : {"--@include inexistente", "--@include ../Q_Relatorio",
                                  "--@include fragments/objetos_em_escopo", "--@include"}) {
        // Written out instead of using EXPECT_THROW because the message is examined as well.
        try {
            report::QueryText::withFragments(QStringLiteral("SELECT 1\n") + directive);
            ADD_FAILURE() << directive << " was accepted";
        } catch (const std::invalid_argument &error) {
            // The directive word is 10 characters long, so the rest is the name, which the message
            // must quote. For the bare directive the name is empty and the search succeeds on any
            // message, leaving the exception itself as the check.
            const QString name = QString::fromLatin1(directive).mid(10).trimmed();
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(name)) << error.what();
        }
    }
}

TEST(ReportQueryTexts, LinesAreTheTextAndUnknownNamesAreRefused)
{
    const QStringList lines = report::QueryText::lines("q_Empresa");
    EXPECT_GT(lines.size(), 1);
    // Both sides are trimmed because only blank space at the ends may differ between the two
    // forms.
    EXPECT_EQ(lines.join('\n').trimmed(), report::QueryText::text("q_Empresa").trimmed());
    EXPECT_THROW(report::QueryText::lines("Q_Inexistente"), std::invalid_argument);
    // A name containing a path is refused in the same way as an unknown one.
    EXPECT_THROW(report::QueryText::lines("../hostdb/talvo"), std::invalid_argument);
}

TEST(ReportQueryTexts, OutputColumnsInPrintOrder)
{
    ReportFixture f;
    // The comparison is sensitive to order, so moving a column in the SELECT list fails even when
    // the set of names is unchanged.
    EXPECT_EQ(f.columnsOf("Q_Relatorio"),
              (QStringList{"TIPO", "DOCUMENTO", "USUARIO", "CODIGO_FAMILIA", "DESC_FAMILIA", "DESC_OBJETO_CUSTO",
                           "CODIGO_MATERIAL", "DESC_MATERIAL", "UND_MATERIAL", "QUANTIDADE", "VALOR",
                           "VALOR_UNITARIO_MEDIO", "P_DATA_INICIAL", "P_DATA_FINAL", "DESC_TIPO", "DATA_ENTRADA",
                           "MES_MOVIMENTO"}));
    // Same columns as the summary plus the commitment's code and description, which only the
    // analytic texts return.
    EXPECT_EQ(f.columnsOf("Q_RelatorioDetalhe"),
              (QStringList{"TIPO", "DOCUMENTO", "USUARIO", "CODIGO_FAMILIA", "DESC_FAMILIA", "DESC_OBJETO_CUSTO",
                           "CODIGO_EMPENHO", "CODIGO_MATERIAL", "DESC_MATERIAL", "UND_MATERIAL", "QUANTIDADE",
                           "VALOR", "VALOR_UNITARIO_MEDIO", "P_DATA_INICIAL", "P_DATA_FINAL", "DESC_TIPO",
                           "DATA_ENTRADA", "DESC_EMPENHO", "MES_MOVIMENTO"}));
    EXPECT_EQ(f.columnsOf("Q_RelatorioObjetoCusto"),
              (QStringList{"TIPO", "DOCUMENTO", "USUARIO", "CODIGO_OBJETO_CUSTO", "DESC_OBJETO_CUSTO",
                           "CLASSIFICACAO_OBJETO", "CODIGO_FAMILIA", "DESC_FAMILIA", "CODIGO_MATERIAL",
                           "DESC_MATERIAL", "UND_MATERIAL", "QUANTIDADE", "VALOR", "VALOR_UNITARIO_MEDIO",
                           "DESC_TIPO", "P_DATA_INICIAL", "P_DATA_FINAL", "DATA_ENTRADA", "MES_MOVIMENTO"}));
    // Adds the same two commitment columns to the cost-object summary; the cost object's code,
    // description and classification come before the family.
    EXPECT_EQ(f.columnsOf("Q_RelatorioObjetoCustoDetalhe"),
              (QStringList{"TIPO", "DOCUMENTO", "USUARIO", "CODIGO_OBJETO_CUSTO", "DESC_OBJETO_CUSTO",
                           "CLASSIFICACAO_OBJETO", "CODIGO_EMPENHO", "CODIGO_FAMILIA", "DESC_FAMILIA",
                           "CODIGO_MATERIAL", "DESC_MATERIAL", "UND_MATERIAL", "QUANTIDADE", "VALOR",
                           "VALOR_UNITARIO_MEDIO", "DESC_TIPO", "P_DATA_INICIAL", "P_DATA_FINAL", "DATA_ENTRADA",
                           "DESC_EMPENHO", "MES_MOVIMENTO"}));
}

} // namespace
