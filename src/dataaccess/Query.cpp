/*
 * Runs SQL text with named parameters on the connection behind an alias and keeps the rows in
 * memory with a cursor over them. Changing the text closes the query and rebuilds the parameter
 * list; values are then set by name, and open() or execSQL() runs the text. Both go through run(),
 * which translates the text for the connection's driver and either hands it to the PostgreSQL code
 * or steps it through SQLite here. Rows are collected aside and become the query's result only
 * when the whole run succeeds. Failures leave as exceptions.
 */
#include "Query.h"

#include "Database.h"
#include "DatabaseError.h"
#include "PgDriver.h"
#include "SqlDialect.h"
#include "SqliteBusyWait.h"
#include "StatementCancelled.h"
#include "StatementProgress.h"

#include <sqlite3.h>

#include <memory>

namespace db {

void Param::setAsString(const QString &v) { m_type = DataType::String; m_value = Variant::fromString(v); }
void Param::setAsFloat(double v) { m_type = DataType::Float; m_value = Variant::fromDouble(v); }
void Param::setAsInteger(int64_t v) { m_type = DataType::Integer; m_value = Variant::fromInt64(v); }
void Param::setAsDateTime(const QDateTime &v) { m_type = DataType::DateTime; m_value = Variant::fromDate(v); }
// A null set on purpose and a cleared parameter hold the same empty value; only the type tells
// them apart.
void Param::setNull(DataType type) { m_type = type; m_value = Variant(); }
void Param::clear() { m_type = DataType::Unknown; m_value = Variant(); }

QByteArray Field::asBytes() const { return m_value.toBytes(); }

namespace {

// Finalizes the statement on each way out of its scope, including the exceptions thrown while
// binding or stepping.
struct StatementDeleter
{
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The connection's progress handler for the length of one run: set when the connection has a
// progress to tell, cleared afterwards. A statement run from within another (a handler reached
// while the outer one is being told) leaves the outer run's handler alone.
class ProgressWatch
{
public:
    // In a nested run m_progress is null, and that also keeps the destructor from removing the
    // outer run's handler.
    ProgressWatch(sqlite3 *handle, StatementProgress *progress)
        : m_handle(handle), m_progress(s_active ? nullptr : progress), m_busyWait(handle, m_progress)
    {
        if (!m_progress)
            return;
        s_active = this;
        // Every few thousand virtual machine steps: often enough for a prompt cancel, rare enough
        // to cost nothing next to the steps themselves.
        sqlite3_progress_handler(m_handle, 4000, &ProgressWatch::onProgress, this);
    }
    ~ProgressWatch()
    {
        if (!m_progress)
            return;
        // SQLite holds a bare pointer to this object, so the handler has to go before the object
        // does.
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
        s_active = nullptr;
    }
    ProgressWatch(const ProgressWatch &) = delete;
    ProgressWatch &operator=(const ProgressWatch &) = delete;

    // A cancel can come while stepping or while waiting for a lock, and either counts.
    bool cancelled() const { return m_cancelled || m_busyWait.cancelled(); }

private:
    static int onProgress(void *self)
    {
        auto *watch = static_cast<ProgressWatch *>(self);
        // Once cancelled, the progress is not asked again and the answer stays the same.
        if (!watch->m_cancelled) {
            try {
                watch->m_progress->lockWait(false);
                watch->m_cancelled = !watch->m_progress->proceed();
            } catch (...) {
                watch->m_cancelled = true; // nothing may unwind through the database's stepping
            }
        }
        // A non-zero value makes SQLite interrupt the step, which then returns an error; run()
        // consults cancelled() to tell that from other failures.
        return watch->m_cancelled ? 1 : 0;
    }

    // One per thread, so a run on another thread is not taken for a nested one.
    static thread_local ProgressWatch *s_active;
    sqlite3 *m_handle;
    // Has to stay declared before m_busyWait, which is constructed from it.
    StatementProgress *m_progress;
    SqliteBusyWait m_busyWait; // a lock waited for is told to the progress too
    bool m_cancelled = false;
};

thread_local ProgressWatch *ProgressWatch::s_active = nullptr;

void appendColumn(ResultSet &result, sqlite3_value *v)
{
    // SQLite types each value, not the column, so the cells of one column may differ in type from
    // row to row.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        result.appendInt64(sqlite3_value_int64(v));
        break;
    case SQLITE_FLOAT:
        result.appendDouble(sqlite3_value_double(v));
        break;
    case SQLITE_TEXT:
        result.appendText(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        break;
    case SQLITE_BLOB:
        result.appendBlob(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
        break;
    default:
        result.appendNull();
    }
}

// One row's cells, read while the connection's mutex is held: the values sqlite3_column_value
// hands out are then safe to read, and the row takes one lock instead of two or three per cell.
void appendRow(ResultSet &result, sqlite3 *h, sqlite3_stmt *s, int columnCount)
{
    sqlite3_mutex *mutex = sqlite3_db_mutex(h); // null when the connection runs without one
    sqlite3_mutex_enter(mutex);
    result.beginRow();
    for (int c = 0; c < columnCount; ++c)
        appendColumn(result, sqlite3_column_value(s, c));
    result.endRow();
    sqlite3_mutex_leave(mutex);
}

void bind(sqlite3_stmt *s, int index, const Param &p)
{
    const Variant &v = p.value();
    int rc = SQLITE_OK;
    // Tested before the type, so an empty value is bound as NULL whatever type the parameter was
    // given.
    if (v.isNull()) {
        rc = sqlite3_bind_null(s, index);
    } else {
        switch (p.dataType()) {
        case Param::DataType::Float:
            rc = sqlite3_bind_double(s, index, v.toDouble());
            break;
        case Param::DataType::Integer:
            rc = sqlite3_bind_int64(s, index, v.toInt64());
            break;
        case Param::DataType::DateTime:
        case Param::DataType::String:
        // Dates travel as text too, in the form Variant::toString gives them.
        default: {
            const QByteArray text = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy; `text` is gone at the end of this
            // block, before the statement is stepped.
            rc = sqlite3_bind_text(s, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw DatabaseError::fromSqlite(QString::fromUtf8(sqlite3_errstr(rc)), rc);
}

} // namespace

Query::Query(QObject *parent) : QObject(parent)
{
    m_alias = QStringLiteral("Data_Base");
}

Query::~Query()
{
    // Detaches from the database, which was given a pointer to this query when it was opened.
    close();
}

void Query::setSql(const QStringList &lines)
{
    close();
    m_sql = lines;
    reparse();
}

void Query::setSqlText(const QString &text)
{
    setSql(text.split(QLatin1Char('\n')));
}

void Query::addSql(const QString &line)
{
    close();
    m_sql << line;
    reparse();
}

void Query::clearSql()
{
    setSql({});
}

void Query::reparse()
{
    // Values already given to names that remain in the text are kept. Names are found through an
    // index: a statement may carry hundreds of bound values.
    QVector<Param> params;
    // Keys are lower-cased, so :Id and :ID are one parameter. The index holds positions in
    // `params`, so the two must be replaced together.
    QHash<QString, int> index;
    for (const QString &name : SqlDialect::parameterNames(sqlText())) {
        Param p(name);
        if (const auto old = m_paramIndex.constFind(name.toLower()); old != m_paramIndex.constEnd())
            p = m_params[*old];
        index.insert(name.toLower(), int(params.size()));
        params << p;
    }
    m_params = params;
    m_paramIndex = index;
}

bool Query::hasParam(const QString &name) const
{
    return m_paramIndex.contains(name.toLower());
}

// The reference points into m_params, which the next change of the SQL text replaces; it must not
// be kept across one.
Param &Query::paramByName(const QString &name)
{
    if (const auto found = m_paramIndex.constFind(name.toLower()); found != m_paramIndex.constEnd())
        return m_params[*found];
    throw DatabaseError(QStringLiteral("Parâmetro '%1' não encontrado no comando.").arg(name));
}

// The alias is looked up again at each call. An unknown one throws, so callers need no null check.
Database &Query::database() const
{
    Database *d = Database::byAlias(m_alias);
    if (!d)
        throw DatabaseError(QStringLiteral("Alias de banco de dados desconhecido: %1").arg(m_alias));
    return *d;
}

void Query::open()
{
    close();
    // Told before the text and parameters are read, so a handler can still set values for this
    // run.
    emit beforeOpen(this);
    run(true);
    // Reached only when the run succeeded: after an exception the query stays inactive and
    // attached to no database.
    m_active = true;
    m_row = 0;
    m_bof = true;
    m_attachedTo = &database();
    m_attachedTo->attach(this);
    emit afterOpen(this);
}

void Query::execSQL()
{
    // The query stays inactive afterwards, since rows a statement returns are not kept.
    close();
    run(false);
}

void Query::close()
{
    // The pointer is cleared on detaching, so closing twice, or closing a query that was never
    // opened, does nothing here.
    if (m_attachedTo) {
        m_attachedTo->detach(this);
        m_attachedTo = nullptr;
    }
    m_active = false;
    m_result.clear();
    m_row = 0;
    m_bof = true;
}

void Query::run(bool fetchRows)
{
    Database &d = database();
    const Connection connection = d.connection();
    d.beforeStatement(*this);
    if (connection.driver() == Driver::PostgreSql) {
        ResultSet result;
        pg::run(connection.postgres(), SqlDialect::toPostgres(sqlText(), d.routineNames()), m_params, fetchRows, result,
                d.statementProgress(), m_serverSettings);
        // Moved in only after success; a failed run leaves m_result as close() emptied it.
        m_result = std::move(result);
        return;
    }
    sqlite3 *h = connection.sqlite();
    const QByteArray text = SqlDialect::toSqlite(sqlText(), d.routineNames()).toUtf8();

    ProgressWatch watch(h, d.statementProgress());
    ResultSet result;
    // The text may hold several statements. Each prepare moves `tail` behind the one it compiled,
    // so "a; b" takes two rounds, and `text` must outlive the loop.
    const char *tail = text.constData();
    const char *end = tail + text.size();
    while (tail < end) {
        sqlite3_stmt *raw = nullptr;
        const int rc = sqlite3_prepare_v2(h, tail, int(end - tail), &raw, &tail);
        // Takes ownership before the result code is examined, so the throw below cannot leak the
        // statement.
        Statement stmt(raw);
        if (rc != SQLITE_OK)
            throw DatabaseError::fromSqlite(QString::fromUtf8(sqlite3_errmsg(h)), sqlite3_extended_errcode(h));
        if (!stmt)
            break; // only blanks or comments were left
        const int paramCount = sqlite3_bind_parameter_count(stmt.get());
        for (int i = 1; i <= paramCount; ++i) {
            const char *rawName = sqlite3_bind_parameter_name(stmt.get(), i);
            // SQLite reports the name with its prefix character, as in ":id"; the index has it
            // without.
            const QString name = rawName ? QString::fromUtf8(rawName + 1) : QString();
            const auto found = m_paramIndex.constFind(name.toLower());
            const Param *param = found == m_paramIndex.constEnd() ? nullptr : &m_params[*found];
            // SQLite would treat a parameter without a value as NULL and run anyway, so a
            // forgotten one is reported here by name.
            if (!param || !param->isBound())
                throw DatabaseError(QStringLiteral("Nem todas as variáveis foram associadas: falta o valor de '%1'.").arg(name));
            bind(stmt.get(), i, *param);
        }
        const int columnCount = sqlite3_column_count(stmt.get());
        if (columnCount > 0 && fetchRows) {
            QStringList columns;
            for (int c = 0; c < columnCount; ++c)
                columns << QString::fromUtf8(sqlite3_column_name(stmt.get(), c));
            result.setColumns(columns);
        }
        int step;
        // Rows that are not wanted are still stepped through, so the statement runs to its end.
        while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            if (!fetchRows || columnCount == 0)
                continue;
            appendRow(result, h, stmt.get(), columnCount);
        }
        // Asked only when the statement did not finish: a cancel that arrives after the last step
        // does not turn a completed statement into a failure. The test comes before the general
        // error, which would otherwise hide the cancel.
        if (step != SQLITE_DONE && watch.cancelled())
            throw StatementCancelled();
        if (step != SQLITE_DONE)
            throw DatabaseError::fromSqlite(QString::fromUtf8(sqlite3_errmsg(h)), sqlite3_extended_errcode(h));
    }
    m_result = std::move(result);
}

void Query::first() { m_row = 0; m_bof = true; }
void Query::next()
{
    // The row may go one past the last, which is the end position: with 3 rows it stops at 3.
    if (m_row < m_result.rowCount())
        ++m_row;
    m_bof = false;
}
void Query::prior()
{
    // Moving back from row 0 leaves the row where it is and only sets the beginning mark.
    if (m_row > 0)
        --m_row;
    else
        m_bof = true;
}
void Query::last() { m_row = m_result.isEmpty() ? 0 : m_result.rowCount() - 1; m_bof = m_result.isEmpty(); }
// The upper bound is the row count itself, so the position past the last row can be reached here
// as well.
void Query::moveTo(int row) { m_row = qBound(0, row, m_result.rowCount()); m_bof = false; }

int Query::fieldIndex(const QString &name) const
{
    const QStringList &columns = m_result.columns();
    // When columns share a name, ignoring case, the first one wins.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field Query::field(int index) const
{
    if (index < 0 || index >= m_result.columnCount())
        throw DatabaseError(QStringLiteral("Campo de índice %1 fora do intervalo.").arg(index));
    // Past the end the last row is still read: with 3 rows, position 3 gives the values of row 2.
    const int row = m_row < m_result.rowCount() ? m_row : m_result.rowCount() - 1;
    return Field(m_result.columns()[index], m_result.value(row, index));
}

Field Query::fieldByName(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return field(index);
}

} // namespace db
