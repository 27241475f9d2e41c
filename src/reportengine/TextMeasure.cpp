#include "TextMeasure.h"

#include <QFont>

namespace report {

namespace {

constexpr qreal mmPerPoint = 25.4 / 72.0;
// Glyphs are measured at a size where one pixel is a tenth of a millimetre.
constexpr qreal pixelsPerMm = 10.0;

} // namespace

qreal TextMeasure::widthMm(QStringView text, const FontStyle &style)
{
    auto it = m_fonts.find(style);
    if (it == m_fonts.end()) {
        QFont font(QStringLiteral("Arial"));
        font.setBold(style.bold);
        font.setItalic(style.italic);
        font.setHintingPreference(QFont::PreferNoHinting);
        QRawFont raw = QRawFont::fromFont(font);
        raw.setPixelSize(style.pointSize * mmPerPoint * pixelsPerMm);
        it = m_fonts.insert(style, raw);
    }
    const QList<quint32> glyphs = it->glyphIndexesForString(text.toString());
    qreal width = 0;
    for (const QPointF &advance : it->advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics))
        width += advance.x();
    return width / pixelsPerMm;
}

} // namespace report
