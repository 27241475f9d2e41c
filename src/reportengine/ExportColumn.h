#pragma once

#include <QString>
#include <Qt>

namespace report {

// One column of a report seen as a table: a field of the detail band with the caption printed above it.
struct ExportColumn
{
    QString field;   // column of the rows
    int source = -1; // index of that column in the rows; -1 when the rows lack it
    QString heading; // empty when the layout prints no caption above the field
    QString format;  // the field's display format
    Qt::Alignment alignment = Qt::AlignLeft;
    qreal widthMm = 0;
    // A change column (the detail's change item): the change in percent from the column whose field
    // is `against` to the one whose field is `field`, as a formula of the row's two cells.
    QString against;
};

} // namespace report
