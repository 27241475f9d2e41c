/*
 * Builds the toolbar and menu of a report screen and runs its two report actions one at a time. A
 * click goes through a guarded connection to ExecutaVisualiza or ExecutaImprime, then to dispatch,
 * which makes the focused control finish, sets BotaoClicado and calls the stored handler. By
 * default that handler calls the virtual click method. The constructor fills the handlers, so a
 * derived constructor can replace them afterwards, and the permission check waits for FormShow.
 */
#include "framework/TF_Print_Form.h"

#include "framework/EAbort.h"
#include "framework/FailureCapture.h"
#include "framework/Guard.h"
#include "framework/ScreenPermission.h"
#include "framework/ToolBarStrip.h"

#include <QAction>
#include <QMenu>
#include <QPrintDialog>
#include <QToolBar>
#include <QToolButton>

namespace {
QAction *addEntry(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *entry = menu->addAction(caption);
    entry->setObjectName(name);
    entry->setShortcut(shortcut);
    return entry;
}
} // namespace

TF_Print_Form::TF_Print_Form(QWidget *parent)
    : LibraryForm(parent)
{
    setObjectName(QStringLiteral("F_Print_Form"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(467, 199);

    ToolBarStrip *strip = toolBarStrip();
    ToolBar1 = strip->toolBar();
    B_Visualiza = strip->addButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                   QStringLiteral("Exibe o relatório no vídeo"), 80);
    B_Imprime = strip->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                 QStringLiteral("Imprime o relatório"), 80);
    strip->addDivider(QStringLiteral("ToolButton7"), 8);
    B_Sair = strip->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fecha a tela"), 80);
    guardedConnect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Visualiza1 = addEntry(PopupMenu1, QStringLiteral("Visualiza1"), QStringLiteral("&Visualiza"),
                          QKeySequence(Qt::CTRL | Qt::Key_L));
    Imprime1 = addEntry(PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                        QKeySequence(Qt::CTRL | Qt::Key_P));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Sair1 = addEntry(PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu1);

    setKeyPreview(EnterAsTab::MemoRule::NextControl);

    // Capture and wrap: the buttons reach the screen's handlers only through the guarded dispatch.
    processPendingMessages();
    // The virtual method is looked up at the click, not here, so an override in a derived screen
    // is reached although this base constructor installs the handler.
    EventoVisualizaFilho = [this](QObject *sender) { B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject *sender) { B_ImprimeClick(sender); };
    guardedConnect(B_Visualiza, &QToolButton::clicked, this, [this] { ExecutaVisualiza(B_Visualiza); });
    guardedConnect(B_Imprime, &QToolButton::clicked, this, [this] { ExecutaImprime(B_Imprime); });
    BotaoClicado = false;
}

// Both buttons depend on the same "print" permission, asked under the current object name, so a
// derived screen must set its own name before it is shown.
void TF_Print_Form::FormShow()
{
    const QString acao = QStringLiteral("print");
    B_Imprime->setEnabled(ScreenPermission::allows(acao, objectName()));
    B_Visualiza->setEnabled(ScreenPermission::allows(acao, objectName()));
}

void TF_Print_Form::B_SairClick(QObject *)
{
    close();
}

void TF_Print_Form::B_ConfiguraClick(QObject *)
{
    // The dialog works on m_printer, so the settings accepted here stay with the screen after the
    // dialog is gone.
    QPrintDialog PrintDialog1(&m_printer, this);
    PrintDialog1.setObjectName(QStringLiteral("PrintDialog1"));
    PrintDialog1.setOption(QAbstractPrintDialog::PrintPageRange, true);
    PrintDialog1.exec();
}

void TF_Print_Form::ExecutaVisualiza(QObject *sender)
{
    dispatch(EventoVisualizaFilho, sender);
}

void TF_Print_Form::ExecutaImprime(QObject *sender)
{
    dispatch(EventoImprimeFilho, sender);
}

void TF_Print_Form::dispatch(const NotifyEvent &evento, QObject *sender)
{
    leaveFocusedControl();
    // A click while an earlier action is still running (it may be showing a modal window) is dropped.
    if (BotaoClicado)
        throw EAbort();
    // The flag is set only after the busy test has passed, so a dropped second click leaves it set
    // for the action still running. From here the destructor clears it on return and on an
    // exception alike; otherwise one failed report would block both buttons for good.
    BotaoClicado = true;
    struct ClearBusy
    {
        bool &flag;
        ~ClearBusy() { flag = false; }
    } clearBusy{BotaoClicado};
    if (evento)
        evento(sender);
}

void TF_Print_Form::leaveFocusedControl()
{
    // The control that has the focus runs its exit step (validation, formatting, look-ups) before the
    // action reads it; when that step fails, the action does not run.
    QWidget *focused = focusWidget();
    if (!focused)
        return;
    FailureCapture capture;
    // clearFocus delivers the focus-out event before it returns, so the exit step has run by the
    // time the capture is asked.
    focused->clearFocus();
    capture.rethrowIfFailed();
}
