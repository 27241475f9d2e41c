#pragma once

#include "SqlToken.h"

#include <QSet>
#include <QVector>

namespace db::pgsyntax {

// The forms in which the library's texts (written for Oracle, and where the two servers part, for
// SQLite's date functions) differ from PostgreSQL, each rewritten on the token list:

// schema.package.routine -> schema.package_routine, schema.routine as it is, both only when the
// server has that function, with "()" added to a call written without parentheses.
void rewriteRoutineCalls(QVector<SqlToken> &t, const QSet<QString> &routines);
// SYSDATE -> LOCALTIMESTAMP(0); USER -> the session's login as the host sees it.
void rewritePseudoColumns(QVector<SqlToken> &t);
// "FROM DUAL" is dropped: the server selects without a table.
void dropFromDual(QVector<SqlToken> &t);
// "CROSS JOIN t ON ..." (SQLite's hint to keep the join order) -> "JOIN t ON ...".
void rewriteCrossJoinWithCondition(QVector<SqlToken> &t);
// CAST(x AS REAL) -> CAST(x AS NUMERIC): the server's decimal arithmetic, as Oracle's NUMBER.
void rewriteRealCasts(QVector<SqlToken> &t);
// "COLLATE WEST_EUROPEAN" -> "COLLATE talvo.west_european": the server's named collations live
// in its TALVO schema.
void rewriteCollations(QVector<SqlToken> &t);
// DATE(x) -> CAST(x AS DATE); DATE(x, '+N day') -> (CAST(x AS DATE) + N);
// DECODE(e, s1, r1, ..., d) -> CASE WHEN e IS NOT DISTINCT FROM s1 THEN r1 ... ELSE d END.
void rewriteFunctionForms(QVector<SqlToken> &t);
// Upper(x) -> upper(CAST(x AS TEXT)), and a column before LIKE cast the same way: Oracle (and
// SQLite) read a number or a date as its text there, PostgreSQL has no such forms for them.
void castTextComparisons(QVector<SqlToken> &t);
// "FROM (SELECT ...)" without a name gets one, which the server requires.
void nameSubqueries(QVector<SqlToken> &t);

} // namespace db::pgsyntax
