#pragma once

#include <QFrame>

class QToolBar;
class QToolButton;

// The white strip across the top of every library window: a 5 px top band, the toolbar with its
// flat buttons (bold navy captions, "&" accelerators, hints) and a bottom line.
class ToolBarStrip : public QFrame
{
    Q_OBJECT

public:
    explicit ToolBarStrip(QWidget *parent);

    QToolBar *toolBar() const { return ToolBar1; }

    // A flat button at the end of the toolbar. Toolbar buttons never take the focus, so Enter and Tab
    // pass them by.
    QToolButton *addButton(const QString &name, const QString &caption, const QString &hint, int width);
    // An empty white gap between toolbar items.
    void addDivider(const QString &name, int width);

private:
    QToolBar *ToolBar1;
};
