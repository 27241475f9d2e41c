#pragma once

#include <QSettings>

#include <memory>

// Where the library remembers what a user last chose on this machine (the report screen's filters,
// the preview's panel widths): the user's own settings, under the library's name, whatever the
// host application calls itself.
inline std::unique_ptr<QSettings> librarySettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Talvo"),
                                       QStringLiteral("RConsumoObjetoCusto"));
}
