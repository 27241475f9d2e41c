#pragma once

#include <QList>
#include <QObject>

class QAction;

namespace preview {

// Gives a window's menu shortcuts precedence over the focused control's own use of the same keys
// (a line edit takes Ctrl+Z as undo), so that the menu's keys work from every control.
class MenuShortcutFilter : public QObject
{
    Q_OBJECT

public:
    MenuShortcutFilter(QList<QAction *> actions, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QAction *> m_actions;
};

} // namespace preview
