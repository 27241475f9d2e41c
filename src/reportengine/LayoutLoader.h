#pragma once

#include "Layout.h"

#include <QByteArray>
#include <QString>

namespace report {

// Reads a layout definition from its JSON file. An item {"include": "Name.json"} is replaced by the
// items listed in that file of the same folder, so the frame every layout shares is written once.
// Throws LayoutError naming the file and what is wrong.
class LayoutLoader
{
public:
    static Layout loadFile(const QString &path);
    static Layout loadJson(const QByteArray &json, const QString &includeFolder, const QString &origin = {});
};

} // namespace report
