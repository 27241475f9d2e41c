#pragma once

#include <QString>
#include <QStringList>

namespace lookup {

// The text of a lookup's query as entries: the caller's SELECT wrapped as an inline view, followed
// by two comment entries that anchor the search's WHERE entry and the sort's ORDER BY entry, so
// that a search and a sort each rewrite their own part and keep the other's.
class MarkedQueryText
{
public:
    static const QString WhereMarker;   // "/* Clausula WHERE */"
    static const QString OrderByMarker; // "/* Clausula ORDER BY */"

    // "SELECT * FROM (", sql, ")", the two markers and, when orderField is not blank, its ORDER BY.
    static QStringList wrapped(const QString &sql, const QString &orderField = {});
    // The multi-choice dialog's form: "SELECT T.*  FROM (", sql, ") T ", the two markers.
    static QStringList wrappedAsT(const QString &sql);

    // Position of the last entry containing the text anywhere; 0 when none does.
    static int lastEntryContaining(const QStringList &entries, const QString &text);

    // Drops an earlier WHERE entry and puts the marker and "WHERE <whereCondition>" before the
    // ORDER BY marker.
    static void replaceWhere(QStringList &entries, const QString &whereCondition);
    // Everything from the ORDER BY marker on becomes the marker and "ORDER BY <quoted field>"; a text
    // field is ordered as the server orders text for its users (COLLATE WEST_EUROPEAN), not by bytes.
    static void replaceOrderBy(QStringList &entries, const QString &fieldName, bool text = false);
    static const QString LinguisticCollation; // " COLLATE WEST_EUROPEAN"
};

} // namespace lookup
