#pragma once

#include <QObject>

#include <functional>

class QWidget;

// The window's key preview for Enter: it sees the Enter key before the focused control does. In a
// classic grid Enter selects the next column (wrapping to the first) and still reaches the grid; in a
// memo it either starts a new line or moves on, by the window's choice; anywhere else it is consumed
// and the focus moves to the next control in tab order.
class EnterAsTab : public QObject
{
    Q_OBJECT

public:
    enum class MemoRule { NewLine, NextControl };

    EnterAsTab(QWidget *window, MemoRule memoRule, std::function<void()> focusNextControl);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    MemoRule m_memoRule;
    std::function<void()> m_focusNextControl;
};
