/*
 * Filters the events of a viewer's viewport to show which lines have a detail and to open it. Each
 * mouse path first asks detailableAt(), which turns a viewport point into a page and millimetres
 * and puts the question to the LineDetail. showPointer() holds the hand and tooltip state, and
 * openAt() opens the detail for both the double click and the menu entry. Events that do not
 * concern a detailable line go on to the viewer.
 */
#include "LineDetailPointer.h"

#include "PageViewer.h"

#include "framework/Guard.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

namespace preview {

const QString LineDetailPointer::kToolTip = QStringLiteral("Duplo clique: ver os documentos");
const QString LineDetailPointer::kMenuEntry = QStringLiteral("Detalhar");

// A child of the viewer, so it is destroyed along with it.
LineDetailPointer::LineDetailPointer(PageViewer *viewer, QMenu *windowMenu, std::shared_ptr<LineDetail> detail)
    : QObject(viewer), m_viewer(viewer), m_viewport(viewer->viewport()), m_windowMenu(windowMenu),
      m_detail(std::move(detail))
{
    viewer->viewport()->setMouseTracking(true);
    viewer->viewport()->installEventFilter(this);
}

std::optional<LineDetailPointer::Spot> LineDetailPointer::detailableAt(QPoint viewportPoint) const
{
    if (!m_viewer || !m_detail)
        return std::nullopt;
    const std::optional<QPointF> mm = m_viewer->pointOnPage(viewportPoint);
    if (!mm)
        return std::nullopt;
    // The viewer counts pages from 1, LineDetail from 0.
    const int pageIndex = m_viewer->absolutePageNo() - 1;
    bool detailable = false;
    // Asked from inside Qt's event handling: a failure to lay the page out only means no hand.
    runGuarded([&] { detailable = m_detail->canDetail(pageIndex, *mm); });
    if (!detailable)
        return std::nullopt;
    return Spot{pageIndex, *mm};
}

void LineDetailPointer::showPointer(bool detailable)
{
    // Moves come in a stream; cursor and tooltip are touched only when the state changes.
    if (detailable == m_pointing)
        return;
    m_pointing = detailable;
    QWidget *viewport = m_viewport;
    if (!viewport)
        return;
    if (detailable) {
        viewport->setCursor(Qt::PointingHandCursor);
        viewport->setToolTip(kToolTip);
    } else {
        viewport->unsetCursor();
        viewport->setToolTip(QString());
        // Clearing the text does not close a tooltip already on screen.
        QToolTip::hideText();
    }
}

void LineDetailPointer::openAt(QPoint viewportPoint)
{
    // Worked out afresh, as the menu runs its own event loop and the page may have changed
    // meanwhile. A spot found also means m_viewer is not null below.
    const std::optional<Spot> spot = detailableAt(viewportPoint);
    if (!spot)
        return;
    // openDetail returns only when the detail closes; the hand and tooltip would stay up until
    // then.
    showPointer(false);
    QWidget *window = m_viewer->window();
    runGuarded([&] { m_detail->openDetail(spot->pageIndex, spot->mm, window); });
}

bool LineDetailPointer::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_viewport || watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        // During a drag the pointer is left as it was.
        if (move->buttons() == Qt::NoButton)
            showPointer(detailableAt(move->position().toPoint()).has_value());
        break;
    }
    case QEvent::Leave:
        showPointer(false);
        break;
    case QEvent::MouseButtonDblClick: {
        const auto *click = static_cast<QMouseEvent *>(event);
        if (click->button() == Qt::LeftButton && detailableAt(click->position().toPoint())) {
            openAt(click->position().toPoint());
            return true;
        }
        break;
    }
    case QEvent::ContextMenu: {
        const auto *request = static_cast<QContextMenuEvent *>(event);
        const QPoint at = request->pos();
        if (!detailableAt(at))
            break;
        QMenu menu(m_viewer);
        QAction *detalhar = menu.addAction(kMenuEntry);
        detalhar->setObjectName(QStringLiteral("Detalhar1"));
        if (m_windowMenu && !m_windowMenu->actions().isEmpty()) {
            menu.addSeparator();
            // The actions are shared, not copied: they stay with the window's menu and outlive
            // this one.
            menu.addActions(m_windowMenu->actions());
        }
        // Chosen however it was triggered (click, keys), the detail opens once the menu is gone.
        bool chosen = false;
        connect(detalhar, &QAction::triggered, &menu, [&chosen] { chosen = true; });
        menu.exec(request->globalPos());
        if (chosen)
            openAt(at);
        // Consumed even when the menu is dismissed without a choice, or the usual menu would open
        // after it.
        return true;
    }
    default:
        break;
    }
    return false;
}

} // namespace preview
