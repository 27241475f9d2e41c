#pragma once

#include "DrillDownRequest.h"

#include "reportengine/BandHit.h"
#include "reportengine/RowSource.h"

#include <optional>

namespace report {

// From a band of a summary's page to the analytic report of what it stands for. A material line, a
// group header or a group footer fixes the family, material and cost object its key shows (a cost
// object alone, without its children: the summary line is its own); the other filters stay the
// summary's. A line folded from several query rows stands for the documents of all of them: a
// code is fixed only where every one of its rows carries the same.
class LineSlice
{
public:
    // The eight summary layouts can be detailed; the analytic ones are the detail.
    static bool detailableLayout(const QString &layoutName);
    // Lines, group headers and group footers can be detailed; the summary band and the page's
    // header and footer cannot.
    static bool detailable(const BandHit &hit);

    // `printed` is the report's printed rows (a summary's `MergedRowSource`); none when the band
    // cannot be detailed.
    static std::optional<DrillDownRequest> request(const BandHit &hit, const RowSource &printed,
                                                   const ReportBatchFilters &summary);
};

} // namespace report
