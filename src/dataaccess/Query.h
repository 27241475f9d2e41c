#pragma once

#include "ResultSet.h"
#include "ServerSetting.h"
#include "Variant.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

struct sqlite3;

namespace db {

class Database;

// A named parameter of a query; every occurrence of the name in the text takes this one value.
class Param
{
public:
    enum class DataType { Unknown, String, Float, Integer, DateTime };

    explicit Param(QString name = {}) : m_name(std::move(name)) {}
    QString name() const { return m_name; }
    DataType dataType() const { return m_type; }
    bool isBound() const { return m_type != DataType::Unknown; }
    const Variant &value() const { return m_value; }

    void setAsString(const QString &v);
    void setAsFloat(double v);
    void setAsInteger(int64_t v);
    void setAsDateTime(const QDateTime &v);
    void setNull(DataType type);
    void clear();

private:
    QString m_name;
    DataType m_type = DataType::Unknown;
    Variant m_value;
};

// One column of the current row.
class Field
{
public:
    Field(QString name, Variant value) : m_name(std::move(name)), m_value(std::move(value)) {}
    QString name() const { return m_name; }
    const Variant &value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }
    QString asString() const { return m_value.toString(); }
    double asFloat() const { return m_value.toDouble(); }
    int64_t asInteger() const { return m_value.toInt64(); }
    QDateTime asDateTime() const { return m_value.toDateTime(); }
    QByteArray asBytes() const;

private:
    QString m_name;
    Variant m_value;
};

// A statement on a connection found by alias. The text is a list of lines and may be replaced while
// the query is closed. Opening reads the whole result, so no statement stays open on the connection.
//
// The path of a statement: the Oracle text is rewritten for the connection's server (SqlDialect),
// its named parameters bound, and its rows read into a ResultSet before the statement is finalized.
// On SQLite a StatementProgress set on the connection is told every few thousand steps (SQLite's
// progress handler, installed for the run and cleared after it) and may stop it with
// StatementCancelled; while the statement waits for another session's lock, SqliteBusyWait turns
// the busy timeout into short sleeps that tell the same progress, and puts the timeout back. On
// PostgreSQL the text goes to PgDriver, sent asynchronously and waited for by PgWait in short ticks
// that tell the progress (a stop is libpq's cancel request; a cancel unanswered after 1.5 s leaves
// the connection busy, and the next statement throws ConnectionBusy); typed texts the server would
// not read as the number or date it expects go as NULL (PgTypedText); the query's ServerSettings
// are set for its statements only and put back (PgSessionSettings); a broken connection throws
// ConnectionLost.
class Query : public QObject
{
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    void setDatabaseName(const QString &alias) { m_alias = alias; }
    QString databaseName() const { return m_alias; }

    const QStringList &sql() const { return m_sql; }
    void setSql(const QStringList &lines);
    void setSqlText(const QString &text);
    void addSql(const QString &line);
    void clearSql();
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }

    // Parameters as parsed from the text, in order of first occurrence.
    const QVector<Param> &params() const { return m_params; }
    bool hasParam(const QString &name) const;
    Param &paramByName(const QString &name); // throws DatabaseError naming the parameter when absent

    // Server settings its statements run with (see ServerSetting); none unless set.
    void setServerSettings(ServerSettings settings) { m_serverSettings = std::move(settings); }
    const ServerSettings &serverSettings() const { return m_serverSettings; }

    void open();
    void execSQL();
    void close();
    bool isActive() const { return m_active; }

    // Row navigation over the result read at open.
    int recordCount() const { return m_result.rowCount(); }
    int recNo() const { return m_row; }
    bool eof() const { return m_row >= m_result.rowCount(); }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_result.isEmpty(); }
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);

    int fieldCount() const { return m_result.columnCount(); }
    const QStringList &fieldNames() const { return m_result.columns(); }
    int fieldIndex(const QString &name) const; // -1 when absent
    Field field(int index) const;
    Field fieldByName(const QString &name) const; // throws DatabaseError when absent
    // A cell of the result by position, whatever the current row; null outside the result.
    Variant value(int row, int column) const { return m_result.value(row, column); }

signals:
    void beforeOpen(db::Query *query);
    void afterOpen(db::Query *query);

private:
    Database &database() const;
    void run(bool fetchRows);
    void reparse();

    QString m_alias;
    QStringList m_sql;
    QVector<Param> m_params;
    QHash<QString, int> m_paramIndex; // lower-case name -> position in m_params
    ServerSettings m_serverSettings;
    ResultSet m_result;
    int m_row = 0;
    bool m_bof = true;
    bool m_active = false;
    Database *m_attachedTo = nullptr;
};

} // namespace db
