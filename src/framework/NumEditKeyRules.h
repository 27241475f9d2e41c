#pragma once

#include <QChar>
#include <QString>

// What the numeric edit holds when a key arrives: the text, the caret (the start of the selection
// when there is one) and the length of the selection.
struct NumEditState
{
    QString text;
    int caret = 0;
    int selectionLength = 0;

    bool wholeTextSelected() const { return selectionLength == text.size(); }
};

// The key rules of the numeric edit, kept apart from the widget so that they can be checked without
// one. Keys are characters as typed; the editing commands are control characters.
class NumEditKeyRules
{
public:
    static constexpr QChar Backspace = QChar(8);
    static constexpr QChar CtrlC = QChar(3);
    static constexpr QChar CtrlV = QChar(22);
    static constexpr QChar CtrlX = QChar(24);

    struct Outcome
    {
        QChar pending;     // the key that still goes to the edit; null when consumed or refused
        bool beep = false; // a refused key is announced with the system beep
    };

    NumEditKeyRules(int decimals, QChar decimalSeparator);

    // Runs the rules in order on one key; `state` carries the text and caret they leave behind.
    Outcome apply(NumEditState &state, QChar key) const;

    // Each step works on the pending key and sets it to null when it refuses or consumes it.
    void FilterKey(const NumEditState &state, QChar &key, bool &beep) const;
    void ToggleSign(NumEditState &state, QChar &key) const;
    void HandleDecimalSeparator(NumEditState &state, QChar &key) const;
    void LimitDecimals(NumEditState &state, QChar &key, bool &beep) const;

private:
    int m_decimals;
    QChar m_separator;
};
