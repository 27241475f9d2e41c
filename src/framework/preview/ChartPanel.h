#pragma once

#include "reportengine/ChartData.h"
#include "reportengine/ChartLayout.h"
#include "reportengine/DisplayPage.h"
#include "reportengine/TextMeasure.h"

#include <QWidget>

#include <optional>

namespace report { class BandReport; }

namespace preview {

// The report's charts beside its pages: the value of its first-level groups and, over more than
// one month, the value per month. Laid out again for every size the panel takes; a click on a bar
// shows the page where that group starts.
class ChartPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ChartPanel(QWidget *parent = nullptr);

    // The generated report to chart, or none; its rows are read once, when the panel first shows.
    void setReport(const report::BandReport *report);

    // The charts as laid out for the panel's present size, in millimetres of the screen.
    const report::DisplayPage &drawing();
    const QVector<report::ChartHit> &hits();
    qreal pixelsPerMm() const;
    // The page (from 1) that a click at `pos` shows; 0 where there is no bar.
    int pageAt(const QPoint &pos);

signals:
    void pageChosen(int absolutePageNo);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    const report::ChartData &data();

    const report::BandReport *m_report = nullptr;
    std::optional<report::ChartData> m_data;
    report::TextMeasure m_measure;
    report::DisplayPage m_drawing;
    QVector<report::ChartHit> m_hits;
    QSize m_laidOutFor;
};

} // namespace preview
