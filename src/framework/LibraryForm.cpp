#include "framework/LibraryForm.h"

#include "framework/DropDownEscape.h"
#include "framework/Guard.h"
#include "framework/ToolBarStrip.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QVBoxLayout>

LibraryForm::LibraryForm(QWidget *parent)
    : QDialog(parent)
{
    DropDownEscape::install();
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    m_strip = new ToolBarStrip(this);
    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("ClientArea"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_strip);
    layout->addWidget(m_clientArea, 1);
}

int LibraryForm::ShowModal()
{
    FormShow();
    m_formShowDone = true;
    return exec();
}

void LibraryForm::setPopupMenu(QMenu *menu)
{
    m_popupMenu = menu;
    // Owned by the window, the entries' shortcuts work wherever the focus is inside it.
    addActions(menu->actions());
}

void LibraryForm::setKeyPreview(EnterAsTab::MemoRule memoRule)
{
    new EnterAsTab(this, memoRule, [this] { focusNextChild(); });
}

void LibraryForm::focusVisibly(QWidget *control)
{
    if (!control)
        return;
    setAttribute(Qt::WA_KeyboardFocusChange);
    control->setFocus(Qt::TabFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(control->focusProxy() ? control->focusProxy() : control))
        edit->selectAll();
}

void LibraryForm::processPendingMessages()
{
    QCoreApplication::processEvents();
}

void LibraryForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (m_fixedBorder)
        setFixedSize(size());
    // A clerk who opens a screen must see where typing goes: Qt draws the focus frame of lists and
    // buttons only after a key has moved the focus.
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (m_formShowDone) { // already run by ShowModal
        m_formShowDone = false;
        return;
    }
    runGuarded([this] { FormShow(); });
}

void LibraryForm::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_popupMenu)
        m_popupMenu->exec(event->globalPos());
}

void LibraryForm::keyPressEvent(QKeyEvent *event)
{
    // Esc and Enter do only what the window's menu and key preview say, never the dialog defaults.
    QWidget::keyPressEvent(event);
}
