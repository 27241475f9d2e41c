#pragma once

#include <QString>
#include <QStringList>

namespace report {

// The report's SQL texts live as data files beside this code (compiled in as resources), one file
// per query object, named after it: "Q_Relatorio", "Q_RelatorioObjetoCusto", "Q_RelatorioDetalhe",
// "Q_RelatorioObjetoCustoDetalhe", "Q_ValidaObjetoCusto", "q_Empresa".
class QueryText
{
public:
    // The text as the lines a query takes (db::Query::setSql). Throws std::invalid_argument for a
    // name that has no text: that is a fault of the calling code, never of the user's input.
    static QStringList lines(const QString &queryName);
    static QString text(const QString &queryName);
    static QStringList names();
};

} // namespace report
