/*
 * Wraps a report and appends one page of charts, whose data and display items are built on first
 * use, kept in mutable members and dropped at each generate().
 */
#include "ChartedReport.h"

#include "ChartDataBuilder.h"
#include "ChartPage.h"
#include "PagePainter.h"
#include "VectorRowSource.h"

namespace report {

bool ChartedReport::generate(const PageProgress &progress)
{
    // Both caches derive from the previous run's rows and last page, so they are dropped before
    // the report is generated again.
    m_data.reset();
    m_chartPage.reset();
    return m_report.generate(progress);
}

const ChartData &ChartedReport::chartData() const
{
    if (!m_data) {
        static const VectorRowSource noRows;
        const std::shared_ptr<const RowSource> rows = m_report.rowSource();
        m_data = ChartDataBuilder::build(m_report.layout(), rows ? *rows : noRows);
    }
    return *m_data;
}

bool ChartedReport::hasChartPage() const
{
    return m_report.isGenerated() && m_report.pageCount() > 0 && !chartData().isEmpty();
}

int ChartedReport::pageCount() const { return m_report.pageCount() + (hasChartPage() ? 1 : 0); }

std::shared_ptr<const DisplayPage> ChartedReport::page(int pageIndex) const
{
    const int reportPages = m_report.pageCount();
    if (pageIndex != reportPages || !hasChartPage())
        return m_report.page(pageIndex);
    // hasChartPage() has made sure there is a report page, so reportPages - 1 is a valid index.
    // With 3 report pages, index 3 arrives here and takes its header and footer from index 2.
    if (!m_chartPage) {
        TextMeasure measure;
        m_chartPage = std::make_shared<const DisplayPage>(
            ChartPage::build(*m_report.page(reportPages - 1), m_report.layout(), chartData(), measure));
    }
    return m_chartPage;
}

void ChartedReport::paintPage(int pageIndex, QPainter &painter, const QRectF &target) const
{
    if (pageIndex < m_report.pageCount()) {
        m_report.paintPage(pageIndex, painter, target);
        return;
    }
    if (const std::shared_ptr<const DisplayPage> chart = page(pageIndex))
        PagePainter(painter, m_report.pageSizeMm(0), target).paint(*chart);
}

} // namespace report
