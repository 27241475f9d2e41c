#include "PgDriver.h"

#include "ConnectionBusy.h"
#include "ConnectionLost.h"
#include "DatabaseError.h"
#include "PgSessionSettings.h"
#include "PgTypedText.h"
#include "PgWait.h"
#include "Query.h"
#include "SqlToken.h"
#include "StatementCancelled.h"

#include <libpq-fe.h>

#include <QHash>

#include <charconv>
#include <memory>

namespace db::pg {

namespace {

// A clean-up statement on the way out of a failure waits this long before it is cancelled itself.
constexpr int kCleanUpLimitMs = 500;

// Type OIDs of the server's built-in types (pg_type.h), fixed across versions.
enum Oid : unsigned {
    BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26, Float4Oid = 700,
    Float8Oid = 701, DateOid = 1082, TimestampOid = 1114, TimestampTzOid = 1184, NumericOid = 1700,
};

struct ResultDeleter
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

QString serverMessage(PGconn *connection, const PGresult *result)
{
    if (result) {
        if (const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY))
            return QString::fromUtf8(primary);
    }
    return QString::fromUtf8(PQerrorMessage(connection)).trimmed();
}

int digitsAt(const char *s, int at, int count)
{
    int v = 0;
    for (int i = 0; i < count; ++i)
        v = v * 10 + (s[at + i] - '0');
    return v;
}

// "YYYY-MM-DD[ HH:MM:SS[.ffffff]]", the server's ISO output.
void appendTimestamp(ResultSet &result, const char *text, int length)
{
    if (length < 10) {
        result.appendText(text, length);
        return;
    }
    const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
    QTime time(0, 0);
    if (length >= 19)
        time = QTime(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2));
    result.appendDate(date, time);
}

void appendCell(ResultSet &result, const PGresult *r, int row, int col)
{
    if (PQgetisnull(r, row, col)) {
        result.appendNull();
        return;
    }
    const char *text = PQgetvalue(r, row, col);
    const int length = PQgetlength(r, row, col);
    switch (PQftype(r, col)) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid: {
        int64_t v = 0;
        std::from_chars(text, text + length, v);
        result.appendInt64(v);
        break;
    }
    case Float4Oid:
    case Float8Oid:
    case NumericOid: {
        double v = 0;
        std::from_chars(text, text + length, v);
        result.appendDouble(v);
        break;
    }
    case BoolOid:
        result.appendInt64(text[0] == 't' ? 1 : 0);
        break;
    case DateOid:
    case TimestampOid:
    case TimestampTzOid:
        appendTimestamp(result, text, length);
        break;
    case ByteaOid: {
        size_t size = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        result.appendBlob(reinterpret_cast<const char *>(bytes), int(size));
        PQfreemem(bytes);
        break;
    }
    default:
        result.appendText(text, length);
    }
}

unsigned typeOf(const Param &p)
{
    switch (p.dataType()) {
    case Param::DataType::Integer: return Int8Oid;
    case Param::DataType::Float: return Float8Oid;
    case Param::DataType::DateTime: return TimestampOid;
    default: return 0; // text: the server infers the type from where it stands, as Oracle converts
    }
}

const Param *findParam(const QVector<Param> &params, const QString &name)
{
    for (const Param &p : params)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// The server folds unquoted names to lower case, where the host's server reports them in upper case
// and the SQLite stand-in as written. A folded column name takes the spelling the statement gives
// it (a quoted name first), and upper case when the statement does not spell it (SELECT *).
QString columnName(const char *folded, const QHash<QString, QString> &spelling)
{
    const QString name = QString::fromUtf8(folded);
    if (name != name.toLower())
        return name;
    return spelling.value(name, name.toUpper());
}

QHash<QString, QString> spellingsOf(const QString &statement)
{
    QHash<QString, QString> spelling;
    for (const SqlToken &t : tokenizeSql(statement)) {
        if (t.kind == SqlToken::Kind::QuotedName) {
            const QString name = t.text.mid(1, t.text.size() - 2);
            spelling.insert(name.toLower(), name);
        } else if (t.kind == SqlToken::Kind::Word && !spelling.contains(t.text.toLower())) {
            spelling.insert(t.text.toLower(), t.text);
        }
    }
    return spelling;
}

} // namespace

QVector<NumberedStatement> numberedStatements(const QString &sql)
{
    QVector<NumberedStatement> out;
    NumberedStatement current;
    QHash<QString, qsizetype> numbers; // lower-case name -> position in current.parameterNames
    bool significant = false;
    const auto flush = [&] {
        if (significant)
            out.append(current);
        current = {};
        numbers.clear();
        significant = false;
    };
    for (const SqlToken &t : tokenizeSql(sql)) {
        if (t.isSymbol(QLatin1Char(';'))) {
            flush();
            continue;
        }
        if (!t.isBlank())
            significant = true;
        if (t.kind != SqlToken::Kind::Param) {
            current.text += t.text;
            continue;
        }
        const QString name = t.paramName();
        // By an index: a statement may carry hundreds of bound values.
        qsizetype index = numbers.value(name.toLower(), -1);
        if (index < 0) {
            current.parameterNames << name;
            index = current.parameterNames.size() - 1;
            numbers.insert(name.toLower(), index);
        }
        current.text += QLatin1Char('$') + QString::number(index + 1);
    }
    flush();
    return out;
}

namespace {

// What a statement's parameters are sent as: types, texts and pointers to them (null for NULL).
struct Bindings
{
    QVector<unsigned> types;
    QVector<QByteArray> values;
    QVector<const char *> pointers;
    bool typedByServer = false; // some text is left for the server to type
};

Bindings bindingsOf(const NumberedStatement &statement, const QVector<Param> &params)
{
    const int count = int(statement.parameterNames.size());
    Bindings b{QVector<unsigned>(count), QVector<QByteArray>(count), QVector<const char *>(count, nullptr)};
    QHash<QString, const Param *> byName;
    if (count > 8) // a long list of values is found by an index rather than by a scan per value
        for (const Param &p : params)
            byName.insert(p.name().toLower(), &p);
    for (int i = 0; i < count; ++i) {
        const Param *p = count > 8 ? byName.value(statement.parameterNames[i].toLower())
                                   : findParam(params, statement.parameterNames[i]);
        if (!p || !p->isBound())
            throw DatabaseError(QStringLiteral("Nem todas as variáveis foram associadas: falta o valor de '%1'.")
                                    .arg(statement.parameterNames[i]));
        b.types[i] = typeOf(*p);
        if (!p->value().isNull()) {
            b.values[i] = p->value().toString().toUtf8();
            b.pointers[i] = b.values[i].constData();
            b.typedByServer = b.typedByServer || b.types[i] == 0;
        }
    }
    return b;
}

bool connectionBroken(PGconn *connection, const QString &sqlState)
{
    // Class 08 (connection exception) and the server's shutdowns end the session whatever libpq has
    // noticed yet.
    return PQstatus(connection) != CONNECTION_OK || sqlState.startsWith(QLatin1String("08"))
           || sqlState == QLatin1String("57P01") || sqlState == QLatin1String("57P02")
           || sqlState == QLatin1String("57P03");
}

Result collect(PGconn *connection, StatementWait &wait)
{
    return Result(collectResults(connection, wait));
}

[[noreturn]] void fail(PGconn *connection, const PGresult *result, const StatementWait *wait)
{
    if (wait && wait->abandoned())
        throw StatementCancelled(true);
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString sqlState = state ? QString::fromLatin1(state) : QString();
    if (connectionBroken(connection, sqlState))
        throw ConnectionLost(QString::fromUtf8(PQerrorMessage(connection)).trimmed(), sqlState);
    if (wait && wait->cancelled())
        throw StatementCancelled();
    throw DatabaseError(serverMessage(connection, result), sqlState);
}

Result checked(PGconn *connection, Result r, const StatementWait &wait)
{
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        fail(connection, r.get(), &wait);
    if (wait.cancelled())
        throw StatementCancelled(); // the answer came before the cancel: the caller still asked to stop
    return r;
}

// Texts the server types by where they stand in a query: the statement is described first, and a
// text that the type found cannot read goes as NULL (see readableAs).
Result runTypedByServer(PGconn *connection, const QByteArray &text, Bindings &b, StatementWait &wait)
{
    const int count = int(b.types.size());
    if (!PQsendPrepare(connection, "", text.constData(), count, b.types.constData()))
        fail(connection, nullptr, nullptr);
    checked(connection, collect(connection, wait), wait);
    if (!PQsendDescribePrepared(connection, ""))
        fail(connection, nullptr, nullptr);
    const Result described = checked(connection, collect(connection, wait), wait);
    for (int i = 0; i < count && i < PQnparams(described.get()); ++i) {
        if (!b.pointers[i] || b.types[i] != 0)
            continue;
        const unsigned type = PQparamtype(described.get(), i);
        b.values[i] = integerNotation(type, b.values[i]);
        b.pointers[i] = readableAs(type, b.values[i]) ? b.values[i].constData() : nullptr;
    }
    if (!PQsendQueryPrepared(connection, "", count, b.pointers.constData(), nullptr, nullptr, 0))
        fail(connection, nullptr, nullptr);
    return checked(connection, collect(connection, wait), wait);
}

// Only a query compares typed texts quietly: a statement that writes still refuses a value the
// column cannot hold, rather than storing nothing in its place.
bool isQuery(const QString &statement)
{
    for (const SqlToken &t : tokenizeSql(statement)) {
        if (t.isBlank() || t.isSymbol(QLatin1Char('(')))
            continue;
        return t.isWord("SELECT") || t.isWord("WITH");
    }
    return false;
}

Result runStatement(PGconn *connection, const NumberedStatement &statement, const QVector<Param> &params,
                    StatementWait &wait)
{
    Bindings b = bindingsOf(statement, params);
    const QByteArray text = statement.text.toUtf8();
    if (b.typedByServer && isQuery(statement.text))
        return runTypedByServer(connection, text, b, wait);
    if (!PQsendQueryParams(connection, text.constData(), int(b.types.size()), b.types.constData(),
                           b.pointers.constData(), nullptr, nullptr, 0))
        fail(connection, nullptr, nullptr);
    return checked(connection, collect(connection, wait), wait);
}

// The library's own statements around the caller's (savepoints): waited for like them, so that a
// server that stops answering cannot keep the host waiting.
void runPlain(PGconn *connection, const char *sql, StatementProgress *progress, int limitMs = 0)
{
    StatementWait wait(connection, progress, limitMs);
    if (!PQsendQuery(connection, sql))
        fail(connection, nullptr, nullptr);
    checked(connection, collect(connection, wait), wait);
}

// libpq prints the server's notices (warnings, a shutdown's farewell) on the terminal itself unless
// the connection has a processor of its own. The library's statements get one that keeps them quiet,
// for as long as they run; a host that installed its own keeps it (libpq cannot hand back the
// argument it was given, so the host's could not be put back whole).
void quietNotice(void *, const char *) {}

PQnoticeProcessor libpqDefaultProcessor()
{
    static const PQnoticeProcessor processor = [] {
        // A connection that never connects (its conninfo does not parse) still has libpq's defaults.
        PGconn *probe = PQconnectStart("=");
        const PQnoticeProcessor p = probe ? PQsetNoticeProcessor(probe, nullptr, nullptr) : nullptr;
        PQfinish(probe);
        return p;
    }();
    return processor;
}

class QuietNotices
{
public:
    explicit QuietNotices(PGconn *connection) : m_connection(connection)
    {
        const PQnoticeProcessor current = PQsetNoticeProcessor(connection, nullptr, nullptr);
        m_replaced = current && current == libpqDefaultProcessor();
        if (m_replaced)
            PQsetNoticeProcessor(connection, quietNotice, nullptr);
    }
    ~QuietNotices()
    {
        if (m_replaced)
            PQsetNoticeProcessor(m_connection, libpqDefaultProcessor(), nullptr);
    }
    QuietNotices(const QuietNotices &) = delete;
    QuietNotices &operator=(const QuietNotices &) = delete;

private:
    PGconn *m_connection;
    bool m_replaced = false;
};

// The library's texts travel as UTF-8 whatever encoding the host chose for its session; the host's
// comes back with its other settings.
ServerSettings withEncoding(PGconn *connection, const ServerSettings &settings)
{
    if (PQclientEncoding(connection) == pg_char_to_encoding("UTF8"))
        return settings;
    ServerSettings all{{QStringLiteral("client_encoding"), QStringLiteral("UTF8")}};
    all += settings;
    return all;
}

void readRows(const NumberedStatement &statement, const PGresult *r, ResultSet &result)
{
    const int columns = PQnfields(r);
    QStringList names;
    const QHash<QString, QString> spelling = spellingsOf(statement.text);
    for (int c = 0; c < columns; ++c)
        names << columnName(PQfname(r, c), spelling);
    result.setColumns(names);
    const int rows = PQntuples(r);
    for (int row = 0; row < rows; ++row) {
        result.beginRow();
        for (int c = 0; c < columns; ++c)
            appendCell(result, r, row, c);
        result.endRow();
    }
}

// What a run that gave up on the server left on the session: its settings to put back, its
// savepoint to undo, once the server has answered. One thread uses the library, so a plain map.
struct LeftBehind
{
    ServerSettings settings;
    QByteArrayList previous;
    bool inSavepoint = false;
};
QHash<PGconn *, LeftBehind> &leftBehind()
{
    static QHash<PGconn *, LeftBehind> runs;
    return runs;
}

// Undoes what an abandoned run left once the connection is free again; refuses while it is not.
void settleLeftBehind(PGconn *connection)
{
    if (stillBusy(connection))
        throw ConnectionBusy();
    const auto it = leftBehind().constFind(connection);
    if (it == leftBehind().constEnd())
        return;
    const LeftBehind left = *it;
    leftBehind().erase(it);
    if (PQstatus(connection) != CONNECTION_OK)
        return;
    if (left.inSavepoint && PQtransactionStatus(connection) != PQTRANS_IDLE) {
        try {
            runPlain(connection, "ROLLBACK TO SAVEPOINT talvo_comando; RELEASE SAVEPOINT talvo_comando", nullptr,
                     kCleanUpLimitMs);
        } catch (const DatabaseError &) {
            // the host's transaction was ended meanwhile: nothing of ours is left in it
        }
    }
    restoreSettings(connection, left.settings, left.previous);
}

} // namespace

void run(PGconn *connection, const QString &sql, const QVector<Param> &params, bool fetchRows, ResultSet &result,
         StatementProgress *progress, const ServerSettings &requested)
{
    if (PQstatus(connection) != CONNECTION_OK)
        throw ConnectionLost(QString::fromUtf8(PQerrorMessage(connection)).trimmed());
    settleLeftBehind(connection);
    const QuietNotices quiet(connection);
    const QVector<NumberedStatement> statements = numberedStatements(sql);
    const ServerSettings settings = withEncoding(connection, requested);
    // Inside a transaction of the host's, a failed or cancelled statement would leave it aborted: the
    // run is kept within a savepoint and undone alone.
    const bool inHostTransaction = PQtransactionStatus(connection) == PQTRANS_INTRANS;
    if (inHostTransaction)
        runPlain(connection, "SAVEPOINT talvo_comando", progress);
    QByteArrayList previous;
    try {
        previous = applySettings(connection, settings, progress);
        StatementWait wait(connection, progress);
        for (const NumberedStatement &statement : statements) {
            const Result r = runStatement(connection, statement, params, wait);
            if (fetchRows && PQnfields(r.get()) > 0)
                readRows(statement, r.get(), result);
        }
    } catch (const ConnectionLost &) {
        throw;
    } catch (...) {
        // A server that never answered the cancel still runs the statement: nothing more is sent
        // now, and the clean-up waits for the next run.
        if (stillBusy(connection)) {
            leftBehind().insert(connection, {settings, previous, inHostTransaction});
            throw;
        }
        if (inHostTransaction && PQstatus(connection) == CONNECTION_OK) {
            try {
                runPlain(connection, "ROLLBACK TO SAVEPOINT talvo_comando; RELEASE SAVEPOINT talvo_comando", nullptr,
                         kCleanUpLimitMs);
            } catch (const DatabaseError &) {
                // the failure being reported matters more than the clean-up's
            }
        }
        restoreSettings(connection, settings, previous);
        throw;
    }
    if (inHostTransaction)
        runPlain(connection, "RELEASE SAVEPOINT talvo_comando", progress);
    restoreSettings(connection, settings, previous);
}

QSet<QString> routineNames(PGconn *connection)
{
    QSet<QString> names;
    Result r(PQexec(connection,
                    "SELECT upper(n.nspname || '.' || p.proname) FROM pg_proc p"
                    " JOIN pg_namespace n ON n.oid = p.pronamespace"
                    " WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\\_%'"));
    if (PQresultStatus(r.get()) == PGRES_TUPLES_OK)
        for (int row = 0; row < PQntuples(r.get()); ++row)
            names.insert(QString::fromUtf8(PQgetvalue(r.get(), row, 0)));
    return names;
}

void finish(PGconn *connection)
{
    if (connection)
        PQfinish(connection);
}

} // namespace db::pg
