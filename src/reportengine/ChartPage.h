#pragma once

#include "ChartData.h"
#include "DisplayPage.h"
#include "Layout.h"
#include "TextMeasure.h"

namespace report {

// The page of charts printed after a report's last page: that page's header and footer, numbered
// as the next page, with both charts in the body.
class ChartPage
{
public:
    static DisplayPage build(const DisplayPage &lastPage, const Layout &layout, const ChartData &data,
                             TextMeasure &measure);
    // Where the charts go on it.
    static QRectF chartAreaMm(const Layout &layout);
};

} // namespace report
