#pragma once

#include <QString>

namespace report {

// "Tempo decorrido: 00:07", "Tempo decorrido: 12:34", "Tempo decorrido: 1:02:05": whole seconds,
// as a clock shows a wait.
QString elapsedTimeText(qint64 msecs);

} // namespace report
