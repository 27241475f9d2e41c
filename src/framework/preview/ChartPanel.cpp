/*
 * Draws a report's charts in a widget and turns a mouse position back into a page number. The work
 * is done on demand in two cached stages: data() reads the report's rows once, and drawing() lays
 * them out for the present size. Painting and the mouse handlers both go through drawing(), so the
 * bars hit are the bars painted. setReport() drops both stages.
 */
#include "ChartPanel.h"

#include "reportengine/BandReport.h"
#include "reportengine/ChartBarPage.h"
#include "reportengine/ChartDataBuilder.h"
#include "reportengine/PagePainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace preview {

namespace {
constexpr qreal marginMm = 3;
}

ChartPanel::ChartPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Grafico"));
    setMinimumWidth(280);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // Without tracking, moves arrive only while a button is held, and the hand and tooltip would
    // not follow the pointer.
    setMouseTracking(true);
}

void ChartPanel::setReport(const report::BandReport *report)
{
    // The report is not owned: it must outlive its use here or be replaced by another call. One
    // not yet generated counts as none.
    m_report = report && report->isGenerated() ? report : nullptr;
    m_data.reset();
    // A default QSize is -1 x -1, which no widget has, so the next drawing() lays out anew.
    m_laidOutFor = QSize();
    update();
}

const report::ChartData &ChartPanel::data()
{
    if (!m_data) {
        // Filled before the report is looked at, so that the dereference below holds without a
        // report or rows, and the empty result is cached too.
        m_data.emplace();
        if (m_report && m_report->rowSource())
            m_data = report::ChartDataBuilder::build(m_report->layout(), *m_report->rowSource());
    }
    return *m_data;
}

qreal ChartPanel::pixelsPerMm() const { return logicalDpiX() / 25.4; }

const report::DisplayPage &ChartPanel::drawing()
{
    if (m_laidOutFor != size()) {
        m_laidOutFor = size();
        m_drawing = report::DisplayPage{};
        m_hits.clear();
        const qreal scale = pixelsPerMm();
        // In millimetres: at 96 dpi a panel 378 px wide is about 100 mm, which leaves 94 between
        // the margins.
        const QRectF area(marginMm, marginMm, width() / scale - 2 * marginMm, height() / scale - 2 * marginMm);
        if (data().isEmpty()) {
            report::DisplayText empty;
            empty.rectMm = QRectF(area.left(), area.top(), area.width(), 5);
            empty.text = m_report ? QStringLiteral("Não há valores para o gráfico.") : QString();
            empty.font = report::FontStyle{8, false, false};
            empty.alignment = Qt::AlignHCenter;
            empty.clip = true;
            m_drawing.texts.append(empty);
        } else if (area.width() > 0 && area.height() > 0) {
            // Not reached when the panel is 6 mm or less either way; the page and the hits then
            // stay empty.
            report::ChartLayout(m_measure).place(data(), area, m_drawing, &m_hits);
        }
    }
    return m_drawing;
}

const QVector<report::ChartHit> &ChartPanel::hits()
{
    // Called for its effect: the layout is what fills m_hits.
    drawing();
    return m_hits;
}

int ChartPanel::pageAt(const QPoint &pos)
{
    if (!m_report)
        return 0;
    const QPointF mm = QPointF(pos) / pixelsPerMm();
    for (const report::ChartHit &hit : hits())
        if (hit.rectMm.contains(mm)) {
            // The index counts from 0 and is negative when there is no page; 4 becomes page 5, and
            // -1 becomes 0, the same as no bar.
            const int page = report::chartBarPage(*m_report, data().bars[hit.bar]);
            return page >= 0 ? page + 1 : 0;
        }
    return 0;
}

void ChartPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal scale = pixelsPerMm();
    const report::DisplayPage &page = drawing();
    report::PagePainter(painter, QSizeF(width() / scale, height() / scale), QRectF(rect())).paint(page);
}

void ChartPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        if (const int page = pageAt(event->position().toPoint()))
            emit pageChosen(page);
    QWidget::mousePressEvent(event);
}

void ChartPanel::mouseMoveEvent(QMouseEvent *event)
{
    const int page = pageAt(event->position().toPoint());
    setCursor(page ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(page ? QStringLiteral("Mostrar a página %1").arg(page) : QString());
    QWidget::mouseMoveEvent(event);
}

} // namespace preview
