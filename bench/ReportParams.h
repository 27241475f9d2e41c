#pragma once

#include "dataaccess/Query.h"

#include <QDate>

// The report texts' parameters as the report screen binds them, for the benchmarks. Every filter is
// at "all" unless set; a parameter the text does not have is skipped.
struct ReportParams
{
    QDate from, to;
    double familia = 0;
    double tipo = 0; // 1: kind, document and user kept (the analytic texts)
    double estoque = 1, adMaterial = 1, adServico = 1;
    double exibeObjeto = 1, exibeFamilia = 1, exibeMaterial = 1;
    double todosObjetos = 1; // 0: only the staged cost objects
};

inline void bindReportParams(db::Query &q, const ReportParams &p)
{
    const auto setFloat = [&q](const char *name, double v) {
        if (q.hasParam(QString::fromLatin1(name)))
            q.paramByName(QString::fromLatin1(name)).setAsFloat(v);
    };
    q.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(p.from.startOfDay());
    q.paramByName(QStringLiteral("DATA_FINAL")).setAsDateTime(p.to.startOfDay());
    for (const char *name : {"CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO", "CODIGO_MATERIAL", "CODIGO_GRUPO"})
        setFloat(name, 0);
    setFloat("CODIGO_FAMILIA", p.familia);
    setFloat("ESTOQUE", p.estoque);
    setFloat("ADMATERIAL", p.adMaterial);
    setFloat("ADSERVICO", p.adServico);
    setFloat("EXIBE_OBJETO", p.exibeObjeto);
    setFloat("EXIBE_FAMILIA", p.exibeFamilia);
    setFloat("EXIBE_MATERIAL", p.exibeMaterial);
    setFloat("TODOS_OBJ_CUSTO", p.todosObjetos);
    setFloat("TIPO", p.tipo);
    q.paramByName(QStringLiteral("INCLUIR_FILHOS")).setAsString(QStringLiteral("S"));
    q.paramByName(QStringLiteral("VALOR")).setAsInteger(0);
}
