#pragma once

#include <QString>

namespace report {

// The filter captions the run writes into the layouts' page headers.
namespace ReportCaptions {

// "(" + the code field's text as it stands + ") - " + the description beside it. An untouched
// field gives "()" and one left empty after having the focus "(0)": the caption shows the field.
QString filtro(const QString &codigoTexto, const QString &descricao);

// lblValorUnitario from rgp_Valor.
QString valorUnitario(int valor);

// lblMateriais from the three kinds of items.
QString materiais(bool estoque, bool adMateriais, bool adServico);

// lblObjetoCusto when the cost-object list is empty.
QString todosObjetosCusto();

} // namespace ReportCaptions

} // namespace report
