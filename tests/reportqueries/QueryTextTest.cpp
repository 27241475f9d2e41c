#include "ReportFixture.h"

#include "dataaccess/SqlDialect.h"
#include "report/queries/QueryText.h"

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
        static const QRegularExpression firstKeyword(QStringLiteral("^\\s*SELECT\\s*/\\*PRG# 7823\\*/"));
        EXPECT_TRUE(firstKeyword.match(text).hasMatch()) << name.toStdString();
    }
}

TEST(ReportQueryTexts, EachReportTextHasItsSixteenParameters)
{
    const QStringList common = {"DATA_INICIAL", "DATA_FINAL",   "CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO",
                                "CODIGO_MATERIAL", "CODIGO_FAMILIA", "CODIGO_GRUPO", "ESTOQUE", "ADMATERIAL",
                                "ADSERVICO", "TODOS_OBJ_CUSTO", "INCLUIR_FILHOS", "EXIBE_MATERIAL", "TIPO", "VALOR"};
    for (const QString &name : kReportTexts) {
        QStringList expected = common;
        expected << (name.contains("ObjetoCusto") ? "EXIBE_FAMILIA" : "EXIBE_OBJETO");
        QStringList found = db::SqlDialect::parameterNames(report::QueryText::text(name));
        for (QString &p : found)
            p = p.toUpper();
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected) << name.toStdString();
    }
    EXPECT_EQ(db::SqlDialect::parameterNames(report::QueryText::text("Q_ValidaObjetoCusto")),
              QStringList{"codigo_objeto_custo"});
    EXPECT_TRUE(db::SqlDialect::parameterNames(report::QueryText::text("q_Empresa")).isEmpty());
}

TEST(ReportQueryTexts, LinesAreTheTextAndUnknownNamesAreRefused)
{
    const QStringList lines = report::QueryText::lines("q_Empresa");
    EXPECT_GT(lines.size(), 1);
    EXPECT_EQ(lines.join('\n').trimmed(), report::QueryText::text("q_Empresa").trimmed());
    EXPECT_THROW(report::QueryText::lines("Q_Inexistente"), std::invalid_argument);
    EXPECT_THROW(report::QueryText::lines("../hostdb/talvo"), std::invalid_argument);
}

TEST(ReportQueryTexts, OutputColumnsInPrintOrder)
{
    ReportFixture f;
    EXPECT_EQ(f.columnsOf("Q_Relatorio"),
              (QStringList{"TIPO", "DOCUMENTO", "USUARIO", "CODIGO_FAMILIA", "DESC_FAMILIA", "DESC_OBJETO_CUSTO",
                           "CODIGO_MATERIAL", "DESC_MATERIAL", "UND_MATERIAL", "QUANTIDADE", "VALOR",
                           "VALOR_UNITARIO_MEDIO", "P_DATA_INICIAL", "P_DATA_FINAL", "DESC_TIPO", "DATA_ENTRADA"}));
    EXPECT_EQ(f.columnsOf("Q_RelatorioDetalhe"),
              (QStringList{"TIPO", "DOCUMENTO", "USUARIO", "CODIGO_FAMILIA", "DESC_FAMILIA", "DESC_OBJETO_CUSTO",
                           "CODIGO_EMPENHO", "CODIGO_MATERIAL", "DESC_MATERIAL", "UND_MATERIAL", "QUANTIDADE",
                           "VALOR", "VALOR_UNITARIO_MEDIO", "P_DATA_INICIAL", "P_DATA_FINAL", "DESC_TIPO",
                           "DATA_ENTRADA", "DESC_EMPENHO"}));
    EXPECT_EQ(f.columnsOf("Q_RelatorioObjetoCusto"),
              (QStringList{"TIPO", "DOCUMENTO", "USUARIO", "CODIGO_OBJETO_CUSTO", "DESC_OBJETO_CUSTO",
                           "CLASSIFICACAO_OBJETO", "CODIGO_FAMILIA", "DESC_FAMILIA", "CODIGO_MATERIAL",
                           "DESC_MATERIAL", "UND_MATERIAL", "QUANTIDADE", "VALOR", "VALOR_UNITARIO_MEDIO",
                           "DESC_TIPO", "P_DATA_INICIAL", "P_DATA_FINAL", "DATA_ENTRADA"}));
    EXPECT_EQ(f.columnsOf("Q_RelatorioObjetoCustoDetalhe"),
              (QStringList{"TIPO", "DOCUMENTO", "USUARIO", "CODIGO_OBJETO_CUSTO", "DESC_OBJETO_CUSTO",
                           "CLASSIFICACAO_OBJETO", "CODIGO_EMPENHO", "CODIGO_FAMILIA", "DESC_FAMILIA",
                           "CODIGO_MATERIAL", "DESC_MATERIAL", "UND_MATERIAL", "QUANTIDADE", "VALOR",
                           "VALOR_UNITARIO_MEDIO", "DESC_TIPO", "P_DATA_INICIAL", "P_DATA_FINAL", "DATA_ENTRADA",
                           "DESC_EMPENHO"}));
}

} // namespace
