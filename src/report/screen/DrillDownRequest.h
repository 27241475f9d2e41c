#pragma once

#include "ReportBatchFilters.h"

#include <QString>

namespace report {

// The analytic report of one slice of a summary: the summary's filters with the line's family,
// material and cost object fixed, and the title of the window that shows it.
struct DrillDownRequest
{
    ReportBatchFilters filters;
    QString title; // e.g. "Analítico - Material 1234 - Cabo flexível 6 mm² preto - Objeto Custo 17 - Obra Galpão"
};

} // namespace report
