/*
 * Drives a real PageViewer over FakePageSource and compares what the viewer reports with what the
 * source was asked to do. The fixture shows the window, generates five pages and paints once, so
 * its tests start with page 1 already drawn. The last two tests build their own sources,
 * overriding generate() to cancel it or to look at the viewer from inside it. Page numbers are
 * 1-based in the viewer and in progress calls, but 0-based in paintPage().
 */
#include "FakePageSource.h"
#include "framework/preview/PageViewer.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using preview::PageViewer;
using preview::ZoomSetting;

namespace {

struct ShownViewer : ::testing::Test
{
    // Declared before the viewer, so it is destroyed after it: the viewer is given a pointer to
    // this source.
    FakePageSource source{5};
    PageViewer viewer;

    void SetUp() override
    {
        viewer.resize(800, 600);
        viewer.setReport(&source);
        viewer.show();
        // A fatal failure here also skips the test body, which relies on a shown and generated
        // viewer.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        ASSERT_TRUE(viewer.generate());
        paint();
    }
    // repaint() paints before it returns, unlike update(), so paintCalls can be checked on the
    // next line.
    void paint() { viewer.viewport()->repaint(); }
};

} // namespace

TEST_F(ShownViewer, OpensOnThefirstPageAtPageWidth)
{
    EXPECT_EQ(source.generateCalls, 1);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.zoomSetting(), ZoomSetting::zsPageWidth);
    EXPECT_EQ(viewer.status(), QStringLiteral("Página 1 de 5"));
    // 30 pixels of space on each side of the page make the 60.
    EXPECT_EQ(viewer.pageRect().width(), viewer.viewport()->width() - 60);
    EXPECT_EQ(viewer.pageRect().top(), 30);
    EXPECT_TRUE(viewer.verticalScrollBar()->isVisible());
}

TEST_F(ShownViewer, ZoomModesGiveThePageItsGeometry)
{
    viewer.setZoomSetting(ZoomSetting::zsWholePage);
    QCoreApplication::processEvents(); // the scroll bars show or hide on a posted event
    QRect page = viewer.pageRect();
    EXPECT_TRUE(viewer.viewport()->rect().adjusted(30, 30, -30, -30).contains(page));
    EXPECT_FALSE(viewer.verticalScrollBar()->isVisible());

    viewer.setZoomPercentage(100);
    page = viewer.pageRect();
    // Uses the viewer's own resolution, so the test holds on any screen: at 96 dpi, 210 / 25.4 *
    // 96 = 793.7, rounded to 794.
    EXPECT_EQ(page.width(), std::lround(210 / 25.4 * viewer.logicalDpiX()));
    EXPECT_EQ(page.height(), std::lround(297 / 25.4 * viewer.logicalDpiY()));
    EXPECT_EQ(viewer.zoomPercentage(), 100);

    viewer.setZoomPercentage(150);
    QCoreApplication::processEvents();
    EXPECT_TRUE(viewer.horizontalScrollBar()->isVisible());
    const int left = viewer.pageRect().left();
    // Scrolling right moves the page left by the same number of pixels.
    viewer.horizontalScrollBar()->setValue(viewer.horizontalScrollBar()->value() + PageViewer::kLineStep);
    EXPECT_EQ(viewer.pageRect().left(), left - PageViewer::kLineStep);
}

TEST_F(ShownViewer, MovesBetweenPagesAndKeepsToTheReport)
{
    QSignalSpy changes(&viewer, &PageViewer::pageChanged);
    viewer.nextPage();
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    viewer.lastPage();
    EXPECT_EQ(viewer.absolutePageNo(), 5);
    viewer.nextPage();
    EXPECT_EQ(viewer.absolutePageNo(), 5);
    viewer.priorPage();
    EXPECT_EQ(viewer.absolutePageNo(), 4);
    viewer.firstPage();
    viewer.priorPage();
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    // A number beyond the report shows the last page, and says so.
    viewer.gotoPage(99);
    EXPECT_EQ(viewer.absolutePageNo(), 5);
    viewer.gotoPage(-3);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    // One signal for each of the eight navigation calls, including the two at the ends of the
    // report that leave the page number as it was.
    EXPECT_EQ(changes.count(), 8);
    EXPECT_EQ(viewer.status(), QStringLiteral("Página 1 de 5"));
}

TEST_F(ShownViewer, DrawsOnlyThePageOnScreenAndOnlyOnce)
{
    // The paint of the exposed window and the one forced by SetUp() add up to a single drawing of
    // the page.
    EXPECT_EQ(source.paintCalls, 1);
    EXPECT_EQ(source.lastPainted, 0);
    // Scrolling inside the page moves the drawn page; it is not drawn again.
    viewer.verticalScrollBar()->setValue(200);
    paint();
    viewer.verticalScrollBar()->setValue(viewer.verticalScrollBar()->maximum());
    paint();
    EXPECT_EQ(source.paintCalls, 1);

    viewer.gotoPage(4);
    paint();
    EXPECT_EQ(source.paintCalls, 2);
    EXPECT_EQ(source.lastPainted, 3);
    // The view was at the foot of page 1; going to another page starts it from the top.
    EXPECT_EQ(viewer.verticalScrollBar()->value(), 0);
}

TEST(PageViewer, CancelledGenerationShowsNoPage)
{
    // The source's progress is cancelled by answering false on its second page.
    struct Cancelling : FakePageSource
    {
        using FakePageSource::FakePageSource;
        // The viewer's own callback is ignored: page 1 is accepted, page 2 refused, so generate()
        // returns false and pageCount() stays 0.
        bool generate(const report::PageProgress &) override
        {
            return FakePageSource::generate([](int page) { return page < 2; });
        }
    } cancelling(3);
    PageViewer viewer;
    viewer.setReport(&cancelling);
    EXPECT_FALSE(viewer.generate());
    EXPECT_EQ(viewer.absolutePageNo(), 0);
    EXPECT_EQ(viewer.status(), QStringLiteral("Geração cancelada"));
    viewer.nextPage();
    EXPECT_EQ(viewer.absolutePageNo(), 0);
}

TEST(PageViewer, ShowsTheFirstPageWhileTheRestIsStillGenerating)
{
    PageViewer viewer;
    struct Watched : FakePageSource
    {
        using FakePageSource::FakePageSource;
        PageViewer *viewer = nullptr;
        int shownAtPage3 = -1;
        int paintsAtPage3 = -1;
        bool generate(const report::PageProgress &progress) override
        {
            // Capturing by reference is enough, because the base generate() makes its calls before
            // it returns.
            return FakePageSource::generate([&](int page) {
                // The viewer is told of the page first, so the values read below include its
                // response to page 3.
                const bool go = progress(page);
                if (page == 3) {
                    shownAtPage3 = viewer->absolutePageNo();
                    paintsAtPage3 = paintCalls;
                }
                return go;
            });
        }
    } source(50);
    // Must be set before generation, since the callback dereferences it at page 3.
    source.viewer = &viewer;
    viewer.resize(600, 400);
    viewer.setReport(&source);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    ASSERT_TRUE(viewer.generate());
    // The source's pageCount() is still 0 at that moment, so page 1 is shown on the strength of
    // the progress calls.
    EXPECT_EQ(source.shownAtPage3, 1);
    EXPECT_EQ(source.paintsAtPage3, 1);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.pageCount(), 50);
    EXPECT_EQ(viewer.status(), QStringLiteral("Página 1 de 50"));
}
