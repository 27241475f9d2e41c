#pragma once

#include "framework/LibraryForm.h"
#include "framework/NotifyEvent.h"

#include <QPrinter>

class QAction;
class QMenu;
class QPrintDialog;
class QToolBar;
class QToolButton;

// The base of printable report screens: "&Visualiza", "&Imprime" and "&Sair", Enter as Tab (also
// out of a memo), the permission check on show, and the guarded dispatch of the two report buttons.
//
// A derived screen overrides `B_VisualizaClick` / `B_ImprimeClick` (calling the base hook first), or
// assigns `EventoVisualizaFilho` / `EventoImprimeFilho` in its constructor; the buttons always reach
// them through `ExecutaVisualiza` / `ExecutaImprime`. The menu entries are left unbound: a derived
// screen connects them to its own handlers, which then run without the busy flag.
class TF_Print_Form : public LibraryForm
{
    Q_OBJECT

public:
    explicit TF_Print_Form(QWidget *parent = nullptr);

protected:
    void FormShow() override;

    virtual void B_VisualizaClick(QObject *sender) {}
    virtual void B_ImprimeClick(QObject *sender) {}
    virtual void B_SairClick(QObject *sender);
    void B_ConfiguraClick(QObject *sender);

    void ExecutaVisualiza(QObject *sender);
    void ExecutaImprime(QObject *sender);

    bool BotaoClicado = false;
    NotifyEvent EventoVisualizaFilho;
    NotifyEvent EventoImprimeFilho;

    QToolBar *ToolBar1;
    QToolButton *B_Visualiza;
    QToolButton *B_Imprime;
    QToolButton *B_Sair;
    QMenu *PopupMenu1;
    QAction *Visualiza1;
    QAction *Imprime1;
    QAction *N1;
    QAction *Sair1;

private:
    void dispatch(const NotifyEvent &evento, QObject *sender);
    void leaveFocusedControl();

    QPrinter m_printer;
};
