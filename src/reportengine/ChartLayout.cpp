/*
 * Turns a report's computed chart data into texts and shapes on a display page, in millimetres.
 * place splits the area between a ranking of horizontal bars and, where the data spans several
 * months, a chart of stacked columns below it. Both halves work the same way: take the title off
 * the top, set lines aside for scales and legend, measure the texts, choose a round value scale,
 * then append shapes in painting order. Nothing is scrolled or continued elsewhere, so rows and
 * fonts shrink to the room, and parts that still do not fit are left out. Text goes through
 * addText, which cuts or drops what is too wide.
 */
#include "ChartLayout.h"

#include "CaptionFit.h"
#include "ChartPalette.h"
#include "DecimalRound.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// A point is 1/72 inch and an inch 25.4 mm, so a 9 pt font is 3.175 mm high.
constexpr qreal mmPerPoint = 25.4 / 72.0;
constexpr qreal gapMm = 1.5;
// Slack for rounding errors when a measured width is compared with a box that was often made from
// that same measurement.
constexpr qreal epsilon = 1e-6;
const BandRef chartBand{BandRef::Kind::Chart, -1};

// The locale is fixed, so numbers come out in Brazilian form whatever the default locale of the
// process is.
const QLocale &ptBr()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

FontStyle font(qreal points, bool bold = false) { return FontStyle{points, bold, false}; }

DisplayShape rectShape(const QRectF &rect, const ChartPalette::Swatch &swatch)
{
    DisplayShape s;
    s.rectMm = rect;
    s.fill = swatch.fill;
    s.hatch = swatch.hatch;
    s.stroke = QColor(0x40, 0x40, 0x40);
    s.strokePt = 0.25;
    s.band = chartBand;
    return s;
}

DisplayShape gridLine(const QPointF &from, const QPointF &to, const QColor &color, qreal widthPt)
{
    DisplayShape s;
    s.kind = DisplayShape::Kind::Polyline;
    s.pointsMm = QPolygonF{from, to};
    s.stroke = color;
    s.strokePt = widthPt;
    s.band = chartBand;
    return s;
}

// A round step (1, 2 or 5 times a power of ten) that divides `span` into at most `count` parts.
double niceStep(double span, int count)
{
    // Keeps zero and negative spans away from log10, and a zero count out of the division.
    if (span <= 0 || count < 1)
        return 1;
    // For a span of 730 in 4 parts raw is 182.5 and power 100; 1 x 100 is too small, so the step
    // is 200. Callers then widen the scale to whole steps, which can add a part: -10 to 390 gets
    // step 100 and runs from -100 to 400, five parts.
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw)
            return m * power;
    // Reached only if rounding in log10 or pow leaves power slightly too small for raw.
    return 10 * power;
}

} // namespace

QString ChartLayout::currency(double value)
{
    // The sign is written by hand before "R$", so the digits are formatted without it: -12.5 gives
    // "-R$ 12,50". The test against "0,00" drops the minus from a value that rounds to nothing,
    // such as -0.004.
    const QString digits = ptBr().toString(std::abs(DecimalRound::round(value, 2)), 'f', 2);
    return (value < 0 && digits != QLatin1String("0,00") ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + digits;
}

// Takes a fraction, not a percentage: 0.125 gives "12,5%".
QString ChartLayout::percent(double share) { return ptBr().toString(share * 100, 'f', 1) + QLatin1Char('%'); }

// The font size plus a quarter for leading: about 2.65 mm at 6 pt and 3.97 mm at 9 pt. placeBars
// inverts this formula to get a font size from a row height, so the factor 1.25 must stay the same
// in both.
qreal ChartLayout::lineHeight(const FontStyle &f) const { return f.pointSize * mmPerPoint * 1.25; }

// Callers rely on the early return: a column whose width was set to 0 prints nothing, without a
// test of its own.
void ChartLayout::addText(DisplayPage &page, const QRectF &rect, const QString &text, const FontStyle &f,
                          Qt::Alignment alignment)
{
    if (rect.width() <= 0 || text.isEmpty())
        return;
    const QString fitted = CaptionFit::fit(text, rect.width(), f, QString(), m_measure);
    // Even the shortened text can be wider than a very narrow box; it is then dropped, so that it
    // does not run over its neighbours.
    if (m_measure.widthMm(fitted, f) > rect.width() + epsilon)
        return;
    DisplayText t;
    t.rectMm = rect;
    t.text = fitted;
    t.source = QStringLiteral("chart");
    t.font = f;
    t.alignment = alignment;
    t.band = chartBand;
    page.texts.append(t);
}

// Returns the height used, which the caller takes off its area; 0 when there is no room for the
// title, and the chart then starts at the very top.
qreal ChartLayout::placeTitle(DisplayPage &page, const QRectF &area, const QString &title)
{
    const FontStyle f = font(9, true);
    const qreal h = lineHeight(f);
    if (area.height() < h)
        return 0;
    addText(page, QRectF(area.left(), area.top(), area.width(), h), title, f, Qt::AlignLeft);
    return h + gapMm / 2;
}

void ChartLayout::place(const ChartData &data, const QRectF &areaMm, DisplayPage &page, QVector<ChartHit> *hits)
{
    if (!data.spansMonths()) {
        placeBars(data, areaMm, page, hits);
        return;
    }
    // The bars take up to half the height, no more than their full-size rows need; the months the rest.
    const qreal half = (areaMm.height() - 2 * gapMm) / 2;
    // Must mirror what placeBars sets aside: the title, 7 mm a row at most, three small lines and
    // a gap. Five bars need about 49.2 mm, so in a 200 mm area the months get some 147.8 mm; 13
    // bars would need 105.2 mm and are held to the half, 98.5 mm.
    const qreal barsNeed = lineHeight(font(9, true)) + gapMm / 2 + data.bars.size() * 7.0
                           + 3 * lineHeight(font(6)) + gapMm;
    const qreal barsH = std::min(half, barsNeed);
    placeBars(data, QRectF(areaMm.left(), areaMm.top(), areaMm.width(), barsH), page, hits);
    const qreal monthsTop = areaMm.top() + barsH + 2 * gapMm;
    placeMonths(data, QRectF(areaMm.left(), monthsTop, areaMm.width(), areaMm.bottom() - monthsTop), page);
}

void ChartLayout::placeBars(const ChartData &data, const QRectF &areaMm, DisplayPage &page, QVector<ChartHit> *hits)
{
    QRectF area = areaMm;
    area.setTop(area.top() + placeTitle(page, area, QStringLiteral("Valor por %1").arg(data.subject)));
    const int n = int(data.bars.size());
    if (n == 0 || area.width() <= 0)
        return;

    // The line's share scale above the bars, the bars' value scale below them and the line's legend
    // take a line each.
    const FontStyle small = font(6);
    const qreal smallH = lineHeight(small);
    const qreal rowsH = area.height() - 3 * smallH - gapMm;
    if (rowsH <= 0)
        return;
    // From here on the area's top is the top of the first row; the share scale goes into the line
    // just skipped.
    area.setTop(area.top() + smallH);
    const qreal rowH = std::min(7.0, rowsH / n);
    // The labels' size follows the rows' height, down to 4 pt; below that the rows carry no labels.
    const qreal points = std::min(7.0, rowH / (mmPerPoint * 1.25));
    // Solves lineHeight for the font size: rows of 7 mm are capped at 7 pt, rows of 2 mm give
    // about 4.5 pt, and under about 1.76 mm the labels go. The widths below then stay 0 and the
    // bars take the whole width.
    const bool labelled = points >= 4;
    const FontStyle label = font(std::max(points, 4.0));
    const qreal labelH = lineHeight(label);

    QStringList values;
    QStringList amounts;
    qreal nameW = 0;
    qreal valueW = 0;
    qreal amountW = 0;
    for (const ChartBar &bar : data.bars) {
        amounts.append(currency(bar.value));
        values.append(QStringLiteral("%1 (%2)").arg(amounts.last(), percent(bar.share)));
        if (labelled) {
            nameW = std::max(nameW, m_measure.widthMm(bar.label, label));
            valueW = std::max(valueW, m_measure.widthMm(values.last(), label));
            amountW = std::max(amountW, m_measure.widthMm(amounts.last(), label));
        }
    }
    // Names take up to 40% of the width and are cut beyond. Numbers are never cut: while the bars
    // keep a quarter of the width the values show with their shares, else alone, else not at all.
    nameW = std::min(nameW, area.width() * 0.4);
    // For a width of 180 mm and names of 50 mm, 180 - 50 - 3 - 45 leaves 82 mm for the values.
    const qreal room = area.width() - nameW - 2 * gapMm - area.width() * 0.25;
    if (valueW > room) {
        values = amounts;
        valueW = amountW <= room ? amountW : 0;
    }
    // A gap is kept only beside a text column that exists.
    const qreal barLeft = area.left() + nameW + (nameW > 0 ? gapMm : 0);
    const qreal barRight = area.right() - valueW - (valueW > 0 ? gapMm : 0);
    const qreal barW = std::max(0.0, barRight - barLeft);

    // The bars' own value scale, in round steps: a bar ends at its value, whatever share it is.
    double low = 0;
    // Both ends start at 0, so zero is on the scale even when all values have the same sign, and
    // every bar can grow from it.
    double high = 0;
    bool beside = false;
    for (const ChartBar &bar : data.bars) {
        low = std::min({low, bar.value, bar.earlier.value_or(0.0)});
        high = std::max({high, bar.value, bar.earlier.value_or(0.0)});
        beside = beside || bar.earlier.has_value();
    }
    // If all values are 0 the span is taken as 1, so that the step and the scale keep a width and
    // xOf does not divide by zero.
    const double step = niceStep(high - low > 0 ? high - low : 1, 4);
    // Values from -120 to 730 span 850, which gives step 500 and a scale from -500 to 1000.
    const double scaleLow = std::floor(low / step) * step;
    const double scaleHigh = std::max(scaleLow + step, std::ceil(high / step) * step);
    const auto xOf = [&](double v) { return barLeft + (v - scaleLow) / (scaleHigh - scaleLow) * barW; };
    // The half step of slack keeps the line at scaleHigh when repeated addition ends slightly
    // above it.
    for (double v = scaleLow + step; v < scaleHigh + step / 2; v += step)
        page.shapes.append(gridLine(QPointF(xOf(v), area.top()), QPointF(xOf(v), area.top() + n * rowH),
                                    ChartPalette::grid(), 0.25));

    // The cumulative line is filled in row by row below but appended after the bars and the zero
    // line, so it is painted over them.
    DisplayShape pareto;
    pareto.kind = DisplayShape::Kind::Polyline;
    pareto.stroke = ChartPalette::pareto();
    pareto.strokePt = 1;
    pareto.dashed = true;
    pareto.dotMm = std::min(1.4, rowH * 0.4);
    pareto.band = chartBand;

    for (int i = 0; i < n; ++i) {
        const ChartBar &bar = data.bars[i];
        const qreal top = area.top() + i * rowH;
        const qreal middle = top + rowH / 2;
        const ChartPalette::Swatch swatch = bar.group >= 0 ? ChartPalette::bar() : ChartPalette::restBar();
        // Beside another period the row holds two bars: the period's above, the other's below it
        // in the same colour lighter.
        const QRectF box(std::min(xOf(0), xOf(bar.value)), top + rowH * 0.15, std::abs(xOf(bar.value) - xOf(0)),
                         beside ? rowH * 0.38 : rowH * 0.7);
        // The minimum and the absolute difference give a negative value a box with positive width
        // that runs left from the zero line.
        page.shapes.append(rectShape(box, swatch));
        if (bar.earlier) {
            const double v = *bar.earlier;
            page.shapes.append(rectShape(QRectF(std::min(xOf(0), xOf(v)), top + rowH * 0.55, std::abs(xOf(v) - xOf(0)),
                                                rowH * 0.3),
                                         {swatch.fill.lighter(160), swatch.hatch}));
        }
        // The line has its own scale, 0 to 1 across the bars' span, and does not use xOf. Negative
        // values can push the running share past 1: 100, 50 and -50 total 100 and give 1, 1.5 and
        // 1, hence the clamp.
        pareto.pointsMm.append(QPointF(barLeft + std::clamp(bar.cumulativeShare, 0.0, 1.0) * barW, middle));
        if (labelled) {
            const qreal textTop = middle - labelH / 2;
            addText(page, QRectF(area.left(), textTop, nameW, labelH), bar.label, label, Qt::AlignLeft);
            if (valueW > 0)
                addText(page, QRectF(area.right() - valueW, textTop, valueW, labelH), values[i], label,
                        Qt::AlignRight);
        }
        // The whole row responds, with its name and value, and the hit carries the index into
        // data.bars. The bar of the rest gets no hit, as it stands for no single group.
        if (hits && bar.group >= 0)
            hits->append({QRectF(area.left(), top, area.width(), rowH), i});
    }
    page.shapes.append(gridLine(QPointF(xOf(0), area.top()), QPointF(xOf(0), area.top() + n * rowH), Qt::black, 0.5));
    page.shapes.append(pareto);

    // A scale's labels centred on their ticks, kept inside the bars' span, each clear of the one before.
    const auto scaleLabels = [&](const QVector<QPair<qreal, QString>> &ticks, qreal top) {
        // A label that is skipped does not become lastLabel, so the next one is compared with the
        // last label really placed.
        QRectF lastLabel;
        for (const auto &[x, text] : ticks) {
            const qreal w = m_measure.widthMm(text, small);
            // The inner maximum keeps the clamp's upper bound from falling below its lower one
            // when a label is wider than the bars' span.
            const QRectF r(std::clamp(x - w / 2, barLeft, std::max(barLeft, barRight - w)), top, w, smallH);
            if (!lastLabel.isNull() && r.left() < lastLabel.right() + 1)
                continue;
            addText(page, r, text, small, Qt::AlignLeft);
            lastLabel = r;
        }
    };
    // The line's own scale above the bars: 0%, 50% and 100%.
    QVector<QPair<qreal, QString>> shareTicks;
    // percent gives "50,0%"; removing ",0" leaves "50%".
    for (double share : {0.0, 0.5, 1.0})
        shareTicks.append({barLeft + share * barW, percent(share).replace(QStringLiteral(",0"), QString())});
    scaleLabels(shareTicks, area.top() - smallH);
    // The bars' value scale below them.
    const qreal scaleTop = area.top() + n * rowH + gapMm / 2;
    QVector<QPair<qreal, QString>> valueTicks;
    // Unlike the grid lines, the labels include scaleLow. Repeated addition can leave a tiny
    // remainder where zero should be, which could print as "-0", so it is replaced by a plain 0.
    for (double v = scaleLow; v < scaleHigh + step / 2; v += step)
        valueTicks.append({xOf(v), ptBr().toString(std::abs(v) < step / 2 ? 0.0 : v, 'f', 0)});
    scaleLabels(valueTicks, scaleTop);
    // The line's legend: a stretch of the line, then its caption.
    const qreal legendTop = scaleTop + smallH;
    const qreal sample = std::min(6.0, area.width() / 4);
    page.shapes.append(gridLine(QPointF(area.left(), legendTop + smallH / 2),
                                QPointF(area.left() + sample, legendTop + smallH / 2), ChartPalette::pareto(), 1));
    // Marks the sample line just appended, so no other shape may be appended between the two
    // statements.
    page.shapes.last().dashed = true;
    addText(page, QRectF(area.left() + sample + 1, legendTop, area.width() - sample - 1, smallH),
            beside ? QStringLiteral("Participação acumulada (escala de 0% a 100% acima das barras); barra clara: "
                                    "período de comparação")
                   : QStringLiteral("Participação acumulada (escala de 0% a 100% acima das barras)"),
            small, Qt::AlignLeft);
}

void ChartLayout::placeMonths(const ChartData &data, const QRectF &areaMm, DisplayPage &page)
{
    QRectF area = areaMm;
    area.setTop(area.top() + placeTitle(page, area, QStringLiteral("Valor por mês")));
    const int months = int(data.months.size());
    const int layers = int(data.monthSeries.size());
    if (months == 0 || layers == 0 || area.width() <= 0)
        return;
    const FontStyle small = font(6);
    const qreal smallH = lineHeight(small);

    // The legend below: as many entries a line as keep 35 mm each.
    const qreal swatch = smallH * 0.8;
    // At least one layer is certain here, which the clamp's bounds need. A width of 180 mm and 6
    // layers give 5 columns and, rounded up, 2 lines.
    const int columns = std::clamp(int(area.width() / 35), 1, layers);
    const int legendLines = (layers + columns - 1) / columns;
    // Too low for the legend and a few lines of columns: no chart rather than one without a key.
    if (area.height() < (legendLines + 3) * smallH)
        return;
    const qreal entryW = area.width() / columns;
    const qreal legendTop = area.bottom() - legendLines * smallH;
    for (int i = 0; i < layers; ++i) {
        const ChartMonthSeries &series = data.monthSeries[i];
        // The colour follows the layer's index, and the columns below use the same rule; change
        // both together or the legend no longer matches.
        const ChartPalette::Swatch colour = series.group >= 0 ? ChartPalette::series(i) : ChartPalette::rest();
        const qreal x = area.left() + (i % columns) * entryW;
        const qreal y = legendTop + (i / columns) * smallH;
        page.shapes.append(rectShape(QRectF(x, y + (smallH - swatch) / 2, swatch, swatch), colour));
        addText(page, QRectF(x + swatch + 1, y, entryW - swatch - 2, smallH), series.label, small, Qt::AlignLeft);
    }

    // The value scale: round steps from the lowest stack to the highest.
    double low = 0;
    double high = 0;
    // Positive and negative values stack apart, up and down from zero: 30, -10 and 20 reach from
    // -10 to 50, though they add up to 40.
    for (int m = 0; m < months; ++m) {
        double up = 0;
        double down = 0;
        for (const ChartMonthSeries &series : data.monthSeries)
            (series.values[m] >= 0 ? up : down) += series.values[m];
        high = std::max(high, up);
        low = std::min(low, down);
    }
    const qreal plotTop = area.top() + smallH / 2;
    // Leaves a line and a gap between the plot and the legend for the month names.
    const qreal plotBottom = legendTop - smallH - gapMm;
    if (plotBottom - plotTop < smallH * 2)
        return;
    // Asks for about one step per one and a half text lines, at most 5: a plot 12 mm high gets 3.
    const int tickCount = std::max(1, std::min(5, int((plotBottom - plotTop) / (smallH * 1.5))));
    const double step = niceStep(high - low > 0 ? high - low : 1, tickCount);
    const double scaleLow = std::floor(low / step) * step;
    const double scaleHigh = std::max(scaleLow + step, std::ceil(high / step) * step);
    QStringList tickTexts;
    qreal axisW = 0;
    for (double v = scaleLow; v <= scaleHigh + step / 2; v += step) {
        tickTexts.append(ptBr().toString(v, 'f', 0));
        axisW = std::max(axisW, m_measure.widthMm(tickTexts.last(), small));
    }
    // The scale's numbers are whole or absent.
    if (axisW > area.width() / 4)
        axisW = 0;
    // With axisW 0 the plot takes over the numbers' room, and addText drops them for their empty
    // boxes.
    const qreal plotLeft = area.left() + axisW + 1;
    const qreal plotW = area.right() - plotLeft;
    if (plotW <= 0)
        return;
    // Page coordinates grow downwards, so larger values are subtracted from the bottom.
    const auto yOf = [&](double v) { return plotBottom - (v - scaleLow) / (scaleHigh - scaleLow) * (plotBottom - plotTop); };
    // Starts a full line below the plot so that the lowest value, centred on the bottom edge,
    // passes the test.
    qreal lastTop = plotBottom + smallH;
    for (int t = 0; t < tickTexts.size(); ++t) {
        // Computed from the index, not by adding up, so the tick at zero is exactly 0 and the
        // comparison that draws it black and thicker holds.
        const double v = scaleLow + t * step;
        page.shapes.append(gridLine(QPointF(plotLeft, yOf(v)), QPointF(area.right(), yOf(v)),
                                    v == 0 ? QColor(Qt::black) : ChartPalette::grid(), v == 0 ? 0.5 : 0.25));
        // Bottom up: a value is named only clear of the one below it.
        const qreal top = yOf(v) - smallH / 2;
        if (top + smallH <= lastTop) {
            addText(page, QRectF(area.left(), top, axisW, smallH), tickTexts[t], small, Qt::AlignRight);
            lastTop = top;
        }
    }

    // The columns, each layer stacked on the ones before it; every k-th month named, so the names
    // keep apart.
    const qreal slot = plotW / months;
    qreal monthW = 0;
    QStringList monthTexts;
    for (const QDate &month : data.months) {
        monthTexts.append(month.toString(QStringLiteral("MM/yyyy")));
        monthW = std::max(monthW, m_measure.widthMm(monthTexts.last(), small));
    }
    // Names 8 mm wide in slots of 5 mm need 9 / 5, rounded up: every second month is named.
    const int every = std::max(1, int(std::ceil((monthW + 1) / slot)));
    qreal lastRight = plotLeft - 1;
    for (int m = 0; m < months; ++m) {
        // Margins of 0.175 on both sides of a column 0.65 wide fill the slot.
        const qreal x = plotLeft + m * slot + slot * 0.175;
        double up = 0;
        double down = 0;
        for (int i = 0; i < layers; ++i) {
            const ChartMonthSeries &series = data.monthSeries[i];
            const double v = series.values[m];
            if (v == 0)
                continue;
            // The reference picks the stack that v extends, so 30 and then 20 are drawn from 0 to
            // 30 and from 30 to 50.
            double &base = v > 0 ? up : down;
            const qreal y1 = yOf(base);
            base += v;
            const qreal y2 = yOf(base);
            page.shapes.append(rectShape(QRectF(x, std::min(y1, y2), slot * 0.65, std::abs(y2 - y1)),
                                         series.group >= 0 ? ChartPalette::series(i) : ChartPalette::rest()));
        }
        // The width test also keeps the clamp's bounds in order, since a name wider than the plot
        // would reverse them.
        if (m % every == 0 && monthW <= plotW) {
            const qreal w = monthW;
            const qreal left = std::clamp(plotLeft + m * slot + slot / 2 - w / 2, plotLeft, area.right() - w);
            // Clamping to the plot's edges can move a name towards its neighbour, so the distance
            // is checked again despite the spacing by every.
            if (left >= lastRight + 1) {
                addText(page, QRectF(left, plotBottom + gapMm / 2, w, smallH), monthTexts[m], small, Qt::AlignHCenter);
                lastRight = left + w;
            }
        }
    }
}

} // namespace report
