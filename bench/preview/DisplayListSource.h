/*
 * Builds a synthetic paged report in memory and paints single pages of it on request. generate()
 * fills the page list up front and paintPage() only reads it, so a page has to be generated before
 * it is painted. Whether the report is ready is worked out from the list's size, with no separate
 * flag to keep in step.
 */
#pragma once

#include "reportengine/PageSource.h"

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>

#include <vector>

// A report shaped like the band layouts' output: per page a list of positioned texts and rules,
// painted on demand. Generation builds the whole list, as the engine does.
class DisplayListSource : public report::PageSource
{
public:
    explicit DisplayListSource(int pages, int linesPerPage = 55) : m_pageTotal(pages), m_lines(linesPerPage) {}

    bool generate(const report::PageProgress &progress = {}) override
    {
        m_pages.clear();
        m_pages.reserve(m_pageTotal);
        for (int p = 0; p < m_pageTotal; ++p) {
            Page page;
            page.texts.push_back({{6.35, 8}, QStringLiteral("Consumo por Objeto de Custo - página %1").arg(p + 1)});
            for (int line = 0; line < m_lines; ++line) {
                // Positions are in millimetres: with the default 55 lines the last one sits at 30
                // + 54 * 4.4 = 267.6, above the closing rule at 285.
                const double y = 30 + line * 4.4;
                page.texts.push_back({{8, y}, QStringLiteral("%1 MATERIAL DE CONSUMO %2").arg(p * m_lines + line).arg(line)});
                page.texts.push_back({{150, y}, QStringLiteral("1.234,%1").arg(line % 100, 2, 10, QLatin1Char('0'))});
            }
            page.rules.push_back(25);
            page.rules.push_back(285);
            m_pages.push_back(std::move(page));
            // A false return stops the run but keeps the pages built so far; pageCount() then
            // gives 0 unless this was the last page.
            if (progress && !progress(p + 1))
                return false;
        }
        return true;
    }
    bool isGenerated() const override { return int(m_pages.size()) == m_pageTotal; }
    int pageCount() const override { return isGenerated() ? m_pageTotal : 0; }
    QSizeF pageSizeMm(int) const override { return {210, 297}; }
    void paintPage(int pageIndex, QPainter &painter, const QRectF &target) const override
    {
        const Page &page = m_pages.at(pageIndex);
        painter.save();
        painter.translate(target.topLeft());
        // From here one unit is a millimetre: a target 420 wide gives a horizontal scale of 2.
        painter.scale(target.width() / 210.0, target.height() / 297.0);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(3); // in millimetres here: about 8.5 points on screen and on paper
        painter.setFont(font);
        for (const Text &text : page.texts)
            painter.drawText(text.at, text.text);
        for (double y : page.rules)
            painter.drawLine(QPointF(6.35, y), QPointF(203.65, y));
        painter.restore();
    }

private:
    struct Text { QPointF at; QString text; };
    struct Page { std::vector<Text> texts; std::vector<double> rules; };

    int m_pageTotal;
    int m_lines;
    std::vector<Page> m_pages;
};
