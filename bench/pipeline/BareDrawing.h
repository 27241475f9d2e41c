/*
 * Turns pages already laid out in millimetres into a PDF, drawing texts, then lines, then images,
 * so later kinds cover earlier ones. The file is complete on return, when the painter ends before
 * its writer is destroyed.
 */
#pragma once

#include "reportengine/DisplayPage.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <QVector>

// The pages' own items drawn with nothing but QPainter calls into a QPdfWriter: the least any PDF
// export of these pages can cost, against which the engine's export is measured.
inline void drawPagesBare(const QVector<report::DisplayPage> &pages, const QSizeF &pageSizeMm,
                          const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Set before the painter begins, because a later change would miss the first page.
    writer.setPageSize(QPageSize(pageSizeMm, QPageSize::Millimeter));
    QPainter painter(&writer);
    // Device dots per millimetre: at 1200 dpi, 1200 / 25.4 is about 47.2.
    const qreal px = writer.resolution() / 25.4;
    const auto device = [px](const QRectF &mm) {
        return QRectF(mm.x() * px, mm.y() * px, mm.width() * px, mm.height() * px);
    };
    QFont font(QStringLiteral("Arial"));
    for (qsizetype p = 0; p < pages.size(); ++p) {
        // The painter already opened page one, so three pages need two calls.
        if (p > 0)
            writer.newPage();
        for (const report::DisplayText &t : pages[p].texts) {
            if (t.background.isValid())
                painter.fillRect(device(t.rectMm), t.background);
            // Size, bold and italic are all reset because the font object is shared between texts.
            font.setPointSizeF(t.font.pointSize);
            font.setBold(t.font.bold);
            font.setItalic(t.font.italic);
            painter.setFont(font);
            painter.drawText(device(t.rectMm), int(t.alignment | Qt::AlignTop) | (t.clip ? 0 : Qt::TextDontClip),
                             t.text);
        }
        for (const report::DisplayLine &l : pages[p].lines) {
            // Points to dots: 0.5 pt at 1200 dpi gives about 8.3.
            painter.setPen(QPen(Qt::black, l.widthPt / 72.0 * writer.resolution()));
            painter.drawLine(l.lineMm.p1() * px, l.lineMm.p2() * px);
        }
        for (const report::DisplayImage &i : pages[p].images)
            painter.drawImage(device(i.rectMm), i.image);
    }
}
