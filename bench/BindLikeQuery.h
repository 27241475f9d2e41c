#pragma once

#include "dataaccess/Database.h"
#include "dataaccess/Query.h"
#include "dataaccess/SqlDialect.h"

#include <sqlite3.h>

#include <stdexcept>

// Binds a bare statement's parameters from the values bound to `query`, by the same rules as
// db::Query: floats as doubles, integers as integers, dates and texts as text, nulls as null. The
// benchmarks step the same text without the data access layer to measure what it adds.
inline void bindLikeQuery(sqlite3_stmt *stmt, const db::Query &query)
{
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
        const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(stmt, i)).mid(1);
        for (const db::Param &p : query.params()) {
            if (p.name().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const db::Variant &v = p.value();
            if (v.isNull())
                sqlite3_bind_null(stmt, i);
            else if (p.dataType() == db::Param::DataType::Float)
                sqlite3_bind_double(stmt, i, v.toDouble());
            else if (p.dataType() == db::Param::DataType::Integer)
                sqlite3_bind_int64(stmt, i, v.toInt64());
            else
                sqlite3_bind_text(stmt, i, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
    }
}

// The query's text in the stand-in's form, prepared on `db` and bound like `query`: the same
// statement the query runs, for stepping it bare. Throws when it does not prepare.
inline sqlite3_stmt *prepareLikeQuery(sqlite3 *db, db::Database &database, const db::Query &query)
{
    const QByteArray sql = db::SqlDialect::toSqlite(query.sqlText(), database.routineNames()).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    bindLikeQuery(stmt, query);
    return stmt;
}

// Steps the statement to its end without reading a column and finalizes it; its row count.
inline int stepToEnd(sqlite3_stmt *stmt)
{
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(stmt);
    return rows;
}
