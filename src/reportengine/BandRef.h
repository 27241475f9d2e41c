#pragma once

namespace report {

// Which band of the layout produced a display item; lets callers tell reprinted headers from
// first ones and find an item's origin without looking at positions.
struct BandRef
{
    enum class Kind { PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter, Chart };

    Kind kind = Kind::Detail;
    int group = -1; // group index (outermost 0) for group headers and footers

    bool operator==(const BandRef &o) const { return kind == o.kind && group == o.group; }
};

} // namespace report
