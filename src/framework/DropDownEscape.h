#pragma once

#include <QObject>

// Esc on an open drop-down list closes the list only: the window's own Esc (closing the window,
// cancelling a lookup) must not see that key. Watches the application's key events once installed.
class DropDownEscape : public QObject
{
    Q_OBJECT

public:
    // Installs the one watcher of the application; later calls do nothing.
    static void install();
    // Removes it again: the library's code goes at unload, so its filter must not stay with a host's
    // application that lives on.
    static void uninstall();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
