/*
 * Maps the screen's options to one query, its text, its display flags and a layout name, all from
 * the same grouping so that they agree. Detail mode is settled first and returns early; the
 * summary's layout name is put together from the level flags.
 */
#include "ReportChoice.h"

namespace report {

ReportChoice ReportChoice::decide(const ReportOptions &o)
{
    const bool porObjeto = o.agrupamento == 1;
    ReportChoice c;
    c.query = porObjeto ? QStringLiteral("Q_RelatorioObjetoCusto") : QStringLiteral("Q_Relatorio");
    c.exibeNivelParam = porObjeto ? QStringLiteral("exibe_familia") : QStringLiteral("exibe_objeto");
    const QString prefix = porObjeto ? QStringLiteral("ppReport_O") : QStringLiteral("ppReport_F");
    if (o.detalhes) {
        c.text = porObjeto ? QStringLiteral("Q_RelatorioObjetoCustoDetalhe") : QStringLiteral("Q_RelatorioDetalhe");
        c.tipo = 1;
        c.exibeNivel = 1;
        c.exibeMaterial = 1;
        c.layout = prefix + QStringLiteral("Analitico");
        return c;
    }
    c.text = c.query;
    c.tipo = 0;
    c.exibeNivel = o.exibeNivel ? 1 : 0;
    c.exibeMaterial = o.exibeMateriais ? 1 : 0;
    // The second level is the other grouping: cost object under family, family under cost object.
    const QString nivel = porObjeto ? QStringLiteral("F") : QStringLiteral("O");
    // By cost object with both levels on, the name is "ppReport_OFM"; by family with both off,
    // just "ppReport_F".
    c.layout = prefix + (o.exibeNivel ? nivel : QString()) + (o.exibeMateriais ? QStringLiteral("M") : QString());
    return c;
}

} // namespace report
