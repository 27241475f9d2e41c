#pragma once

#include <QDateTime>

// The server's and the workstation's clocks must agree within three hours (0.125 day) either way;
// exactly three hours still passes.
inline bool clocksAgree(const QDateTime &server, const QDateTime &local)
{
    constexpr qint64 toleranceMs = 3LL * 60 * 60 * 1000;
    const qint64 diff = server.toMSecsSinceEpoch() - local.toMSecsSinceEpoch();
    return diff <= toleranceMs && diff >= -toleranceMs;
}
