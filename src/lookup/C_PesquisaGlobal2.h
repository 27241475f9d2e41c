#pragma once

#include "lookup/LookupForm.h"
#include "lookup/PgStyle.h"
#include "lookup/SearchPredicate.h"

#include <cstdint>

class QFrame;
class QPushButton;
class QToolButton;

// A single-choice lookup like TF_PesquisaGlobal5 with the search controls in two rows, "Contendo"
// first among the operators, no initial ordering and no automatic acceptance: a search always
// leaves the dialog open on its rows.
class TF_PesquisaGlobal2 : public LookupForm
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);

    db::Variant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    lookup::SearchPredicate Predicado(const QString &operador, const QString &valor) const;

    // Kept for callers of the older contract; no step of this dialog reads them.
    std::int32_t ResultField = 0;
    bool WordSearch = false;
    QWidget *TableForm = nullptr;

    QFrame *Panel1;
    QPushButton *B_Pesquisa;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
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

private:
    void B_OKClick();
    void B_CancelaClick();
    void B_PesquisaClick();
    void Localizar1Click();
    void DBGrid1TitleClick(int column);
    void DBGrid1DblClick();
};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
