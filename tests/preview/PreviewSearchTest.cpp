#include "framework/preview/PreviewSearch.h"
#include "reportengine/DisplayListPages.h"

#include <gtest/gtest.h>

namespace {

report::DisplayText textBox(const QString &text)
{
    report::DisplayText box;
    box.rectMm = QRectF(10, 10, 50, 4);
    box.text = text;
    return box;
}

} // namespace

// Stepping through occurrences: wrapping, a new text starting over, new pages dropping old finds.
TEST(PreviewSearch, StepsForwardAndBackWrappingAndStartsOverOnANewText)
{
    report::PageDisplayList pages;
    for (const QStringList &texts : {QStringList{"Cabo", "Cabo de aço"}, QStringList{"Fio", "CABO"}}) {
        report::DisplayPage &page = pages.pages.emplace_back();
        for (const QString &t : texts)
            page.texts.append(textBox(t));
    }
    const report::DisplayListPages access(pages);
    preview::PreviewSearch search;
    search.setPages(&access);
    EXPECT_EQ(search.status(), "");

    struct Step
    {
        bool forward;
        int page, text;
        const char *status;
    };
    const Step steps[] = {{true, 0, 0, "Ocorrência 1 de 3"}, {true, 0, 1, "Ocorrência 2 de 3"},
                          {true, 1, 1, "Ocorrência 3 de 3"}, {true, 0, 0, "Ocorrência 1 de 3"},
                          {false, 1, 1, "Ocorrência 3 de 3"}};
    int onView = 0; // the preview follows each occurrence to its page
    for (const Step &s : steps) {
        const auto match = s.forward ? search.next("cabo", onView) : search.previous("cabo", onView);
        ASSERT_TRUE(match);
        onView = match->page;
        EXPECT_EQ(std::pair(match->page, match->text), std::pair(s.page, s.text)) << s.status;
        EXPECT_EQ(search.status(), s.status);
    }

    EXPECT_EQ(search.previous("fio", 1)->page, 1); // a new text: its last occurrence going back
    EXPECT_EQ(search.status(), "Ocorrência 1 de 1");
    EXPECT_FALSE(search.next("fios", 1));
    EXPECT_EQ(search.status(), "Nenhuma ocorrência de \"fios\"");

    search.setPages(nullptr); // the pages were regenerated away
    EXPECT_FALSE(search.next("cabo", 0));
}

// A search goes on from the page the user is reading, in either direction, wrapping past the ends;
// turning to another page between two steps starts again from that page.
TEST(PreviewSearch, StartsFromThePageOnView)
{
    report::PageDisplayList pages;
    for (int p = 0; p < 5; ++p) {
        report::DisplayPage &page = pages.pages.emplace_back();
        page.texts.append(textBox(p % 2 == 0 ? QStringLiteral("Cabo %1").arg(p) : QStringLiteral("Fio")));
    }
    const report::DisplayListPages access(pages); // "cabo" on pages 0, 2 and 4
    struct Case
    {
        bool forward;
        int onView;
        int found;
    };
    const Case cases[] = {{true, 0, 0}, {true, 1, 2}, {true, 2, 2}, {true, 3, 4}, {false, 3, 2}, {false, 1, 0}};
    for (const Case &c : cases) {
        preview::PreviewSearch search;
        search.setPages(&access);
        const auto match = c.forward ? search.next("cabo", c.onView) : search.previous("cabo", c.onView);
        ASSERT_TRUE(match);
        EXPECT_EQ(match->page, c.found) << c.forward << " from " << c.onView;
    }

    preview::PreviewSearch search;
    search.setPages(&access);
    EXPECT_EQ(search.next("cabo", 3)->page, 4);
    EXPECT_EQ(search.next("cabo", 4)->page, 0); // past the last: wraps to the first
    EXPECT_EQ(search.next("cabo", 3)->page, 4); // the user turned to the fourth page meanwhile
    EXPECT_EQ(search.status(), "Ocorrência 3 de 3");
    EXPECT_EQ(search.previous("cabo", 4)->page, 2);
}

// A new text is searched a few pages at a time from the page on view: the first occurrence comes
// out once, as soon as its page is read, the status counts the pages, and a stop drops the text.
TEST(PreviewSearch, SearchesAFewPagesAtATimeAndStops)
{
    report::PageDisplayList pages;
    for (int p = 0; p < 5; ++p) {
        report::DisplayPage &page = pages.pages.emplace_back();
        page.texts.append(textBox(p % 2 == 0 ? QStringLiteral("Cabo %1").arg(p) : QStringLiteral("Fio")));
    }
    const report::DisplayListPages access(pages); // "cabo" on pages 0, 2 and 4
    preview::PreviewSearch search;
    search.setPages(&access);
    search.start("cabo", 1, 3);
    EXPECT_TRUE(search.isSearching("cabo"));
    EXPECT_FALSE(search.advance(1)); // page 4 of the report: "Fio"
    EXPECT_EQ(search.status(), "Localizando \"cabo\": página 1 de 5");
    const auto first = search.advance(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->page, 4);
    EXPECT_EQ(search.status(), "Localizando \"cabo\": página 2 de 5, 1 ocorrência até agora");
    EXPECT_FALSE(search.advance(0)) << "the first occurrence comes out once";
    EXPECT_FALSE(search.isRunning());
    EXPECT_EQ(search.status(), "Ocorrência 3 de 3");
    EXPECT_EQ(search.next("cabo", 4)->page, 0); // steps on from the occurrence shown

    search.start("cabo", -1, 1);
    EXPECT_FALSE(search.advance(1)); // page 2 of the report: "Fio"
    search.stop();
    EXPECT_FALSE(search.isRunning());
    EXPECT_EQ(search.status(), "Busca de \"cabo\" interrompida após 1 de 5 páginas");
    EXPECT_EQ(search.previous("cabo", 1)->page, 0); // the same text again searches anew
    EXPECT_EQ(search.status(), "Ocorrência 1 de 3");
}
