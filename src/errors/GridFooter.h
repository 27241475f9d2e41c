#pragma once

#include <QWidget>

class QTableView;

// The footer row under a grid: the same cells as the grid's columns, following their widths and the
// horizontal scroll, with a summary text in one of them.
class GridFooter : public QWidget
{
    Q_OBJECT

public:
    GridFooter(QTableView *grid, int column, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTableView *m_grid;
    int m_column;
    QString m_text;
};
