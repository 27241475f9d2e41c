/*
 * Declares a reusable statement whose run call takes one row's values, picks a binding for each by
 * its C++ type, and executes.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace hostdb {

// A blob column value (QByteArray binds text).
struct DemoBlob
{
    QByteArray bytes;
};

// One prepared insert of the demo generator, bound and run once per row.
class DemoStatement
{
public:
    DemoStatement(sqlite3 *db, const char *sql);
    ~DemoStatement();
    // A copy would finalize the same handle twice.
    DemoStatement(const DemoStatement &) = delete;
    DemoStatement &operator=(const DemoStatement &) = delete;

    template<typename... Values>
    void run(const Values &...values)
    {
        // SQLite numbers parameters from 1 and the fold binds left to right, so run(7, "x") puts 7
        // in the first and "x" in the second.
        int index = 0;
        (bind(++index, values), ...);
        step();
    }

private:
    void bind(int index, int value);
    void bind(int index, qint64 value);
    void bind(int index, double value);
    void bind(int index, const char *value);
    void bind(int index, const QByteArray &value);
    void bind(int index, const QString &value);
    void bind(int index, std::nullptr_t);
    void bind(int index, const DemoBlob &value);
    template<typename T>
    void bind(int index, const std::optional<T> &value)
    {
        // An empty optional is stored as NULL.
        if (value)
            bind(index, *value);
        else
            bind(index, nullptr);
    }
    void step();

    // Borrowed: not closed here, and it must stay open while rows are run.
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace hostdb
