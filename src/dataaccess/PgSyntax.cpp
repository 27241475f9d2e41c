/*
 * Turns SQL written for Oracle or SQLite into PostgreSQL's forms by editing a token list, one form
 * per pass. The passes share no state, and each leaves its result in the list it was given: some
 * change tokens in place, while those that restructure calls build a second list and assign it at
 * the end. Neighbours are looked up through helpers that step over insignificant tokens, because
 * blanks stay in the list. Replacement text often goes in as one Word token with blanks, dots or
 * parentheses inside, and a later pass sees such a token as a single unit, not as its parts.
 */
#include "PgSyntax.h"

#include <QRegularExpression>

namespace db::pgsyntax {

namespace {

using Kind = SqlToken::Kind;

// The index of the parenthesis closing the one at `open`, or -1.
int closingParen(const QVector<SqlToken> &t, int open)
{
    // For "(a(b)c)" the depth runs 1, 2, 1, 0 and the last index is returned. Text that ends
    // before the depth is back at 0 gives -1, which callers take as "not a call" and leave alone.
    int depth = 0;
    for (int i = open; i < t.size(); ++i) {
        if (t[i].isSymbol(QLatin1Char('(')))
            ++depth;
        else if (t[i].isSymbol(QLatin1Char(')')) && --depth == 0)
            return i;
    }
    return -1;
}

// The arguments between the parentheses at `open` and `close`, split at top-level commas.
QVector<QVector<SqlToken>> arguments(const QVector<SqlToken> &t, int open, int close)
{
    // The list starts with one empty argument, so "()" yields one argument without tokens, not an
    // empty list.
    QVector<QVector<SqlToken>> args(1);
    int depth = 0;
    for (int i = open + 1; i < close; ++i) {
        if (t[i].isSymbol(QLatin1Char('(')))
            ++depth;
        else if (t[i].isSymbol(QLatin1Char(')')))
            --depth;
        else if (depth == 0 && t[i].isSymbol(QLatin1Char(','))) {
            // Only a comma at depth 0 separates: "a, f(b, c)" gives two arguments, the second with
            // its own comma kept.
            args.append(QVector<SqlToken>());
            continue;
        }
        // Blanks around an argument are kept with it, so a caller looking for its first real token
        // must use nextSignificant.
        args.last().append(t[i]);
    }
    return args;
}

// Tells whether the word is the later part of a qualified name. The DATE in "T.DATE" is a column
// and must not be read as a function.
bool afterDot(const QVector<SqlToken> &t, int i)
{
    const int prev = prevSignificant(t, i - 1);
    return prev >= 0 && t[prev].isSymbol(QLatin1Char('.'));
}

// Only the token directly behind is looked at, so the word counts as a qualifier when the dot
// touches it.
bool beforeDot(const QVector<SqlToken> &t, int i)
{
    return i + 1 < t.size() && t[i + 1].isSymbol(QLatin1Char('.'));
}

SqlToken word(const QString &text) { return {Kind::Word, text}; }
SqlToken symbol(const char *text) { return {Kind::Symbol, QString::fromLatin1(text)}; }

// The fragment becomes one Word token whatever it contains, so a parenthesis in it is invisible to
// closingParen and to the tests for symbols.
void append(QVector<SqlToken> &out, const char *text) { out.append(word(QString::fromLatin1(text))); }

// Words that may follow a table or subquery without being its alias. AS is not among them, so
// "(...) AS x" counts as named in nameSubqueries.
bool isClauseWord(const SqlToken &tok)
{
    static const char *const words[] = {"WHERE", "ORDER", "GROUP", "UNION", "JOIN", "LEFT", "RIGHT", "INNER",
                                        "CROSS", "FULL", "NATURAL", "ON", "LIMIT", "HAVING", "EXCEPT",
                                        "INTERSECT", "OFFSET", "FETCH", "WINDOW"};
    for (const char *w : words)
        if (tok.isWord(w))
            return true;
    return false;
}

} // namespace

void rewriteRoutineCalls(QVector<SqlToken> &t, const QSet<QString> &routines)
{
    QVector<SqlToken> out;
    out.reserve(t.size());
    for (int i = 0; i < t.size(); ++i) {
        // A word behind a dot belongs to a chain already tried from its first word. Without this
        // test the B.C inside A.B.C could match a routine of another schema.
        if (t[i].kind != Kind::Word || afterDot(t, i)) {
            out << t[i];
            continue;
        }
        // The chain word(.word)* starting here, at most schema.package.routine.
        QVector<int> chainEnds{i};
        QStringList parts{t[i].text.toUpper()};
        int end = i;
        while (parts.size() < 3 && end + 2 < t.size() && t[end + 1].isSymbol(QLatin1Char('.'))
               && t[end + 2].kind == Kind::Word) {
            end += 2;
            chainEnds << end;
            parts << t[end].text.toUpper();
        }
        QString match;
        int last = -1;
        // The longest name is tried first: A.B.C is looked up as "A.B_C" and then as "A.B". A
        // single word is never looked up, and names are compared in upper case, so the set must
        // hold them that way.
        for (int k = int(parts.size()); k >= 2 && match.isEmpty(); --k) {
            const QString name = k == 3 ? parts[0] + QLatin1Char('.') + parts[1] + QLatin1Char('_') + parts[2]
                                        : parts[0] + QLatin1Char('.') + parts[1];
            if (routines.contains(name)) {
                match = name;
                last = chainEnds[k - 1];
            }
        }
        if (match.isEmpty()) {
            out << t[i];
            continue;
        }
        // The matched name is written in upper case as one token, dots included.
        out << word(match);
        const int after = nextSignificant(t, last + 1);
        if (after < 0 || !t[after].isSymbol(QLatin1Char('(')))
            out << symbol("()");
        // Only the name is skipped. An argument list behind it goes through the loop like other
        // tokens, so calls nested in it are rewritten too.
        i = last;
    }
    t = out;
}

void rewritePseudoColumns(QVector<SqlToken> &t)
{
    for (int i = 0; i < t.size(); ++i) {
        // A dot on either side makes the word part of a qualified name, as in "T.USER", and not
        // the pseudo-column.
        if (t[i].kind != Kind::Word || afterDot(t, i) || beforeDot(t, i))
            continue;
        if (t[i].isWord("SYSDATE"))
            t[i].text = QStringLiteral("LOCALTIMESTAMP(0)");
        else if (t[i].isWord("USER"))
            t[i].text = QStringLiteral("TALVO.USUARIO_SESSAO()");
    }
}

void dropFromDual(QVector<SqlToken> &t)
{
    for (int i = 0; i < t.size(); ++i) {
        if (!t[i].isWord("FROM"))
            continue;
        const int next = nextSignificant(t, i + 1);
        if (next < 0 || !t[next].isWord("DUAL") || beforeDot(t, next))
            continue;
        // FROM, DUAL and what lies between them go together. The next token then slides into
        // position i, and stepping back makes the loop look at it.
        t.remove(i, next - i + 1);
        --i;
    }
}

void rewriteCrossJoinWithCondition(QVector<SqlToken> &t)
{
    for (int i = 0; i < t.size(); ++i) {
        if (!t[i].isWord("CROSS"))
            continue;
        const int join = nextSignificant(t, i + 1);
        if (join < 0 || !t[join].isWord("JOIN"))
            continue;
        // Looks for an ON that belongs to this join, at its own parenthesis level. In "a CROSS
        // JOIN b JOIN c ON ..." the second JOIN ends the search, so the condition stays with c and
        // CROSS is kept.
        int depth = 0;
        bool condition = false;
        for (int k = join + 1; k < t.size(); ++k) {
            if (t[k].isSymbol(QLatin1Char('('))) {
                ++depth;
            } else if (t[k].isSymbol(QLatin1Char(')'))) {
                // A closing parenthesis without an opening one ends the subquery that holds the
                // join; what follows belongs to the outer statement.
                if (--depth < 0)
                    break;
            } else if (depth == 0 && t[k].isWord("ON")) {
                // ON is also a clause word, so it has to be tested before the branch that stops at
                // those.
                condition = true;
                break;
            } else if (depth == 0 && (t[k].isSymbol(QLatin1Char(',')) || t[k].isSymbol(QLatin1Char(';'))
                                      || (t[k].kind == Kind::Word && isClauseWord(t[k])))) {
                break;
            }
        }
        if (condition)
            t.remove(i, join - i); // "CROSS " goes, "JOIN" stays
    }
}

void rewriteRealCasts(QVector<SqlToken> &t)
{
    for (int i = 0; i < t.size(); ++i) {
        if (!t[i].isWord("AS"))
            continue;
        const int next = nextSignificant(t, i + 1);
        // PostgreSQL's REAL is a four-byte float: 1234567.89 would be held as 1234567.875, while
        // NUMERIC keeps the decimals.
        if (next >= 0 && t[next].isWord("REAL"))
            t[next].text = QStringLiteral("NUMERIC");
    }
}

void rewriteCollations(QVector<SqlToken> &t)
{
    for (int i = 0; i < t.size(); ++i) {
        if (!t[i].isWord("COLLATE"))
            continue;
        const int name = nextSignificant(t, i + 1);
        // A name that already has a schema, or is quoted, stays. The result is one token with the
        // dot inside, which this test does not recognise, so the pass must run only once over a
        // list.
        if (name < 0 || t[name].kind != Kind::Word || beforeDot(t, name))
            continue;
        t[name].text = QStringLiteral("talvo.") + t[name].text.toLower();
    }
}

void rewriteFunctionForms(QVector<SqlToken> &t)
{
    // Matched against the string token with its quotes: '+7 days' captures "+" and "7", and '7
    // day' captures an empty sign, which is read as plus.
    static const QRegularExpression dayShift(QStringLiteral("^'\\s*([+-]?)(\\d+)\\s+days?\\s*'$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QVector<SqlToken> out;
    out.reserve(t.size());
    for (int i = 0; i < t.size(); ++i) {
        const bool candidate = (t[i].isWord("DATE") || t[i].isWord("DECODE")) && !afterDot(t, i);
        const int open = candidate ? nextSignificant(t, i + 1) : -1;
        const int close = open >= 0 && t[open].isSymbol(QLatin1Char('(')) ? closingParen(t, open) : -1;
        // Without a balanced argument list the word is a column, a type name or a literal's
        // prefix, as in DATE '2024-01-31', and is copied as it stands.
        if (close < 0) {
            out << t[i];
            continue;
        }
        QVector<QVector<SqlToken>> args = arguments(t, open, close);
        // Arguments are rewritten on their own lists first, since the jump to `close` below skips
        // their original tokens; this is how a DECODE inside a DECODE is reached.
        for (QVector<SqlToken> &arg : args)
            rewriteFunctionForms(arg);
        if (t[i].isWord("DATE")) {
            QRegularExpressionMatch shift;
            if (args.size() == 2) {
                const int s = nextSignificant(args[1], 0);
                if (s >= 0 && args[1][s].kind == Kind::String)
                    shift = dayShift.match(args[1][s].text);
            }
            // With any other second argument only the word is copied. The loop then walks through
            // the original arguments, so calls nested in them are still rewritten.
            if (args.size() != 1 && !shift.hasMatch()) {
                out << t[i];
                continue;
            }
            // The outer parentheses keep the sum one operand: in "d - DATE(x, '+7 day')" the whole
            // shifted date is subtracted.
            if (shift.hasMatch())
                out << symbol("(");
            append(out, "CAST(");
            out += args[0];
            append(out, " AS DATE)");
            if (shift.hasMatch()) {
                // PostgreSQL adds whole days to a date as a plain integer, so '-3 days' ends the
                // expression with " - 3)".
                const QString sign = shift.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QStringLiteral("+");
                out << word(QStringLiteral(" %1 %2)").arg(sign, shift.captured(2)));
            }
        } else {
            if (args.size() < 3) {
                out << t[i];
                continue;
            }
            append(out, "CASE");
            // Search and result come in pairs from index 1. DECODE(e, 1, 'a', 2, 'b', 'c') has six
            // arguments: k takes 1 and 3, stops at 5, and argument 5 becomes the ELSE. With five
            // arguments nothing is left and an unmatched value gives NULL.
            int k = 1;
            for (; k + 1 < args.size(); k += 2) {
                append(out, " WHEN (");
                out += args[0];
                // DECODE treats two NULLs as equal, which "=" would not. The parentheses keep an
                // operand with operators of its own together.
                append(out, ") IS NOT DISTINCT FROM (");
                out += args[k];
                append(out, ") THEN ");
                out += args[k + 1];
            }
            if (k < args.size()) {
                append(out, " ELSE ");
                out += args[k];
            }
            append(out, " END");
        }
        i = close;
    }
    t = out;
}

void nameSubqueries(QVector<SqlToken> &t)
{
    int named = 0;
    for (int i = 0; i < t.size(); ++i) {
        if (!t[i].isSymbol(QLatin1Char('(')))
            continue;
        const int prev = prevSignificant(t, i - 1);
        if (prev < 0 || !(t[prev].isWord("FROM") || t[prev].isWord("JOIN")))
            continue;
        const int close = closingParen(t, i);
        if (close < 0)
            continue;
        const int next = nextSignificant(t, close + 1);
        const bool hasName = next >= 0
                             && ((t[next].kind == Kind::Word && !isClauseWord(t[next])) || t[next].kind == Kind::QuotedName);
        // The loop goes on inside the parentheses, so nested subqueries are named too: the outer
        // one gets SUBCONSULTA_1, the inner SUBCONSULTA_2. The insertion lies behind i and leaves
        // the position valid, and the count keeps the names distinct within one call.
        if (!hasName)
            t.insert(close + 1, word(QStringLiteral(" SUBCONSULTA_%1").arg(++named)));
    }
}

namespace {

// Where the column of "x LIKE" (or "x NOT LIKE") begins in `out`, or -1 when the operand is not a
// plain column (a call or a parenthesized expression is left as it is).
int likeOperandStart(const QVector<SqlToken> &out, int &end)
{
    // `end` is set to the column's last token, before any NOT. For "A.NAME NOT LIKE" it is NAME,
    // and the walk below moves the start back to A.
    end = prevSignificant(out, out.size() - 1);
    if (end >= 0 && out[end].isWord("NOT"))
        end = prevSignificant(out, end - 1);
    if (end < 0 || !(out[end].kind == Kind::QuotedName || out[end].kind == Kind::Word))
        return -1;
    int start = end;
    for (;;) {
        const int dot = prevSignificant(out, start - 1);
        if (dot < 0 || !out[dot].isSymbol(QLatin1Char('.')))
            break;
        const int owner = prevSignificant(out, dot - 1);
        if (owner < 0 || !(out[owner].kind == Kind::QuotedName || out[owner].kind == Kind::Word))
            break;
        start = owner;
    }
    return start;
}

} // namespace

void castTextComparisons(QVector<SqlToken> &t)
{
    QVector<SqlToken> out;
    out.reserve(t.size());
    for (int i = 0; i < t.size(); ++i) {
        if ((t[i].isWord("UPPER") || t[i].isWord("LOWER")) && !afterDot(t, i)) {
            const int open = nextSignificant(t, i + 1);
            const int close = open >= 0 && t[open].isSymbol(QLatin1Char('(')) ? closingParen(t, open) : -1;
            QVector<QVector<SqlToken>> args = close >= 0 ? arguments(t, open, close) : QVector<QVector<SqlToken>>();
            if (args.size() == 1) {
                // The argument is handled by its own call because the jump to `close` passes over
                // it; a LIKE or a nested UPPER in it would otherwise be missed.
                castTextComparisons(args[0]);
                // As tokens, so that a LIKE after the call sees its closing parenthesis.
                out << t[i];
                out += tokenizeSql(QStringLiteral("(CAST("));
                out += args[0];
                out += tokenizeSql(QStringLiteral(" AS TEXT))"));
                i = close;
                continue;
            }
        }
        if (t[i].isWord("LIKE")) {
            int end = -1;
            const int start = likeOperandStart(out, end);
            if (start >= 0) {
                // Inserted from back to front so that `start` stays valid. Both closing pieces go
                // to the same index, the later one pushing ")" behind " AS TEXT", and the opening
                // pair works the same way: A.NAME becomes CAST(A.NAME AS TEXT).
                out.insert(end + 1, symbol(")"));
                out.insert(end + 1, word(QStringLiteral(" AS TEXT")));
                out.insert(start, symbol("("));
                out.insert(start, word(QStringLiteral("CAST")));
            }
        }
        out << t[i];
    }
    t = out;
}

} // namespace db::pgsyntax
