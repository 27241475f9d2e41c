#pragma once

#include "FontStyle.h"

#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringView>

#include <array>

namespace report {

// Widths of single-line report texts in millimetres, from the same glyph advances the page painter
// draws with (design metrics: no hinting, no kerning), so that what is measured while laying a page
// out is what paper and screen show.
class TextMeasure
{
public:
    // The report font of a style, its glyphs sized to `pixelSize`.
    static QRawFont rawFont(const FontStyle &style, qreal pixelSize);

    qreal widthMm(QStringView text, const FontStyle &style);
    // Height from the top of the text's box to its baseline.
    qreal ascentMm(const FontStyle &style);

private:
    // A font at the unit size with the advances of the characters measured so far: report texts
    // are mostly digits and Latin letters, so most widths become sums of cached numbers.
    struct UnitFont
    {
        QRawFont raw;
        std::array<qreal, 256> latin1; // negative: not measured yet
        QHash<char16_t, qreal> others;
    };

    UnitFont &unitFont(const FontStyle &style);

    QHash<FontStyle, UnitFont> m_fonts;
};

} // namespace report
