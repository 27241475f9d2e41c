#include "DisplayListQueries.h"

#include "reportengine/BandReport.h"
#include "reportengine/LayoutLoader.h"
#include "reportengine/Paginator.h"
#include "reportengine/TextMeasure.h"
#include "reportengine/VectorRowSource.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace report;
using namespace displaylist;
using Kind = BandRef::Kind;

namespace {

// A small page (100 x 60 mm, margins 5) so a few rows fill it: the body runs from 15 to 50 mm.
// Every band carries one text at its top, so the body reads band by band.
const char *fixtureLayout = R"({
  "name": "fixture",
  "passes": 2,
  "page": {"width": 100, "height": 60, "margins": 5},
  "pageHeader": {"height": 10, "items": [
    {"type": "text", "text": "Cabeçalho", "name": "hdr", "top": 0},
    {"type": "slot", "slot": "lblFiltro", "text": "-", "left": 30, "top": 0},
    {"type": "field", "field": "PERIODO", "left": 60, "width": 20, "top": 0}]},
  "groups": [
    {"name": "A", "breakField": "A",
     "header": {"height": 4, "items": [{"type": "field", "field": "A", "width": 40, "top": 0, "bold": true}]},
     "footer": {"height": 4, "items": [
       {"type": "total", "field": "V", "left": 50, "width": 20, "top": 0, "align": "right", "format": "#,0.00;-#,0.00"}]}},
    {"name": "B", "breakField": "B", "keepTogether": true,
     "header": {"height": 3, "items": [{"type": "field", "field": "B", "width": 40, "top": 0}]},
     "footer": {"height": 0, "items": []}}],
  "detail": {"height": 3, "items": [
    {"type": "field", "field": "D", "width": 30, "top": 0},
    {"type": "field", "field": "V", "left": 50, "width": 20, "top": 0, "align": "right", "format": "#,0.00;-#,0.00"}]},
  "summary": {"height": 4, "items": [
    {"type": "text", "text": "Total", "top": 0, "bold": true},
    {"type": "total", "field": "V", "left": 50, "width": 20, "top": 0, "align": "right", "format": "#,0.00;-#,0.00"}]},
  "pageFooter": {"height": 5, "items": [
    {"type": "text", "text": "Página:", "left": 60, "top": 0},
    {"type": "page", "left": 75, "width": 10, "top": 0}]}
})";

struct Row
{
    db::Variant a, b;
    QString d;
    double v;
};

db::Variant s(const char *text) { return db::Variant::fromString(QString::fromUtf8(text)); }

class PaginatorTest : public ::testing::Test
{
protected:
    BandReport makeReport(const QVector<Row> &rows, int passes = 2)
    {
        Layout layout = LayoutLoader::loadJson(fixtureLayout, QString(), QStringLiteral("fixture"));
        layout.passes = passes;
        BandReport report(std::move(layout));
        auto source = std::make_shared<VectorRowSource>(QStringList{"A", "B", "D", "V", "PERIODO"});
        for (const Row &r : rows)
            source->addRow({r.a, r.b, db::Variant::fromString(r.d), db::Variant::fromDouble(r.v), s("jan")});
        report.setRowSource(source);
        return report;
    }
};

TEST_F(PaginatorTest, GroupsBreakOnChangeWithNullEqualNullAndEveryGroupGetsFooterAndTotals)
{
    BandReport report = makeReport({
        {s("x"), s("1"), "r1", 1.25},
        {s("x"), s("1"), "r2", 2.5},
        {s("y"), s("1"), "r3", -4.0}, // a group of one row still has its footer
        {db::Variant(), s("1"), "r4", 1000.0},
        {db::Variant(), s("1"), "r5", 0.5}, // NULL follows NULL: same group
    });
    ASSERT_TRUE(report.generate());
    const PageDisplayList &list = report.displayList();

    // Group A starts for "x", "y" and the NULL group (whose caption prints nothing).
    EXPECT_EQ(allSourceTexts(list, "A"), (QStringList{"x", "y"}));
    QStringList footerTotals, summary;
    for (const DisplayPage &page : list.pages) {
        for (const DisplayText &t : textsOf(page, Kind::GroupFooter, 0))
            footerTotals.append(t.text);
        for (const DisplayText &t : textsOf(page, Kind::Summary))
            summary.append(t.text);
    }
    EXPECT_EQ(footerTotals, (QStringList{"3,75", "-4,00", "1.000,50"}));
    EXPECT_EQ(summary, (QStringList{"Total", "1.000,25"}));
    QStringList details;
    for (const DisplayPage &page : list.pages) {
        for (const DisplayText &t : textsOf(page, Kind::Detail)) {
            if (t.source == u"V")
                details.append(t.text);
        }
    }
    EXPECT_EQ(details.mid(0, 3), (QStringList{"1,25", "2,50", "-4,00"}));
    EXPECT_EQ(allSourceTexts(list, "D"), (QStringList{"r1", "r2", "r3", "r4", "r5"}));
}

TEST_F(PaginatorTest, GroupHeaderIsReprintedOnEveryPageTheGroupContinuesOn)
{
    QVector<Row> rows;
    for (int i = 0; i < 25; ++i)
        rows.append({s("x"), s("1"), QStringLiteral("r%1").arg(i), 1.0});
    BandReport report = makeReport(rows, 1);
    ASSERT_TRUE(report.generate());
    const PageDisplayList &list = report.displayList();
    ASSERT_GT(list.pages.size(), 2);

    for (int p = 0; p < list.pages.size(); ++p) {
        const DisplayPage &page = list.pages[p];
        SCOPED_TRACE(p);
        // Page header with its slot and the page's own number, counted from 1.
        EXPECT_EQ(sourceTexts(page, "hdr"), QStringList{"Cabeçalho"});
        EXPECT_EQ(sourceTexts(page, "lblFiltro"), QStringList{"-"});
        EXPECT_EQ(sourceTexts(page, "page"), QStringList{QString::number(p + 1)});
        EXPECT_EQ(page.number, p + 1);
        // Both open groups head the body again on every page with rows (the summary may end alone).
        if (textsOf(page, Kind::Detail).isEmpty())
            continue;
        const QVector<BandRef> bands = bodyBands(page);
        ASSERT_GE(bands.size(), 3);
        EXPECT_EQ(bands[0], (BandRef{Kind::GroupHeader, 0}));
        EXPECT_EQ(bands[1], (BandRef{Kind::GroupHeader, 1}));
        EXPECT_DOUBLE_EQ(firstText(page, "A")->rectMm.top(), 15.0);
    }
    // No row is lost or repeated across the breaks, and nothing runs into the footer.
    EXPECT_EQ(allSourceTexts(list, "D").size(), 25);
    EXPECT_EQ(sourceTexts(list.pages.last(), "Total"), QStringList{"Total"});
    for (const DisplayPage &page : list.pages) {
        for (const DisplayText &t : page.texts) {
            if (t.band.kind != Kind::PageFooter) {
                EXPECT_LE(t.rectMm.top() + 3.0, 50.0 + 1e-9) << t.text.toStdString();
            }
        }
    }
}

// Body 35 mm: a group opens with headers of 4 + 3 mm, lines are 3 mm, the footer 4 mm and the
// summary 4 mm. A header goes to the next page with its first line; a group's last line goes with
// its footer, and the last row with the summary. (The kept-together rule needs two passes; with one
// it is off.)
TEST_F(PaginatorTest, HeadersKeepTheirFirstLineAndFootersTheirLastLine)
{
    const auto group = [](const char *name, int lines) {
        QVector<Row> rows;
        for (int i = 0; i < lines; ++i)
            rows.append({s(name), s("1"), QStringLiteral("%1%2").arg(QString::fromLatin1(name)).arg(i), 1.0});
        return rows;
    };
    struct Case
    {
        const char *name;
        QVector<Row> rows;
        QStringList pages;
        int passes = 1;
    };
    const Case cases[] = {
        {"header with room for itself only", group("x", 5) + group("y", 2),
         {"H0 H1 D D D D D F0", "H0 H1 D D F0 S"}},
        {"footer without room under the last line", group("x", 9) + group("y", 2),
         {"H0 H1 D D D D D D D D", "H0 H1 D F0 H0 H1 D D F0 S"}},
        {"summary without room under the last footer", group("x", 8),
         {"H0 H1 D D D D D D D", "H0 H1 D F0 S"}},
        {"a group longer than a page", group("x", 25),
         {"H0 H1 D D D D D D D D D", "H0 H1 D D D D D D D D D", "H0 H1 D D D D D D", "H0 H1 D F0 S"}},
        {"a kept-together group takes the header above it along", group("x", 5) + group("y", 5),
         {"H0 H1 D D D D D F0", "H0 H1 D D D D D F0 S"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BandReport report = makeReport(c.rows, c.passes);
        ASSERT_TRUE(report.generate());
        QStringList pages;
        for (const DisplayPage &page : report.displayList().pages)
            pages << bodyShape(page);
        EXPECT_EQ(pages, c.pages);
        EXPECT_TRUE(strandedBands(report.displayList()).isEmpty());
    }
}

TEST_F(PaginatorTest, KeptTogetherGroupMovesWholeToTheNextPageWhenItFitsThere)
{
    // Body 35 mm: A header 4 + B header 3 + 6 rows (18) = 25 mm; the second B group (3 + 4 rows
    // = 15 mm) no longer fits in the 10 mm left and moves; on the new page A's header is reprinted.
    QVector<Row> rows;
    for (int i = 0; i < 6; ++i)
        rows.append({s("x"), s("b1"), QStringLiteral("first%1").arg(i), 1.0});
    for (int i = 0; i < 4; ++i)
        rows.append({s("x"), s("b2"), QStringLiteral("second%1").arg(i), 1.0});
    BandReport report = makeReport(rows);
    ASSERT_TRUE(report.generate());
    const PageDisplayList &list = report.displayList();
    ASSERT_EQ(list.pages.size(), 2);
    EXPECT_EQ(sourceTexts(list.pages[0], "B"), QStringList{"b1"});
    EXPECT_EQ(sourceTexts(list.pages[1], "B"), QStringList{"b2"});
    EXPECT_EQ(sourceTexts(list.pages[1], "D").size(), 4);
    EXPECT_EQ(bodyBands(list.pages[1]).first(), (BandRef{Kind::GroupHeader, 0}));

    // Without the first pass (one-pass layout) the same group is cut where the page ends.
    BandReport onePass = makeReport(rows, 1);
    ASSERT_TRUE(onePass.generate());
    EXPECT_EQ(sourceTexts(onePass.displayList().pages[0], "B"), (QStringList{"b1", "b2"}));
}

TEST_F(PaginatorTest, KeptTogetherGroupLongerThanAPageBreaksAsUsual)
{
    QVector<Row> rows{{s("x"), s("b1"), "lead", 1.0}};
    for (int i = 0; i < 15; ++i)
        rows.append({s("x"), s("b2"), QStringLiteral("long%1").arg(i), 1.0});
    BandReport report = makeReport(rows);
    ASSERT_TRUE(report.generate());
    const PageDisplayList &list = report.displayList();
    // b2 starts right under b1 on page 1 rather than on a page of its own.
    EXPECT_EQ(sourceTexts(list.pages[0], "B"), (QStringList{"b1", "b2"}));
    EXPECT_EQ(allSourceTexts(list, "D").size(), 16);
}

TEST_F(PaginatorTest, EmptyReportIsOnePageWithHeaderAndFooterOnly)
{
    BandReport report = makeReport({});
    ASSERT_TRUE(report.generate());
    const PageDisplayList &list = report.displayList();
    ASSERT_EQ(list.pages.size(), 1);
    const DisplayPage &page = list.pages[0];
    EXPECT_EQ(sourceTexts(page, "hdr"), QStringList{"Cabeçalho"});
    EXPECT_EQ(sourceTexts(page, "page"), QStringList{"1"});
    EXPECT_TRUE(sourceTexts(page, "PERIODO").isEmpty()); // no row to take it from
    EXPECT_TRUE(bodyBands(page).isEmpty());
}

TEST_F(PaginatorTest, DataFieldsKeepTheirBoxAndEndInAnEllipsisInsideIt)
{
    const QString longText(200, u'W');
    BandReport report = makeReport({{s("x"), s("1"), longText, 1.0}});
    ASSERT_TRUE(report.generate());
    const auto d = firstText(report.displayList().pages[0], "D");
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->text.endsWith(u'…'));
    EXPECT_TRUE(longText.startsWith(d->text.chopped(1)));
    EXPECT_LE(TextMeasure().widthMm(d->text, d->font), 30.0 + 1e-6);
    EXPECT_TRUE(d->clip);
    EXPECT_DOUBLE_EQ(d->rectMm.width(), 30.0);
    EXPECT_DOUBLE_EQ(d->rectMm.left(), 5.0);
    // Captions and slots are never cut.
    EXPECT_FALSE(firstText(report.displayList().pages[0], "lblFiltro")->clip);
}

TEST_F(PaginatorTest, PaintingCutsAnOverflowingFieldAtItsBox)
{
    BandReport report = makeReport({{s("x"), s("1"), QString(200, u'W'), 1.0}});
    ASSERT_TRUE(report.generate());
    const qreal pxPerMm = 4;
    QImage image(QSize(100, 60) * pxPerMm, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        report.paintPage(0, painter, QRectF(QPointF(0, 0), image.size()));
    }
    const QRectF box = firstText(report.displayList().pages[0], "D")->rectMm;
    const auto darkPixels = [&](qreal fromMm, qreal toMm) {
        int dark = 0;
        for (int x = int(fromMm * pxPerMm); x < int(toMm * pxPerMm); ++x)
            for (int y = int(box.top() * pxPerMm); y < int(box.bottom() * pxPerMm); ++y)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(darkPixels(box.left(), box.right()), 50);
    EXPECT_EQ(darkPixels(box.right() + 0.5, 54.0), 0); // up to the value column
}

// A cancelled generation keeps the pages it completed, each as the whole report prints it, until
// the report is generated again.
TEST_F(PaginatorTest, CancelledGenerationKeepsThePagesDone)
{
    QVector<Row> rows;
    for (int i = 0; i < 40; ++i)
        rows.append({s(i < 20 ? "x" : "y"), s("1"), QStringLiteral("r%1").arg(i), 1.0});
    BandReport whole = makeReport(rows);
    ASSERT_TRUE(whole.generate());
    ASSERT_GT(whole.pageCount(), 3);

    BandReport report = makeReport(rows);
    QList<int> seen;
    EXPECT_FALSE(report.generate([&](int page) {
        seen.append(page);
        return page < 2;
    }));
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    EXPECT_FALSE(report.isGenerated());
    EXPECT_TRUE(report.isStopped());
    ASSERT_EQ(report.pageCount(), 2);
    for (int page = 0; page < 2; ++page)
        EXPECT_EQ(describe(*report.page(page)), describe(*whole.page(page))) << page;
    EXPECT_EQ(report.page(2), nullptr);
    for (const GroupMark &mark : report.groupMarks())
        EXPECT_LT(mark.page, 2);

    ASSERT_TRUE(report.generate());
    EXPECT_TRUE(report.isGenerated());
    EXPECT_FALSE(report.isStopped());
    EXPECT_EQ(report.pageCount(), whole.pageCount());
}

} // namespace

// The pass keeps a checkpoint per page, not the page; laying any page out again from its checkpoint,
// in any order, gives the page the pass produced: kept-together groups moved whole, headers
// reprinted, running totals and page numbers alike.
TEST_F(PaginatorTest, PageLaidOutAgainFromItsCheckpointEqualsThePageOfThePass)
{
    // Groups of 2 to 8 rows: some kept-together groups fit where they start, some move, some span pages.
    QVector<Row> rows;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 5; ++b)
            for (int i = 0; i < 2 + (a * 5 + b) % 7; ++i)
                rows.append({db::Variant::fromString(QStringLiteral("a%1").arg(a)),
                             db::Variant::fromString(QStringLiteral("b%1").arg(b)), QStringLiteral("r%1").arg(i),
                             1.5 * i - a});

    for (int passes : {1, 2}) {
        Layout layout = LayoutLoader::loadJson(fixtureLayout, QString(), QStringLiteral("fixture"));
        layout.passes = passes;
        VectorRowSource source(QStringList{"A", "B", "D", "V", "PERIODO"});
        for (const Row &r : rows)
            source.addRow({r.a, r.b, db::Variant::fromString(r.d), db::Variant::fromDouble(r.v), s("jan")});
        ReportContext context;
        const auto planner = Paginator::planFor(layout, source);

        PageMap map;
        QVector<QStringList> pass;
        ASSERT_TRUE(Paginator(layout, source, context, planner.get())
                        .run(map, [&](int index, DisplayPage &&page) {
                            EXPECT_EQ(index, pass.size());
                            pass.append(describe(page));
                        }));
        ASSERT_EQ(map.pages.size(), pass.size());
        ASSERT_GT(pass.size(), 8) << passes;

        Paginator again(layout, source, context, planner.get());
        for (int i = int(pass.size()) - 1; i >= 0; i -= 2) // backwards, and one paginator for several pages
            EXPECT_EQ(describe(again.layOut(map, i)), pass[i]) << "passes " << passes << ", page " << i + 1;
        for (int i = 0; i < pass.size(); i += 2)
            EXPECT_EQ(describe(Paginator(layout, source, context, planner.get()).layOut(map, i)), pass[i])
                << "passes " << passes << ", page " << i + 1;

        EXPECT_TRUE(Paginator(layout, source, context, planner.get()).layOut(map, int(pass.size())).texts.isEmpty());
        source.addRow({s("z"), s("b"), db::Variant::fromString("new"), db::Variant::fromDouble(1), s("jan")});
        EXPECT_TRUE(Paginator(layout, source, context, planner.get()).layOut(map, 0).texts.isEmpty())
            << "rows that changed since the pass lay out nothing";
    }
}

TEST_F(PaginatorTest, GeneratedReportKeepsACheckpointPerPageAndOnlyAFewPagesLaidOut)
{
    QVector<Row> rows;
    for (int i = 0; i < 600; ++i)
        rows.append({s("x"), db::Variant::fromInt64(i / 9), QStringLiteral("r%1").arg(i), 1.0});
    BandReport report = makeReport(rows);
    int reported = 0;
    QStringList firstPage;
    ASSERT_TRUE(report.generate([&](int page) {
        // A page reported complete reads at once, while later pages are still being placed.
        if (++reported == 1)
            firstPage = describe(*report.page(0));
        return true;
    }));
    const int pages = report.pageCount();
    ASSERT_GT(pages, 60);
    EXPECT_EQ(reported, pages);
    EXPECT_LE(report.cachedPageCount(), 16);

    // What stays per page is its checkpoint: a few numbers and the running totals.
    const PageMap &map = report.pageMap();
    ASSERT_EQ(map.pages.size(), pages);
    for (const PageCheckpoint &checkpoint : map.pages)
        ASSERT_LE(checkpoint.totals.size(), 3);

    const PageDisplayList all = report.displayList(); // every page, read one after another
    EXPECT_EQ(all.pages.size(), pages);
    EXPECT_LE(report.cachedPageCount(), 16);
    EXPECT_EQ(describe(all.pages[0]), firstPage);
    EXPECT_EQ(sourceTexts(all.pages.last(), "page"), QStringList{QString::number(pages)});
    EXPECT_EQ(allSourceTexts(all, "D").size(), 600);
    EXPECT_EQ(report.page(pages), nullptr);
}
