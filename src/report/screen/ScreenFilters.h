#pragma once

#include "ReportBatchFilters.h"

class TF_RConsumoObjetoCusto;

namespace report {

// The screen's filters as values: read from the fields as they stand, or typed into a screen
// through the same fields and exit steps as a user's typing.
namespace ScreenFilters {

// What the screen holds now. A code field left blank stays unset, so typing the result into a new
// screen leaves that field as untouched as it was (its caption prints "()").
ReportBatchFilters read(const TF_RConsumoObjetoCusto &screen);

// In the order a user fills the screen: the company before the warehouse it resets, the family
// before the group looked up within it, the levels before "Exibir Detalhes" grays them. Throws
// std::invalid_argument for a company the user may not see.
void type(const ReportBatchFilters &filters, TF_RConsumoObjetoCusto &screen);

} // namespace ScreenFilters

} // namespace report
