/*
 * Builds the Portuguese texts that describe a run's filters, and the title of its document, from
 * plain values. The functions keep no state and do not depend on each other.
 */
#include "ReportCaptions.h"

namespace report::ReportCaptions {

QString filtro(const QString &codigoTexto, const QString &descricao)
{
    return u'(' + codigoTexto + QStringLiteral(") - ") + descricao;
}

QString valorUnitario(int valor)
{
    return valor == 0 ? QStringLiteral("Custo médio") : QStringLiteral("Última compra");
}

QString materiais(bool estoque, bool adMateriais, bool adServico)
{
    // Without stock the other two flags are not consulted, so even all three off reads "Aplicação
    // Direta".
    if (!estoque)
        return QStringLiteral("Aplicação Direta");
    return adMateriais || adServico ? QStringLiteral("Estoque/Aplicação Direta") : QStringLiteral("Estoque");
}

QString todosObjetosCusto()
{
    return QStringLiteral("(0) - <Todos>");
}

QString nomeDocumento(const QDate &inicial, const QDate &final, bool analitico)
{
    const QString relatorio = analitico ? QStringLiteral("Consumo por Objeto de Custo - Analítico")
                                        : QStringLiteral("Consumo por Objeto de Custo");
    // Written as the page header writes dates; the file offered for it turns the slashes into dashes.
    const QString dia = QStringLiteral("dd/MM/yyyy");
    if (inicial == final)
        return relatorio + u' ' + inicial.toString(dia);
    // The last day is found by going one month on and one day back: 01/02/2026 leads to 01/03/2026
    // and then 28/02/2026, so month lengths and leap years need no table.
    const bool mesInteiro = inicial.day() == 1 && final == inicial.addMonths(1).addDays(-1);
    if (mesInteiro)
        return relatorio + u' ' + inicial.toString(QStringLiteral("MM/yyyy"));
    return relatorio + u' ' + inicial.toString(dia) + QStringLiteral(" a ") + final.toString(dia);
}

} // namespace report::ReportCaptions
