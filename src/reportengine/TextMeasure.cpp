#include "TextMeasure.h"

#include <QFont>

#include <algorithm>

namespace report {

namespace {

constexpr qreal mmPerPoint = 25.4 / 72.0;
// Design metrics scale linearly: measure once at a size large enough to keep the sums precise.
constexpr qreal unitPixelSize = 100.0;

qreal toMm(qreal unitPixels, const FontStyle &style)
{
    return unitPixels / unitPixelSize * style.pointSize * mmPerPoint;
}

qreal designAdvance(const QRawFont &raw, const QString &text)
{
    qreal advance = 0;
    for (const QPointF &a : raw.advancesForGlyphIndexes(raw.glyphIndexesForString(text), QRawFont::UseDesignMetrics))
        advance += a.x();
    return advance;
}

} // namespace

QRawFont TextMeasure::rawFont(const FontStyle &style, qreal pixelSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(std::max(0.1, pixelSize));
    return raw;
}

TextMeasure::UnitFont &TextMeasure::unitFont(const FontStyle &style)
{
    FontStyle key = style;
    key.pointSize = 1; // one raw font per weight and slant serves every size
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        UnitFont font{rawFont(style, unitPixelSize), {}, {}};
        font.latin1.fill(-1);
        it = m_fonts.insert(key, font);
    }
    return *it;
}

qreal TextMeasure::widthMm(QStringView text, const FontStyle &style)
{
    if (text.isEmpty())
        return 0;
    UnitFont &font = unitFont(style);
    // Characters map to glyphs one by one (no shaping, no kerning), so a text's advance is the sum
    // of its characters' advances. A surrogate pair is measured whole.
    qreal advance = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size()) {
            advance += designAdvance(font.raw, text.mid(i, 2).toString());
            ++i;
            continue;
        }
        if (c.unicode() < font.latin1.size()) {
            qreal &cached = font.latin1[c.unicode()];
            if (cached < 0)
                cached = designAdvance(font.raw, QString(c));
            advance += cached;
            continue;
        }
        auto cached = font.others.constFind(c.unicode());
        if (cached == font.others.constEnd())
            cached = font.others.insert(c.unicode(), designAdvance(font.raw, QString(c)));
        advance += *cached;
    }
    return toMm(advance, style);
}

qreal TextMeasure::ascentMm(const FontStyle &style)
{
    return toMm(unitFont(style).raw.ascent(), style);
}

} // namespace report
