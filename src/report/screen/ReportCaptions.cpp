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
    if (!estoque)
        return QStringLiteral("Aplicação Direta");
    return adMateriais || adServico ? QStringLiteral("Estoque/Aplicação Direta") : QStringLiteral("Estoque");
}

QString todosObjetosCusto()
{
    return QStringLiteral("(0) - <Todos>");
}

} // namespace report::ReportCaptions
