#pragma once

#include "dataaccess/Variant.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>

#include <functional>

namespace report {

// What a report prints besides its rows: the texts of its caption slots, its pictures, fields taken
// from another source's current row (the company line), and the moment it was produced.
struct ReportContext
{
    QHash<QString, QString> captions;
    QHash<QString, QImage> images;
    QHash<QString, db::Variant> fixedFields;
    QDateTime printedAt;
    // Runs each time a group header is about to print, first ones and reprints alike.
    std::function<void(int groupIndex)> beforeGroupHeader;
};

} // namespace report
