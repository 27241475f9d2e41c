#pragma once

#include "BandPlacer.h"
#include "GroupBreaks.h"
#include "Layout.h"
#include "PageSource.h"
#include "ReportContext.h"
#include "ReportWalkVisitor.h"
#include "RowSource.h"
#include "TotalAccumulator.h"

#include <QSet>

namespace report {

// Walks a report's rows in the order the paginator places them, with the same group breaks, the
// same running totals and the same band texts, but without pages: what an export needs to rebuild
// the report's structure (groups, subtotals, grand total) in another form. Driven by the layout
// alone, so every layout walks without code of its own.
class ReportWalk
{
public:
    // Rows between two reports to `progress`; it hears the number of rows walked so far.
    static constexpr int progressStep = 500;

    ReportWalk(const Layout &layout, const RowSource &rows, ReportContext &context);

    // The head the walk starts with, also usable on its own.
    ReportWalkHead head();
    // False when `progress` cancelled.
    bool run(ReportWalkVisitor &visitor, const PageProgress &progress = {});

private:
    QVector<ExportColumn> columns() const;
    QVector<QPair<QString, QString>> captionLines(int row);
    QString bandLabel(const LayoutBand &band, BandRef ref, int row, int totalsLevel);
    ColumnTotals totals(const LayoutBand &band, int level) const;

    const Layout &m_layout;
    const RowSource &m_rows;
    ReportContext &m_context;
    GroupBreaks m_breaks;
    TotalAccumulator m_totals;
    BandPlacer m_placer;
    // Label bands, built once: the placer remembers items by address.
    LayoutBand m_captionBand;
    QSet<QString> m_fixedSources; // names of the page header's fixed texts
    QVector<LayoutBand> m_headerLabels;
    QVector<LayoutBand> m_footerLabels;
    LayoutBand m_summaryLabel;
    QVector<ExportColumn> m_columns;
};

} // namespace report
