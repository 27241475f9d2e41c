/*
 * Splits SQL text into tokens and joins them again. The tokens cover the text without gaps, blanks
 * and comments included, so joining an unedited list gives back the input exactly. Nothing is
 * rejected: an unclosed quote or comment simply runs to the end. The two search functions let
 * rewriting code step over blank tokens in either direction.
 */
#include "SqlToken.h"

namespace db {

namespace {
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}
} // namespace

QVector<SqlToken> tokenizeSql(const QString &sql)
{
    QVector<SqlToken> out;
    const int n = int(sql.size());
    int i = 0;
    auto push = [&](SqlToken::Kind k, int from, int to) { out.push_back({k, sql.mid(from, to - from)}); };
    while (i < n) {
        const QChar c = sql[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            push(SqlToken::Kind::Space, start, i);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The line break stays outside the comment and starts the next token.
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            push(SqlToken::Kind::Comment, start, i);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
            push(SqlToken::Kind::Comment, start, i);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside stands for the quote itself.
            ++i;
            // 'it''s' becomes one token, with its outer quotes and the doubled one kept.
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(c == QLatin1Char('\'') ? SqlToken::Kind::String : SqlToken::Kind::QuotedName, start, i);
        } else if (c == QLatin1Char(':') && i + 1 < n && (isNameChar(sql[i + 1]))
                   && !(i > 0 && sql[i - 1] == QLatin1Char(':'))) {
            // Names may start with a digit here, so ":1" is a parameter. In "x::date" neither
            // colon qualifies, and the cast stays two symbols and a word.
            ++i;
            while (i < n && isNameChar(sql[i]))
                ++i;
            push(SqlToken::Kind::Param, start, i);
        } else if (isNameStart(c)) {
            while (i < n && isNameChar(sql[i]))
                ++i;
            push(SqlToken::Kind::Word, start, i);
        } else if (c.isDigit()) {
            // "1e5" splits into the number 1 and the word e5, which join back unchanged.
            while (i < n && (sql[i].isDigit() || sql[i] == QLatin1Char('.')))
                ++i;
            push(SqlToken::Kind::Number, start, i);
        } else {
            // Symbols are single characters, so "<=" arrives as two tokens.
            ++i;
            push(SqlToken::Kind::Symbol, start, i);
        }
    }
    return out;
}

QString joinTokens(const QVector<SqlToken> &tokens)
{
    // No separators are added, so inserted tokens must bring their own spaces.
    QString s;
    for (const SqlToken &t : tokens)
        s += t.text;
    return s;
}

int nextSignificant(const QVector<SqlToken> &t, int from)
{
    // A start past the end gives -1, so callers may pass the index after the last token.
    for (int i = from; i < t.size(); ++i)
        if (!t[i].isBlank())
            return i;
    return -1;
}

int prevSignificant(const QVector<SqlToken> &t, int from)
{
    // A start of -1, as for an empty list, also gives -1.
    for (int i = from; i >= 0; --i)
        if (!t[i].isBlank())
            return i;
    return -1;
}

} // namespace db
