/*
 * Formats a wait as a clock, cutting partial seconds and treating negative times as zero; 3725000
 * ms gives 1:02:05, and under an hour the hours are left out.
 */
#include "ElapsedTime.h"

namespace report {

QString elapsedTimeText(qint64 msecs)
{
    const qint64 seconds = qMax<qint64>(0, msecs) / 1000;
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    const QString clock = h > 0 ? QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'))
                                : QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("Tempo decorrido: ") + clock;
}

} // namespace report
