#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace report {

// The filters of a report run without a user, each as the user would set it on the screen. A filter
// not given leaves the screen's own default untouched.
struct ReportBatchFilters
{
    std::optional<double> empresa;
    std::optional<QString> dataInicial; // "dd/mm/aaaa" as typed; empty leaves the field blank
    std::optional<QString> dataFinal;
    std::optional<double> familia;
    std::optional<double> grupo;
    std::optional<double> material;
    std::optional<double> almoxarifado;
    std::optional<QStringList> objetosCusto; // one line of the list each, kept as typed
    std::optional<bool> objetosFilhos;
    std::optional<int> agrupamento; // 0 by family, 1 by cost object
    std::optional<bool> exibirNivel;
    std::optional<bool> exibirMateriais;
    std::optional<bool> detalhes;
    std::optional<bool> estoque;
    std::optional<bool> adMateriais;
    std::optional<bool> adServico;
    std::optional<int> valor; // 0 average cost, 1 last purchase
    std::optional<bool> grafico; // the charts: a last page of the PDF, a sheet of the workbook
    std::optional<int> comparar; // "Comparar com": 0 none, 1 the period before, 2 a year before

    // Reads "name=value" lines (names as the demo host's options without "--": "empresa",
    // "data-inicial", "objeto-custo", ...). Throws std::invalid_argument with a message for the
    // user on an unknown name or a value the filter cannot take.
    static ReportBatchFilters parse(const QString &lines);
};

} // namespace report
