#pragma once

#include <QString>

namespace report {

// Why a report file could not be written, the same Portuguese words whatever kind of file it is:
// the system's error number when the writer still has it, otherwise what the target's folder shows
// (a read-only device, a full one, a folder the user may not write in).
QString fileWriteFailure(const QString &fileName, int errorNumber = 0);

} // namespace report
