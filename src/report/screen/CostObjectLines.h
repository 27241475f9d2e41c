#pragma once

#include <QString>
#include <QStringList>

namespace report {

// The lines of the cost-object list as the run checks them: every line kept exactly as typed
// (blanks included, since that is what the check receives and what its message names), minus the
// lines that hold nothing but blanks and control characters.
QStringList costObjectLines(const QString &listText);

// Nothing but blanks and control characters.
bool isBlankLine(const QString &line);

} // namespace report
