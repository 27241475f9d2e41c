#include "framework/preview/PreviewSearch.h"
#include "reportengine/DisplayListPages.h"

#include <gtest/gtest.h>

// Stepping through occurrences: wrapping, a new text starting over, new pages dropping old finds.
TEST(PreviewSearch, StepsForwardAndBackWrappingAndStartsOverOnANewText)
{
    report::PageDisplayList pages;
    for (const QStringList &texts : {QStringList{"Cabo", "Cabo de aço"}, QStringList{"Fio", "CABO"}}) {
        report::DisplayPage &page = pages.pages.emplace_back();
        for (const QString &t : texts)
            page.texts.append({QRectF(10, 10, 50, 4), t});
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
    for (const Step &s : steps) {
        const auto match = s.forward ? search.next("cabo") : search.previous("cabo");
        ASSERT_TRUE(match);
        EXPECT_EQ(std::pair(match->page, match->text), std::pair(s.page, s.text)) << s.status;
        EXPECT_EQ(search.status(), s.status);
    }

    EXPECT_EQ(search.previous("fio")->page, 1); // a new text: its last occurrence going back
    EXPECT_EQ(search.status(), "Ocorrência 1 de 1");
    EXPECT_FALSE(search.next("fios"));
    EXPECT_EQ(search.status(), "Nenhuma ocorrência de \"fios\"");

    search.setPages(nullptr); // the pages were regenerated away
    EXPECT_FALSE(search.next("cabo"));
}
