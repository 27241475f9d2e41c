#pragma once

#include "BandReport.h"
#include "ChartData.h"
#include "PageAccess.h"
#include "PageSource.h"

#include <memory>
#include <optional>

namespace report {

// A report with its page of charts after the last page: what the PDF and the printer get when the
// user asks for the charts. A report without rows has nothing to chart and gets no such page.
class ChartedReport : public PageSource, public PageAccess
{
public:
    explicit ChartedReport(BandReport &report) : m_report(report) {}

    bool generate(const PageProgress &progress = {}) override;
    bool isGenerated() const override { return m_report.isGenerated(); }
    int pageCount() const override;
    QSizeF pageSizeMm(int pageIndex) const override { return m_report.pageSizeMm(0); }
    void paintPage(int pageIndex, QPainter &painter, const QRectF &target) const override;
    QString documentName() const override { return m_report.documentName(); }

    std::shared_ptr<const DisplayPage> page(int pageIndex) const override;
    const QVector<GroupMark> &groupMarks() const override { return m_report.groupMarks(); }

    const ChartData &chartData() const;

private:
    bool hasChartPage() const;

    BandReport &m_report;
    mutable std::optional<ChartData> m_data;
    mutable std::shared_ptr<const DisplayPage> m_chartPage;
};

} // namespace report
