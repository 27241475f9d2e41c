#pragma once

#include <QString>
#include <QStringList>

namespace report {

// The cost-object check for `count` lines at once: its one value in the list of codes becomes
// `count` bound values, named by costObjectCheckParam. The text is otherwise left as written.
QStringList costObjectCheckOfMany(const QStringList &checkText, qsizetype count);
QString costObjectCheckParam(qsizetype index);

} // namespace report
