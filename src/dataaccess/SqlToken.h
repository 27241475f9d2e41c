#pragma once

#include <QString>
#include <QVector>

namespace db {

// One lexical piece of a statement. Quotes and comments are kept whole so that nothing inside them
// is ever taken for a parameter or a name.
struct SqlToken
{
    enum class Kind { Space, Comment, String, QuotedName, Param, Word, Number, Symbol };
    Kind kind;
    QString text;

    bool isWord(const char *upper) const
    {
        return kind == Kind::Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QChar c) const { return kind == Kind::Symbol && text.size() == 1 && text[0] == c; }
    bool isBlank() const { return kind == Kind::Space || kind == Kind::Comment; }
    // For Param tokens: the name without the colon.
    QString paramName() const { return text.mid(1); }
};

QVector<SqlToken> tokenizeSql(const QString &sql);
QString joinTokens(const QVector<SqlToken> &tokens);

// The first token at or after `from` (or at or before it) that is neither space nor comment; -1 if none.
int nextSignificant(const QVector<SqlToken> &t, int from);
int prevSignificant(const QVector<SqlToken> &t, int from);

} // namespace db
