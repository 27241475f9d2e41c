// The numeric edit's key rules over any sequence of keys, and its reading of any text as a number.
#include "FuzzInput.h"

#include "framework/NumEditKeyRules.h"
#include "framework/NumberFormat.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte chooses the decimals (0 to 4) and where the caret starts.
    const NumEditKeyRules rules(data[0] % 5, QChar(u','));
    NumEditState state;
    const QString keys = fuzzText(data + 1, size - 1);
    for (const QChar key : keys) {
        state.caret = qBound(0, state.caret, int(state.text.size()));
        state.selectionLength = qBound(0, state.selectionLength, int(state.text.size()) - state.caret);
        const NumEditKeyRules::Outcome outcome = rules.apply(state, key);
        if (state.caret < 0 || state.caret > state.text.size())
            std::abort();
        if (!outcome.pending.isNull()) {
            // The edit inserts the key it was given at the caret, replacing the selection.
            state.text.replace(state.caret, state.selectionLength, outcome.pending);
            state.caret += 1;
            state.selectionLength = 0;
        }
    }
    const double value = NumberFormat::TextToValue(keys);
    if (std::isfinite(value))
        NumberFormat::FormatNumber(value, data[0] % 5);
    NumberFormat::TextToValue(state.text);
    return 0;
}
