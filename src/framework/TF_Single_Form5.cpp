/*
 * Adds a way out to the plain window: a button and a menu entry with Esc, both ending in the
 * virtual B_SairClick, which a derived window can override to do more than close. The base
 * constructor has already added the divider to the toolbar strip, so the button comes after it.
 */
#include "framework/TF_Single_Form5.h"

#include "framework/Guard.h"
#include "framework/ToolBarStrip.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

TF_Single_Form5::TF_Single_Form5(QWidget *parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedBorder(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    B_Sair = toolBarStrip()->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                       QStringLiteral("Fechar a tela"), 65);
    guardedConnect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    guardedConnect(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
    setPopupMenu(PopupMenu3);

    setKeyPreview(EnterAsTab::MemoRule::NewLine);
    processPendingMessages();
}

void TF_Single_Form5::B_SairClick(QObject *)
{
    close();
}

// Going through click() also ties Esc to the button's state, since click() does nothing while the
// button is disabled.
void TF_Single_Form5::Sair1Click(QObject *)
{
    // Esc does exactly what the button does.
    B_Sair->click();
}
