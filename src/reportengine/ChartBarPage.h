#pragma once

#include "ChartData.h"
#include "PageMap.h"

namespace report {

// The page (from 0) where a bar's group starts, -1 for the bar of the rest: the page its first
// header landed on, or, in a layout without groups, the page its first row's line landed on.
int chartBarPage(const PageMap &map, bool grouped, const ChartBar &bar);

class BandReport;
// The same for a generated report, whose pages may print folded lines (a summary) in place of the
// rows the chart added: the bar's first row is found in the line it was folded into.
int chartBarPage(const BandReport &report, const ChartBar &bar);

} // namespace report
