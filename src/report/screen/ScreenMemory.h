#pragma once

#include <QString>

class QSettings;
class TF_RConsumoObjetoCusto;

namespace report {

// The report screen's filters and options as the user last left them, kept per ERP login and
// company database on this machine and put back each time the screen opens, the fields' exit steps
// run as if typed. Only a screen on view reads and writes them: the batch starts from the screen's
// defaults.
namespace ScreenMemory {

// Whose filters these are: the session's login and the database it works on (several logins
// share a workstation account, and one login may work on several databases). Asks the database.
QString scope();

void save(const TF_RConsumoObjetoCusto &screen, QSettings &settings, const QString &scope);
void restore(TF_RConsumoObjetoCusto &screen, QSettings &settings, const QString &scope);

} // namespace ScreenMemory

} // namespace report
