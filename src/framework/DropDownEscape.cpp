/*
 * Closes an open combo box list on Esc through one event filter on the application. The
 * application is also the filter's parent and deletes it at the latest when it goes. The guarded
 * pointer then clears, so a later uninstall deletes null.
 */
#include "framework/DropDownEscape.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>

namespace {
QPointer<DropDownEscape> watcher;
}

void DropDownEscape::install()
{
    if (watcher || !qApp)
        return;
    watcher = new DropDownEscape(qApp);
    qApp->installEventFilter(watcher);
}

void DropDownEscape::uninstall()
{
    delete watcher.data();
}

bool DropDownEscape::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape)
        return false;
    QWidget *popup = QApplication::activePopupWidget();
    auto *combo = popup ? qobject_cast<QComboBox *>(popup->parentWidget()) : nullptr;
    if (!combo)
        return false;
    // The key is the list's: no shortcut takes it, and it closes the list and nothing else.
    key->accept();
    // ShortcutOverride only claims the key; the KeyPress that follows hides the list.
    if (event->type() == QEvent::KeyPress)
        combo->hidePopup();
    return true;
}
