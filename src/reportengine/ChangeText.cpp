#include "ChangeText.h"

#include "DisplayFormat.h"

#include <cmath>

namespace report {

std::optional<double> ChangeText::ratio(double now, double before)
{
    if (!std::isfinite(now) || !std::isfinite(before) || before == 0.0)
        return std::nullopt;
    // Against a negative base (returns over consumption) the sign still says up or down.
    const double change = (now - before) / std::fabs(before) * 100.0;
    return std::isfinite(change) ? std::optional<double>(change) : std::nullopt;
}

QString ChangeText::none()
{
    return QStringLiteral("\u2013");
}

QString ChangeText::percent(double now, double before, const QLocale &locale)
{
    const std::optional<double> change = ratio(now, before);
    if (!change)
        return none();
    // Rounded first, so that a tiny fall prints "0,0%" and not "-0,0%".
    const double shown = std::round(*change * 10.0) / 10.0 + 0.0;
    return DisplayFormat::formatNumber(shown, QStringLiteral("#,0.0;-#,0.0"), locale) + u'%';
}

} // namespace report
