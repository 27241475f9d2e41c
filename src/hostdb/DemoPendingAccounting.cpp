/*
 * Keeps one table of pending inconsistencies and puts it to two uses: string lists for callers,
 * and the SQL of a trigger that records the same rows and then refuses the insert. An edit to the
 * table therefore changes both, but a trigger already installed keeps its old rows until it is
 * installed again. Installing needs a connection with the TALVO schema attached, and the function
 * the trigger calls must be registered on the connection where it fires.
 */
#include "DemoPendingAccounting.h"

#include "HostDatabase.h"

#include <QString>

#include <sqlite3.h>

namespace hostdb {

namespace {

// One REGISTRA_INCONSISTENCIA call per pending inconsistency: company, date, key, kind, document,
// description. The last description is longer than the viewer's grid shows.
const char *const kPending[][6] = {
    {"3", "08/01/2026", "412", "Nota de entrada", "000412",
     "Conta contábil de estoque não informada para a família Materiais de construção."},
    {"3", "08/01/2026", "87", "Requisição", "000087",
     "Centro de custo contábil não vinculado ao objeto de custo 52 - Obra Galpão Industrial."},
    {"3", "14/01/2026", "103", "Requisição", "000103",
     "Empenho 3.3.01.002 sem saldo contábil no período."},
    {"3", "14/01/2026", "11", "Devolução", "000011",
     "Lançamento de devolução sem a requisição de origem contabilizada."},
    {"3", "21/01/2026", "530", "Nota de entrada", "000530",
     "Rateio da nota de entrada entre objetos de custo não fecha com o valor total da nota: a soma dos "
     "rateios difere do total dos itens em R$ 0,37. Ajuste o rateio do item 2 (Cimento CP II 50 kg) ou o "
     "do item 5 (Areia média lavada) para que a soma seja igual ao valor da nota, e contabilize a nota "
     "novamente; enquanto isso, os consumos do objeto de custo ficam fora da contabilidade do mês."},
    {"3", "28/01/2026", "151", "Requisição", "000151",
     "Conta contábil de consumo inativa no plano de contas de 2026."},
};

// Builds an SQL literal by doubling single quotes, so d'água becomes 'd''água'. The values are
// written into the text because a trigger body cannot hold bound parameters.
QByteArray quoted(const char *text)
{
    return "'" + QByteArray(text).replace("'", "''") + "'";
}

} // namespace

QList<QStringList> demoPendingInconsistencies()
{
    QList<QStringList> rows;
    for (const auto &row : kPending) {
        QStringList fields;
        for (const char *field : row)
            fields << QString::fromUtf8(field);
        rows << fields;
    }
    return rows;
}

void installPendingAccountingDemo(sqlite3 *db)
{
    // The drop lets the function run again on the same database, where the create alone would fail
    // on the existing name. The WHEN clause limits the trigger to rows with CHAVE 1 and NUMERO 52;
    // other inserts pass.
    QByteArray sql = "DROP TRIGGER IF EXISTS TALVO.CLAUSULA_IN_CONTABILIZACAO_ONLINE;"
                     "CREATE TRIGGER TALVO.CLAUSULA_IN_CONTABILIZACAO_ONLINE AFTER INSERT ON CLAUSULA_IN_SESSAO"
                     " WHEN NEW.CHAVE = 1 AND NEW.NUMERO = "
                     + QByteArray::number(kDemoCostObjectWithPendingAccounting) + " BEGIN ";
    for (const auto &row : kPending) {
        // The company goes in unquoted, as a number, and the other five fields as text: the first
        // call begins (3, '08/01/2026', '412'.
        sql += "SELECT \"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA\"(" + QByteArray(row[0]);
        for (int i = 1; i < 6; ++i)
            sql += ", " + quoted(row[i]);
        sql += ");";
    }
    // The abort must come last: RAISE ends the trigger's program, so calls placed after it would
    // not run.
    sql += "SELECT RAISE(ABORT, 'ORA-20310: CTB_ONLINE - Contabilização on-line: há lançamentos pendentes do objeto "
           "de custo 52 - Obra Galpão Industrial.'); END;";
    char *message = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied before the buffer it came from is freed.
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw HostDbError(QStringLiteral("Dados de demonstração: %1").arg(text));
    }
}

} // namespace hostdb
