// The report screen's searches: each search button (and F3 in its field) opens a lookup dialog
// over the values the user may choose and puts the chosen code into the filter, then runs the
// filter's exit step as if the user had typed the code and left the field. A cancel changes nothing.

#include "U_RConsumoObjetoCusto.h"

#include "SearchStatements.h"

#include "framework/TNumEdit.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>

#include <stdexcept>

void TF_RConsumoObjetoCusto::b_ObjetoCustoClick()
{
    Memo1->setFocus();
    const db::Variant codigo = F_PesquisaGlobal5->Open(report::SearchStatements::objetoCusto(), 1, 2, 2, pgWordSearch,
                                                       QString());
    if (codigo.isNull())
        return;
    appendCostObject(codigo.toString());
}

void TF_RConsumoObjetoCusto::appendCostObject(const QString &codigo)
{
    // A new last line, also when the code is listed already; typed text and the undo history stay.
    const QString texto = Memo1->toPlainText();
    QTextCursor cursor(Memo1->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(texto.isEmpty() || texto.endsWith(u'\n') ? codigo : u'\n' + codigo);
    Memo1->setTextCursor(cursor);
    // "Incluir Objetos Filhos" and "<Todos>" follow the list as when the user leaves it.
    Memo1Exit();
}

void TF_RConsumoObjetoCusto::b_pesquisaMaterialClick()
{
    NumEdit1->setFocus();
    const db::Variant codigo =
        F_PesquisaGlobal5->Open(report::SearchStatements::material(NumEdit3->Value(), NumEdit4->Value()), 1, 2, 3,
                                pgWordSearch, QString());
    if (codigo.isNull())
        return;
    NumEdit1->setValue(codigo.toDouble());
    NumEdit1Exit();
}

void TF_RConsumoObjetoCusto::SpeedButton1Click()
{
    NumEdit2->setFocus();
    // The dialog's other parameters stay at its defaults: code returned, search on the
    // description with "Contendo", the active flag ATIVO recognised.
    F_PesquisaGlobal5Report->parametrosPesquisa.Sql = report::SearchStatements::almoxarifado(codigoEmpresa());
    const std::unique_ptr<QStringList> escolha = F_PesquisaGlobal5Report->Open();
    // An accepted empty list comes back as one empty entry: no warehouse was chosen.
    if (!escolha || escolha->isEmpty() || escolha->first().isEmpty())
        return;
    bool ok = false;
    const double codigo = escolha->first().toDouble(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' não é um valor numérico válido.").arg(escolha->first()).toStdString());
    NumEdit2->setValue(codigo);
    NumEdit2Exit();
}

void TF_RConsumoObjetoCusto::b_pesquisaFamiliaClick()
{
    const db::Variant codigo =
        F_PesquisaGlobal5->Open(report::SearchStatements::familia(), 1, 2, 1, pgWordSearch, QString());
    if (codigo.isNull())
        return;
    focusAfterSearch(NumEdit3);
    NumEdit3->setValue(codigo.toDouble());
    NumEdit3Exit();
}

void TF_RConsumoObjetoCusto::b_pesquisaGrupoClick()
{
    const db::Variant codigo =
        F_PesquisaGlobal5->Open(report::SearchStatements::grupo(NumEdit3->Value()), 1, 2, 1, pgWordSearch, QString());
    if (codigo.isNull())
        return;
    NumEdit4->setValue(codigo.toDouble());
    focusAfterSearch(NumEdit4);
    NumEdit4Exit();
}

void TF_RConsumoObjetoCusto::focusAfterSearch(QWidget *field)
{
    // Back from the modal lookup the window system may not have made the screen active again yet,
    // and a focus move inside an inactive window skips the exit step of the field it leaves (a code
    // typed there would keep a stale description). Qt is told at once, the window system asked.
    if (isVisible() && !isActiveWindow()) {
        activateWindow();
        QApplication::setActiveWindow(this);
    }
    field->setFocus();
}

void TF_RConsumoObjetoCusto::clickOnF3(int &key, QToolButton *searchButton)
{
    if (key != Qt::Key_F3)
        return;
    key = 0; // the search is the key's whole effect
    searchButton->click();
}

void TF_RConsumoObjetoCusto::NumEdit1KeyDown(int &key, Qt::KeyboardModifiers)
{
    clickOnF3(key, b_pesquisaMaterial);
}

void TF_RConsumoObjetoCusto::NumEdit2KeyDown(int &key, Qt::KeyboardModifiers)
{
    clickOnF3(key, SpeedButton1);
}

void TF_RConsumoObjetoCusto::NumEdit3KeyDown(int &key, Qt::KeyboardModifiers)
{
    clickOnF3(key, b_pesquisaFamilia);
}

void TF_RConsumoObjetoCusto::NumEdit4KeyDown(int &key, Qt::KeyboardModifiers)
{
    clickOnF3(key, b_pesquisaGrupo);
}

void TF_RConsumoObjetoCusto::Memo1KeyDown(int &key, Qt::KeyboardModifiers)
{
    clickOnF3(key, b_ObjetoCusto);
}
