#pragma once

#include "reportengine/ComparedRowSource.h"
#include "reportengine/Layout.h"

#include <QString>

namespace report {

// A summary layout with the comparison period beside the period: after each value column (detail
// line, group footers, total) come "Valor Anterior" and "Var. %", and the page header names the
// other period (slot `lblComparacao`). The page turns landscape so that every column keeps its
// width and nothing is cut; the title, the report code and the page number move to the new right
// edge.
namespace ComparisonLayout {

// The column of the comparison period's value that the layout reads.
inline const QString earlierColumn = QStringLiteral("VALOR_ANTERIOR");
inline const QString captionSlot = QStringLiteral("lblComparacao");

Layout of(Layout layout);

// How the report query's lines of the two periods meet: "VALOR" beside "VALOR_ANTERIOR", families
// in the order of their codes, as the family query sorts them.
ComparedRowSource::Columns columns();
// What the other period's lines keep beyond what the layout prints: the codes a drill-down fixes.
QStringList keptColumns();

} // namespace ComparisonLayout

} // namespace report
