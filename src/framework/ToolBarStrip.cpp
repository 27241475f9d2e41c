/*
 * Builds a white strip of fixed height out of plain Qt widgets. The constructor stacks a blank
 * band, the toolbar and a sunken line in a layout without gaps; the two add methods then append to
 * that toolbar, so the order of the calls is the order on screen. Qt's parent links own the
 * widgets, and a returned button is only for the caller to connect and adjust.
 */
#include "framework/ToolBarStrip.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor Navy(0, 0, 128);

// The style paints a toolbar in the button colour, so both colours are white.
void paintWhite(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    widget->setPalette(palette);
    // A child widget does not fill its own background by default, so the palette alone would not
    // show.
    widget->setAutoFillBackground(true);
}
} // namespace

ToolBarStrip::ToolBarStrip(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    setFixedHeight(37);
    paintWhite(this);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel_TopToolBar"));
    top->setFixedHeight(5);
    paintWhite(top);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(30);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    paintWhite(ToolBar1);

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    bevel->setFixedHeight(3);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(ToolBar1);
    layout->addWidget(bevel);
}

QToolButton *ToolBarStrip::addButton(const QString &name, const QString &caption, const QString &hint, int width)
{
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(name);
    button->setText(caption); // the "&" gives the Alt+letter accelerator
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(width, 26);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Navy);
    button->setPalette(palette);
    // The toolbar wraps the button in a QAction, and it is that action's visibility, not the
    // button's, that decides whether it shows.
    ToolBar1->addWidget(button);
    return button;
}

void ToolBarStrip::addDivider(const QString &name, int width)
{
    // A plain widget, unlike addSeparator, draws no line and is exactly `width` pixels wide
    // whatever the style.
    auto *divider = new QWidget(ToolBar1);
    divider->setObjectName(name);
    divider->setFixedWidth(width);
    paintWhite(divider);
    ToolBar1->addWidget(divider);
}
