#pragma once

#include "LineDetail.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QMenu;

namespace preview {

class PageViewer;

// The pointer over a viewer's page when its lines can be detailed: a pointing hand and the tooltip
// "Duplo clique: ver os documentos" over such a line; a double click opens its detail, and a right
// click offers "Detalhar" before the window's own menu entries. Elsewhere the viewer behaves as
// without it.
class LineDetailPointer : public QObject
{
    Q_OBJECT

public:
    static const QString kToolTip;
    static const QString kMenuEntry;

    // Watches `viewer`'s viewport; `windowMenu` is the menu a right click shows elsewhere.
    LineDetailPointer(PageViewer *viewer, QMenu *windowMenu, std::shared_ptr<LineDetail> detail);

    // Where the last right click on a detailable line pointed; the "Detalhar" entry opens it.
    void openAt(QPoint viewportPoint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Spot
    {
        int pageIndex;
        QPointF mm;
    };
    std::optional<Spot> detailableAt(QPoint viewportPoint) const;
    void showPointer(bool detailable);

    QPointer<PageViewer> m_viewer;
    // Events that reach the filter while the viewer is being destroyed (its viewport goes after the
    // viewer's own destructor ran) must not touch the viewer: those paths use the viewport alone.
    QPointer<QWidget> m_viewport;
    QPointer<QMenu> m_windowMenu;
    std::shared_ptr<LineDetail> m_detail;
    bool m_pointing = false;
};

} // namespace preview
