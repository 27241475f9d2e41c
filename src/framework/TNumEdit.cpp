#include "framework/TNumEdit.h"

#include "framework/NumEditKeyRules.h"
#include "framework/NumEditLayout.h"
#include "framework/NumberFormat.h"
#include "framework/SystemBeep.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
// The native edit keeps its text this far from the frame; the formatted painting lines up with it.
constexpr int TextMarginX = 2;

// Switching windows or opening a context menu moves no focus between the controls of a window:
// such focus changes are not entries or exits of the box.
bool isWindowLevelFocusChange(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}
} // namespace

TNumEdit::TNumEdit(QWidget *parent)
    : QLineEdit(parent)
{
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
}

double TNumEdit::Value() const
{
    // A freshly placed box carries its own name as text; that is no number.
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return NumberFormat::TextToValue(text());
}

void TNumEdit::setValue(double value)
{
    setText(NumberFormat::FormatFixed(value, FDecimals));
    selectAllIfFocused();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    const double value = Value();
    FDecimals = quint8(qBound(0, decimals, 255));
    setText(NumberFormat::FormatFixed(value, FDecimals));
    selectAllIfFocused();
    update();
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
    selectAllIfFocused();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == FShowSeparator)
        return;
    FShowSeparator = show;
    update();
}

QString TNumEdit::formattedText() const
{
    return FShowSeparator ? NumberFormat::FormatNumber(Value(), FDecimals)
                          : NumberFormat::FormatFixed(Value(), FDecimals);
}

void TNumEdit::selectAllIfFocused()
{
    if (hasFocus())
        selectAll();
}

QChar TNumEdit::typedCharacter(const QKeyEvent *event)
{
    // Alt combinations are accelerators, not characters typed into the box.
    if (event->modifiers() & Qt::AltModifier)
        return {};
    if (event->key() == Qt::Key_Backspace)
        return NumEditKeyRules::Backspace;
    if (event->matches(QKeySequence::Copy))
        return NumEditKeyRules::CtrlC;
    if (event->matches(QKeySequence::Paste))
        return NumEditKeyRules::CtrlV;
    if (event->matches(QKeySequence::Cut))
        return NumEditKeyRules::CtrlX;
    switch (event->key()) {
    case Qt::Key_Delete:
        return {};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        break;
    }
    if (event->matches(QKeySequence::SelectAll))
        return {}; // the box's own select all
    if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return QChar(event->key() - Qt::Key_A + 1);
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint())
        return text.at(0);
    return {};
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    emit keyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }

    const QChar typed = typedCharacter(event);
    if (typed.isNull()) { // caret movement and other keys that type nothing
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar character = typed;
    emit keyPressed(character);
    if (character.isNull()) {
        event->accept();
        return;
    }

    const NumEditState before{text(), hasSelectedText() ? selectionStart() : cursorPosition(),
                              int(selectedText().size())};
    NumEditState state = before;
    const NumEditKeyRules::Outcome outcome = NumEditKeyRules(FDecimals, NumberFormat::decimalSeparator())
                                                 .apply(state, character);
    if (outcome.beep)
        SystemBeep::play();
    if (state.text != before.text) {
        setText(state.text);
        setCursorPosition(state.caret);
    } else if (state.caret != before.caret || state.selectionLength != before.selectionLength) {
        setCursorPosition(state.caret);
    }

    const QChar pending = outcome.pending;
    // The box does not scroll: once the text fills its visible width, no further character goes in.
    if (pending.isNull() || (pending.isPrint() && !fitsAfterTyping(pending))) {
        event->accept();
        return;
    }
    if (pending == typed) {
        QLineEdit::keyPressEvent(event);
    } else if (!pending.isPrint()) { // the user's key handler turned the key into an editing command
        performEditingCommand(pending);
        event->accept();
    } else { // the key was changed on the way, typically "." into the decimal comma
        QKeyEvent changed(QEvent::KeyPress, pending.unicode(), event->modifiers() & ~Qt::KeypadModifier,
                          QString(pending));
        QLineEdit::keyPressEvent(&changed);
        event->setAccepted(changed.isAccepted());
    }
}

int TNumEdit::widthFor(const QString &text) const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .marginsRemoved(textMargins());
    const int frame = width() - area.width();
    return frame + 2 * TextMarginX + fontMetrics().horizontalAdvance(text);
}

bool TNumEdit::fitsAfterTyping(QChar character) const
{
    QString typedText = text();
    if (hasSelectedText())
        typedText.replace(selectionStart(), selectedText().size(), character);
    else
        typedText.insert(cursorPosition(), character);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .marginsRemoved(textMargins());
    return fontMetrics().horizontalAdvance(typedText) <= area.width() - 2 * TextMarginX;
}

void TNumEdit::performEditingCommand(QChar command)
{
    if (command == NumEditKeyRules::Backspace)
        backspace();
    else if (command == NumEditKeyRules::CtrlC)
        copy();
    else if (command == NumEditKeyRules::CtrlV)
        paste();
    else if (command == NumEditKeyRules::CtrlX)
        cut();
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    if (isWindowLevelFocusChange(event->reason()) || m_retakingFocus) {
        QLineEdit::focusInEvent(event);
        if (m_retakingFocus)
            selectAll();
        return;
    }
    m_focusedByMouse = event->reason() == Qt::MouseFocusReason;
    setText(NumberFormat::FormatFixed(Value(), FDecimals));
    QLineEdit::focusInEvent(event);
    emit entered();
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    m_focusedByMouse = false;
    if (isWindowLevelFocusChange(event->reason())) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    if (CheckRange()) {
        QLineEdit::focusOutEvent(event);
        update(); // the formatted display comes back
        emit exited();
        return;
    }
    // The value is out of range: the box keeps the focus, its whole text selected, and its exit
    // handling does not run.
    QLineEdit::focusOutEvent(event);
    m_retakingFocus = true;
    setFocus(Qt::OtherFocusReason);
    m_retakingFocus = false;
    selectAll();
}

bool TNumEdit::CheckRange()
{
    if (FMaxValue == 0 && FMinValue == 0)
        return true;
    const double value = Value();
    if (value <= FMaxValue && value >= FMinValue)
        return true;
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange)))
        emit outOfRange();
    else
        SystemBeep::play();
    return false;
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    // The click that brings the focus selects everything; a click in a focused box places the caret.
    const bool selectEverything = m_focusedByMouse && event->button() == Qt::LeftButton;
    m_focusedByMouse = false;
    QLineEdit::mousePressEvent(event);
    if (selectEverything)
        selectAll();
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .marginsRemoved(textMargins());
    const QString shown = formattedText();
    const int width = painter.fontMetrics().horizontalAdvance(shown);
    const int left = NumEditLayout::textLeft(FAlignment, area, width, TextMarginX);

    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.setClipRect(area);
    painter.drawText(QRect(left, area.top(), width + 1, area.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}
