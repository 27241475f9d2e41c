#include "framework/EnterAsTab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace {
void selectNextColumn(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    if (!model || model->columnCount() == 0)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int column = current.isValid() ? current.column() : -1;
    const int next = column == model->columnCount() - 1 ? 0 : column + 1;
    grid->setCurrentIndex(model->index(row, next));
}
} // namespace

EnterAsTab::EnterAsTab(QWidget *window, MemoRule memoRule, std::function<void()> focusNextControl)
    : QObject(window), m_window(window), m_memoRule(memoRule), m_focusNextControl(std::move(focusNextControl))
{
    // Key events go straight to the focused control; only the application sees them first.
    qApp->installEventFilter(this);
}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Once per key: the event is offered again to each parent it propagates to.
    QWidget *focused = QApplication::focusWidget();
    if (watched != focused || focused->window() != m_window)
        return false;

    if (auto *grid = qobject_cast<QTableView *>(focused)) {
        selectNextColumn(grid);
        return false;
    }
    // A memo under the next-control rule still takes Ctrl+Enter and Shift+Enter as a new line.
    const bool newLineKeys = static_cast<QKeyEvent *>(event)->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if ((qobject_cast<QTextEdit *>(focused) || qobject_cast<QPlainTextEdit *>(focused))
        && (m_memoRule == MemoRule::NewLine || newLineKeys))
        return false;
    m_focusNextControl();
    return true;
}
