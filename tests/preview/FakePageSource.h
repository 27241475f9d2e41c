#pragma once

#include "reportengine/PageSource.h"

#include <QPainter>
#include <QString>

#include <functional>

// A report of numbered A4 pages, each printing "Página N" as text, with counters of what the
// preview asked of it.
class FakePageSource : public report::PageSource
{
public:
    explicit FakePageSource(int pages) : m_pages(pages) {}

    bool generate(const report::PageProgress &progress = {}) override
    {
        ++generateCalls;
        m_generated = false;
        for (int page = 1; page <= m_pages; ++page)
            if (progress && !progress(page))
                return false;
        m_generated = true;
        return true;
    }
    bool isGenerated() const override { return m_generated; }
    int pageCount() const override { return m_generated ? m_pages : 0; }
    QSizeF pageSizeMm(int) const override { return {210, 297}; }
    void paintPage(int pageIndex, QPainter &painter, const QRectF &target) const override
    {
        ++paintCalls;
        lastPainted = pageIndex;
        if (onPaint)
            onPaint(pageIndex);
        painter.save();
        painter.translate(target.topLeft());
        painter.scale(target.width() / 210.0, target.height() / 297.0); // millimetres from here
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(5); // in millimetres here, the same on screen and on paper
        painter.setFont(font);
        painter.drawText(QRectF(10, 10, 190, 10), QStringLiteral("Página %1").arg(pageIndex + 1));
        painter.drawLine(QPointF(10, 25), QPointF(200, 25));
        painter.restore();
    }

    QString documentName() const override { return name; }

    QString name;
    int generateCalls = 0;
    mutable int paintCalls = 0;
    mutable int lastPainted = -1;
    std::function<void(int pageIndex)> onPaint;

private:
    int m_pages;
    bool m_generated = false;
};
