#pragma once

#include "dataaccess/Query.h"

#include <sqlite3.h>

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
