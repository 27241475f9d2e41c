#pragma once

#include "lookup/LookupForm.h"

#include <QVector>

#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// The oldest lookup contract: the caller writes the text of `Query` itself, with a text parameter
// named "WordSearch" when `WordSearch` is true, sets `ResultField` and calls Open. The typed word
// fills the parameter as a pattern; a title click alternates ascending and descending order.
class TF_PesquisaGlobal : public LookupForm
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);

    // Null when cancelled; otherwise column ResultField of the chosen row, and every column of it
    // kept for GetResults.
    db::Variant Open();
    // A column (from 1) of the last accepted row.
    db::Variant GetResults(int index) const;

    std::int32_t ResultField = 1;
    bool WordSearch = false;
    QWidget *TableForm = nullptr;

    QFrame *Panel1;
    QLineEdit *Word_Search;
    QLabel *Label1;
    QRadioButton *RadioConteudo;
    QRadioButton *RadioIniciado;
    QRadioButton *RadioFinalizado;
    QPushButton *B_Pesquisa;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Pesquisar2;

protected:
    void FormShow() override;
    void enterPressed(QWidget *focus) override;
    bool swallowsKey(QWidget *focus, int key) const override;

private:
    void B_OKClick();
    void B_CancelaClick();
    void B_PesquisaClick();
    void Pesquisar2Click();
    void DBGrid1TitleClick(int column);
    void DBGrid1DblClick();
    void fillWordSearchParam();

    QVector<db::Variant> Results;
};

// The column-title sort of a grid over a query the caller wrote: orders by the clicked column,
// ascending on the first click and descending on the next; when the new text fails, says
// "Erro no filtro!", puts the previous text back and ends the action silently.
void SortGridByColumn(LookupGrid *grid, int column);

extern TF_PesquisaGlobal *F_PesquisaGlobal;
