/*
 * Pins down the texts and files a report leaves the program with, and the way its batch filters
 * are read. The caption and filter tests call pure functions with literal input and compare whole
 * strings, so a change of wording or format has to be made here as well. The export test needs a
 * fixture query, because the kinds on offer are built from a layout together with its query. The
 * CSV tests write real files into a temporary folder and read them back byte for byte.
 */
#include "framework/preview/ExportFileName.h"
#include "report/screen/ReportBatchFilters.h"
#include "report/screen/ReportCaptions.h"
#include "report/screen/ReportCsvWriter.h"
#include "report/screen/ReportExportFormats.h"
#include "report/layouts/ReportLayoutSet.h"
#include "reportqueries/ReportFixture.h"
#include "reportengine/VectorRowSource.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The kinds the preview offers say what each writes of a report stopped on page 2.063: the PDF only
// the pages generated, the workbook and the CSV the whole report.
TEST(ExportKinds, EachKindSaysWhatItWritesOfAStoppedReport)
{
    ReportFixture data;
    report::ReportLayoutSet layouts{report::LayoutServices{}};
    // The order of the kinds matters as well as their texts: the list below is compared in
    // sequence, workbook first, then PDF, then CSV.
    const QVector<preview::ExportFormat> formats =
        report::reportExportFormats(layouts.layout(QStringLiteral("ppReport_FOM")), data.query());
    QStringList offered;
    for (const preview::ExportFormat &f : formats)
        offered << preview::exportFilterText(f, 2063);
    EXPECT_EQ(offered, (QStringList{"Planilha do Excel - o relatório inteiro (*.xlsx)",
                                    "Documento PDF - só as 2.063 páginas geradas (*.pdf)",
                                    "Linhas da consulta em CSV - o relatório inteiro (*.csv)"}));
    // A page count of 0 means the report was not stopped. Each kind then keeps its plain filter
    // text, with no remark about what it writes.
    for (const preview::ExportFormat &f : formats)
        EXPECT_EQ(preview::exportFilterText(f, 0), f.filter);
}

// The first flag gives "Estoque". The second and third both stand for direct application, so
// either one gives the same words, and setting both does not repeat them.
TEST(ItemKindCaption, NamesTheKindsChecked)
{
    using report::ReportCaptions::materiais;
    EXPECT_EQ(materiais(true, false, false), "Estoque");
    EXPECT_EQ(materiais(true, true, false), "Estoque/Aplicação Direta");
    EXPECT_EQ(materiais(true, false, true), "Estoque/Aplicação Direta");
    EXPECT_EQ(materiais(false, true, false), "Aplicação Direta");
    EXPECT_EQ(materiais(false, true, true), "Aplicação Direta");
}

// The printed document and its file are named after the report and its period.
TEST(DocumentName, NamesTheReportAndItsPeriod)
{
    using report::ReportCaptions::nomeDocumento;
    struct Case
    {
        QDate inicial, final;
        const char *name;
    };
    // A period is shortened to month and year only when it runs from the first to the last day of
    // one month. February 2024 therefore has to end on the 29th, and 1 to 30 January keeps both
    // dates because the 31st is absent. January to March is made of whole months but still prints
    // both dates, and a single day prints one date.
    const Case cases[] = {
        {{2026, 1, 1}, {2026, 1, 31}, "Consumo por Objeto de Custo 01/2026"},
        {{2024, 2, 1}, {2024, 2, 29}, "Consumo por Objeto de Custo 02/2024"},
        {{2026, 1, 1}, {2026, 1, 30}, "Consumo por Objeto de Custo 01/01/2026 a 30/01/2026"},
        {{2026, 1, 1}, {2026, 3, 31}, "Consumo por Objeto de Custo 01/01/2026 a 31/03/2026"},
        {{2026, 1, 10}, {2026, 1, 10}, "Consumo por Objeto de Custo 10/01/2026"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nomeDocumento(c.inicial, c.final), QString::fromUtf8(c.name));
    // The analytic report says so; the file offered for it has dashes where the title has slashes.
    const QString analitico = nomeDocumento({2026, 1, 5}, {2026, 1, 20}, true);
    EXPECT_EQ(analitico, "Consumo por Objeto de Custo - Analítico 05/01/2026 a 20/01/2026");
    // A slash would separate folders in a path, so 05/01/2026 becomes 05-01-2026 in the file name
    // while the title keeps its slashes.
    EXPECT_EQ(preview::ExportFileName::baseName(analitico),
              "Consumo por Objeto de Custo - Analítico 05-01-2026 a 20-01-2026");
}

TEST(BatchFilters, ReadsEveryFilterAndLeavesTheOthersUnset)
{
    // One name=value pair per line. The input mixes the forms a field can take: an empty value, a
    // repeated name, a value with spaces around it, the letter flags S and N, the digit flags 0
    // and 1, and words that become numbers, such as objeto and ultima, which both read as 1.
    const auto f = report::ReportBatchFilters::parse(
        "empresa=2\ndata-inicial=01/01/2026\ndata-final=\nfamilia=10\nobjeto-custo= 12 \nobjeto-custo=abc\n"
        "objetos-filhos=N\nagrupamento=objeto\nexibir-nivel=0\ndetalhes=1\nad-servico=1\nvalor=ultima\ngrafico=S");
    // The fields are optionals, and an unset optional equals no value. Each EXPECT_EQ against a
    // plain value thus checks both that the field was set and what it holds.
    EXPECT_EQ(f.empresa, 2);
    EXPECT_EQ(f.dataInicial, "01/01/2026");
    EXPECT_EQ(f.dataFinal, "") << "an empty value blanks the field";
    EXPECT_EQ(f.familia, 10);
    // Not named in the input, so it must stay unset. That differs from a flag named with 0 or N,
    // which is set to false, as exibirNivel is below.
    EXPECT_FALSE(f.grupo.has_value());
    EXPECT_EQ(f.objetosCusto, (QStringList{" 12 ", "abc"})) << "kept as typed";
    EXPECT_EQ(f.objetosFilhos, false);
    EXPECT_EQ(f.agrupamento, 1);
    EXPECT_EQ(f.exibirNivel, false);
    EXPECT_FALSE(f.exibirMateriais.has_value());
    EXPECT_EQ(f.detalhes, true);
    EXPECT_FALSE(f.estoque.has_value());
    EXPECT_EQ(f.adServico, true);
    EXPECT_EQ(f.valor, 1);
    EXPECT_EQ(f.grafico, true);
    EXPECT_FALSE(report::ReportBatchFilters::parse("valor=medio").grafico.has_value());
}

TEST(BatchFilters, RefusesUnknownNamesAndValuesAFieldCannotTake)
{
    // Each text breaks one rule: a name that does not exist, a code with more than digits in it, a
    // word outside the field's list, or a line without an equals sign. "sim" is refused by the
    // digit flag and by the letter flag alike.
    for (const char *lines : {"cor=azul", "familia=1 OR 1=1", "material=abc", "detalhes=sim", "valor=caro",
                              "agrupamento=grupo", "objetos-filhos=talvez", "empresa", "grafico=sim"}) {
        EXPECT_THROW(report::ReportBatchFilters::parse(QString::fromUtf8(lines)), std::invalid_argument) << lines;
    }
}

TEST(BatchFilters, LinesEndInLfOrCrLfAlike)
{
    // Cost objects are kept as typed, so they would show a carriage return left at the end of a
    // line: the list would hold "12\r" instead of "12".
    const auto f = report::ReportBatchFilters::parse("estoque=1\r\nobjeto-custo=12\r\nobjeto-custo=13\r\nvalor=ultima\r\n");
    EXPECT_EQ(f.estoque, true);
    EXPECT_EQ(f.objetosCusto, (QStringList{"12", "13"}));
    EXPECT_EQ(f.valor, 1);
}

TEST(BatchFilters, MessagesShowControlCharactersEscapedAndLongValuesCut)
{
    // Gives the refusal's text, or an empty string when the input is accepted, so a missing
    // refusal fails the comparison with the expected message.
    const auto messageOf = [](const QString &lines) {
        try {
            report::ReportBatchFilters::parse(lines);
        } catch (const std::invalid_argument &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    // One carriage return is taken as part of the line end. The second belongs to the value, which
    // makes it "1\r" and not a valid flag.
    EXPECT_EQ(messageOf("estoque=1\r\r"), "Valor inválido para estoque: \"1\\r\" (0 ou 1).");
    EXPECT_EQ(messageOf("familia=\x1b[2J"), "Valor inválido para familia: \"\\x1B[2J\" (um código numérico).");
    // The value has 5001 characters, and its final x makes it invalid as a code. The message keeps
    // the first 60 nines followed by an ellipsis, which holds the whole text under 120 characters.
    const QString cut = messageOf("material=" + QString(5000, u'9') + "x");
    EXPECT_LT(cut.size(), 120) << cut.toStdString();
    EXPECT_TRUE(cut.contains(QString(60, u'9') + QChar(0x2026))) << cut.toStdString();
}

TEST(CsvWriter, WritesTheRowsInTheAgreedFormat)
{
    using db::Variant;
    report::VectorRowSource rows({"CODIGO", "DESCRICAO", "QUANTIDADE", "VALOR", "DATA_ENTRADA", "VAZIO"});
    // The description contains both the separator and quotes, so the field is quoted and its inner
    // quotes doubled. 1234.5 must come out with a decimal comma and no thousands separator.
    rows.addRow({Variant::fromInt64(7), Variant::fromString("Cabo; 2,5 mm \"flex\""), Variant::fromDouble(1234.5),
                 Variant::fromDouble(-0.125), Variant::fromDate(QDateTime(QDate(2026, 1, 10), QTime(8, 5, 3))),
                 Variant()});
    // 10 is written without decimals and 1e-7 in full, not with an exponent. The empty string in
    // the last column leaves the same empty field as the null in the row above.
    rows.addRow({Variant::fromInt64(-3), Variant::fromString("Ação"), Variant::fromDouble(10), Variant::fromDouble(1e-7),
                 Variant::fromDate(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))), Variant::fromString("")});
    TempDir dir;
    const QString file = dir.file("rel.csv");
    report::ReportCsvWriter::write(rows, file);
    QFile in(file);
    // Opened without text mode, so the line ends are compared exactly as they were written.
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(in.readAll()),
              "CODIGO;DESCRICAO;QUANTIDADE;VALOR;DATA_ENTRADA;VAZIO\n"
              "7;\"Cabo; 2,5 mm \"\"flex\"\"\";1234,5;-0,125;10/01/2026 08:05:03;\n"
              "-3;Ação;10;0,0000001;31/12/2026 23:59:59;\n");
}

TEST(CsvWriter, FailsNamingTheFileAndLeavesNoneBehind)
{
    report::VectorRowSource rows({"A"});
    TempDir dir;
    // Nothing creates the subfolder, so the file cannot be opened for writing.
    const QString file = dir.file("falta/rel.csv");
    try {
        report::ReportCsvWriter::write(rows, file);
        // FAIL returns from the test and throws nothing, so the handler below cannot mistake it
        // for the expected error.
        FAIL() << "no folder to write into";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(file));
    }
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
