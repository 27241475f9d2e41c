#pragma once

#include "QStringPrinter.h"

#include "reportengine/PageDisplayList.h"

#include <QStringList>

#include <algorithm>
#include <optional>

// Lookups over a page display list, so tests read as "the text of this item on that page".
namespace displaylist {

inline QVector<report::DisplayText> textsOf(const report::DisplayPage &page, report::BandRef::Kind kind,
                                            int group = -1)
{
    QVector<report::DisplayText> out;
    for (const report::DisplayText &t : page.texts)
        if (t.band.kind == kind && (group < 0 || t.band.group == group))
            out.append(t);
    return out;
}

inline QStringList sourceTexts(const report::DisplayPage &page, const QString &source)
{
    QStringList out;
    for (const report::DisplayText &t : page.texts)
        if (t.source == source)
            out.append(t.text);
    return out;
}

inline std::optional<report::DisplayText> firstText(const report::DisplayPage &page, const QString &source)
{
    const auto it = std::find_if(page.texts.begin(), page.texts.end(),
                                 [&](const report::DisplayText &t) { return t.source == source; });
    if (it == page.texts.end())
        return std::nullopt;
    return *it;
}

// Everything a page shows, one line per item with its box, text, source, font, alignment, band:
// two pages print alike exactly when their descriptions are equal.
inline QStringList describe(const report::DisplayPage &page)
{
    const auto box = [](const QRectF &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x(), 0, 'f', 6).arg(r.y(), 0, 'f', 6).arg(r.width(), 0, 'f', 6)
            .arg(r.height(), 0, 'f', 6);
    };
    const auto band = [](const report::BandRef &b) { return QStringLiteral("%1/%2").arg(int(b.kind)).arg(b.group); };
    QStringList out{QStringLiteral("page %1").arg(page.number)};
    for (const report::DisplayText &t : page.texts)
        out << QStringLiteral("text %1 [%2] %3 %4pt%5%6 a%7 bg%8 clip%9 %10")
                   .arg(box(t.rectMm), t.text, t.source)
                   .arg(t.font.pointSize)
                   .arg(t.font.bold ? "b" : "", t.font.italic ? "i" : "")
                   .arg(int(t.alignment))
                   .arg(t.background.isValid() ? t.background.name() : QStringLiteral("-"))
                   .arg(t.clip)
                   .arg(band(t.band));
    for (const report::DisplayLine &l : page.lines)
        out << QStringLiteral("line %1 %2 %3").arg(box(QRectF(l.lineMm.p1(), l.lineMm.p2()))).arg(l.widthPt).arg(band(l.band));
    for (const report::DisplayImage &i : page.images)
        out << QStringLiteral("image %1 %2 %3").arg(box(i.rectMm), i.source, band(i.band));
    return out;
}

// The texts of `source` in the order they were placed, all pages together.
inline QStringList allSourceTexts(const report::PageDisplayList &list, const QString &source)
{
    QStringList out;
    for (const report::DisplayPage &page : list.pages)
        out += sourceTexts(page, source);
    return out;
}

// Band kinds of the body of a page from top to bottom, one entry per band placed (first text wins).
inline QVector<report::BandRef> bodyBands(const report::DisplayPage &page)
{
    QVector<QPair<qreal, report::BandRef>> tops;
    for (const report::DisplayText &t : page.texts) {
        if (t.band.kind == report::BandRef::Kind::PageHeader || t.band.kind == report::BandRef::Kind::PageFooter)
            continue;
        tops.append({t.rectMm.top(), t.band});
    }
    std::stable_sort(tops.begin(), tops.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QVector<report::BandRef> out;
    qreal lastTop = -1;
    for (const auto &[top, band] : tops) {
        if (!out.isEmpty() && out.last() == band && qAbs(top - lastTop) < 0.01)
            continue;
        out.append(band);
        lastTop = top;
    }
    return out;
}

// The body of a page in short: "H0 H1 D D F0 S" for group headers, details, group footers, summary.
inline QString bodyShape(const report::DisplayPage &page)
{
    QStringList out;
    for (const report::BandRef &band : bodyBands(page)) {
        switch (band.kind) {
        case report::BandRef::Kind::GroupHeader: out << QStringLiteral("H%1").arg(band.group); break;
        case report::BandRef::Kind::GroupFooter: out << QStringLiteral("F%1").arg(band.group); break;
        case report::BandRef::Kind::Detail: out << QStringLiteral("D"); break;
        case report::BandRef::Kind::Summary: out << QStringLiteral("S"); break;
        default: break;
        }
    }
    return out.join(u' ');
}

// Pages that end on a group header without its first line, or whose body (after the reprinted
// headers) starts with a footer or the summary, away from the group's last line.
inline QStringList strandedBands(const report::PageDisplayList &list)
{
    QStringList out;
    for (const report::DisplayPage &page : list.pages) {
        const QVector<report::BandRef> bands = bodyBands(page);
        if (!bands.isEmpty() && bands.last().kind == report::BandRef::Kind::GroupHeader)
            out << QStringLiteral("page %1 ends on a group header").arg(page.number);
        for (const report::BandRef &band : bands) {
            if (band.kind == report::BandRef::Kind::GroupHeader)
                continue;
            if (band.kind != report::BandRef::Kind::Detail)
                out << QStringLiteral("page %1 starts with a footer or the total").arg(page.number);
            break;
        }
    }
    return out;
}

} // namespace displaylist
