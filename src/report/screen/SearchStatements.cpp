#include "SearchStatements.h"

namespace report::SearchStatements {

QString integer(double value)
{
    // Format 'f' with no decimals avoids exponents: 1234567 gives "1234567", where the default
    // format would give "1.23457e+06".
    return QString::number(value, 'f', 0);
}

QString objetoCusto()
{
    // The two joins keep the cost objects linked to the employee whose username is the database
    // user.
    return QStringLiteral("SELECT /*PRG# 7823*/ t.codigo_objeto_custo AS \"Código\", t.descricao AS \"Descrição\"\n"
                          "  FROM talvo_ger.objeto_custo t, talvo_ger.objeto_custo_funcionario x, talvo_rh.funcionario f\n"
                          " WHERE x.codigo_objeto_custo = t.codigo_objeto_custo\n"
                          "   AND f.codigo_funcionario = x.codigo_funcionario\n"
                          "   AND f.username = TRIM(USER)");
}

QString material(double familia, double grupo)
{
    // The fixed WHERE lets each optional filter be appended as a plain AND line.
    QString sql = QStringLiteral("SELECT /*PRG#7823*/ CODIGO_MATERIAL AS \"Código\", NOME AS \"Material\"\n"
                                 "  FROM TALVO_MAT.MATERIAL\n"
                                 " WHERE CODIGO_MATERIAL > 0\n");
    if (familia != 0)
        sql += QStringLiteral("   AND CODIGO_FAMILIA = ") + integer(familia) + u'\n';
    if (grupo != 0)
        sql += QStringLiteral("   AND CODIGO_GRUPO = ") + integer(grupo) + u'\n';
    return sql + QStringLiteral(" ORDER BY NOME COLLATE WEST_EUROPEAN");
}

QString almoxarifado(double empresa)
{
    // The permission test stays even when one company is given.
    QString sql = QStringLiteral("SELECT CODIGO_ALMOXARIFADO AS \"Código\", NOME AS \"Descrição\", ATIVO\n"
                                 "  FROM TALVO_MAT.ALMOXARIFADO\n"
                                 " WHERE TALVO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1\n");
    if (empresa != 0)
        sql += QStringLiteral("   AND CODIGO_EMPRESA = ") + integer(empresa) + u'\n';
    return sql + QStringLiteral(" ORDER BY NOME COLLATE WEST_EUROPEAN");
}

namespace {
// The row that stands for every code, kept with the listed rows and sorted first by its code 0.
const QString TodosRow = QStringLiteral("UNION ALL\n"
                                        "SELECT 0 AS \"Código\", '<Todos>' AS \"Descrição\"\n"
                                        "  FROM DUAL\n"
                                        " ORDER BY 1");
} // namespace

QString familia()
{
    // The tail's ORDER BY 1 sorts the whole union by code, not just its last SELECT.
    return QStringLiteral("SELECT codigo_familia AS \"Código\", nome AS \"Descrição\"\n"
                          "  FROM talvo_mat.familia\n")
           + TodosRow;
}

QString grupo(double familia)
{
    return QStringLiteral("SELECT codigo_grupo AS \"Código\", nome AS \"Descrição\"\n"
                          "  FROM talvo_mat.grupo\n"
                          " WHERE codigo_familia = ")
           + integer(familia) + u'\n' + TodosRow;
}

} // namespace report::SearchStatements
