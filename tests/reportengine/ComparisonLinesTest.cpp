#include "ReportRows.h"

#include "report/layouts/ComparisonLayout.h"
#include "report/layouts/ReportLayoutSet.h"
#include "reportengine/ChangeText.h"
#include "reportengine/ChartBarPage.h"
#include "reportengine/ChartDataBuilder.h"
#include "reportengine/ComparedRowSource.h"
#include "reportengine/MergedRowSource.h"
#include "reportengine/TextMeasure.h"
#include "reportengine/XlsxExporter.h"
#include "support/TempDir.h"
#include "support/SpreadsheetProgram.h"
#include "support/PrintedLines.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace report;
using Kind = BandRef::Kind;

// A summary beside another period: one line per printed key of either period, each with the other
// period's value and the change, and footers and totals of both.
namespace {

ReportRow row(int familia, const char *nomeFamilia, int material, const char *nome, double quantidade, double valor)
{
    ReportRow r;
    r.familia = familia;
    r.descFamilia = QStringLiteral("%1 - %2").arg(familia).arg(QString::fromUtf8(nomeFamilia));
    r.material = material;
    r.descMaterial = QString::fromUtf8(nome);
    r.quantidade = quantidade;
    r.valor = valor;
    return r;
}

// February: a material in both periods (split over two entries), one at zero value, one returned
// only; January: the first material, one consumed only then, and a family only then.
QVector<ReportRow> february()
{
    return {row(1, "FERRAGENS", 100, "PARAFUSO", 2, 30), row(1, "FERRAGENS", 100, "PARAFUSO", 1, 15),
            row(1, "FERRAGENS", 300, "LIXA", 1, 0), row(1, "FERRAGENS", 400, "TINTA", -2, -20)};
}

QVector<ReportRow> january()
{
    return {row(1, "FERRAGENS", 100, "PARAFUSO", 4, 60), row(1, "FERRAGENS", 200, "ARRUELA", 3, 30),
            row(2, "TINTAS", 500, "PINCEL", 1, 12)};
}

QStringList lineTexts(const BandReport &report, Kind kind)
{
    return printedLines(report.displayList(), [kind](const DisplayText &t) { return t.band.kind == kind; });
}

ComparedRowSource::Columns columns() { return ComparisonLayout::columns(); }

struct Compared : ::testing::Test
{
    ReportLayoutSet layouts{LayoutServices{}};

    BandReport &produce(const QString &name, const QVector<ReportRow> &now, const QVector<ReportRow> &before)
    {
        ReportLayout &layout = layouts.comparedLayout(name);
        const Layout &definition = layout.report().layout();
        auto earlier = ComparedRowSource::printedLines(*reportRows(before), definition);
        layout.setRowSource(std::make_shared<ComparedRowSource>(reportRows(now), earlier, definition, columns()));
        layout.report().generate();
        return layout.report();
    }
};

} // namespace

TEST_F(Compared, EveryKeyOfEitherPeriodPrintsWithBothValuesAndTheChange)
{
    const BandReport &report = produce(QStringLiteral("ppReport_FM"), february(), january());
    EXPECT_EQ(lineTexts(report, Kind::Detail),
              (QStringList{"100|PARAFUSO|UN|3,00|15,000|45,00|60,00|-25,0%",
                           // consumed only in January: nothing in February, all of it fell
                           "200|ARRUELA|UN|0,00|0,00|30,00|-100,0%",
                           // nothing before: no percentage, never "inf"
                           "300|LIXA|UN|1,00|0,000|0,00|0,00|\u2013",
                           "400|TINTA|UN|-2,00|10,000|-20,00|0,00|\u2013",
                           // a family only in January still has its group
                           "500|PINCEL|UN|0,00|0,00|12,00|-100,0%"}));
    EXPECT_EQ(lineTexts(report, Kind::GroupFooter),
              (QStringList{"2,00|25,00|90,00|-72,2%", "0,00|0,00|12,00|-100,0%"}));
    EXPECT_EQ(lineTexts(report, Kind::Summary), (QStringList{"Total|2,00|25,00|102,00|-75,5%"}));
    EXPECT_TRUE(lineTexts(report, Kind::GroupHeader)
                    .contains(QStringLiteral("Código|Material|Und|Quantidade|Valor Unitário|Valor|Valor Anterior|Var. %")));
}

TEST_F(Compared, TheOtherPeriodsColumnIsThatPeriodsOwnReport)
{
    // For each summary layout: every line's earlier value is the value that line prints in the
    // January report on its own, and nothing of January is lost or counted twice.
    for (const QString &name : ReportLayoutSet::names()) {
        if (!ReportLayoutSet::hasComparison(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        const Layout &definition = layouts.comparedLayout(name).report().layout();
        const auto own = std::make_shared<MergedRowSource>(reportRows(january()), definition);
        const ComparedRowSource compared(reportRows(february()), ComparedRowSource::printedLines(*reportRows(january()), definition),
                                         definition, columns());
        const int valor = own->columnIndex(QStringLiteral("VALOR"));
        const int earlier = compared.columnIndex(ComparisonLayout::earlierColumn);
        double ownTotal = 0, comparedTotal = 0;
        for (int line = 0; line < own->rowCount(); ++line)
            ownTotal += own->value(line, valor).toDouble();
        for (int line = 0; line < compared.rowCount(); ++line)
            comparedTotal += compared.value(line, earlier).toDouble();
        EXPECT_DOUBLE_EQ(comparedTotal, ownTotal);
        EXPECT_DOUBLE_EQ(comparedTotal, 102.0);
    }
}

TEST_F(Compared, TheNewColumnsFitTheLandscapePageBesideTheOthers)
{
    TextMeasure measure;
    for (const QString &name : ReportLayoutSet::names()) {
        if (!ReportLayoutSet::hasComparison(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        const Layout &l = layouts.comparedLayout(name).report().layout();
        EXPECT_EQ(l.pageSizeMm, QSizeF(297, 210));
        QVector<const LayoutBand *> bands{&l.pageHeader, &l.detail, &l.summary, &l.pageFooter};
        for (const LayoutGroup &g : l.groups)
            bands << &g.header << &g.footer;
        int added = 0;
        for (const LayoutBand *band : bands) {
            for (const LayoutItem &item : band->items) {
                const bool isNew = item.kind == LayoutItem::Kind::Change || item.name == ComparisonLayout::earlierColumn
                                   || item.text == u"Valor Anterior" || item.text == u"Var. %";
                if (!isNew)
                    continue;
                ++added;
                EXPECT_LE(item.box.right(), l.printableWidth());
                if (item.kind == LayoutItem::Kind::Text) {
                    EXPECT_LE(measure.widthMm(item.text, item.font), item.box.width()) << item.text.toStdString();
                }
                for (const LayoutItem &other : band->items) {
                    if (&other == &item || other.kind == LayoutItem::Kind::Rule || other.kind == LayoutItem::Kind::Slot
                        || other.box.bottom() <= item.box.top() || other.box.top() >= item.box.bottom())
                        continue;
                    // Captions without a width reach the band's edge; what they print ends sooner.
                    const qreal otherRight = other.kind == LayoutItem::Kind::Text
                                                 ? other.box.left() + measure.widthMm(other.text, other.font)
                                                 : other.box.right();
                    EXPECT_TRUE(otherRight <= item.box.left() || other.box.left() >= item.box.right())
                        << item.name.toStdString() << " overlaps " << other.name.toStdString();
                }
            }
        }
        // A heading pair, the detail pair, and a pair per footer and the summary.
        EXPECT_GE(added, 2 * (2 + int(l.groups.size()) + 1));
    }
}

TEST_F(Compared, ThePageHeaderNamesTheComparisonPeriod)
{
    ReportLayout &layout = layouts.comparedLayout(QStringLiteral("ppReport_F"));
    layout.setCaption(ComparisonLayout::captionSlot, QStringLiteral("Comparado com: 01/01/2026 a 31/01/2026"));
    const BandReport &report = produce(QStringLiteral("ppReport_F"), february(), january());
    ASSERT_GE(report.pageCount(), 1);
    QStringList header;
    for (const DisplayText &t : report.page(0)->texts)
        if (t.band.kind == Kind::PageHeader)
            header << t.text;
    EXPECT_TRUE(header.contains(QStringLiteral("Comparado com: 01/01/2026 a 31/01/2026"))) << header.join(u'|').toStdString();
    // The plain layout has no such caption.
    EXPECT_FALSE(layouts.layout(QStringLiteral("ppReport_F")).report().hasItem(LayoutItem::Kind::Slot, ComparisonLayout::captionSlot));
}

TEST(ChangeText, PercentOrADashNeverADivisionError)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double now, before;
        const char *text;
    } cases[] = {
        {45, 60, "-25,0%"},    {60, 45, "33,3%"},     {0, 30, "-100,0%"}, {30, 0, "\u2013"}, {0, 0, "\u2013"},
        {-10, -20, "50,0%"},   {-30, -20, "-50,0%"},  {2500, 100, "2.400,0%"}, {100.0001, 100, "0,0%"},
        {99.9999, 100, "0,0%"}, {nan, 10, "\u2013"},  {10, inf, "\u2013"},   {inf, 10, "\u2013"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChangeText::percent(c.now, c.before, QLocale(QLocale::Portuguese, QLocale::Brazil)),
                  QString::fromUtf8(c.text))
            << c.now << " " << c.before;
}

// The workbook carries both values and the change as a formula of the row's cells, which a
// spreadsheet program recomputes to what the pages print.
TEST_F(Compared, TheWorkbooksChangeIsAFormulaASpreadsheetProgramRecomputes)
{
    const QString soffice = spreadsheetProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "no spreadsheet program installed";
    TempDir temp;
    BandReport &report = produce(QStringLiteral("ppReport_FM"), february(), january());
    QString error;
    ASSERT_TRUE(XlsxExporter::exportToFile(report, temp.file(QStringLiteral("c.xlsx")), {}, &error))
        << error.toStdString();

    const QString sheet = recomputedSheet(soffice, temp.file(QStringLiteral("c.xlsx")), temp.path());
    ASSERT_FALSE(sheet.isEmpty()) << "the spreadsheet program did not read the workbook";
    QStringList changes; // the last column of each line that has one, separators made alike
    for (const QString &line : sheet.split(u'\n')) {
        const QStringList cells = line.trimmed().split(u';');
        if (cells.size() >= 8 && !cells[7].isEmpty() && cells[7] != u"Var. %")
            changes << QString(cells[7]).replace(u',', u'.');
    }
    EXPECT_EQ(changes, (QStringList{"-25.0%", "-100.0%", "\u2013", "\u2013", "-72.2%", "-100.0%", "-100.0%",
                                    "-75.5%"}));
}

// The charts of a compared report count the period's own rows: the same bars as without it, each
// leading to the page where its group starts.
TEST_F(Compared, TheChartsShowThePeriodAsWithoutTheComparison)
{
    ReportLayout &plain = layouts.layout(QStringLiteral("ppReport_FM"));
    plain.setRowSource(reportRows(february()));
    plain.report().generate();
    const BandReport &compared = produce(QStringLiteral("ppReport_FM"), february(), january());
    const ChartData alone = ChartDataBuilder::build(plain.report().layout(), *plain.report().rowSource());
    const ChartData beside = ChartDataBuilder::build(compared.layout(), *compared.rowSource());
    ASSERT_EQ(beside.bars.size(), alone.bars.size());
    EXPECT_DOUBLE_EQ(beside.total, alone.total);
    for (int i = 0; i < alone.bars.size(); ++i) {
        EXPECT_EQ(beside.bars[i].label, alone.bars[i].label);
        EXPECT_DOUBLE_EQ(beside.bars[i].value, alone.bars[i].value);
        EXPECT_EQ(chartBarPage(compared, beside.bars[i]), 0);
    }
}
