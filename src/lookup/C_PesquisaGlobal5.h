#pragma once

#include "lookup/LookupForm.h"
#include "lookup/PgStyle.h"
#include "lookup/SearchPredicate.h"

#include <cstdint>

class QFrame;
class QToolButton;

// The single-choice lookup the report screen's searches use: lists the rows of the caller's SELECT,
// narrows them by a typed word on a chosen column, sorts them by a clicked title and returns one
// column of the chosen row. A search that finds exactly one row accepts it at once.
class TF_PesquisaGlobal5 : public LookupForm
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);

    // Null when the user cancels or accepts an empty list. Fails before showing when the query does.
    db::Variant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                     const QString &OrderField);

    lookup::SearchPredicate Predicado(const QString &operador, const QString &valor) const;

    // Kept for callers of the older contract; no step of this dialog reads them.
    std::int32_t ResultField = 0;
    bool WordSearch = false;
    QWidget *TableForm = nullptr;

    QFrame *Panel1;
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

    int searchFlag() const { return m_tag; }

protected:
    void FormShow() override;
    void enterPressed(QWidget *focus) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void QueryAfterOpen() override;

private:
    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void Localizar1Click();
    void Word_SearchChange();
    void DBGrid1TitleClick(int column);
    void DBGrid1DblClick();

    int m_tag = 0; // the search flag: 1 when the last Open showed the search controls
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
