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
    // The longest start of `text` that fits with "…" after it, cut between whole characters (never
    // inside a surrogate pair nor before an accent that combines with the letter before it). Also
    // how a text data field too long for its box ends.
    static QString elide(const QString &text, qreal widthMm, const FontStyle &font, TextMeasure &measure);

private:
    static QString fitList(const QStringList &items, qreal widthMm, const FontStyle &font,
                           const QString &separator, TextMeasure &measure);
};

} // namespace report
