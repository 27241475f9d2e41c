/*
 * Checks which band of a generated page lies under a point, and which group and row values that
 * band stands for. A small layout with fixed heights makes positions computable by hand, so the
 * first test can probe chosen points against a table. The second takes the opposite way, from each
 * text on each page to the band found at its centre. Both need the report generated before asking
 * for hits.
 */
#include "reportengine/BandHitTest.h"
#include "reportengine/BandReport.h"
#include "reportengine/LayoutLoader.h"
#include "reportengine/MergedRowSource.h"
#include "reportengine/VectorRowSource.h"

#include <gtest/gtest.h>

using namespace report;
using Kind = BandRef::Kind;

namespace {

// A 100 x 60 mm page with 5 mm margins: header 5-15, body 15-50, footer 50-55. Detail lines fold
// the rows of one D within their group.
const char *hitLayout = R"({
  "name": "hits",
  "page": {"width": 100, "height": 60, "margins": 5},
  "pageHeader": {"height": 10, "items": [{"type": "text", "text": "Cabeçalho", "top": 0}]},
  "groups": [
    {"name": "A", "breakField": "A",
     "header": {"height": 4, "items": [{"type": "field", "field": "A", "width": 40, "top": 0}]},
     "footer": {"height": 4, "items": [{"type": "total", "field": "V", "left": 50, "width": 20, "top": 0}]}},
    {"name": "B", "breakField": "B",
     "header": {"height": 3, "items": [{"type": "field", "field": "B", "width": 40, "top": 0}]},
     "footer": {"height": 0, "items": []}}],
  "detail": {"height": 3, "items": [
    {"type": "field", "field": "D", "width": 30, "top": 0},
    {"type": "field", "field": "V", "left": 50, "width": 20, "top": 0}]},
  "mergeLines": {"key": ["D"], "sum": ["V"]},
  "summary": {"height": 4, "items": [{"type": "total", "field": "V", "left": 50, "width": 20, "top": 0}]},
  "pageFooter": {"height": 5, "items": [{"type": "page", "left": 75, "width": 10, "top": 0}]}
})";

db::Variant s(const QString &text) { return db::Variant::fromString(text); }

// Page 1: x header 15-19, x/1 header 19-22, lines r1 (two rows) 22-25 and r2 25-28, x/2 header
// 28-31, r3 31-34, x footer 34-38, y header 38-42, y/1 header 42-45, r4 45-48; then 48-50 is free.
// Page 2 starts with y's headers again (19 and 22), then y's other lines.
BandReport hitReport()
{
    // The columns A and B drive the groups, D is the key that folds lines and V the value they
    // add.
    auto rows = std::make_shared<VectorRowSource>(QStringList{"A", "B", "D", "V"});
    const auto add = [&](const char *a, const char *b, const QString &d, double v) {
        rows->addRow({s(a), s(b), s(d), db::Variant::fromDouble(v)});
    };
    // These two rows share A, B and D, so they print as one line; r2 and r3 keep lines of their
    // own.
    add("x", "1", "r1", 1);
    add("x", "1", "r1", 2);
    add("x", "1", "r2", 4);
    add("x", "2", "r3", 8);
    // Each row has its own D, so none of them fold. After the 7 mm of reprinted headers a page has
    // 28 mm left, room for nine 3 mm lines, which spreads these 36 rows over several pages.
    for (int i = 4; i < 40; ++i)
        add("y", "1", QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0')), i);
    BandReport report(LayoutLoader::loadJson(hitLayout, QString(), QStringLiteral("hits")));
    report.setRowSource(rows);
    return report;
}

// Writes the keys as "column=value" in the order the hit gives them, so a comparison also checks
// that outer groups come before inner ones and the line's key last.
QStringList keysOf(const BandHit &hit)
{
    QStringList keys;
    for (const auto &[column, value] : hit.keys)
        keys << column + u'=' + value.toString();
    return keys;
}

} // namespace

TEST(PageHits, PointsFallOnTheBandsOfTheirPageWithTheKeysOfTheirRowOrGroup)
{
    BandReport report = hitReport();
    ASSERT_TRUE(report.generate());
    ASSERT_GT(report.pageCount(), 3);

    struct Case
    {
        const char *what;
        int page;
        QPointF mm;
        std::optional<Kind> kind;
        int group;
        QStringList keys;
    };
    // Bands reach across the whole body, from 5 to 95 mm: the inner header is hit at 90 although
    // its only item ends at 45. An edge belongs to the band that starts there, so 25 gives r2 and
    // not r1, which ends at 25.
    const Case cases[] = {
        {"family header", 0, {20, 16}, Kind::GroupHeader, 0, {"A=x"}},
        {"inner header", 0, {90, 21.9}, Kind::GroupHeader, 1, {"A=x", "B=1"}},
        {"folded line", 0, {60, 23}, Kind::Detail, -1, {"A=x", "B=1", "D=r1"}},
        {"line's top edge", 0, {60, 25}, Kind::Detail, -1, {"A=x", "B=1", "D=r2"}},
        {"line of another inner group", 0, {60, 32}, Kind::Detail, -1, {"A=x", "B=2", "D=r3"}},
        {"footer", 0, {20, 35}, Kind::GroupFooter, 0, {"A=x"}},
        {"header reprinted on a page laid out again", 2, {20, 16}, Kind::GroupHeader, 0, {"A=y"}},
        {"left margin", 0, {4.9, 23}, std::nullopt, 0, {}},
        {"right margin", 0, {95.1, 23}, std::nullopt, 0, {}},
        {"page header", 0, {20, 10}, std::nullopt, 0, {}},
        {"between the last line and the footer", 0, {20, 49}, std::nullopt, 0, {}},
        {"page footer", 0, {20, 52}, std::nullopt, 0, {}},
        {"no such page", 99, {20, 16}, std::nullopt, 0, {}},
    };
    for (const Case &c : cases) {
        const std::optional<BandHit> hit = report.hitAt(c.page, c.mm);
        // Fatal, so past the check below both the hit and the expected kind are known to hold a
        // value.
        ASSERT_EQ(hit.has_value(), c.kind.has_value()) << c.what;
        if (!hit)
            continue;
        EXPECT_EQ(hit->band.kind, *c.kind) << c.what;
        // The group is compared for headers and footers only; the -1 of the detail cases is not
        // checked.
        if (*c.kind != Kind::Detail) {
            EXPECT_EQ(hit->band.group, c.group) << c.what;
        }
        EXPECT_EQ(keysOf(*hit), c.keys) << c.what;
        EXPECT_TRUE(hit->rectMm.contains(c.mm)) << c.what;
    }

    // The folded line stands for both of its rows.
    const auto *lines = dynamic_cast<const MergedRowSource *>(report.printedRows().get());
    // The row of a hit counts printed lines, not source rows, so the merged source is needed to
    // get back to the rows behind it.
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->sourceRows(report.hitAt(0, {60, 23})->row), (QVector<int>{0, 1}));

    // The summary closes the last page and stands for no key.
    const int last = report.pageCount() - 1;
    // Where the summary lands depends on how many lines the last page holds, so the body is
    // scanned downwards. Steps of 0.5 mm cannot miss a band 4 mm high, and the flag keeps a scan
    // that finds none from passing.
    bool summaryFound = false;
    for (qreal y = 15; y < 50; y += 0.5)
        if (const auto hit = report.hitAt(last, {20, y}); hit && hit->band.kind == Kind::Summary) {
            summaryFound = true;
            EXPECT_TRUE(hit->keys.isEmpty());
        }
    EXPECT_TRUE(summaryFound);
}

// Every text the page shows lies inside the band hit-testing finds at its centre.
TEST(PageHits, EveryBodyTextIsInsideTheBandFoundAtItsCentre)
{
    BandReport report = hitReport();
    ASSERT_TRUE(report.generate());
    for (int page = 0; page < report.pageCount(); ++page)
        for (const DisplayText &text : report.page(page)->texts) {
            // The centre is used because a point on a text's edge could belong to the neighbouring
            // band.
            const std::optional<BandHit> hit = report.hitAt(page, text.rectMm.center());
            if (text.band.kind == Kind::PageHeader || text.band.kind == Kind::PageFooter) {
                // Page headers and footers print texts but lie outside the body, so a point on
                // them gives no hit.
                EXPECT_FALSE(hit) << text.text.toStdString();
                continue;
            }
            // The page number goes into the message because the same header text is printed on
            // several pages.
            ASSERT_TRUE(hit) << text.text.toStdString() << " page " << page;
            EXPECT_EQ(hit->band, text.band) << text.text.toStdString();
        }
}
