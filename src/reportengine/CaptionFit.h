#pragma once

#include "FontStyle.h"
#include "TextMeasure.h"

#include <QString>

namespace report {

// A caption slot grows to the right with its text but stays inside the printable width. A text too
// long for the room ends with "…". A list of codes (items joined by the slot's list separator, each
// a number) keeps whole codes only and says how many it leaves out: "12 - 15 - … (+9)".
class CaptionFit
{
public:
    static QString fit(const QString &text, qreal widthMm, const FontStyle &font, const QString &listSeparator,
                       TextMeasure &measure);

private:
    static QString fitList(const QStringList &items, qreal widthMm, const FontStyle &font,
                           const QString &separator, TextMeasure &measure);
    static QString fitText(const QString &text, qreal widthMm, const FontStyle &font, TextMeasure &measure);
};

} // namespace report
