#pragma once

#include "PageAccess.h"
#include "TextMatch.h"

#include <QRectF>
#include <QString>
#include <QVector>

namespace report {

// Finds a text in the pages' texts as laid out, without painting anything: the preview's search.
// Letter case is ignored; each display text is searched on its own (a match never spans two).
class TextSearch
{
public:
    // Every occurrence, in page order and, within a page, in the order the texts were placed.
    static QVector<TextMatch> findAll(const PageAccess &pages, const QString &needle);

    // The box of the matched letters on their page, in millimetres, measured with the widths the
    // pages are painted with.
    static QRectF matchRectMm(const PageAccess &pages, const TextMatch &match);
};

} // namespace report
