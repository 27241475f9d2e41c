#include "CaptionFit.h"

#include "NumberFit.h"

#include <QStringList>

#include <algorithm>

namespace report {

namespace {

const QString ellipsis = QStringLiteral("…");
constexpr qreal epsilon = 1e-6;

} // namespace

QString CaptionFit::fit(const QString &text, qreal widthMm, const FontStyle &font, const QString &listSeparator,
                        TextMeasure &measure)
{
    if (measure.widthMm(text, font) <= widthMm + epsilon)
        return text;
    if (!listSeparator.isEmpty()) {
        const QStringList items = text.split(listSeparator);
        // One code with its description is a name, not a list: it is shortened like any text.
        const bool codes = items.size() > 1
                           && std::all_of(items.begin(), items.end(), [](const QString &item) {
                                  return NumberFit::readsAsNumber(item);
                              });
        if (codes)
            return fitList(items, widthMm, font, listSeparator, measure);
    }
    return elide(text, widthMm, font, measure);
}

QString CaptionFit::fitList(const QStringList &items, qreal widthMm, const FontStyle &font,
                            const QString &separator, TextMeasure &measure)
{
    // The most items that fit with the mark of those left out; the mark alone when none fits. The
    // width grows with the items shown, so the count is found by halving: a list of thousands of
    // codes is measured a dozen times, not once per code.
    const int count = int(items.size());
    const auto shortened = [&](int shown) {
        return QStringList(items.mid(0, shown)).join(separator) + separator + ellipsis
               + QStringLiteral(" (+%1)").arg(count - shown);
    };
    int low = 0; // the most shown known to fit (0: the mark alone)
    int high = count - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (measure.widthMm(shortened(middle), font) <= widthMm + epsilon)
            low = middle;
        else
            high = middle - 1;
    }
    return low > 0 ? shortened(low) : ellipsis + QStringLiteral(" (+%1)").arg(count);
}

QString CaptionFit::elide(const QString &text, qreal widthMm, const FontStyle &font, TextMeasure &measure)
{
    if (measure.widthMm(text, font) <= widthMm + epsilon)
        return text;
    // Widths grow with the length: the longest fitting start is found by halving.
    int low = 0;
    int high = int(text.size());
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (measure.widthMm(text.left(middle).trimmed() + ellipsis, font) <= widthMm + epsilon)
            low = middle;
        else
            high = middle - 1;
    }
    // Back to the start of a whole character: a cut there only shortens, so it still fits.
    while (low > 0 && low < text.size() && (text.at(low).isLowSurrogate() || text.at(low).isMark()))
        --low;
    return text.left(low).trimmed() + ellipsis;
}

} // namespace report
