#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace report {

// The change from an earlier value to a later one as the reports print it: "12,5%", "-100,0%";
// "–" where no percentage exists (nothing before, or a value that is not a number), never "inf".
namespace ChangeText {

// The percentage itself; nullopt where none exists.
std::optional<double> ratio(double now, double before);
QString percent(double now, double before, const QLocale &locale = QLocale());
// What a line prints when it has no percentage.
QString none();

} // namespace ChangeText

} // namespace report
