#pragma once

#include <QString>
#include <QStringList>

namespace report {

// The report's SQL texts live as data files beside this code (compiled in as resources), one file
// per query object, named after it: "Q_Relatorio", "Q_RelatorioObjetoCusto", "Q_RelatorioDetalhe",
// "Q_RelatorioObjetoCustoDetalhe", "Q_ValidaObjetoCusto", "q_Empresa".
// The runs the report texts share (the cost objects in scope, the stock-movement branches) are kept
// once, as fragments, and a text names them on a line of its own: "--@include objetos_em_escopo".
class QueryText
{
public:
    // The text as the lines a query takes (db::Query::setSql). Throws std::invalid_argument for a
    // name that has no text: that is a fault of the calling code, never of the user's input.
    static QStringList lines(const QString &queryName);
    // The text with its fragments in place.
    static QString text(const QString &queryName);
    static QStringList names();

    // Replaces each "--@include <name>" line by the fragment's lines, as they stand in the fragment's
    // file. A fragment is not expanded again. Throws std::invalid_argument naming a fragment that is
    // not compiled in.
    static QString withFragments(const QString &sqlText);
};

} // namespace report
