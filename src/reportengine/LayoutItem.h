#pragma once

#include "FontStyle.h"

#include <QColor>
#include <QRectF>
#include <QString>

namespace report {

// One item of a band, placed in millimetres from the band's top-left corner.
struct LayoutItem
{
    enum class Kind {
        Text,       // fixed caption
        Slot,       // caption filled at run time (grows to the right up to the printable width)
        Field,      // a column of the current row through a display format
        Total,      // sum of a column over the rows of the enclosing group, or of the report in the summary
        DateTime,   // when the report was produced
        PageNumber, // the current page, from 1
        Rule,       // horizontal line at the top of the box, across its width
        Image,      // a picture stretched into the box
        Change,     // the change in percent from `against` to `name`: of the row, or of their totals
    };

    Kind kind = Kind::Text;
    QString name;   // slot, column or image name; fixed text items keep their own text here
    QString text;   // design caption of Text and Slot items
    QString format; // display format of Field, Total and DateTime items
    QRectF box;     // millimetres, relative to the band
    FontStyle font;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor background;  // invalid: transparent
    bool clip = false;  // data fields are cut at their box; captions overflow as they grow
    // A slot that holds a list of codes joined by this text (a list is shortened by whole codes).
    QString listSeparator;
    // The column a Change item measures from (the earlier period's value).
    QString against;
    // A field that breaks into lines of its box's width, one box height each, and stretches its
    // band to hold them all.
    bool wordWrap = false;
};

} // namespace report
