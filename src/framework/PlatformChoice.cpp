/*
 * Builds the platform list for Qt from what the session offers. The wishes come from
 * QT_QPA_PLATFORM or, when that is empty, from the display variables, Wayland before X. A wish
 * survives if its plugin is installed and, for xcb and wayland, if the display passes a check,
 * which for a local one means a real connection to its socket. With "xcb;wayland" requested, both
 * plugins installed and only an X server running, the list becomes "xcb;offscreen". The choice
 * also remembers whether offscreen was asked for, which isFallback needs later.
 */
#include "framework/PlatformChoice.h"

#include <QByteArrayList>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QSet>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray environment(const char *name)
{
    return qgetenv(name).trimmed();
}

// The platform keys of the installed plugins, read from their metadata without loading them.
QSet<QString> installedPlatforms()
{
    QStringList folders;
    // This variable names the platforms folder itself; the QT_PLUGIN_PATH entries name its parent,
    // hence the suffix below.
    if (const QByteArray own = environment("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders << QString::fromLocal8Bit(own);
    for (const QString &path : QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH")).split(u':', Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    QSet<QString> keys;
    for (const QString &folder : std::as_const(folders))
        for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("*.so")}, QDir::Files)) {
            const QJsonArray names = QPluginLoader(file.absoluteFilePath()).metaData().value(u"MetaData").toObject().value(u"Keys").toArray();
            for (const auto &name : names)
                keys.insert(name.toString().toLower());
        }
    return keys;
}

// A successful connect proves that a server is listening, where a socket file alone may be left
// over from a dead one. The descriptor is closed again at once.
bool connects(const QByteArray &path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int offset = abstract ? 1 : 0; // an abstract name starts with a zero byte
    if (path.size() + offset >= qsizetype(sizeof address.sun_path))
        return false;
    memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The length counts the used bytes only, since in an abstract name trailing zeros would belong
    // to the name: for display ":0" it is the 17 characters of "/tmp/.X11-unix/X0" plus the
    // leading zero, 18 past the offset.
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(offset + path.size()));
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0;
    ::close(fd);
    return ok;
}

// An X display on this machine (":0", "unix:1.0") answers on its socket, abstract or in
// /tmp/.X11-unix; one on another machine is left for Qt to try.
bool displayReachable(const QByteArray &display)
{
    if (display.isEmpty())
        return false;
    static const QRegularExpression local(QStringLiteral("^(unix)?:(\\d+)(\\.\\d+)?$"));
    const QRegularExpressionMatch m = local.match(QString::fromLocal8Bit(display));
    // "host:0" does not match and counts as reachable; "unix:1.0" matches with 1 captured, giving
    // X1.
    if (!m.hasMatch())
        return true;
    const QByteArray socket = "/tmp/.X11-unix/X" + m.captured(2).toLatin1();
    return connects(socket, true) || connects(socket, false);
}

bool waylandReachable()
{
    QByteArray socket = environment("WAYLAND_DISPLAY");
    if (socket.isEmpty())
        socket = "wayland-0";
    // A relative name lives in the runtime directory: "wayland-0" under "/run/user/1000" becomes
    // "/run/user/1000/wayland-0".
    if (!socket.startsWith('/')) {
        const QByteArray runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        socket = runtime + '/' + socket;
    }
    return connects(socket, false);
}

bool canStart(const QString &name, const QSet<QString> &installed)
{
    if (!installed.contains(name))
        return false;
    if (name == QLatin1String("xcb"))
        return displayReachable(environment("DISPLAY"));
    // The prefix also covers variants such as "wayland-egl".
    if (name.startsWith(QLatin1String("wayland")))
        return waylandReachable();
    return true;
}

} // namespace

PlatformChoice PlatformChoice::fromEnvironment()
{
    PlatformChoice choice;
    QByteArrayList wanted;
    const QByteArray requested = environment("QT_QPA_PLATFORM");
    if (!requested.isEmpty()) {
        wanted = requested.split(';');
    } else {
        // The host left the choice to us: the displays the session names.
        if (!environment("WAYLAND_DISPLAY").isEmpty())
            wanted << "wayland";
        if (!environment("DISPLAY").isEmpty())
            wanted << "xcb";
    }
    const QSet<QString> installed = installedPlatforms();
    QByteArrayList list;
    for (const QByteArray &wish : std::as_const(wanted)) {
        // "name:arguments", as Qt reads it
        const QString name = QString::fromLocal8Bit(wish.split(':').first().trimmed()).toLower();
        if (name.isEmpty())
            continue;
        if (name == QLatin1String("offscreen"))
            choice.m_offscreenRequested = true;
        // The test uses the bare lower-case name, but the list keeps the wish with its arguments.
        if (canStart(name, installed))
            list << wish.trimmed();
    }
    if (!choice.m_offscreenRequested)
        list << "offscreen";
    choice.m_list = list.join(';');
    return choice;
}

bool PlatformChoice::isFallback(const QString &platformName) const
{
    return platformName == QLatin1String("offscreen") && !m_offscreenRequested;
}
