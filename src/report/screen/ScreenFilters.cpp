/*
 * Copies filters between a ReportBatchFilters and the screen's controls, in both directions.
 * Typing sets a field and then calls its exit handler directly, and leaves the control of an unset
 * filter alone. Reading takes the controls as they stand, so a run's filters can be handed on to
 * another screen. The chart filter is touched by neither direction.
 */
#include "ScreenFilters.h"

#include "TRadioGroup.h"
#include "U_RConsumoObjetoCusto.h"

#include "framework/TDateField.h"
#include "framework/TNumEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <stdexcept>

namespace report {

namespace {

void typeCode(TNumEdit *field, const std::optional<double> &value, void (TF_RConsumoObjetoCusto::*exit)(),
              TF_RConsumoObjetoCusto &screen)
{
    if (!value)
        return;
    // The value must be in place before the handler runs, since the call stands for leaving the
    // field after typing.
    field->setValue(*value);
    (screen.*exit)();
}

void typeDate(TDateField *field, const std::optional<QString> &value)
{
    if (value)
        field->lineEdit()->setText(*value);
}

void check(QCheckBox *box, const std::optional<bool> &value)
{
    if (value)
        box->setChecked(*value);
}

// Tells a blank field from a typed code: blank gives no value, whereas a typed 0 comes back as 0.
std::optional<double> code(const TNumEdit *field)
{
    if (field->text().trimmed().isEmpty())
        return std::nullopt;
    return field->Value();
}

} // namespace

ReportBatchFilters ScreenFilters::read(const TF_RConsumoObjetoCusto &s)
{
    ReportBatchFilters f;
    f.empresa = s.codigoEmpresa();
    f.dataInicial = s.cxDateEdit1->lineEdit()->text();
    f.dataFinal = s.cxDateEdit2->lineEdit()->text();
    f.familia = code(s.NumEdit3);
    f.grupo = code(s.NumEdit4);
    f.material = code(s.NumEdit1);
    f.almoxarifado = code(s.NumEdit2);
    const QString objetos = s.Memo1->toPlainText();
    // Splitting an empty text would give a list with one empty line, so that case is made an empty
    // list; "A" and "B" on two lines give two entries. The filter is set either way, and typing it
    // back clears the list of the other screen.
    f.objetosCusto = objetos.isEmpty() ? QStringList() : objetos.split(u'\n');
    f.objetosFilhos = s.ckObjetosFilhos->isChecked();
    f.agrupamento = s.group_opcao->ItemIndex();
    f.detalhes = s.CbDetalhe->isChecked();
    // Grayed by "Exibir Detalhes", the levels' boxes hold no choice of the user's.
    if (!*f.detalhes) {
        f.exibirNivel = s.cbFamilia->isChecked();
        f.exibirMateriais = s.cbMaterial->isChecked();
    }
    f.estoque = s.ckEstoque->isChecked();
    f.adMateriais = s.ckMateriais->isChecked();
    f.adServico = s.ckServico->isChecked();
    f.valor = s.rgp_Valor->ItemIndex();
    f.comparar = s.rgp_Comparar->ItemIndex();
    return f;
}

void ScreenFilters::type(const ReportBatchFilters &f, TF_RConsumoObjetoCusto &s)
{
    // The company comes first, and a refusal throws before any other control is changed. The
    // format without decimals prints the code in full: 1234567 would otherwise come out as
    // 1.23457e+06.
    if (f.empresa && !s.selecionaEmpresa(*f.empresa))
        throw std::invalid_argument(
            QStringLiteral("A empresa %1 não está entre as empresas permitidas ao usuário.")
                .arg(QString::number(*f.empresa, 'f', 0))
                .toStdString());
    typeDate(s.cxDateEdit1, f.dataInicial);
    typeDate(s.cxDateEdit2, f.dataFinal);
    // Each code's exit step finishes before the next code is typed, in the order family, group,
    // material, warehouse.
    typeCode(s.NumEdit3, f.familia, &TF_RConsumoObjetoCusto::NumEdit3Exit, s);
    typeCode(s.NumEdit4, f.grupo, &TF_RConsumoObjetoCusto::NumEdit4Exit, s);
    typeCode(s.NumEdit1, f.material, &TF_RConsumoObjetoCusto::NumEdit1Exit, s);
    typeCode(s.NumEdit2, f.almoxarifado, &TF_RConsumoObjetoCusto::NumEdit2Exit, s);
    // An empty list still clears the text and runs the exit step; only an unset one leaves both
    // out.
    if (f.objetosCusto) {
        s.Memo1->setPlainText(f.objetosCusto->join(u'\n'));
        s.Memo1Exit();
    }
    check(s.ckObjetosFilhos, f.objetosFilhos);
    if (f.agrupamento)
        s.group_opcao->setItemIndex(*f.agrupamento);
    // Filters read from a screen with details on carry no value for these two boxes, which then
    // keep the state they have.
    check(s.cbFamilia, f.exibirNivel);
    check(s.cbMaterial, f.exibirMateriais);
    check(s.CbDetalhe, f.detalhes);
    check(s.ckEstoque, f.estoque);
    check(s.ckMateriais, f.adMateriais);
    check(s.ckServico, f.adServico);
    if (f.valor)
        s.rgp_Valor->setItemIndex(*f.valor);
    if (f.comparar)
        s.rgp_Comparar->setItemIndex(*f.comparar);
}

} // namespace report
