#pragma once

class QSettings;
class TF_RConsumoObjetoCusto;

namespace report {

// The report screen's filters and options as the user last left them, kept per user on this
// machine and put back each time the screen opens, the fields' exit steps run as if typed. Only a
// screen on view reads and writes them: the batch starts from the screen's defaults.
namespace ScreenMemory {

void save(const TF_RConsumoObjetoCusto &screen, QSettings &settings);
void restore(TF_RConsumoObjetoCusto &screen, QSettings &settings);

} // namespace ScreenMemory

} // namespace report
