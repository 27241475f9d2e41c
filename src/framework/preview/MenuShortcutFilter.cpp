#include "MenuShortcutFilter.h"

#include <QAction>
#include <QKeyEvent>

namespace preview {

MenuShortcutFilter::MenuShortcutFilter(QList<QAction *> actions, QObject *parent)
    : QObject(parent), m_actions(std::move(actions))
{
}

bool MenuShortcutFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
    for (const QAction *action : std::as_const(m_actions)) {
        if (action->isEnabled() && action->shortcut() == pressed) {
            // Not overridden: the key goes to the shortcut instead of the control.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace preview
