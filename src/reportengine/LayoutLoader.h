#pragma once

#include "Layout.h"

#include <QByteArray>
#include <QString>

namespace report {

// Reads a layout definition from its JSON file:
//   {"name", "passes", "page": {"width", "height", "margins"}, "pageHeader", "groups": [{"name",
//    "breakField", "keepTogether", "header", "footer"}], "detail", "summary", "pageFooter"}
// where a band is {"height", "items": [...]} and an item is
//   {"type": text|slot|field|total|datetime|page|rule|image, "text", "slot", "field", "image",
//    "format", "left", "top", "width", "height", "right", "size", "bold", "italic",
//    "align": left|right|center, "background", "clip", "wrap"}.
// The page's "margins" are its top, left and right ones; "bottomMargin" defaults to them.
// A field with "wrap": true breaks into lines of its width and stretches its band.
// Millimetres throughout. "right" alone gives a box from the band's left edge to it (a caption
// right-aligned to end there); no width reaches the band's right edge; no height is one line of the
// font. Data fields and totals are clipped unless "clip": false.
// An item {"include": "Name.json"} is replaced by the items listed in that file of the same folder,
// so the frame every layout shares is written once. Throws LayoutError naming the file and the fault.
class LayoutLoader
{
public:
    static Layout loadFile(const QString &path);
    static Layout loadJson(const QByteArray &json, const QString &includeFolder, const QString &origin = {});
};

} // namespace report
