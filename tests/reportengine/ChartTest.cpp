/*
 * Follows chart data from report rows to bars and month series, then to shapes placed on a page,
 * an extra report page and a workbook sheet. Most tests draw on the same synthetic quarter, whose
 * totals are computed independently from the rows and compared with what ChartDataBuilder returns.
 * Layout tests look at positions in millimetres, and the export tests read the finished PDF or
 * XLSX back. A report has to be generated before its pages are looked up or exported.
 */
#include "DisplayListQueries.h"
#include "XlsxContents.h"
#include "ReportRows.h"

#include "report/layouts/ReportLayoutSet.h"
#include "reportengine/ChartBarPage.h"
#include "reportengine/ChartDataBuilder.h"
#include "reportengine/ChartLayout.h"
#include "reportengine/ChartedReport.h"
#include "reportengine/GroupOutline.h"
#include "reportengine/PdfExporter.h"
#include "reportengine/XlsxChartSheet.h"
#include "reportengine/XlsxExporter.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <numeric>

using namespace report;

namespace pdfprobe {

// Waits up to 30 seconds and returns standard output only. A program that can't be started yields
// an empty string, which the helpers below turn into a failed comparison rather than a crash.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns -1 when the output has no "Pages:" line, a value that cannot equal a real page count.
int pages(const QString &file)
{
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run("pdfinfo", {file}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Pages count from 1 here, unlike the indexes passed to page(). The same number as first and last
// limits the output to one page, and the final "-" sends the text to standard output, where run()
// reads it.
QString pageText(const QString &file, int page)
{
    return run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), file, "-"});
}

} // namespace pdfprobe

namespace {

constexpr int groupCount = 15;

// 15 groups (a family and a cost object each) with 8 movements in each month of January to March,
// their values in an order unlike the report's, one group with a return worth more than its
// consumption, and a name too long for any chart.
QVector<ReportRow> quarterRows()
{
    QVector<ReportRow> rows;
    for (int g = 0; g < groupCount; ++g)
        for (int month = 1; month <= 3; ++month)
            for (int i = 0; i < 8; ++i) {
                ReportRow r;
                r.familia = r.objetoCusto = g + 1;
                r.material = 1000 * month + i; // lines of their own in every summary
                // Group index 4 gets the multiplier 4 * 7 % 15 + 1 = 14, the second largest, so
                // the long name is sure to be among the bars drawn and not folded into the rest.
                const QString name = g == 4 ? QStringLiteral("MANUTENÇÃO PREVENTIVA DA LINHA DE ENVASE NÚMERO "
                                                             "DOIS DO BLOCO INDUSTRIAL NORTE E SUAS ADJACÊNCIAS")
                                            : QStringLiteral("GRUPO %1").arg(g + 1, 2, 10, QLatin1Char('0'));
                r.descFamilia = QStringLiteral("%1 - %2").arg(g + 1).arg(name);
                r.descObjetoCusto = QStringLiteral("%1 - %2").arg(g + 1).arg(name);
                // 7 and 15 share no factor, so the multipliers are 1 to 15, each used once: g = 0
                // gives 1, g = 1 gives 8, g = 2 gives 15. Every group adds the same 132 for month
                // and i over its 24 rows, so the multiplier alone sets the ranking. The largest
                // total is 24 * 1503.75 + 132 = 36222, for g = 2.
                r.valor = ((g * 7) % groupCount + 1) * 100.25 + month + i;
                // This replaces a value of 403, so February of this group nets 2849 - 5000 = -2151
                // while its quarter stays positive at 4353. That puts it second from last, inside
                // the rest, whose month series therefore has to take in a negative value.
                if (g == 9 && month == 2 && i == 0)
                    r.valor = -5000;
                r.entrada = QDateTime(QDate(2024, month, 3 + i), QTime(9, 0));
                r.periodoInicial = QDate(2024, 1, 1);
                r.periodoFinal = QDate(2024, 3, 31);
                rows.append(r);
            }
    return rows;
}

// Both description columns carry the same text in quarterRows(), so one map keyed by the cost
// object also serves the layouts that group by family.
QHash<QString, double> totalsByName(const QVector<ReportRow> &rows)
{
    QHash<QString, double> totals;
    for (const ReportRow &r : rows)
        totals[r.descObjetoCusto] += r.valor;
    return totals;
}

// Runs each test once per layout name. The layout set is a member, so the reference that
// generated() returns stays usable until the test ends.
class ChartOfLayout : public ::testing::TestWithParam<const char *>
{
protected:
    ReportLayout &generated(const QVector<ReportRow> &rows)
    {
        ReportLayout &layout = layouts.layout(QString::fromLatin1(GetParam()));
        layout.setRowSource(reportRows(rows));
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_TRUE(layout.report().generate());
        return layout;
    }

    ReportLayoutSet layouts{LayoutServices{}};
};

} // namespace

// Grouped by family, by cost object (broken on its code) and without groups (a line per key).
INSTANTIATE_TEST_SUITE_P(Layouts, ChartOfLayout,
                         ::testing::Values("ppReport_FOM", "ppReport_FO", "ppReport_F", "ppReport_OF", "ppReport_O"));

TEST_P(ChartOfLayout, BarsAreTheGroupTotalsLargestFirstAndAddUpToTheGrandTotal)
{
    const QVector<ReportRow> rows = quarterRows();
    ReportLayout &layout = generated(rows);
    const ChartData data = ChartDataBuilder::build(layout.report().layout(), *layout.report().rowSource());
    const QHash<QString, double> expected = totalsByName(rows);
    const double grandTotal = std::accumulate(expected.begin(), expected.end(), 0.0);

    EXPECT_EQ(data.groupCount, groupCount);
    // Twelve bars of their own plus one for the rest: 15 groups less the 3 counted in "Demais
    // (3)".
    ASSERT_EQ(data.bars.size(), ChartDataBuilder::topBars + 1);
    EXPECT_NEAR(data.total, grandTotal, 1e-6);
    double sum = 0;
    for (int i = 0; i < ChartDataBuilder::topBars; ++i) {
        const ChartBar &bar = data.bars[i];
        // Looking up a missing key in the const hash would give 0 instead of an error, so an
        // unknown label has to stop the test here.
        ASSERT_TRUE(expected.contains(bar.label)) << bar.label.toStdString();
        EXPECT_NEAR(bar.value, expected[bar.label], 1e-6);
        if (i > 0) {
            EXPECT_GE(data.bars[i - 1].value, bar.value);
        }
        sum += bar.value;
    }
    const ChartBar &rest = data.bars.last();
    EXPECT_EQ(rest.label, QStringLiteral("Demais (3)"));
    EXPECT_EQ(rest.group, -1);
    EXPECT_EQ(rest.others, 3);
    EXPECT_NEAR(sum + rest.value, grandTotal, 1e-6);
    // The rest comes last in the running sum, so its cumulative share must reach the whole.
    EXPECT_NEAR(rest.cumulativeShare, 1.0, 1e-9);
    // "ppReport_" has nine characters, so index 9 is the first letter after it: F for FOM, FO and
    // F, O for OF and O. The outermost key names the subject of the chart.
    EXPECT_EQ(data.subject, GetParam()[9] == 'F' ? QStringLiteral("Família") : QStringLiteral("Objeto Custo"));

    // The months of the period, the five largest groups and the rest, adding up month by month.
    ASSERT_EQ(data.months, (QVector<QDate>{QDate(2024, 1, 1), QDate(2024, 2, 1), QDate(2024, 3, 1)}));
    ASSERT_EQ(data.monthSeries.size(), ChartDataBuilder::topSeries + 1);
    EXPECT_EQ(data.monthSeries.last().label, QStringLiteral("Demais (10)"));
    double months = 0;
    for (int s = 0; s < data.monthSeries.size(); ++s) {
        const ChartMonthSeries &series = data.monthSeries[s];
        const double seriesTotal = std::accumulate(series.values.begin(), series.values.end(), 0.0);
        if (s < ChartDataBuilder::topSeries) {
            // Bars and series share one ranking, so series s must belong to the same group as bar
            // s and its months must add up to that bar.
            EXPECT_NEAR(seriesTotal, data.bars[s].value, 1e-6);
        }
        months += seriesTotal;
    }
    EXPECT_NEAR(months, grandTotal, 1e-6);
}

TEST_P(ChartOfLayout, EachBarLeadsToThePageWhereItsGroupStarts)
{
    ReportLayout &layout = generated(quarterRows());
    const BandReport &report = layout.report();
    // A summary without groups prints a line per bar: a page or so, read through the folded lines.
    ASSERT_GT(report.pageCount(), report.layout().groups.isEmpty() ? 0 : 1);
    const ChartData data = ChartDataBuilder::build(report.layout(), *report.rowSource());
    const QString column = data.subject == QStringLiteral("Família") ? "DESC_FAMILIA" : "DESC_OBJETO_CUSTO";
    for (const ChartBar &bar : data.bars) {
        // The bar for the rest has group -1 and stands for several groups, so it has no page of
        // its own. Any other bar gives a page index counted from 0.
        const int page = chartBarPage(report, bar);
        if (bar.group < 0) {
            EXPECT_EQ(page, -1);
            continue;
        }
        // The first page that prints the group's name (its header, or its line), a long one cut
        // with "…" to its box.
        const auto printsName = [&](const QStringList &texts) {
            // A shortened name matches when the label starts with what precedes the "…". The page
            // is found here by reading the printed texts, independently of chartBarPage.
            return std::any_of(texts.begin(), texts.end(), [&](const QString &t) {
                return t == bar.label || (t.endsWith(u'…') && bar.label.startsWith(t.chopped(1)));
            });
        };
        int firstPrinted = -1;
        for (int p = 0; p < report.pageCount() && firstPrinted < 0; ++p)
            if (printsName(displaylist::sourceTexts(*report.page(p), column)))
                firstPrinted = p;
        EXPECT_EQ(page, firstPrinted) << bar.label.toStdString();
    }
}

TEST(ChartData, OneMonthHasNoMonthChartAndNoRowsNothingAtAll)
{
    ReportLayoutSet layouts{LayoutServices{}};
    const Layout &layout = layouts.layout("ppReport_FOM").report().layout();
    QVector<ReportRow> rows(3);
    // The middle row differs, so the families run A, B, A. Groups follow the order of the rows and
    // are not merged by name, which gives three bars instead of two.
    rows[1].descFamilia = QStringLiteral("OUTRA");
    const ChartData data = ChartDataBuilder::build(layout, *reportRows(rows));
    EXPECT_FALSE(data.spansMonths());
    ASSERT_EQ(data.bars.size(), 3); // a family broken by another is two groups, as on the pages
    EXPECT_EQ(data.bars[0].label, QStringLiteral("FERRAGENS"));
    EXPECT_EQ(ChartDataBuilder::build(layout, *reportRows({})).bars.size(), 0);
}

namespace {

// Measures a label in the font it was placed with, so labels of different sizes can be checked
// against their own boxes.
qreal textWidth(const DisplayText &t)
{
    static TextMeasure measure;
    return measure.widthMm(t.text, t.font);
}

} // namespace

// Any area, from a page to a squeezed panel: every label inside it, whole or cut with "…", none
// over another, and every bar and click area inside it as well.
TEST(ChartLayout, LabelsStayInsideTheirAreaApartAndCutWhenLong)
{
    ReportLayoutSet layouts{LayoutServices{}};
    const ChartData data = ChartDataBuilder::build(layouts.layout("ppReport_FOM").report().layout(),
                                                   *reportRows(quarterRows()));
    ASSERT_TRUE(data.spansMonths());
    // The areas run from the body of a page to a wide strip only 60 mm high, a 40 x 30 panel and
    // one larger than the page. Two of them do not start at the origin, which would expose
    // coordinates that leave out the area's offset.
    for (const QRectF area : {QRectF(6.35, 70, 197.3, 200), QRectF(0, 0, 90, 120), QRectF(0, 0, 260, 60),
                              QRectF(3, 3, 40, 30), QRectF(0, 0, 300, 400)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(area.width()).arg(area.height()).toStdString());
        TextMeasure measure;
        // The page and the hits are new for each area, so labels placed for one area are never
        // compared with those of another.
        DisplayPage page;
        QVector<ChartHit> hits;
        ChartLayout(measure).place(data, area, page, &hits);
        const QRectF tolerant = area.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
        for (int i = 0; i < page.texts.size(); ++i) {
            const DisplayText &t = page.texts[i];
            EXPECT_TRUE(tolerant.contains(t.rectMm)) << t.text.toStdString();
            EXPECT_LE(textWidth(t), t.rectMm.width() + 1e-6) << t.text.toStdString();
            // Starting at i + 1 compares each pair once and no label with itself. Rectangles that
            // only share an edge do not count as intersecting, so adjacent labels are allowed.
            for (int j = i + 1; j < page.texts.size(); ++j)
                EXPECT_FALSE(t.rectMm.intersects(page.texts[j].rectMm))
                    << t.text.toStdString() << " / " << page.texts[j].text.toStdString();
        }
        // Corners, not rectangles: a rule or an empty bar has no area.
        for (const DisplayShape &s : page.shapes) {
            // Rectangles keep their geometry in rectMm, the other kinds in pointsMm, so the latter
            // need a bounding box before their corners can be checked.
            const QRectF r = s.kind == DisplayShape::Kind::Rect ? s.rectMm : s.pointsMm.boundingRect();
            EXPECT_TRUE(tolerant.contains(r.topLeft()) && tolerant.contains(r.bottomRight())) << r.x() << " " << r.y();
        }
        for (const ChartHit &hit : hits)
            EXPECT_TRUE(tolerant.contains(hit.rectMm));
    }

    // On a page the long name is cut, the others whole, each value with its share.
    TextMeasure measure;
    DisplayPage page;
    QVector<ChartHit> hits;
    ChartLayout(measure).place(data, QRectF(6.35, 70, 197.3, 200), page, &hits);
    const QStringList texts = displaylist::sourceTexts(page, "chart");
    EXPECT_TRUE(texts.contains(QStringLiteral("Valor por Família")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Valor por mês")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Demais (3)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Demais (10)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("02/2024")));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString &t) {
        return t.startsWith(QStringLiteral("5 - MANUTENÇÃO PREVENTIVA")) && t.endsWith(QStringLiteral("…"));
    }));
    // Builds the expected label with the same formatting functions, so this checks that value and
    // share are joined as "value (share)". The formats themselves are pinned down with literal
    // texts in the next test.
    const QString topValue = QStringLiteral("%1 (%2)").arg(ChartLayout::currency(data.bars[0].value),
                                                           ChartLayout::percent(data.bars[0].share));
    EXPECT_TRUE(texts.contains(topValue)) << topValue.toStdString();
    EXPECT_EQ(hits.size(), ChartDataBuilder::topBars); // the rest leads nowhere
}

TEST(ChartLayout, CurrencyAndShareInBrazilianFormat)
{
    // The thousands are split by points and the cents rounded to two places. A minus goes before
    // the currency sign, and percent() takes a fraction, so 0.1234 becomes 12.34 and prints as
    // 12,3%.
    EXPECT_EQ(ChartLayout::currency(1234567.891), QStringLiteral("R$ 1.234.567,89"));
    EXPECT_EQ(ChartLayout::currency(-7), QStringLiteral("-R$ 7,00"));
    EXPECT_EQ(ChartLayout::percent(0.1234), QStringLiteral("12,3%"));
}

TEST(ChartedReport, AddsOnePageWithTheLastPagesHeaderAndFooterNumberedNext)
{
    ReportLayoutSet layouts{LayoutServices{}};
    ReportLayout &layout = layouts.layout("ppReport_FOM");
    layout.setRowSource(reportRows(quarterRows()));
    ChartedReport charted(layout.report());
    ASSERT_TRUE(charted.generate());
    const int reportPages = layout.report().pageCount();
    ASSERT_EQ(charted.pageCount(), reportPages + 1);
    // Indexes count from 0, so reportPages - 1 is the report's last page and reportPages the added
    // one. Both results are held in variables because the references below point into them.
    const auto lastPage = charted.page(reportPages - 1);
    const auto chartPage = charted.page(reportPages);
    const DisplayPage &last = *lastPage;
    const DisplayPage &chart = *chartPage;
    EXPECT_EQ(chart.number, reportPages + 1);
    EXPECT_EQ(displaylist::sourceTexts(chart, "pageNumber"), QStringList{QString::number(reportPages + 1)});
    EXPECT_EQ(displaylist::sourceTexts(chart, "title"), displaylist::sourceTexts(last, "title"));
    EXPECT_TRUE(displaylist::sourceTexts(chart, "chart").contains(QStringLiteral("Valor por Família")));
    // The chart page borrows the last page's header and footer, but none of its group headers or
    // detail lines may come along.
    EXPECT_TRUE(displaylist::textsOf(chart, BandRef::Kind::GroupHeader).isEmpty());
    EXPECT_TRUE(displaylist::textsOf(chart, BandRef::Kind::Detail).isEmpty());

    // The PDF carries it as its last page; without the charts the pages are the report's alone.
    QTemporaryDir dir;
    const QString withChart = dir.filePath("com.pdf");
    const QString without = dir.filePath("sem.pdf");
    ASSERT_TRUE(PdfExporter::exportToFile(charted, withChart));
    ASSERT_TRUE(PdfExporter::exportToFile(layout.report(), without));
    EXPECT_EQ(pdfprobe::pages(withChart), reportPages + 1);
    EXPECT_EQ(pdfprobe::pages(without), reportPages);
    // pdftotext counts from 1, so the chart page is reportPages + 1 here although its index above
    // was reportPages.
    const QString lastText = pdfprobe::pageText(withChart, reportPages + 1);
    EXPECT_TRUE(lastText.contains(QStringLiteral("Valor por mês"))) << lastText.toStdString();
    EXPECT_TRUE(lastText.contains(QStringLiteral("Consumo por Objeto de Custo")));
    EXPECT_FALSE(pdfprobe::pageText(without, reportPages).contains(QStringLiteral("Valor por")));

    // Nothing to chart: no page is added.
    layout.setRowSource(reportRows({}));
    // The same ChartedReport is generated again, so this also shows that the chart page of the
    // previous run does not linger once the rows are gone.
    ASSERT_TRUE(charted.generate());
    EXPECT_EQ(charted.pageCount(), layout.report().pageCount());
}

// In the layouts that head their columns in the page header (F and O) the chart page keeps the
// header's frame and leaves the column headings off; the report code stays.
TEST(ChartedReport, TheChartPageHeadsNoTableColumns)
{
    ReportLayoutSet layouts{LayoutServices{}};
    // F and O head their columns in the page header, where the headings must be taken out. FOM is
    // the contrast, a layout with no such headings on the last page's header to rely on.
    for (const char *name : {"ppReport_F", "ppReport_O", "ppReport_FOM"}) {
        SCOPED_TRACE(name);
        ReportLayout &layout = layouts.layout(name);
        layout.setRowSource(reportRows(quarterRows()));
        ChartedReport charted(layout.report());
        ASSERT_TRUE(charted.generate());
        const int reportPages = layout.report().pageCount();
        const auto chart = charted.page(reportPages);
        const auto last = charted.page(reportPages - 1);
        for (const char *heading : {"Quantidade", "Valor Unitário", "Valor", "Família", "Objeto Custo"})
            EXPECT_TRUE(displaylist::sourceTexts(*chart, heading).isEmpty()) << heading;
        EXPECT_EQ(displaylist::sourceTexts(*chart, "reportCode"), QStringList{"SUP051"});
        EXPECT_EQ(displaylist::sourceTexts(*chart, "Materiais:"), QStringList{"Materiais:"});
        // The header ends with one rule, its lowest, over the charts.
        const qreal lastCaption = displaylist::firstText(*chart, "Materiais:")->rectMm.top();
        // Millimetres grow downwards, so a greater y than the top of the "Materiais:" caption
        // means below it. Exactly one header rule may remain there: none would leave the frame
        // open, and a second would be left over from the column headings.
        const auto headerRules = std::count_if(chart->lines.begin(), chart->lines.end(), [&](const DisplayLine &l) {
            return l.band.kind == BandRef::Kind::PageHeader && l.lineMm.y1() > lastCaption;
        });
        EXPECT_EQ(headerRules, 1);
        // Confirms that the headings really are on the report's last page, without which their
        // absence from the chart page would prove nothing. FOM is exempt. The name is turned into
        // a std::string so that the text is compared and not the pointer.
        EXPECT_FALSE(displaylist::sourceTexts(*last, "Quantidade").isEmpty() && std::string(name) != "ppReport_FOM");
    }
}

// The bars have their own value scale below them, in round steps, and the cumulative line its share
// scale above them: the largest bar ends at its value, not at "100%".
TEST(ChartLayout, BarsAreDrawnOnTheirOwnValueScaleAndTheLineOnAShareScaleAbove)
{
    // The data is filled in by hand, without a report, so that the expected positions follow from
    // three known values.
    ChartData data;
    data.subject = QStringLiteral("Família");
    data.total = 1000;
    for (const auto &[label, value] : {std::pair{"A", 467.0}, {"B", 333.0}, {"C", 200.0}}) {
        ChartBar bar;
        bar.label = QString::fromLatin1(label);
        bar.value = value;
        // The index before the append gives groups 0, 1 and 2. None is -1, the mark of the bar for
        // the rest.
        bar.group = int(data.bars.size());
        data.bars.append(bar);
    }
    double cumulative = 0;
    for (ChartBar &bar : data.bars) {
        bar.share = bar.value / data.total;
        // Adds the share to the running sum and stores the result: 0.467, then 0.8, then 1.0.
        bar.cumulativeShare = cumulative += bar.share;
    }
    TextMeasure measure;
    DisplayPage page;
    // Only the bar chart is placed, so no month labels or month shapes can get into the
    // collections below.
    ChartLayout(measure).placeBars(data, QRectF(10, 10, 180, 60), page);
    QHash<QString, QRectF> labels;
    for (const DisplayText &t : page.texts)
        labels.insert(t.text, t.rectMm);
    // 467 needs a scale up to 600 in steps of 200. A missing label has to stop the test, because
    // reading it from the hash later would insert an empty rectangle and compare against that.
    for (const char *tick : {"0", "200", "400", "600", "0%", "50%", "100%"})
        ASSERT_TRUE(labels.contains(QString::fromLatin1(tick))) << tick;
    // Value ticks below the bars, share ticks above them.
    QVector<QRectF> bars;
    for (const DisplayShape &shape : page.shapes)
        if (shape.kind == DisplayShape::Kind::Rect)
            bars.append(shape.rectMm);
    // Only rectangles are collected, one per bar, so the first and last entries used below are the
    // bars for 467 and 200.
    ASSERT_EQ(bars.size(), 3);
    EXPECT_GT(labels["0"].top(), bars.last().bottom());
    EXPECT_LT(labels["50%"].bottom(), bars.first().top());
    // The 467 bar ends between the ticks 400 and 600, in proportion.
    const qreal x200 = labels["200"].center().x();
    const qreal x400 = labels["400"].center().x();
    // The distance between two ticks stands for 200, so 467 lies 67 / 200 = 0.335 of a step past
    // the tick for 400. Taking the scale from the drawn ticks avoids relying on the layout's
    // margins.
    EXPECT_NEAR(bars.first().right(), x400 + (x400 - x200) * 67 / 200, 0.05);
    EXPECT_LT(bars.first().right(), labels["100%"].center().x() - 1);
}

// The sheet "Gráfico": the bars' and months' table, and charts whose series read those very cells.
TEST(XlsxChartSheet, ChartsReferToTheTableOfGroupTotalsOnTheirSheet)
{
    ReportLayoutSet layouts{LayoutServices{}};
    ReportLayout &layout = layouts.layout("ppReport_FOM");
    layout.setRowSource(reportRows(quarterRows()));
    const ChartData data = ChartDataBuilder::build(layout.report().layout(), *layout.report().rowSource());
    QTemporaryDir dir;
    const QString file = dir.filePath("com.xlsx");
    const QString plain = dir.filePath("sem.xlsx");
    QString error;
    // Passing the chart data adds the chart sheet. The second export leaves it out and serves as
    // the control, with no second sheet and no chart parts.
    ASSERT_TRUE(XlsxExporter::exportToFile(layout.report(), file, {}, &error, &data)) << error.toStdString();
    ASSERT_TRUE(XlsxExporter::exportToFile(layout.report(), plain, {}, &error)) << error.toStdString();

    const QString workbook = QString::fromUtf8(XlsxContents::part(file, "xl/workbook.xml"));
    EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"Gráfico\""))) << workbook.toStdString();
    EXPECT_TRUE(XlsxContents::part(plain, "xl/worksheets/sheet2.xml").isEmpty());
    EXPECT_TRUE(XlsxContents::part(plain, "xl/charts/chart1.xml").isEmpty());

    // The table: names in A, values in B from row 4, the rest last; then the months.
    const QString sheet = QString::fromUtf8(XlsxContents::part(file, "xl/worksheets/sheet2.xml"));
    // Printed whole on one A4 page across, tables and charts side by side.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<pageSetUpPr fitToPage=\"1\"/>"))) << sheet.left(600).toStdString();
    const QString setup = QRegularExpression(QStringLiteral("<pageSetup [^>]*>")).match(sheet).captured(0);
    for (const char *attribute : {"paperSize=\"9\"", "orientation=\"landscape\""})
        EXPECT_TRUE(setup.contains(QLatin1String(attribute))) << setup.toStdString();
    // In a sheet's page setup a fitToHeight of 0 lets the height run over as many pages as it
    // needs. Left out, it defaults to 1, which keeps everything on a single page.
    EXPECT_FALSE(setup.contains(QStringLiteral("fitToHeight=\"0\""))) << setup.toStdString();
    const int first = XlsxChartSheet::barsRow + 1;
    // The last row is inclusive: with first at 4, the 13 bars end at 4 + 13 - 1 = 16.
    const int last = first + int(data.bars.size()) - 1;
    const auto cellText = [&](const QString &ref) {
        // The quote after the reference keeps A1 from matching A16, and the lazy group stops at
        // the cell's own end tag. A cell that isn't found gives an empty string, which fails the
        // checks that use it.
        const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*>(.*?)</c>").arg(ref));
        return re.match(sheet).captured(1);
    };
    EXPECT_TRUE(cellText(QStringLiteral("A%1").arg(last)).contains(QStringLiteral("Demais (3)")));
    EXPECT_TRUE(cellText(QStringLiteral("B%1").arg(first)).contains(QString::number(data.bars[0].value, 'g', 15)))
        << cellText(QStringLiteral("B%1").arg(first)).toStdString();
    EXPECT_TRUE(cellText(QStringLiteral("C%1").arg(first)).contains(QStringLiteral("<f>")));
    // The start of the month table is asked for with the data, since it is not a fixed row like
    // that of the bars.
    const int monthFirst = XlsxChartSheet::monthsRow(data) + 1;
    EXPECT_TRUE(cellText(QStringLiteral("A%1").arg(monthFirst)).contains(QStringLiteral("01/2024")));

    const QString bars = QString::fromUtf8(XlsxContents::part(file, "xl/charts/chart1.xml"));
    EXPECT_TRUE(bars.contains(QStringLiteral("<c:barDir val=\"bar\"/>")));
    // Largest bar at the top: the categories run downwards, the values still grow to the right.
    const auto axis = [&](const char *kind) {
        // The element may span several lines, so the dot has to match line breaks too.
        const QRegularExpression re(QStringLiteral("<c:%1>(.*?)</c:%1>").arg(QLatin1String(kind)),
                                    QRegularExpression::DotMatchesEverythingOption);
        return re.match(bars).captured(1);
    };
    EXPECT_TRUE(axis("catAx").contains(QStringLiteral("<c:orientation val=\"maxMin\"/>"))) << axis("catAx").toStdString();
    EXPECT_TRUE(axis("valAx").contains(QStringLiteral("<c:orientation val=\"minMax\"/>"))) << axis("valAx").toStdString();
    EXPECT_TRUE(axis("valAx").contains(QStringLiteral("formatCode=\"#,##0\"")));
    // The ranges are absolute and cover exactly the rows from first to last, rest included. A
    // range one row short would drop "Demais" from the chart while the table still showed it.
    EXPECT_TRUE(bars.contains(QStringLiteral("<c:f>'Gráfico'!$A$%1:$A$%2</c:f>").arg(first).arg(last)))
        << bars.toStdString();
    EXPECT_TRUE(bars.contains(QStringLiteral("<c:f>'Gráfico'!$B$%1:$B$%2</c:f>").arg(first).arg(last)));

    const QString months = QString::fromUtf8(XlsxContents::part(file, "xl/charts/chart2.xml"));
    EXPECT_TRUE(months.contains(QStringLiteral("<c:grouping val=\"stacked\"/>")));
    // Three months take three rows, so the last is two below the first.
    const int monthLast = monthFirst + 2;
    // Column A holds the months, and the five largest groups and the rest fill B to G. Checking
    // the first and last columns catches a shift at either end.
    for (const char column : {'B', 'G'})
        EXPECT_TRUE(months.contains(QStringLiteral("<c:f>'Gráfico'!$%1$%2:$%1$%3</c:f>")
                                        .arg(QLatin1Char(column)).arg(monthFirst).arg(monthLast)))
            << column;
    EXPECT_EQ(months.count(QStringLiteral("<c:ser>")), ChartDataBuilder::topSeries + 1);
}
