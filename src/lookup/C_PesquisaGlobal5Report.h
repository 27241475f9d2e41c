#pragma once

#include "lookup/LookupForm.h"
#include "lookup/ReportGridBinding.h"
#include "lookup/SearchPredicate.h"
#include "lookup/TParametrosPesquisa.h"

#include <QStringList>

#include <memory>

class QCheckBox;
class QFrame;
class QToolButton;

// The lookup configured through `parametrosPesquisa` that returns its choice as texts: one row in
// single-choice mode, or every ticked row in multi-choice mode (a SEL column shown as check boxes,
// with select all, clear all and invert). When the query carries an active flag (named ATIVO unless
// the caller names another), "Ativos" and "Inativos" filter the rows and inactive ones are red.
class TF_PesquisaGlobal5Report : public LookupForm
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);

    // The caller owns the list; none when cancelled or when setting up failed (the failure is
    // reported by the application-wide handler). The parameters are at their defaults afterwards.
    std::unique_ptr<QStringList> Open();

    lookup::SearchPredicate Predicado(const QString &operador, const QString &valor) const;
    void LimparParametros();
    void RecarregarConsulta();

    TParametrosPesquisa parametrosPesquisa;

    QFrame *Panel1;
    QFrame *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    QFrame *pnlMultiplasSelecao;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Localiza;
    QToolButton *B_Tabela;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Localizar1;
    using LookupForm::ComboBox1;
    using LookupForm::ComboBox2;
    using LookupForm::Word_Search;
    using LookupForm::RadioMaiuscula;
    using LookupForm::RadioMinuscula;
    using LookupForm::RadioIdentico;

protected:
    void FormShow() override;
    void enterPressed(QWidget *focus) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void QueryAfterOpen() override;
    void done(int result) override;

private:
    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void Localizar1Click();
    void Word_SearchChange();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    void search(bool acceptOnOneRow);
    // A situation box clicked: searches again, unless that left neither ticked.
    void situacaoClick(QCheckBox *box);
    static const QString SituacaoMessage;
    void setEverySel(const std::function<int(int sel)> &newSel);
    void applyBinding();
    std::unique_ptr<QStringList> collectResult();
    bool multipleChoice() const { return parametrosPesquisa.utilizaMultiplasSelecao; }

    lookup::ReportGridBinding m_binding;
    int m_tag = 1;
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
