/*
 * Works out by hand the page size, scroll bar needs, scroll ranges and page position expected for
 * a given area and zoom. The cases share layoutFor(), which fixes an A4 page, 96 dpi and 15-pixel
 * bars, so no widget or real screen affects the numbers. pageRect() takes the scroll offsets as
 * arguments, so one computed layout answers for both top and bottom.
 */
#include "framework/preview/PageViewLayout.h"

#include <gtest/gtest.h>

using preview::PageViewLayout;
using preview::ZoomSetting;

namespace {

PageViewLayout layoutFor(ZoomSetting zoom, QSize area, int percentage = 100)
{
    PageViewLayout::Input in;
    in.pageSizeMm = {210, 297};
    in.dpiX = in.dpiY = 96;
    in.area = area;
    in.scrollBarExtent = 15;
    in.zoom = zoom;
    in.percentage = percentage;
    return PageViewLayout::compute(in);
}

constexpr int kSpace = 2 * PageViewLayout::kPageSpacing;

} // namespace

TEST(PageViewLayout, PageWidthFillsTheWidthLeftByTheVerticalBar)
{
    const auto layout = layoutFor(ZoomSetting::zsPageWidth, {800, 600});
    ASSERT_TRUE(layout.needsVerticalBar());
    EXPECT_FALSE(layout.needsHorizontalBar());
    // The vertical bar takes its 15 pixels from the width alone: 800 - 15 = 785.
    EXPECT_EQ(layout.viewportSize(), QSize(785, 600));
    EXPECT_EQ(layout.pageSize().width(), 785 - kSpace);
    EXPECT_EQ(layout.horizontalRange(), 0);
    EXPECT_EQ(layout.verticalRange(), layout.pageSize().height() + kSpace - 600);
    // Scrolled to the top the page starts below its space; at the bottom its foot shows the space.
    EXPECT_EQ(layout.pageRect(0, 0).top(), PageViewLayout::kPageSpacing);
    // QRect::bottom() is the last row inside the page, one less than top + height, hence the + 1.
    EXPECT_EQ(layout.pageRect(0, layout.verticalRange()).bottom() + 1 + PageViewLayout::kPageSpacing, 600);
}

TEST(PageViewLayout, PageWidthWithoutBarWhenThePageFitsInHeight)
{
    // A page under 300 wide is under 425 high, far below 2000, so no bar takes its 15 pixels.
    const auto layout = layoutFor(ZoomSetting::zsPageWidth, {300, 2000});
    EXPECT_FALSE(layout.needsVerticalBar());
    EXPECT_EQ(layout.pageSize().width(), 300 - kSpace);
}

TEST(PageViewLayout, WholePageFitsBothWaysCentred)
{
    // The first area is limited by its height, the second by its width.
    for (QSize area : {QSize(800, 600), QSize(500, 1400)}) {
        const auto layout = layoutFor(ZoomSetting::zsWholePage, area);
        EXPECT_FALSE(layout.needsVerticalBar());
        EXPECT_FALSE(layout.needsHorizontalBar());
        EXPECT_LE(layout.pageSize().width(), area.width() - kSpace);
        EXPECT_LE(layout.pageSize().height(), area.height() - kSpace);
        // One side touches its space.
        EXPECT_TRUE(layout.pageSize().width() >= area.width() - kSpace - 1
                    || layout.pageSize().height() >= area.height() - kSpace - 1);
        const QRect page = layout.pageRect(0, 0);
        EXPECT_NEAR(page.center().x(), area.width() / 2, 1);
        EXPECT_NEAR(page.center().y(), area.height() / 2, 1);
    }
}

TEST(PageViewLayout, PercentageIsThePageSizeAtTheScreenResolution)
{
    // A4 at 96 dpi: 793.7 x 1122.5 pixels.
    struct Case { int percentage; QSize page; };
    // Scaling comes before rounding: half of 1122.52 is 561.26, so 561, while half of the rounded
    // 1123 would round to 562.
    for (const Case &c : {Case{100, {794, 1123}}, Case{50, {397, 561}}, Case{150, {1191, 1684}},
                          Case{10, {79, 112}}}) {
        const auto layout = layoutFor(ZoomSetting::zsPercentage, {800, 600}, c.percentage);
        EXPECT_EQ(layout.pageSize(), c.page) << c.percentage;
        EXPECT_EQ(layout.effectivePercentage(), c.percentage);
    }
}

TEST(PageViewLayout, WideZoomNeedsBothBars)
{
    const auto layout = layoutFor(ZoomSetting::zsPercentage, {800, 600}, 150);
    EXPECT_TRUE(layout.needsVerticalBar());
    EXPECT_TRUE(layout.needsHorizontalBar());
    // With both bars each direction loses 15 pixels: 800 - 15 and 600 - 15.
    EXPECT_EQ(layout.viewportSize(), QSize(785, 585));
    EXPECT_EQ(layout.horizontalRange(), 1191 + kSpace - 785);
    EXPECT_EQ(layout.pageRect(100, 0).left(), PageViewLayout::kPageSpacing - 100);
}
