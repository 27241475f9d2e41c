#pragma once

#include <QKeySequence>
#include <QList>
#include <QPair>
#include <QObject>

class QAction;
class QWidget;

namespace preview {

// Gives a window's menu shortcuts precedence over the focused control's own use of the same keys
// (a line edit takes Ctrl+Z as undo), so that the menu's keys work from every control.
class MenuShortcutFilter : public QObject
{
    Q_OBJECT

public:
    MenuShortcutFilter(QList<QAction *> actions, QObject *parent);
    // `control` keeps its own use of `keys` (a search box closes itself on Esc).
    void leaveKeysTo(QWidget *control, const QKeySequence &keys);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QAction *> m_actions;
    QList<QPair<QObject *, QKeySequence>> m_left;
};

} // namespace preview
