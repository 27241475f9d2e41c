#include "HostDatabase.h"

#include "OracleFunctions.h"
#include "PasswordHash.h"
#include "ServerRoutines.h"
#include "SessionContext.h"
#include "SessionRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

static void initHostDbResources()
{
    Q_INIT_RESOURCE(hostdb);
}

namespace hostdb {

namespace {

constexpr int kBusyTimeoutMs = 10000;

QString errorOf(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

void exec(sqlite3 *db, const QByteArray &sql, const QString &what)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw HostDbError(QStringLiteral("%1: %2").arg(what, text));
    }
}

QByteArray schemaDdl(const QString &schema)
{
    initHostDbResources();
    QFile file(QStringLiteral(":/hostdb/%1.sql").arg(schema.toLower()));
    if (!file.open(QIODevice::ReadOnly))
        throw HostDbError(QStringLiteral("DDL do esquema %1 não encontrado nos recursos.").arg(schema));
    return file.readAll();
}

// Objects of earlier versions of a schema that a newer one defines differently. The inconsistency
// table and the session table became per-session views over tables of their own; their rows were
// session data anyway.
void dropReplacedObjects(sqlite3 *db, const QString &schema)
{
    const char *table = schema == QLatin1String("TALVO_FIS") ? "INCONSISTENCIA_CONTABILIZACAO"
                        : schema == QLatin1String("TALVO")   ? "talvo_session"
                                                             : nullptr;
    if (!table)
        return;
    sqlite3_stmt *stmt = nullptr;
    bool oldTable = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?1)", -1,
                           &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
        oldTable = sqlite3_step(stmt) == SQLITE_ROW;
    }
    sqlite3_finalize(stmt);
    if (oldTable)
        exec(db, QByteArray("DROP TABLE ") + table, schema);
}

// ATTACH through a read-write URI, so that a file that vanished after the check is not created.
QByteArray attachUri(const QString &path)
{
    return "file:" + QUrl::toPercentEncoding(QDir::fromNativeSeparators(path), "/:") + "?mode=rw";
}

void checkFolder(const QString &dir)
{
    const QFileInfo folder(dir);
    if (dir.isEmpty() || !folder.isDir())
        throw HostDbError(QStringLiteral("Pasta do banco de dados não encontrada: %1").arg(dir));
    QStringList missing;
    for (const QString &schema : schemaNames())
        if (!QFileInfo(QDir(dir).filePath(schemaFileName(schema))).isFile())
            missing << schemaFileName(schema);
    if (!missing.isEmpty())
        throw HostDbError(QStringLiteral("Arquivo(s) de esquema não encontrado(s) em %1: %2")
                              .arg(dir, missing.join(QStringLiteral(", "))));
}

void attachAll(sqlite3 *db, const QString &dir)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS ?2", -1, &stmt, nullptr) != SQLITE_OK)
        throw HostDbError(errorOf(db));
    for (const QString &schema : schemaNames()) {
        const QByteArray uri = attachUri(QDir(dir).filePath(schemaFileName(schema)));
        const QByteArray name = schema.toUtf8();
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, uri.constData(), int(uri.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            const QString message = errorOf(db);
            sqlite3_finalize(stmt);
            throw HostDbError(QStringLiteral("Não foi possível abrir o esquema %1: %2").arg(schema, message));
        }
    }
    sqlite3_finalize(stmt);
    // Report queries join the movement tables by index; a roomier page cache than the default 2 MB
    // keeps their pages in memory. A year's report reaches most of the material schema's pages, which
    // a 64 MB cache would read again from the file system row after row; the cache only grows as
    // pages are read, so a month's report costs no more. 128 MB for the material schema keeps a
    // year's open as fast as a larger cache did, while the process stays well under 400 MB.
    for (const QString &schema : schemaNames()) {
        const int kib = schema == QLatin1String("TALVO_MAT") ? 131072 : 65536;
        exec(db, QStringLiteral("PRAGMA %1.cache_size = -%2").arg(schema).arg(kib).toUtf8(), schema);
    }
    // In write-ahead mode NORMAL syncs at checkpoints instead of at every commit: a commit survives a
    // crash of any process, and statements that commit row by row (the staging list) stay fast.
    for (const QString &schema : schemaNames())
        exec(db, QStringLiteral("PRAGMA %1.synchronous = NORMAL").arg(schema).toUtf8(), schema);
}

sqlite3 *openMemoryConnection()
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? errorOf(db) : QStringLiteral("sem memória");
        sqlite3_close_v2(db);
        throw HostDbError(QStringLiteral("Não foi possível abrir a conexão: %1").arg(message));
    }
    return db;
}

void configureConnection(sqlite3 *db)
{
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    // The server compares LIKE patterns with regard to case, as Oracle does.
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
}

QString normalizedLogin(const QString &login)
{
    // Oracle logins are case-insensitive and reported in upper case by USER.
    return login.trimmed().toUpper();
}

std::optional<PasswordHash> storedHash(sqlite3 *db, const char *kind, const QString &name)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT SAL, HASH, ITERACOES FROM TALVO.CREDENCIAL WHERE TIPO = ?1 AND NOME = ?2",
                           -1, &stmt, nullptr)
        != SQLITE_OK)
        throw HostDbError(errorOf(db));
    const QByteArray nameUtf8 = name.toUtf8();
    sqlite3_bind_text(stmt, 1, kind, -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, nameUtf8.constData(), int(nameUtf8.size()), SQLITE_TRANSIENT);
    std::optional<PasswordHash> result;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        PasswordHash h;
        h.salt = QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
        h.hash = QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, 1)), sqlite3_column_bytes(stmt, 1));
        h.iterations = sqlite3_column_int(stmt, 2);
        result = h;
    }
    sqlite3_finalize(stmt);
    return result;
}

void storeHash(sqlite3 *db, const char *kind, const QString &name, const QString &password)
{
    const PasswordHash h = PasswordHash::create(password);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT OR REPLACE INTO TALVO.CREDENCIAL (TIPO, NOME, SAL, HASH, ITERACOES)"
                           " VALUES (?1, ?2, ?3, ?4, ?5)",
                           -1, &stmt, nullptr)
        != SQLITE_OK)
        throw HostDbError(errorOf(db));
    const QByteArray nameUtf8 = name.toUtf8();
    sqlite3_bind_text(stmt, 1, kind, -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, nameUtf8.constData(), int(nameUtf8.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 3, h.salt.constData(), int(h.salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 4, h.hash.constData(), int(h.hash.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 5, h.iterations);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw HostDbError(QStringLiteral("Não foi possível gravar a senha: %1").arg(errorOf(db)));
}

} // namespace

QStringList schemaNames()
{
    return {QStringLiteral("TALVO"), QStringLiteral("TALVO_FIS"), QStringLiteral("TALVO_GER"),
            QStringLiteral("TALVO_MAT"), QStringLiteral("TALVO_RH"), QStringLiteral("TALVO_VEN")};
}

QString schemaFileName(const QString &schema)
{
    return schema.toLower() + QStringLiteral(".db");
}

void createSchema(const QString &dir)
{
    if (!QDir().mkpath(dir))
        throw HostDbError(QStringLiteral("Não foi possível criar a pasta do banco de dados: %1").arg(dir));
    for (const QString &schema : schemaNames()) {
        const QByteArray path = QDir(dir).filePath(schemaFileName(schema)).toUtf8();
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            const QString message = db ? errorOf(db) : QString();
            sqlite3_close_v2(db);
            throw HostDbError(QStringLiteral("Não foi possível criar %1: %2").arg(QString::fromUtf8(path), message));
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // The staging view and triggers name session functions; registering them lets the DDL
        // be checked here the same way it runs in a session.
        registerServerRoutines(db, new SessionContext(db, QString()));
        try {
            exec(db, "PRAGMA journal_mode=WAL", schema);
            exec(db, "BEGIN", schema);
            dropReplacedObjects(db, schema);
            exec(db, schemaDdl(schema), QStringLiteral("Esquema %1").arg(schema));
            exec(db, "COMMIT", schema);
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            closeSession(db);
            throw;
        }
        closeSession(db);
    }
}

sqlite3 *openSession(const QString &dir, const QString &login)
{
    checkFolder(dir);
    sqlite3 *db = openMemoryConnection();
    try {
        prepareSession(db, dir, login);
    } catch (...) {
        closeSession(db);
        throw;
    }
    return db;
}

void prepareSession(sqlite3 *db, const QString &dir, const QString &login)
{
    checkFolder(dir);
    configureConnection(db);
    attachAll(db, dir);
    registerRoutines(db, normalizedLogin(login));
    SessionRegistry::enter(db, SessionContext::find(db)->sessionId());
}

sqlite3 *login(const QString &dir, const QString &user, const QString &password)
{
    sqlite3 *db = openSession(dir, user);
    bool accepted = false;
    try {
        const std::optional<PasswordHash> stored = storedHash(db, "U", normalizedLogin(user));
        accepted = stored && stored->matches(password);
    } catch (...) {
        closeSession(db);
        throw;
    }
    if (!accepted) {
        closeSession(db);
        // The same answer for an unknown login and a wrong password, and never the password.
        throw HostDbError(QStringLiteral("ORA-01017: usuário/senha inválidos; logon negado"));
    }
    return db;
}

void registerRoutines(sqlite3 *db, const QString &login)
{
    registerOracleFunctions(db);
    registerServerRoutines(db, new SessionContext(db, login));
}

void setLoginPassword(sqlite3 *db, const QString &login, const QString &password)
{
    storeHash(db, "U", normalizedLogin(login), password);
}

void setRolePassword(sqlite3 *db, const QString &role, const QString &password)
{
    storeHash(db, "R", role.trimmed().toUpper(), password);
}

void endSession(sqlite3 *db)
{
    if (!db)
        return;
    if (SessionContext *context = SessionContext::find(db)) {
        context->finalizeStatements();
        // A session's rows (staging, handed-over parameters, recorded inconsistencies) live as long
        // as the session, as they would in temporary tables.
        SessionRegistry::leave(db, context->sessionId());
    }
}

void closeSession(sqlite3 *db)
{
    if (!db)
        return;
    endSession(db);
    sqlite3_close_v2(db);
}

int nlsParameterCalls(sqlite3 *db)
{
    const SessionContext *context = SessionContext::find(db);
    return context ? context->nlsCalls : 0;
}

QStringList enabledRoles(sqlite3 *db)
{
    const SessionContext *context = SessionContext::find(db);
    return context ? context->enabledRoles : QStringList();
}

} // namespace hostdb
