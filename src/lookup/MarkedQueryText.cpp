/*
 * Keeps a lookup's SQL as a list of entries whose two SQL comments mark where the search condition
 * and the sort go. The wrapping functions build that list, and the two replace functions find
 * their place by looking for the markers, so both markers must still be there on every later call.
 */
#include "lookup/MarkedQueryText.h"

#include "lookup/SearchCase.h"

namespace lookup {

const QString MarkedQueryText::WhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString MarkedQueryText::OrderByMarker = QStringLiteral("/* Clausula ORDER BY */");
const QString MarkedQueryText::LinguisticCollation = QStringLiteral(" COLLATE WEST_EUROPEAN");

QStringList MarkedQueryText::wrapped(const QString &sql, const QString &orderField)
{
    QStringList entries{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), WhereMarker, OrderByMarker};
    if (!orderField.isEmpty())
        entries << QStringLiteral("ORDER BY ") + quotedName(orderField.trimmed());
    return entries;
}

QStringList MarkedQueryText::wrappedAsT(const QString &sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), WhereMarker, OrderByMarker};
}

int MarkedQueryText::lastEntryContaining(const QStringList &entries, const QString &text)
{
    // Starting at 0 makes "not found" look like a match in the first entry. Taking the last match
    // lets the real marker win over the same text inside the caller's SQL.
    int position = 0;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).contains(text))
            position = i;
    return position;
}

void MarkedQueryText::replaceWhere(QStringList &entries, const QString &whereCondition)
{
    // With the markers at 3 and 4, one entry goes and two come in, so ORDER BY moves to 5; the
    // next search removes two and inserts two, and the list stops growing.
    const int w = lastEntryContaining(entries, WhereMarker);
    const int o = lastEntryContaining(entries, OrderByMarker);
    // The WHERE marker and the entry an earlier search put after it go; the ORDER BY part stays.
    for (int i = 0; i < o - w; ++i)
        entries.removeAt(w);
    entries.insert(w, WhereMarker);
    entries.insert(w + 1, QStringLiteral("WHERE ") + whereCondition);
}

void MarkedQueryText::replaceOrderBy(QStringList &entries, const QString &fieldName, bool text)
{
    // An ORDER BY added by wrapped sits after the marker, so it goes as well.
    const int k = lastEntryContaining(entries, OrderByMarker);
    while (entries.size() > k)
        entries.removeLast();
    entries << OrderByMarker << QStringLiteral("ORDER BY ") + quotedName(fieldName) + (text ? LinguisticCollation : QString());
}

} // namespace lookup
