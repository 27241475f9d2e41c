/*
 * Links a point on a previewed page to the analytic run for the line under it. Both methods look
 * the point up afresh, so no hit is remembered between asking and opening.
 */
#include "ReportLineDetail.h"

#include "LineSlice.h"
#include "ReportDrillDown.h"

#include "reportengine/BandReport.h"

namespace report {

ReportLineDetail::ReportLineDetail(const BandReport &report, ReportBatchFilters summary)
    : m_report(report), m_summary(std::move(summary))
{
}

bool ReportLineDetail::canDetail(int pageIndex, QPointF pointMm) const
{
    const std::optional<BandHit> hit = m_report.hitAt(pageIndex, pointMm);
    return hit && LineSlice::detailable(*hit);
}

void ReportLineDetail::openDetail(int pageIndex, QPointF pointMm, QWidget *over)
{
    const std::optional<BandHit> hit = m_report.hitAt(pageIndex, pointMm);
    if (!hit || !m_report.printedRows())
        return;
    const std::optional<DrillDownRequest> request = LineSlice::request(*hit, *m_report.printedRows(), m_summary);
    // A hit that yields no request opens nothing, quietly, like a point off any line.
    if (request)
        ReportDrillDown::run(*request, over);
}

} // namespace report
