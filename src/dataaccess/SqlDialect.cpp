/*
 * Rewrites Oracle statements for SQLite or PostgreSQL by editing a list of tokens and joining it
 * again, so words inside strings and comments are not mistaken for SQL. Both targets first try the
 * role statement, then the anonymous block, then the DELETE without FROM; the first two report
 * whether they matched and leave the tokens as they were if not. Routine calls are rewritten after
 * that, so calls taken out of a block are covered too. Parameter names are collected from the same
 * kind of token list.
 */
#include "SqlDialect.h"

#include "PgSyntax.h"
#include "SqlToken.h"

#include <algorithm>

namespace db {

namespace {

using Kind = SqlToken::Kind;

SqlToken quotedName(const QString &name) { return {Kind::QuotedName, QLatin1Char('"') + name + QLatin1Char('"')}; }

// Tells statements that must stand on their own from plain calls, judging by the first word that
// isn't blank. SELECT counts as well, because it can't be placed bare in another SELECT's list.
bool isDataStatement(const QVector<SqlToken> &statement)
{
    const int first = nextSignificant(statement, 0);
    if (first < 0)
        return false;
    const SqlToken &word = statement[first];
    return word.isWord("DELETE") || word.isWord("INSERT") || word.isWord("UPDATE") || word.isWord("SELECT");
}

void rewriteDeleteWithoutFrom(QVector<SqlToken> &t);

// "BEGIN a(x); b; END;" -> "SELECT a(x), b". A block that also changes data runs its statements one
// after the other, each call as a SELECT of its own:
// "BEGIN a; DELETE t; END;" -> "SELECT a; DELETE FROM t".
bool rewriteBlock(QVector<SqlToken> &t)
{
    const int first = nextSignificant(t, 0);
    if (first < 0 || !t[first].isWord("BEGIN"))
        return false;
    int last = prevSignificant(t, int(t.size()) - 1);
    // The semicolon after END is optional.
    if (last >= 0 && t[last].isSymbol(QLatin1Char(';')))
        last = prevSignificant(t, last - 1);
    if (last < 0 || !t[last].isWord("END"))
        return false;
    QVector<SqlToken> body(t.begin() + first + 1, t.begin() + last);
    // The last statement's semicolon goes too; otherwise the split below would add an empty
    // statement, and the SELECT list would end in a comma.
    while (!body.isEmpty() && (body.last().isBlank() || body.last().isSymbol(QLatin1Char(';'))))
        body.removeLast();

    // Starts with one empty statement so that last() is valid from the first token. A semicolon
    // inside a string is part of a String token and doesn't split.
    QVector<QVector<SqlToken>> statements(1);
    for (const SqlToken &tok : std::as_const(body)) {
        if (tok.isSymbol(QLatin1Char(';')))
            statements.append(QVector<SqlToken>());
        else
            statements.last().append(tok);
    }
    const bool changesData = std::any_of(statements.begin(), statements.end(), isDataStatement);
    QVector<SqlToken> out;
    if (!changesData) {
        // No space is added after SELECT, since the blank that followed BEGIN is still at the head
        // of the first statement: "BEGIN a; b; END;" gives "SELECT a, b".
        out.append({Kind::Word, QStringLiteral("SELECT")});
        for (int i = 0; i < statements.size(); ++i) {
            if (i > 0)
                out.append({Kind::Symbol, QStringLiteral(",")});
            out += statements[i];
        }
    } else {
        for (QVector<SqlToken> &statement : statements) {
            // Skips what a doubled semicolon leaves, so no empty statement is sent on.
            if (nextSignificant(statement, 0) < 0)
                continue;
            if (!out.isEmpty())
                out.append({Kind::Symbol, QStringLiteral(";")});
            if (isDataStatement(statement)) {
                rewriteDeleteWithoutFrom(statement);
                out += statement;
                continue;
            }
            const int call = nextSignificant(statement, 0);
            // Blanks before the call keep their place ahead of the inserted SELECT.
            out += statement.mid(0, call);
            out.append({Kind::Word, QStringLiteral("SELECT ")});
            out += statement.mid(call);
        }
    }
    t = out;
    return true;
}

// "SET ROLE name IDENTIFIED BY :p" -> SELECT "TALVO.SET_ROLE"('name', :p); the password stays a
// bound parameter on either server.
bool rewriteSetRole(QVector<SqlToken> &t, const SqlToken &routine)
{
    // Positions of the tokens that aren't blank, so the words can be matched by number however
    // they are spaced.
    QVector<int> sig;
    for (int i = 0; i < t.size(); ++i)
        if (!t[i].isBlank())
            sig << i;
    if (sig.size() < 6 || !t[sig[0]].isWord("SET") || !t[sig[1]].isWord("ROLE") || !t[sig[3]].isWord("IDENTIFIED")
        || !t[sig[4]].isWord("BY") || t[sig[5]].kind != Kind::Param)
        return false;
    // The role goes from a name to a string literal, so it is put in upper case here, as Oracle
    // does with an unquoted name: "SET ROLE reader IDENTIFIED BY :p" passes 'READER'.
    const QString role = t[sig[2]].text.toUpper();
    t = {{Kind::Word, QStringLiteral("SELECT ")}, routine,
         {Kind::Symbol, QStringLiteral("(")}, {Kind::String, QLatin1Char('\'') + role + QLatin1Char('\'')},
         {Kind::Symbol, QStringLiteral(",")}, t[sig[5]], {Kind::Symbol, QStringLiteral(")")}};
    return true;
}

void rewriteDeleteWithoutFrom(QVector<SqlToken> &t)
{
    const int first = nextSignificant(t, 0);
    if (first < 0 || !t[first].isWord("DELETE"))
        return;
    const int next = nextSignificant(t, first + 1);
    if (next < 0 || t[next].isWord("FROM"))
        return;
    // The space is in front because the token goes right after DELETE; the blank already there
    // then separates FROM from the table.
    t.insert(first + 1, {Kind::Word, QStringLiteral(" FROM")});
}

bool isPseudoColumn(const QString &upper)
{
    return upper == QLatin1String("SYSDATE") || upper == QLatin1String("USER");
}

void rewriteRoutineCalls(QVector<SqlToken> &t, const QSet<QString> &routines)
{
    QVector<SqlToken> out;
    out.reserve(t.size());
    for (int i = 0; i < t.size(); ++i) {
        // A word right after a dot belongs to a chain already examined from its start, so the
        // column in "t.USER" isn't taken for the pseudo-column.
        if (t[i].kind != Kind::Word || (!out.isEmpty() && out.last().isSymbol(QLatin1Char('.')))) {
            out << t[i];
            continue;
        }
        // The longest chain word(.word)* starting here.
        int end = i;
        QString name = t[i].text.toUpper();
        // For a.b.c the names become A, A.B and A.B.C, and the ends i, i+2 and i+4, so a match at
        // any length knows its last token.
        QVector<int> chainEnds{i};
        QStringList chainNames{name};
        while (end + 2 < t.size() && t[end + 1].isSymbol(QLatin1Char('.')) && t[end + 2].kind == Kind::Word) {
            end += 2;
            name += QLatin1Char('.') + t[end].text.toUpper();
            chainEnds << end;
            chainNames << name;
        }
        // A dotted routine name, or a pseudo-column standing alone.
        int matchAt = -1;
        // Longest first, and never down to the single word at 0, which only the pseudo-column test
        // below may accept.
        for (int k = int(chainNames.size()) - 1; k >= 1; --k) {
            if (routines.contains(chainNames[k])) {
                matchAt = k;
                break;
            }
        }
        if (matchAt < 0 && chainNames.size() == 1 && isPseudoColumn(chainNames[0]) && routines.contains(chainNames[0]))
            matchAt = 0;
        if (matchAt < 0) {
            out << t[i];
            continue;
        }
        const int last = chainEnds[matchAt];
        out << quotedName(chainNames[matchAt]);
        const int after = nextSignificant(t, last + 1);
        // SQLite would read a quoted name without parentheses as an identifier, not a call, so
        // SYSDATE becomes "SYSDATE"().
        if (after < 0 || !t[after].isSymbol(QLatin1Char('(')))
            out << SqlToken{Kind::Symbol, QStringLiteral("()")};
        // Skips the tokens now covered by the quoted name.
        i = last;
    }
    t = out;
}

} // namespace

QString SqlDialect::toSqlite(const QString &oracleSql, const QSet<QString> &routines)
{
    QVector<SqlToken> t = tokenizeSql(oracleSql);
    // The role call is already a quoted name when rewriteRoutineCalls runs, and that pass only
    // looks at words.
    if (!rewriteSetRole(t, quotedName(roleRoutine()))) {
        if (!rewriteBlock(t)) // a block rewrites its own statements
            rewriteDeleteWithoutFrom(t);
    }
    rewriteRoutineCalls(t, routines);
    return joinTokens(t);
}

QString SqlDialect::toPostgres(const QString &oracleSql, const QSet<QString> &routines)
{
    QVector<SqlToken> t = tokenizeSql(oracleSql);
    // Unlike for SQLite, the routine goes in as a plain word without quotes.
    if (!rewriteSetRole(t, {Kind::Word, roleRoutine()})) {
        if (!rewriteBlock(t))
            rewriteDeleteWithoutFrom(t);
    }
    pgsyntax::rewriteRoutineCalls(t, routines);
    pgsyntax::rewritePseudoColumns(t);
    pgsyntax::dropFromDual(t);
    pgsyntax::rewriteCrossJoinWithCondition(t);
    pgsyntax::rewriteRealCasts(t);
    pgsyntax::rewriteCollations(t);
    pgsyntax::rewriteFunctionForms(t);
    pgsyntax::castTextComparisons(t);
    pgsyntax::nameSubqueries(t);
    return joinTokens(t);
}

QStringList SqlDialect::parameterNames(const QString &sql)
{
    QStringList names;
    QSet<QString> seen; // lower case: a statement may carry hundreds of bound values
    for (const SqlToken &tok : tokenizeSql(sql)) {
        if (tok.kind != Kind::Param)
            continue;
        const QString name = tok.paramName();
        // The first spelling is kept: ":Id" followed by ":ID" yields one entry, written as in
        // ":Id".
        if (!seen.contains(name.toLower())) {
            seen.insert(name.toLower());
            names << name;
        }
    }
    return names;
}

} // namespace db
