/*
 * Generates one grouped report and checks what a reader uses to move about in it: the outline of
 * groups, the text search and the rectangles of its matches. The fixture fills a layout with
 * sorted rows and runs the generation once per test, so each test starts from finished pages.
 * Expected results come from the pages themselves where possible: outline pages are compared with
 * the first page showing each family, and matches found through the report with those found in its
 * display list.
 */
#include "DisplayListQueries.h"
#include "ReportRows.h"

#include "report/layouts/ReportLayoutSet.h"
#include "reportengine/DisplayListPages.h"
#include "reportengine/GroupOutline.h"
#include "reportengine/PageTextIndex.h"
#include "reportengine/TextSearch.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// 3 families of 2 cost objects of 40 rows: several pages, with groups that start mid-page and
// headers reprinted at the top of pages.
class NavigationAids : public ::testing::Test
{
protected:
    NavigationAids()
    {
        QVector<ReportRow> rows;
        for (int f = 0; f < 3; ++f)
            for (int o = 0; o < 2; ++o)
                for (int i = 0; i < 40; ++i) {
                    // Rows are appended family by family and object by object, because a group
                    // breaks when its value changes from one row to the next.
                    ReportRow r;
                    r.descFamilia = QStringLiteral("FAMÍLIA %1").arg(f + 1);
                    r.descObjetoCusto = QStringLiteral("OBJETO %1").arg(o + 1);
                    // Only the last row of each object holds the searched word, twice and in
                    // different case, so the number of matches follows from the number of objects.
                    r.descMaterial = i == 39 ? QStringLiteral("Parafuso ALLEN parafuso") : QStringLiteral("PORCA %1").arg(i);
                    rows.append(r);
                }
        ReportLayout &layout = layouts.layout("ppReport_FOM");
        layout.setRowSource(reportRows(rows));
        // EXPECT rather than ASSERT: a fatal assertion returns from its function, which a
        // constructor does not allow.
        EXPECT_TRUE(layout.report().generate());
        pages = &layout.report();
    }

    // Owns the report that `pages` points into, so both live as long as the fixture.
    ReportLayoutSet layouts{LayoutServices{}};
    const BandReport *pages = nullptr;
};

} // namespace

TEST_F(NavigationAids, OutlineListsEachGroupOnceWithThePageWhereItsHeaderFirstLands)
{
    ASSERT_GT(pages->pageCount(), 3);
    const QVector<OutlineEntry> outline = GroupOutline::entries(pages->groupMarks());
    // Three families plus two objects in each; a header reprinted at the top of a page must not
    // add an entry.
    ASSERT_EQ(outline.size(), 3 + 6);
    QStringList labels;
    for (const OutlineEntry &e : outline)
        labels << QString::number(e.level) + " " + e.label;
    EXPECT_EQ(labels, (QStringList{"0 Família: FAMÍLIA 1", "1 Objeto Custo: OBJETO 1", "1 Objeto Custo: OBJETO 2",
                                   "0 Família: FAMÍLIA 2", "1 Objeto Custo: OBJETO 1", "1 Objeto Custo: OBJETO 2",
                                   "0 Família: FAMÍLIA 3", "1 Objeto Custo: OBJETO 1", "1 Objeto Custo: OBJETO 2"}));
    // Each entry's page is where that header's text first appears in reading order.
    QStringList firstSeen;
    QVector<int> firstPage;
    for (int p = 0; p < pages->pageCount(); ++p)
        for (const QString &family : displaylist::sourceTexts(*pages->page(p), "DESC_FAMILIA"))
            if (!firstSeen.contains(family)) {
                // The check above keeps later pages from counting again: a family whose header is
                // reprinted on page 2 stays recorded with its first page.
                firstSeen << family;
                firstPage << p;
            }
    EXPECT_EQ(firstSeen, (QStringList{"FAMÍLIA 1", "FAMÍLIA 2", "FAMÍLIA 3"}));
    // Each family is followed by its two objects, so the families sit at 0, 3 and 6.
    EXPECT_EQ((QVector<int>{outline[0].page, outline[3].page, outline[6].page}), firstPage);
    // Without this, a report whose families all landed on page 0 would pass the comparison too.
    EXPECT_GT(outline[6].page, 0);
}

TEST_F(NavigationAids, SearchFindsEveryOccurrenceInAnyCaseAndMeasuresItsLetters)
{
    const QVector<TextMatch> matches = TextSearch::findAll(*pages, "PARAFUSO");
    ASSERT_EQ(matches.size(), 6 * 2); // two in each of the six last rows
    EXPECT_LT(matches[0].page, matches.last().page);
    EXPECT_EQ(matches[0].start, 0);
    // "Parafuso" takes 0 to 7, a space 8, "ALLEN" 9 to 13 and a space 14, so the second word
    // starts at 15 of the same text.
    EXPECT_EQ(matches[1].start, 15);
    EXPECT_EQ(matches[1].text, matches[0].text);

    const DisplayText text = pages->page(matches[0].page)->texts[matches[0].text];
    const QRectF first = TextSearch::matchRectMm(*pages, matches[0]);
    const QRectF second = TextSearch::matchRectMm(*pages, matches[1]);
    EXPECT_NEAR(first.left(), text.rectMm.left(), 1e-9);
    EXPECT_GT(first.width(), 5);   // eight letters at 8 points
    EXPECT_LT(first.width(), 20);
    EXPECT_GT(second.left(), first.right());
    EXPECT_NEAR(first.top(), text.rectMm.top(), 1e-9);

    // A right-aligned amount ends at its box's right edge.
    const QVector<TextMatch> amount = TextSearch::findAll(*pages, "400,00"); // subtotals, right-aligned
    ASSERT_FALSE(amount.isEmpty());
    const DisplayText valor = pages->page(amount[0].page)->texts[amount[0].text];
    ASSERT_EQ(valor.alignment, Qt::AlignRight);
    EXPECT_NEAR(TextSearch::matchRectMm(*pages, amount[0]).right(), valor.rectMm.right(), 1e-6);

    EXPECT_TRUE(TextSearch::findAll(*pages, "").isEmpty());
    EXPECT_TRUE(TextSearch::findAll(*pages, "inexistente").isEmpty());
}

// The texts kept while generating find what reading the laid-out pages finds, page numbers and
// totals included, without laying a page out again.
TEST_F(NavigationAids, TheTextIndexFindsWhatThePagesHold)
{
    const PageDisplayList list = pages->displayList();
    const DisplayListPages laidOut(list);
    ASSERT_NE(pages->textIndex(), nullptr);
    EXPECT_EQ(pages->textIndex()->pageCount(), pages->pageCount());
    for (const QString needle : {"parafuso", "OBJETO", "página", "1", "0,00", "ç", "inexistente"}) {
        const QVector<TextMatch> indexed = TextSearch::findAll(*pages, needle);
        const QVector<TextMatch> read = TextSearch::findAll(laidOut, needle);
        // Fatal, because the loop below reads both lists by the same index.
        ASSERT_EQ(indexed.size(), read.size()) << needle.toStdString();
        for (int i = 0; i < read.size(); ++i)
            EXPECT_TRUE(indexed[i].page == read[i].page && indexed[i].text == read[i].text
                        && indexed[i].start == read[i].start && indexed[i].length == read[i].length)
                << needle.toStdString() << " #" << i;
    }
}
