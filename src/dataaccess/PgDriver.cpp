#include "PgDriver.h"

#include "DatabaseError.h"
#include "Query.h"
#include "SqlToken.h"

#include <libpq-fe.h>

#include <QHash>

#include <charconv>
#include <memory>

namespace db::pg {

namespace {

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
    bool significant = false;
    const auto flush = [&] {
        if (significant)
            out.append(current);
        current = {};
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
        qsizetype index = -1;
        for (qsizetype i = 0; i < current.parameterNames.size(); ++i)
            if (current.parameterNames[i].compare(name, Qt::CaseInsensitive) == 0)
                index = i;
        if (index < 0) {
            current.parameterNames << name;
            index = current.parameterNames.size() - 1;
        }
        current.text += QLatin1Char('$') + QString::number(index + 1);
    }
    flush();
    return out;
}

void run(PGconn *connection, const QString &sql, const QVector<Param> &params, bool fetchRows, ResultSet &result)
{
    if (PQstatus(connection) != CONNECTION_OK)
        throw DatabaseError(serverMessage(connection, nullptr));
    for (const NumberedStatement &statement : numberedStatements(sql)) {
        const int count = int(statement.parameterNames.size());
        QVector<unsigned> types(count);
        QVector<QByteArray> values(count);
        QVector<const char *> pointers(count, nullptr);
        for (int i = 0; i < count; ++i) {
            const Param *p = findParam(params, statement.parameterNames[i]);
            if (!p || !p->isBound())
                throw DatabaseError(QStringLiteral("Nem todas as variáveis foram associadas: falta o valor de '%1'.")
                                        .arg(statement.parameterNames[i]));
            types[i] = typeOf(*p);
            if (!p->value().isNull()) {
                values[i] = p->value().toString().toUtf8();
                pointers[i] = values[i].constData();
            }
        }
        const QByteArray text = statement.text.toUtf8();
        Result r(PQexecParams(connection, text.constData(), count, types.constData(), pointers.constData(), nullptr,
                              nullptr, 0));
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw DatabaseError(serverMessage(connection, r.get()));
        const int columns = PQnfields(r.get());
        if (!fetchRows || columns == 0)
            continue;
        QStringList names;
        const QHash<QString, QString> spelling = spellingsOf(statement.text);
        for (int c = 0; c < columns; ++c)
            names << columnName(PQfname(r.get(), c), spelling);
        result.setColumns(names);
        const int rows = PQntuples(r.get());
        for (int row = 0; row < rows; ++row) {
            result.beginRow();
            for (int c = 0; c < columns; ++c)
                appendCell(result, r.get(), row, c);
            result.endRow();
        }
    }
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
