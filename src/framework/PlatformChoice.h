#pragma once

#include <QByteArray>

// The Qt platforms an application created without a host's (the library's own, or the demo host's)
// tries in turn, for "-platform". Qt aborts the process when none of them starts, and a wrong
// QT_QPA_PLATFORM (xcb or wayland without a display, a misspelled name) is enough for that: the
// platforms the environment names come first, those that cannot start are left out beforehand (so
// that Qt never tries them and complains), and offscreen always closes the list.
class PlatformChoice
{
public:
    // Reads QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR and the installed plugins.
    static PlatformChoice fromEnvironment();

    QByteArray platformList() const { return m_list; } // "xcb;offscreen"
    // Whether ending on `platformName` (QGuiApplication::platformName()) means that no display
    // could be reached: offscreen, unless the environment itself asked for it (headless runs and
    // tests, which still show their windows there).
    bool isFallback(const QString &platformName) const;

private:
    QByteArray m_list;
    bool m_offscreenRequested = false;
};
