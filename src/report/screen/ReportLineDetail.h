#pragma once

#include "ReportBatchFilters.h"

#include "framework/preview/LineDetail.h"

namespace report {

class BandReport;

// The summary preview's lines opened as their analytic report: what the pointer is on is found on
// the page laid out again (`BandReport::hitAt`), turned into the slice's filters (`LineSlice`)
// and run (`ReportDrillDown`). Kept by the preview for as long as it shows `report`.
class ReportLineDetail : public preview::LineDetail
{
public:
    ReportLineDetail(const BandReport &report, ReportBatchFilters summary);

    bool canDetail(int pageIndex, QPointF pointMm) const override;
    void openDetail(int pageIndex, QPointF pointMm, QWidget *over) override;

private:
    const BandReport &m_report;
    ReportBatchFilters m_summary;
};

} // namespace report
