/*
 * Exports report layouts to workbooks in a temporary folder and reads the files back, comparing
 * them with expected texts or with the display list of the same report. A test usually takes a
 * layout from the fixture's set, gives it rows and calls exported(), while the tests of failures
 * call the exporter directly and look at the error and at what is left in the folder.
 * fixtureRows() delivers rows already in group order, and printed() lists page texts in reading
 * order, so both sides can be compared as plain sequences. Several tests locate their rows from
 * the last frozen row, which holds the column headings, because the captions above it take up a
 * varying number of rows.
 */
#include "DisplayListQueries.h"
#include "ReportRows.h"
#include "XlsxContents.h"
#include "support/TempDir.h"

#include "report/layouts/ReportLayoutSet.h"
#include "reportengine/DisplayFormat.h"
#include "reportengine/PdfExporter.h"
#include "reportengine/XlsxExporter.h"
#include "support/SpreadsheetProgram.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>

using namespace report;
using Kind = BandRef::Kind;

namespace {

// The mask as DisplayFormat takes it. In the workbook's styles the same amounts carry
// "#,##0.00;-#,##0.00".
const QString totalFormat = QStringLiteral("#,0.00;-#,0.00");

// Two families, two cost objects, two materials, requisitions and returns: every group of every
// layout breaks at least once, and the amounts include negatives and fractions. The analytic
// layouts take one material each, to keep the fixture small.
QVector<ReportRow> fixtureRows(bool costObjectFirst, int materials = 2)
{
    QVector<ReportRow> rows;
    const QStringList families{QStringLiteral("FERRAGENS"), QStringLiteral("TINTAS")};
    const QStringList objects{QStringLiteral("MANUTENÇÃO"), QStringLiteral("PRODUÇÃO")};
    // Runs over all rows, so that each amount differs from the others and a total built from the
    // wrong rows shows up.
    int n = 0;
    // Gives 2 x 2 x 2 x materials rows: 16 by default, 8 with one material. The outer loop is the
    // outer group, which keeps the rows of a group together.
    for (int outer = 0; outer < 2; ++outer)
        for (int inner = 0; inner < 2; ++inner)
            for (const QString &tipo : {QStringLiteral("R"), QStringLiteral("D")})
                for (int material = 0; material < materials; ++material) {
                    ReportRow r;
                    const int f = costObjectFirst ? inner : outer;
                    const int o = costObjectFirst ? outer : inner;
                    r.familia = f + 1;
                    r.descFamilia = families[f];
                    r.objetoCusto = 10 * (o + 1);
                    r.descObjetoCusto = objects[o];
                    r.material = 100 + material;
                    r.tipo = tipo;
                    // Returns are negative in both quantity and value. With two materials, row 0
                    // is worth 1234.567 and row 2, the first return, -(1234.567 + 34.5) =
                    // -1269.067, so the two kinds do not cancel out in the totals.
                    r.quantidade = tipo == u"D" ? -1.5 : 2 + n;
                    r.valor = (tipo == u"D" ? -1 : 1) * (1234.567 + 17.25 * n);
                    ++n;
                    rows.append(r);
                }
    return rows;
}

// googletest builds a new fixture for each test, so captions and rows set on a layout in one test
// do not reach the layouts of the next.
class XlsxExportTest : public ::testing::Test
{
protected:
    XlsxExportTest()
    {
        // The services must be filled in before the set is built from them. The store code and the
        // company name turn up again in the caption rows that the tests check.
        LayoutServices s;
        s.usuario = [] { return QStringLiteral("MARIA"); };
        s.almoxarifadoCodigo = [] { return QStringLiteral("3"); };
        s.almoxarifadoDescricao = [] { return QStringLiteral("ALMOXARIFADO CENTRAL"); };
        s.razaoSocial = [] { return db::Variant::fromString("EMPRESA MODELO LTDA"); };
        layouts = std::make_unique<ReportLayoutSet>(s);
    }

    // Called both after generate() and without it. A failed export is reported but does not stop
    // the test, since a function that returns a value cannot use ASSERT. The default name is the
    // same at each call, so read what you need from the file before exporting again.
    XlsxContents exported(ReportLayout &layout, const QString &name = QStringLiteral("relatorio.xlsx"))
    {
        QString error;
        EXPECT_TRUE(XlsxExporter::exportToFile(layout.report(), temp.file(name), {}, &error)) << error.toStdString();
        return XlsxContents::read(temp.file(name));
    }

    // Finds the topmost row whose first cell is exactly this text. The -1 for a missing one can be
    // passed on to text(), which finds no such row and returns "", so the caller's comparison
    // fails instead of crashing.
    static int rowOf(const XlsxContents &x, const QString &firstCell)
    {
        for (auto it = x.rows.begin(); it != x.rows.end(); ++it)
            if (it->value(0).value == firstCell)
                return it.key();
        return -1;
    }

    TempDir temp;
    std::unique_ptr<ReportLayoutSet> layouts;
};

// Texts a band kind printed, page by page, top to bottom, left to right.
QStringList printed(const PageDisplayList &list, const std::function<bool(const DisplayText &)> &wanted)
{
    QStringList out;
    for (const DisplayPage &page : list.pages) {
        // Sorted page by page, because the tops start again on each page.
        QVector<DisplayText> texts;
        for (const DisplayText &t : page.texts)
            if (wanted(t))
                texts.append(t);
        // The top decides before the left, so texts count as one line only when their tops are
        // exactly equal. Texts at the same position keep the order in which they were drawn.
        std::stable_sort(texts.begin(), texts.end(), [](const DisplayText &a, const DisplayText &b) {
            return std::pair(a.rectMm.top(), a.rectMm.left()) < std::pair(b.rectMm.top(), b.rectMm.left());
        });
        for (const DisplayText &t : texts)
            out.append(t.text);
    }
    return out;
}

} // namespace

// The workbook's document title names the period, as the PDF's does; the sheet's title row is the
// report's.
TEST_F(XlsxExportTest, DocumentTitleIsTheReportsDocumentName)
{
    ReportLayout &layout = layouts->layout(QStringLiteral("ppReport_FAnalitico"));
    layout.setRowSource(reportRows({ReportRow{}}));
    layout.report().setDocumentName(QStringLiteral("Consumo por Objeto de Custo - Analítico 05/01/2026 a 20/01/2026"));
    ASSERT_TRUE(layout.report().generate());
    const XlsxContents x = exported(layout);
    EXPECT_EQ(x.title, "Consumo por Objeto de Custo - Analítico 05/01/2026 a 20/01/2026");
    // The title row leaves out the period that the document name carries.
    EXPECT_EQ(x.text(0, 0), "Consumo por Objeto de Custo - Analítico");
    layout.report().setDocumentName(QString());
}

// A text column of the analytic workbook is as wide as its longest text, so print and screen show
// logins and account names whole.
TEST_F(XlsxExportTest, TextColumnsAreAsWideAsTheirLongestText)
{
    ReportLayout &layout = layouts->layout(QStringLiteral("ppReport_OAnalitico"));
    ReportRow r;
    // 21 characters, so the column must be at least 21 wide: a sheet's column widths are counted
    // in characters.
    r.usuario = QStringLiteral("MARIANA.CAIXETA.SOUZA");
    r.descEmpenho = QStringLiteral("3101004 3.1.01.004 - Equipamentos de proteção individual");
    layout.setRowSource(reportRows({r}));
    ASSERT_TRUE(layout.report().generate());
    const XlsxContents x = exported(layout);
    // XlsxContents keeps no column widths, so they are taken from the raw XML.
    const QString sheet = QString::fromUtf8(XlsxContents::part(temp.file(QStringLiteral("relatorio.xlsx")),
                                                               QStringLiteral("xl/worksheets/sheet1.xml")));
    // Finds the first cell with the text and looks up the width of its column. The result is -1
    // when no cell has the text, and 0 when no col element matches, so either case fails the
    // comparison.
    const auto widthOf = [&](const QString &text) {
        for (auto row = x.rows.begin(); row != x.rows.end(); ++row)
            for (auto cell = row->begin(); cell != row->end(); ++cell)
                if (cell->value == text) {
                    // The col element counts columns from 1, hence the + 1: a cell in column 7
                    // looks for min="8" max="8". The pattern expects an element for that one
                    // column, with the attributes in this order.
                    const QRegularExpression re(
                        QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"([0-9.]+)\"").arg(cell.key() + 1));
                    return re.match(sheet).captured(1).toDouble();
                }
        return -1.0;
    };
    EXPECT_GE(widthOf(r.usuario), r.usuario.size());
    EXPECT_GE(widthOf(r.descEmpenho), r.descEmpenho.size());
}

// The pages cut a long caption or group name to their width; the cells carry it whole.
TEST_F(XlsxExportTest, CellsCarryTheWholeTextsThatThePagesCut)
{
    QStringList codes;
    for (int i = 0; i < 40; ++i)
        codes << QString::number(3101001 + i);
    // 40 codes of 7 digits and 39 separators of 3 characters make 397 characters, far more than a
    // line of the page holds.
    const QString list = codes.join(QStringLiteral(" - "));
    ReportRow r;
    // trimmed() drops the space after the last repeat, so that the end of the name can be compared
    // exactly.
    r.descFamilia = QStringLiteral("7 - ") + QStringLiteral("INSUMOS AGRÍCOLAS E DEFENSIVOS ").repeated(4).trimmed();
    r.descObjetoCusto = QStringLiteral("3101001 - ") + QStringLiteral("CENTRO DE USINAGEM ").repeated(6).trimmed();
    for (const char *name : {"ppReport_FOM", "ppReport_OFM"}) {
        SCOPED_TRACE(name);
        ReportLayout &layout = layouts->layout(QString::fromLatin1(name));
        layout.setCaption(QStringLiteral("lblObjetoCusto"), list);
        layout.setRowSource(reportRows({r}));
        ASSERT_TRUE(layout.report().generate());
        const PageDisplayList &pages = layout.report().displayList();
        // Makes sure that the page really shortened the caption: the full list ends in a digit,
        // not in a bracket. Without this the check on the cell would prove nothing about cut
        // texts.
        ASSERT_TRUE(displaylist::firstText(pages.pages[0], "lblObjetoCusto")->text.endsWith(u')'));
        const XlsxContents x = exported(layout);
        EXPECT_EQ(x.text(rowOf(x, "Objetos de Custo:"), 1), list);
        QStringList labels;
        for (auto it = x.rows.begin(); it != x.rows.end(); ++it)
            labels << it->value(0).value;
        // In the sheet a group header is one cell, with the label and the name joined.
        const QString family = QStringLiteral("Família: ") + r.descFamilia;
        const QString costObject = QStringLiteral("Objeto Custo: ") + r.descObjetoCusto;
        EXPECT_TRUE(labels.contains(family)) << labels.join(u'|').toStdString();
        EXPECT_TRUE(labels.contains(costObject)) << labels.join(u'|').toStdString();
        for (const QString &label : labels)
            EXPECT_FALSE(label.contains(u'…')) << label.toStdString();
    }
}

TEST_F(XlsxExportTest, EveryLayoutExportsTheGroupsSubtotalsAndGrandTotalOfItsPages)
{
    layouts->setCaptionInAll(QStringLiteral("lblMateriais"), QStringLiteral("Estoque"));
    for (const QString &name : ReportLayoutSet::names()) {
        SCOPED_TRACE(name.toStdString());
        ReportLayout &layout = layouts->layout(name);
        const Layout &def = layout.report().layout();
        const bool analytic = name.endsWith(u"Analitico");
        // The rows must arrive in the order of the layout's groups, and the layouts whose names
        // start with ppReport_O group by cost object first.
        const QVector<ReportRow> rows = fixtureRows(name.startsWith(u"ppReport_O"), analytic ? 1 : 2);
        layout.setRowSource(reportRows(rows));
        ASSERT_TRUE(layout.report().generate());
        const PageDisplayList &pdf = layout.report().displayList();
        const XlsxContents x = exported(layout);
        // Also the outline level of the detail lines: the header of group i has level i, and the
        // details lie one below the innermost header.
        const int groups = int(def.groups.size());

        // Frame: title, sheet name, the filter captions above the table, frozen headings with a filter.
        EXPECT_EQ(x.title, analytic ? "Consumo por Objeto de Custo - Analítico" : "Consumo por Objeto de Custo");
        EXPECT_EQ(x.text(0, 0), x.title);
        EXPECT_EQ(x.sheetName, "Consumo por Objeto de Custo");
        // Row 0 is the title, so a caption must lie below it; the -1 for a missing caption fails
        // here too.
        for (const char *caption : {"Empresa:", "Período:", "Família:", "Grupo:", "Material:", "Objetos de Custo:",
                                    "Almoxarifado:", "Valor Unitário Por:", "Materiais:"})
            EXPECT_GT(rowOf(x, caption), 0) << caption;
        EXPECT_EQ(x.text(rowOf(x, "Empresa:"), 1), "EMPRESA MODELO LTDA");
        EXPECT_EQ(x.text(rowOf(x, "Período:"), 1), "01/03/2024 a 31/03/2024");
        EXPECT_TRUE(x.text(rowOf(x, "Almoxarifado:"), 1).startsWith("(3)"));
        // The report code printed beside the last caption in some layouts belongs to no caption.
        EXPECT_EQ(x.text(rowOf(x, "Materiais:"), 1), "Estoque");
        // frozenRows is a count and the headings are the last frozen row. With 11 frozen rows the
        // heading has index 10 and the filter starts at A11.
        const int heading = x.frozenRows - 1;
        ASSERT_GT(heading, rowOf(x, "Materiais:"));
        EXPECT_TRUE(x.autoFilter.startsWith(QStringLiteral("A%1:").arg(heading + 1))) << x.autoFilter.toStdString();
        int detailColumns = 0;
        for (const LayoutItem &item : def.detail.items)
            if (item.kind == LayoutItem::Kind::Field) {
                EXPECT_FALSE(x.text(heading, detailColumns).isEmpty()) << item.name.toStdString();
                ++detailColumns;
            }
        // Together with the loop above, this shows that there is one heading per detail field and
        // none besides.
        EXPECT_EQ(x.rows[heading].size(), detailColumns);

        // Body: header rows per group level, detail lines, a subtotal row per footer, the grand total.
        QVector<QStringList> headerLabels(groups);
        QStringList totals;
        int details = 0;
        // If nothing follows the headings, find() gives end() and the loop is skipped; the
        // comparisons after it then fail on empty lists.
        for (auto it = x.rows.find(heading + 1); it != x.rows.end(); ++it) {
            const int level = x.outlineLevels.value(it.key(), 0);
            // One formula is enough to make a row a total. This is decided before the outline
            // level is used, so a total row is not taken for a detail or a header, whatever its
            // level.
            const bool hasFormula = std::any_of(it->begin(), it->end(), [](const XlsxCell &c) { return !c.formula.isEmpty(); });
            if (hasFormula) {
                for (auto c = it->begin(); c != it->end(); ++c) {
                    if (c->formula.isEmpty())
                        continue;
                    // Formatted with the mask of the pages, so that the stored number can be
                    // compared with the printed text.
                    totals.append(DisplayFormat::formatNumber(c->value.toDouble(), totalFormat));
                    // A program that recomputes gets the very amount the pages print.
                    const auto again = x.recomputed(it.key(), c.key());
                    ASSERT_TRUE(again) << c->formula.toStdString();
                    // The tolerance only absorbs the rounding of adding doubles in another order
                    // or from their stored decimals.
                    EXPECT_NEAR(*again, c->value.toDouble(), 1e-6) << c->formula.toStdString();
                    EXPECT_EQ(x.format(it.key(), c.key()), "#,##0.00;-#,##0.00");
                }
            } else if (level == groups) {
                ++details;
            } else {
                // What remains has to be a group header, with a level below groups, because the
                // level is the index here.
                headerLabels[level].append(it->value(0).value);
            }
        }
        // A summary folds the rows of a key it shows (requisition and return, other levels) into one line.
        EXPECT_EQ(details, layout.report().printedRows()->rowCount());
        // The analytic layouts print a line for each input row, so the count is also known from
        // the fixture: 8.
        if (analytic) {
            EXPECT_EQ(details, rows.size());
        }
        // Takes the amounts from the footers and the summary and leaves out their "Total" labels.
        // Reading order on the pages is also the order of the totals down the sheet and across
        // each row, so the lists must match item by item.
        const QStringList pdfTotals = printed(pdf, [](const DisplayText &t) {
            return (t.band.kind == Kind::GroupFooter || t.band.kind == Kind::Summary) && t.text != u"Total";
        });
        EXPECT_EQ(totals, pdfTotals);
        for (int level = 0; level < groups; ++level) {
            // The names of the header's fields separate the group's value from the fixed label
            // printed beside it.
            QStringList fields;
            for (const LayoutItem &item : def.groups[level].header.items)
                if (item.kind == LayoutItem::Kind::Field)
                    fields.append(item.name);
            QStringList pdfHeaders = printed(pdf, [&](const DisplayText &t) {
                return t.band.kind == Kind::GroupHeader && t.band.group == level && fields.contains(t.source);
            });
            // A header reprinted at the top of a page repeats the one before it; in this fixture two
            // groups that follow each other never share a name.
            pdfHeaders.erase(std::unique(pdfHeaders.begin(), pdfHeaders.end()), pdfHeaders.end());
            // An ASSERT, since the loop below indexes both lists by the same i.
            ASSERT_EQ(headerLabels[level].size(), pdfHeaders.size()) << level;
            // The cell has the label in front and the page text does not: "Família: FERRAGENS"
            // ends with "FERRAGENS".
            for (int i = 0; i < pdfHeaders.size(); ++i)
                EXPECT_TRUE(headerLabels[level][i].endsWith(pdfHeaders[i])) << headerLabels[level][i].toStdString();
        }
    }
}

TEST_F(XlsxExportTest, NumbersAndDatesStayNumbersWithTheLayoutsFormatsAndGroupsCarryOutlineLevels)
{
    ReportLayout &layout = layouts->layout("ppReport_FAnalitico");
    layout.setRowSource(reportRows(fixtureRows(false)));
    const XlsxContents x = exported(layout);
    const int heading = x.frozenRows - 1;
    const int firstDetail = heading + 4; // family, cost object and kind headers come first
    // A header of the outermost group has level 0, which is also what a row without a level gives.
    EXPECT_EQ(x.outlineLevels.value(heading + 1, 0), 0);
    EXPECT_EQ(x.outlineLevels.value(heading + 2), 1);
    EXPECT_EQ(x.outlineLevels.value(heading + 3), 2);
    EXPECT_EQ(x.outlineLevels.value(firstDetail), 3);
    EXPECT_EQ(x.text(heading + 1, 0), "Família: FERRAGENS");
    EXPECT_EQ(x.text(heading + 2, 0), "Objeto Custo: MANUTENÇÃO");
    EXPECT_EQ(x.text(heading + 3, 0), "Tipo: REQUISIÇÃO");
    EXPECT_EQ(x.text(heading, 0), "Data");
    EXPECT_EQ(x.text(heading, 7), "Código Empenho");

    const XlsxCell date = *x.cell(firstDetail, 0);
    EXPECT_FALSE(date.isText);
    // A date is stored as a count of days with the time as a fraction: 45356 is 5 March 2024 and
    // 8.5 / 24 is half past eight. The time stays in the cell although the format shows the date
    // alone.
    EXPECT_NEAR(date.value.toDouble(), 45356 + 8.5 / 24, 1e-6); // 05/03/2024 08:30
    EXPECT_EQ(x.format(firstDetail, 0), "dd/mm/yyyy");
    EXPECT_EQ(x.text(firstDetail, 3), "100");
    EXPECT_FALSE(x.cell(firstDetail, 3)->isText);
    EXPECT_EQ(x.format(firstDetail, 9), "#,##0.000;-#,##0.000");
    EXPECT_EQ(x.format(firstDetail, 10), "#,##0.00;-#,##0.00");
    // The first fixture row, with n = 0. The format shows two decimals, but the cell must keep all
    // three, or the sums would be taken from rounded amounts.
    EXPECT_EQ(x.text(firstDetail, 10), "1234.567");
}

// The writer prints its doubles with the C library, whose LC_NUMERIC the host or Qt may have set to
// the users' "pt_BR": the workbook must not change with it (a comma makes 188,49 read as 188).
TEST_F(XlsxExportTest, TheWorkbookIsTheSameUnderEveryCLocale)
{
    ReportLayout &layout = layouts->layout("ppReport_FAnalitico");
    layout.setRowSource(reportRows(fixtureRows(false)));
    // Copied into a string, because a later setlocale() call may overwrite the buffer that the
    // pointer refers to.
    const std::string processLocale = setlocale(LC_NUMERIC, nullptr);
    QMap<QString, QByteArray> sheets;
    for (const char *locale : {"pt_BR.UTF-8", "C.UTF-8"}) {
        // setlocale() returns null and changes nothing when the locale is not installed.
        ASSERT_TRUE(setlocale(LC_NUMERIC, locale)) << locale << " missing: bash scripts/install-deps.sh tests";
        const QString name = QStringLiteral("relatorio-%1.xlsx").arg(QLatin1String(locale));
        QString error;
        const bool written = XlsxExporter::exportToFile(layout.report(), temp.file(name), {}, &error);
        // Restored before anything can end the test, so that a failed export does not leave its
        // locale to the tests that follow.
        setlocale(LC_NUMERIC, processLocale.c_str());
        ASSERT_TRUE(written) << error.toStdString();
        sheets[QLatin1String(locale)] = XlsxContents::part(temp.file(name), QStringLiteral("xl/worksheets/sheet1.xml"));
        const XlsxContents x = XlsxContents::read(temp.file(name));
        // Four rows below the headings, after the three group headers, is the first detail line.
        EXPECT_EQ(x.text(x.frozenRows - 1 + 4, 10), "1234.567") << locale;
    }
    // Two parts that could not be read would both be empty and compare as equal.
    ASSERT_FALSE(sheets.first().isEmpty());
    EXPECT_EQ(sheets.first(), sheets.last());
    // Looks for a decimal comma in a cell value or at the start of an attribute: "<v>188,49"
    // matches, "<v>188.49" does not.
    static const QRegularExpression commaNumber(QStringLiteral("(<v>|=\")[-0-9.]*,[0-9]"));
    EXPECT_FALSE(QString::fromUtf8(sheets.first()).contains(commaNumber));
}

TEST_F(XlsxExportTest, AReportWithoutRowsHasItsHeadingsAndNoTotals)
{
    ReportLayout &layout = layouts->layout("ppReport_FOM");
    layout.setRowSource(reportRows({}));
    const XlsxContents x = exported(layout);
    const int heading = x.frozenRows - 1;
    EXPECT_EQ(x.text(heading, 1), "Material");
    // The headings are the last row of all, so an empty report gets no grand total of zero either.
    EXPECT_EQ(x.rows.lastKey(), heading);
}

// Every kind of file says why it could not be written in the same words.
TEST_F(XlsxExportTest, APdfAndAWorkbookThatCannotBeWrittenSayTheSameCause)
{
    ReportLayout &layout = layouts->layout("ppReport_FOM");
    layout.setRowSource(reportRows(QVector<ReportRow>(3)));
    QString pdfError, xlsxError;
    // The folder is not created beforehand, and the exporters are expected to refuse it rather
    // than create it.
    const QString folder = temp.file("nao/existe");
    EXPECT_FALSE(PdfExporter::exportToFile(layout.report(), folder + "/r.pdf", {}, &pdfError));
    EXPECT_FALSE(XlsxExporter::exportToFile(layout.report(), folder + "/r.xlsx", {}, &xlsxError));
    EXPECT_EQ(pdfError, "Não foi possível gravar o arquivo " + folder + "/r.pdf: A pasta informada não existe.");
    EXPECT_EQ(xlsxError, "Não foi possível gravar o arquivo " + folder + "/r.xlsx: A pasta informada não existe.");
}

TEST_F(XlsxExportTest, CancelledOrFailedExportLeavesNoFileAndKeepsAnOldOne)
{
    ReportLayout &layout = layouts->layout("ppReport_FOM");
    QVector<ReportRow> rows(2000);
    // With equal materials the summary layout would fold the rows into one line, and the export
    // would not reach the 1000 rows at which it is cancelled.
    for (int i = 0; i < rows.size(); ++i)
        rows[i].material = 100 + i; // a line each
    layout.setRowSource(reportRows(rows));
    const QString file = temp.file("relatorio.xlsx");
    {
        // The block closes the file, and so writes its content out, before the export starts.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QString error;
    int heard = 0;
    // Returning false from the callback cancels the export. It first does so at a count of 1000 or
    // more, so the check for exactly 1000 also holds the exporter to a reporting step that lands
    // on that number; calls every 300 rows would give 1200.
    EXPECT_FALSE(XlsxExporter::exportToFile(layout.report(), file, [&](int rows) { heard = rows; return rows < 1000; },
                                            &error));
    EXPECT_EQ(heard, 1000);
    EXPECT_EQ(error, "Exportação cancelada.");
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    // Hidden files are listed too, so that a half-written file under a dotted name would be
    // noticed. The old workbook must be the only entry.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"relatorio.xlsx"});

    EXPECT_FALSE(XlsxExporter::exportToFile(layout.report(), temp.file("no/such/folder/r.xlsx"), {}, &error));
    EXPECT_EQ(error, "Não foi possível gravar o arquivo " + temp.file("no/such/folder/r.xlsx") + ": A pasta informada não existe.");
}

TEST_F(XlsxExportTest, AFailingReportStepLeavesNoFileBehind)
{
    LayoutServices failing;
    // Stands for a database error raised while the report is being built. generate() is not called
    // here beforehand, so the exception arises inside the export.
    failing.usuario = []() -> QString { throw std::runtime_error("ORA-03113: end-of-file on communication channel"); };
    ReportLayoutSet set(failing);
    ReportLayout &layout = set.layout("ppReport_FOM");
    layout.setRowSource(reportRows(fixtureRows(false)));
    // The exporter must let the exception through to the caller rather than turn it into a false
    // result.
    EXPECT_THROW(XlsxExporter::exportToFile(layout.report(), temp.file("r.xlsx")), std::runtime_error);
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A spreadsheet program writes its CSV with the separators of the locale it runs under (the users').
double spreadsheetNumber(QString text)
{
    text.remove(QLatin1Char('"'));
    // The system's locale comes first, since some texts are valid in both with different values.
    // With a Brazilian system "1.234,57" is read at the first attempt as 1234.57, while "1234.57"
    // fails there and is read by the second.
    for (const QLocale &locale : {QLocale::system(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        bool ok = false;
        const double value = locale.toDouble(text, &ok);
        if (ok)
            return value;
    }
    // Not a number fails any comparison with a tolerance; a 0 could pass for a total that is zero.
    return qQNaN();
}

// When a spreadsheet program is at hand, it recomputes every total of the workbook (made to
// recompute on load) and must land on the values the pages print.
TEST_F(XlsxExportTest, ASpreadsheetProgramRecomputesTheSameTotals)
{
    const QString soffice = spreadsheetProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "no spreadsheet program installed";
    ReportLayout &layout = layouts->layout("ppReport_OAnalitico");
    // This layout groups by cost object first, so the fixture is asked for that order.
    layout.setRowSource(reportRows(fixtureRows(true)));
    const XlsxContents x = exported(layout);

    const QString sheet = recomputedSheet(soffice, temp.file("relatorio.xlsx"), temp.path());
    ASSERT_FALSE(sheet.isEmpty()) << "the spreadsheet program did not read the workbook";
    const QStringList lines = sheet.split('\n');

    int checked = 0;
    for (auto row = x.rows.begin(); row != x.rows.end(); ++row)
        for (auto cell = row->begin(); cell != row->end(); ++cell) {
            if (cell->formula.isEmpty())
                continue;
            // Lines and fields count from 0 as the cells do, so the keys serve as indexes. A
            // missing line or field gives an empty text, which becomes not a number and fails the
            // check.
            const QString recomputed = lines.value(row.key()).split(';').value(cell.key());
            // The totals are formatted with two decimals, so a text written as displayed may be
            // off by up to half a hundredth.
            EXPECT_NEAR(spreadsheetNumber(recomputed), cell->value.toDouble(), 0.005) << cell->formula.toStdString();
            ++checked;
        }
    // Without this the test would pass on a workbook that has no formulas at all.
    EXPECT_GT(checked, 10);
}
