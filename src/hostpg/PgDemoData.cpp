#include "PgDemoData.h"

#include "PgExec.h"
#include "PgHostDatabase.h"

#include "hostdb/DemoData.h"
#include "hostdb/DemoPendingAccounting.h"
#include "hostdb/HostDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace hostpg {

namespace {

// The demo's tables, parents first.
const char *const kTables[] = {
    "TALVO.USUARIO_EMPRESA", "TALVO.CONFIG_TALVO", "TALVO_FIS.EMPRESA", "TALVO_GER.OBJETO_CUSTO",
    "TALVO_GER.OBJETO_CUSTO_FUNCIONARIO", "TALVO_GER.EMPENHO", "TALVO_RH.FUNCIONARIO", "TALVO_MAT.UNIDADE_MEDIDA",
    "TALVO_MAT.FAMILIA", "TALVO_MAT.GRUPO", "TALVO_MAT.ALMOXARIFADO", "TALVO_MAT.MATERIAL",
    "TALVO_MAT.TIPO_MOVIMENTACAO", "TALVO_MAT.CONTA_CORRENTE_ESTOQUE", "TALVO_MAT.REQUISICAO",
    "TALVO_MAT.ITEM_REQUISICAO", "TALVO_MAT.DEVOLUCAO", "TALVO_MAT.ITEM_DEVOLUCAO",
    "TALVO_MAT.CATEGORIA_NOTA_ENTRADA", "TALVO_MAT.NOTA_ENTRADA", "TALVO_MAT.ITEM_ENTRADA",
    "TALVO_MAT.OBJETO_CUSTO_ITEM_ENTRADA", "TALVO_VEN.PRODUTO", "TALVO_VEN.CONTA_CORRENTE_PRODUTO",
    "TALVO_VEN.REQUISICAO_PRODUTO", "TALVO_VEN.REQUISICAO_PRODUTO_ITEM",
};

// A value in COPY's text format.
void appendCopyValue(QByteArray &line, sqlite3_stmt *s, int col)
{
    switch (sqlite3_column_type(s, col)) {
    case SQLITE_NULL:
        line += "\\N";
        return;
    case SQLITE_BLOB: {
        const QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(s, col)), sqlite3_column_bytes(s, col));
        line += "\\\\x" + bytes.toHex();
        return;
    }
    default:
        break;
    }
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(s, col));
    const int n = sqlite3_column_bytes(s, col);
    for (int i = 0; i < n; ++i) {
        switch (text[i]) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += text[i];
        }
    }
}

void copyTable(sqlite3 *source, pg_conn *target, const char *table)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(source, (QByteArray("SELECT * FROM ") + table).constData(), -1, &s, nullptr) != SQLITE_OK)
        throw hostdb::HostDbError(QStringLiteral("%1: %2").arg(QLatin1String(table), QString::fromUtf8(sqlite3_errmsg(source))));
    QByteArrayList columns;
    for (int c = 0; c < sqlite3_column_count(s); ++c)
        columns << QByteArray(sqlite3_column_name(s, c)).toLower();
    const QByteArray copy = "COPY " + QByteArray(table).toLower() + " (" + columns.join(", ") + ") FROM STDIN";
    PgResult started(PQexec(target, copy.constData()));
    if (PQresultStatus(started.get()) != PGRES_COPY_IN) {
        sqlite3_finalize(s);
        throw hostdb::HostDbError(QStringLiteral("%1: %2").arg(QLatin1String(table), QString::fromUtf8(PQerrorMessage(target))));
    }
    QByteArray buffer;
    bool sent = true;
    int step = SQLITE_ROW;
    while (sent && (step = sqlite3_step(s)) == SQLITE_ROW) {
        for (int c = 0; c < columns.size(); ++c) {
            if (c > 0)
                buffer += '\t';
            appendCopyValue(buffer, s, c);
        }
        buffer += '\n';
        if (buffer.size() > (1 << 20)) {
            sent = PQputCopyData(target, buffer.constData(), int(buffer.size())) == 1;
            buffer.clear();
        }
    }
    // A source that stops reading before its end must not leave a table half copied.
    const QString readError = sent && step != SQLITE_DONE ? QString::fromUtf8(sqlite3_errmsg(source)) : QString();
    sqlite3_finalize(s);
    if (sent && readError.isEmpty() && !buffer.isEmpty())
        sent = PQputCopyData(target, buffer.constData(), int(buffer.size())) == 1;
    PQputCopyEnd(target, !readError.isEmpty() ? "falha ao ler a origem" : sent ? nullptr : "falha ao enviar");
    PgResult finished(PQgetResult(target));
    const bool ok = PQresultStatus(finished.get()) == PGRES_COMMAND_OK;
    while (PgResult(PQgetResult(target))) {
    }
    if (!readError.isEmpty())
        throw hostdb::HostDbError(QStringLiteral("%1: %2").arg(QLatin1String(table), readError));
    if (!ok)
        throw hostdb::HostDbError(QStringLiteral("%1: %2").arg(QLatin1String(table), QString::fromUtf8(PQerrorMessage(target))));
}

void installPendingAccounting(pg_conn *target)
{
    const QByteArray objeto = QByteArray::number(hostdb::kDemoCostObjectWithPendingAccounting);
    exec(target, "DELETE FROM talvo_fis.contabilizacao_pendente WHERE codigo_objeto_custo = $1", {objeto},
         QStringLiteral("Dados de demonstração"));
    int ordem = 0;
    for (const QStringList &row : hostdb::demoPendingInconsistencies()) {
        QList<QByteArray> params{objeto, QByteArray::number(++ordem)};
        for (const QString &field : row)
            params << field.toUtf8();
        exec(target,
             "INSERT INTO talvo_fis.contabilizacao_pendente (codigo_objeto_custo, ordem, codigo_empresa, data, chave,"
             " especie, documento, descricao_erro) VALUES ($1, $2, $3, to_timestamp($4, 'DD/MM/YYYY'), $5, $6, $7, $8)",
             params, QStringLiteral("Dados de demonstração"));
    }
}

} // namespace

void copyDemoData(sqlite3 *source, pg_conn *target)
{
    execScript(target, "BEGIN", QStringLiteral("Dados de demonstração"));
    try {
        QByteArrayList tables;
        for (const char *table : kTables)
            tables << QByteArray(table).toLower();
        execScript(target, "TRUNCATE " + tables.join(", "), QStringLiteral("Dados de demonstração"));
        for (const char *table : kTables)
            copyTable(source, target, table);
        installPendingAccounting(target);
        execScript(target, "COMMIT", QStringLiteral("Dados de demonstração"));
    } catch (...) {
        PgResult(PQexec(target, "ROLLBACK"));
        throw;
    }
    execScript(target, "ANALYZE", QStringLiteral("Dados de demonstração"));
}

void createDemoDatabase(const QString &conninfo, int scale, const QString &sqliteDir)
{
    createSchema(conninfo);
    QTemporaryDir temporary;
    QString dir = sqliteDir;
    if (dir.isEmpty()) {
        if (!temporary.isValid())
            throw hostdb::HostDbError(QStringLiteral("Não foi possível criar uma pasta temporária."));
        dir = temporary.path();
    }
    if (!QFileInfo(QDir(dir).filePath(hostdb::schemaFileName(QStringLiteral("TALVO_MAT")))).isFile())
        hostdb::createDemoDatabase(dir, scale);
    sqlite3 *source = hostdb::openSession(dir, QStringLiteral("SYSTEM"));
    pg_conn *target = nullptr;
    try {
        target = openSession(conninfo, QStringLiteral("SYSTEM"));
        copyDemoData(source, target);
    } catch (...) {
        closeSession(target);
        hostdb::closeSession(source);
        throw;
    }
    closeSession(target);
    hostdb::closeSession(source);
}

} // namespace hostpg
