#pragma once

#include <QDate>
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

// The title of the printed document (and, with dashes for slashes, of the file offered for it): the
// report, " - Analítico" for the analytic layouts, and its period: a whole month as "01/2026", else
// the two dates ("05/01/2026 a 20/01/2026"), one day alone.
QString nomeDocumento(const QDate &inicial, const QDate &final, bool analitico = false);

} // namespace ReportCaptions

} // namespace report
