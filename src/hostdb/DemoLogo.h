#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

namespace hostdb {

// A company logo as the bytes of a BMP file, the picture format the host stores.
QByteArray demoLogoBmp(const QString &initials, const QColor &color);

} // namespace hostdb
