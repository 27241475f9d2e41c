#pragma once

#include <QString>

namespace report {

// The screen's options that decide which query text runs, with which display flags, into which layout.
struct ReportOptions
{
    int agrupamento = 0;          // group_opcao: 0 by family, 1 by cost object
    bool detalhes = false;        // "Exibir Detalhes"
    bool exibeNivel = true;       // cbFamilia: the second grouping level
    bool exibeMateriais = true;   // "Exibir Materiais"
};

// One row of the report's decision table.
struct ReportChoice
{
    QString query;          // "Q_Relatorio" or "Q_RelatorioObjetoCusto": the object that runs
    QString text;           // the text it runs: its own summary text or the matching analytic one
    QString exibeNivelParam; // "exibe_objeto" in the family query, "exibe_familia" in the cost-object one
    int tipo = 0;
    int exibeNivel = 0;
    int exibeMaterial = 0;
    QString layout;         // one of the ten "ppReport_" layouts

    // The analytic texts always show both levels: the levels' boxes are grayed and do not count.
    static ReportChoice decide(const ReportOptions &options);
};

} // namespace report
