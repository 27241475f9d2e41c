/*
 * Qt offers a key to the focused control as a ShortcutOverride before trying shortcuts, and a
 * control that accepts it keeps the key; this filter stops that offer for the keys of the given
 * actions. It must be installed by its user on the objects to watch.
 */
#include "MenuShortcutFilter.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace preview {

MenuShortcutFilter::MenuShortcutFilter(QList<QAction *> actions, QObject *parent)
    : QObject(parent), m_actions(std::move(actions))
{
}

void MenuShortcutFilter::leaveKeysTo(QWidget *control, const QKeySequence &keys)
{
    m_left.append(QPair<QObject *, QKeySequence>(control, keys));
}

bool MenuShortcutFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
    // Both must match: the same keys in another control still go to the menu.
    if (m_left.contains(QPair<QObject *, QKeySequence>(watched, pressed)))
        return QObject::eventFilter(watched, event);
    for (const QAction *action : std::as_const(m_actions)) {
        // The keys of a disabled action stay with the control.
        if (action->isEnabled() && action->shortcut() == pressed) {
            // Not overridden: the key goes to the shortcut instead of the control.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace preview
