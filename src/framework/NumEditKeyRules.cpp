#include "framework/NumEditKeyRules.h"

#include "framework/NumberFormat.h"

#include <algorithm>

NumEditKeyRules::NumEditKeyRules(int decimals, QChar decimalSeparator)
    : m_decimals(decimals), m_separator(decimalSeparator)
{
}

NumEditKeyRules::Outcome NumEditKeyRules::apply(NumEditState &state, QChar key) const
{
    Outcome outcome;
    if (!key.isNull())
        FilterKey(state, key, outcome.beep);
    if (key == QLatin1Char('-'))
        ToggleSign(state, key);
    if (!key.isNull() && key == m_separator)
        HandleDecimalSeparator(state, key);
    if (!key.isNull())
        LimitDecimals(state, key, outcome.beep);
    outcome.pending = key;
    return outcome;
}

void NumEditKeyRules::FilterKey(const NumEditState &state, QChar &key, bool &beep) const
{
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = m_separator;

    const bool accepted = (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char('-')
        || key == m_separator || key == Backspace || key == CtrlC || key == CtrlV || key == CtrlX;
    bool refused = !accepted;
    // Nothing goes in front of the minus sign.
    if (!refused && NumberFormat::TextToValue(state.text) < 0 && state.caret == 0 && state.selectionLength == 0
        && key != QLatin1Char('-'))
        refused = true;
    if (!refused && key == m_separator && m_decimals == 0)
        refused = true;

    if (refused) {
        key = QChar();
        beep = true;
    }
}

void NumEditKeyRules::ToggleSign(NumEditState &state, QChar &key) const
{
    // With everything selected the minus simply replaces the text.
    if (state.wholeTextSelected())
        return;
    const int caret = state.caret;
    const int oldLength = state.text.size();
    const double value = NumberFormat::TextToValue(state.text);
    if (value > 0)
        state.text.prepend(QLatin1Char('-'));
    else if (value < 0)
        state.text.remove(0, 1);
    // The caret stays beside the same digit.
    state.caret = std::max(0, caret + int(state.text.size()) - oldLength);
    state.selectionLength = 0;
    key = QChar();
}

void NumEditKeyRules::HandleDecimalSeparator(NumEditState &state, QChar &key) const
{
    if (state.wholeTextSelected())
        return;
    const int existing = state.text.indexOf(m_separator);
    if (existing >= 0) {
        state.caret = existing + 1;
        state.selectionLength = 0;
        key = QChar();
        return;
    }
    // The separator goes in at the caret: keep at most the allowed number of digits behind it.
    if (state.caret + m_decimals < state.text.size()) {
        state.text.truncate(state.caret + m_decimals);
        state.selectionLength = 0;
    }
}

void NumEditKeyRules::LimitDecimals(NumEditState &state, QChar &key, bool &beep) const
{
    const int p = state.text.indexOf(m_separator) + 1; // counted from 1; 0 when there is none
    if (p == 0)
        return;
    if (state.caret < p || state.selectionLength != 0 || state.text.size() - p < m_decimals)
        return;

    // Backspace, copy and cut insert nothing, so they need no room: dropping a digit for them would
    // change the number the user is only deleting from or copying.
    const bool insertsNothing = key == Backspace || key == CtrlC || key == CtrlX;
    if (state.caret < state.text.size()) {
        if (!insertsNothing)
            state.text.chop(1); // typing inside a full decimal part overwrites from the right
    } else if (key != Backspace) {
        key = QChar();
        beep = true;
    }
}
