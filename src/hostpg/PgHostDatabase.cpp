#include "PgHostDatabase.h"

#include "ConnInfoSecrets.h"

#include "PgExec.h"

#include "hostdb/HostDatabase.h"

#include <QFile>

#include <libpq-fe.h>

static void initHostPgResources()
{
    Q_INIT_RESOURCE(hostpg);
}

namespace hostpg {

namespace {

QByteArray script(const char *name)
{
    initHostPgResources();
    QFile file(QStringLiteral(":/hostpg/%1").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        throw hostdb::HostDbError(QStringLiteral("Script %1 não encontrado nos recursos.").arg(QLatin1String(name)));
    return file.readAll();
}

pg_conn *connect(const QString &conninfo)
{
    if (!readableConnInfo(conninfo))
        throw hostdb::HostDbError(QStringLiteral("Não foi possível conectar ao servidor PostgreSQL: a cadeia de conexão "
                                                 "(conninfo) não pôde ser lida; verifique a configuração."));
    pg_conn *c = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        // The conninfo may hold a password, and libpq may quote a piece of a conninfo it cannot read.
        const QString message = withoutSecrets(QString::fromUtf8(PQerrorMessage(c)).trimmed(), conninfo);
        PQfinish(c);
        throw hostdb::HostDbError(QStringLiteral("Não foi possível conectar ao servidor PostgreSQL: %1").arg(message));
    }
    PQsetClientEncoding(c, "UTF8");
    return c;
}

QString normalizedLogin(const QString &login)
{
    return login.trimmed().toUpper();
}

// Session tables and the session column that keys them.
const char *const kSessionTables[] = {"talvo.clausula_in_sessao", "talvo.talvo_session_sessao",
                                      "talvo_fis.inconsistencia_contabilizacao_sessao"};

} // namespace

void createSchema(const QString &conninfo)
{
    pg_conn *c = connect(conninfo);
    try {
        execScript(c, "SET client_min_messages = warning", QStringLiteral("Esquema"));
        for (const char *name : {"schemas.sql", "routines.sql", "roles.sql"})
            execScript(c, script(name), QStringLiteral("Esquema (%1)").arg(QLatin1String(name)));
    } catch (...) {
        PQfinish(c);
        throw;
    }
    PQfinish(c);
}

pg_conn *openConnection(const QString &conninfo)
{
    return connect(conninfo);
}

pg_conn *openSession(const QString &conninfo, const QString &login)
{
    pg_conn *c = connect(conninfo);
    try {
        prepareSession(c, login);
    } catch (...) {
        PQfinish(c);
        throw;
    }
    return c;
}

void prepareSession(pg_conn *c, const QString &login)
{
    {
        exec(c,
             "SELECT set_config('talvo.usuario', $1, false), set_config('datestyle', 'ISO, DMY', false),"
             " set_config('client_min_messages', 'warning', false)",
             {normalizedLogin(login).toUtf8()}, QStringLiteral("Sessão"));
        // A new session's process id may be that of a session that died: its rows go first, with
        // those of every session that is gone.
        for (const char *table : kSessionTables)
            exec(c,
                 QByteArray("DELETE FROM ") + table
                     + " WHERE sessao = pg_backend_pid() OR sessao NOT IN (SELECT pid FROM pg_stat_activity)",
                 {}, QStringLiteral("Sessão"));
        // The accounting check's finding outlives the statement it fails, as a package variable of
        // the host's server would: a sequence keeps its value through a rollback.
        // Both belong to the login; the role the session may enable later uses them too.
        execScript(c,
                   "CREATE TEMP SEQUENCE IF NOT EXISTS ctb_objeto_pendente MINVALUE 0;"
                   "GRANT ALL ON SEQUENCE pg_temp.ctb_objeto_pendente TO PUBLIC;"
                   "SELECT talvo_fis.inconsistencias_pendentes_prepara();"
                   "GRANT ALL ON pg_temp.inconsistencia_pendente TO PUBLIC;"
                   "GRANT ALL ON SEQUENCE pg_temp.inconsistencia_pendente_ordem_seq TO PUBLIC",
                   QStringLiteral("Sessão"));
    }
}

pg_conn *login(const QString &conninfo, const QString &user, const QString &password)
{
    pg_conn *c = openSession(conninfo, user);
    QString accepted;
    try {
        accepted = scalar(c,
                          "SELECT 1 FROM talvo.credencial WHERE tipo = 'U' AND nome = $1"
                          " AND hash = public.crypt($2, hash)",
                          {normalizedLogin(user).toUtf8(), password.toUtf8()});
    } catch (...) {
        closeSession(c);
        throw;
    }
    if (accepted.isNull()) {
        closeSession(c);
        // The same answer for an unknown login and a wrong password, and never the password.
        throw hostdb::HostDbError(QStringLiteral("ORA-01017: usuário/senha inválidos; logon negado"));
    }
    return c;
}

void endSession(pg_conn *connection)
{
    if (!connection || PQstatus(connection) != CONNECTION_OK)
        return;
    for (const char *table : kSessionTables) {
        PgResult r(PQexec(connection, (QByteArray("DELETE FROM ") + table + " WHERE sessao = pg_backend_pid()").constData()));
    }
}

void closeSession(pg_conn *connection)
{
    if (!connection)
        return;
    endSession(connection);
    PQfinish(connection);
}

namespace {
void storeHash(pg_conn *connection, const char *kind, const QString &name, const QString &password)
{
    exec(connection,
         "INSERT INTO talvo.credencial (tipo, nome, hash) VALUES ($1, $2, public.crypt($3, public.gen_salt('bf')))"
         " ON CONFLICT (tipo, nome) DO UPDATE SET hash = EXCLUDED.hash",
         {QByteArray(kind), name.toUtf8(), password.toUtf8()}, QStringLiteral("Não foi possível gravar a senha"));
}
} // namespace

void setLoginPassword(pg_conn *connection, const QString &login, const QString &password)
{
    storeHash(connection, "U", normalizedLogin(login), password);
}

void setRolePassword(pg_conn *connection, const QString &role, const QString &password)
{
    storeHash(connection, "R", role.trimmed().toUpper(), password);
}

int nlsParameterCalls(pg_conn *connection)
{
    return scalar(connection, "SELECT current_setting('talvo.nls_chamadas', true)").toInt();
}

QStringList enabledRoles(pg_conn *connection)
{
    const QString role = scalar(connection, "SELECT CASE WHEN current_user <> session_user THEN upper(current_user) END");
    return role.isNull() ? QStringList() : QStringList{role};
}

} // namespace hostpg
