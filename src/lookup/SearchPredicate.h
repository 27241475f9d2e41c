#pragma once

#include <QString>
#include <QStringList>

namespace lookup {

// The comparison that follows the column expression in a search's WHERE entry, with a placeholder
// where the value goes, and the pattern or value to bind to it. The typed word never becomes SQL.
struct SearchPredicate
{
    QString comparison; // "LIKE :VALOR_PESQUISA", "<= :VALOR_PESQUISA", ...
    QString value;
};

// The parameter that carries the search value in every search text.
inline const QString SearchParam = QStringLiteral("VALOR_PESQUISA");

// Leading and trailing blanks and control characters removed.
QString trimControls(const QString &text);

// "Contendo", "Iniciado" and "Finalizado" (compared exactly) become LIKE with the percent signs
// around the value; any other text is taken as the SQL operator and the value compared as it is.
SearchPredicate predicado(const QString &operador, const QString &valor);

// The operator lists, in the order the dialogs offer them.
QStringList operatorsLikeFirst();    // "Iniciado", "Finalizado", "Contendo", "=", ...
QStringList operatorsContainsFirst(); // "Contendo", "Iniciado", "Finalizado", "=", ...

} // namespace lookup
