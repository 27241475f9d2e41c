#pragma once

#include "LayoutBand.h"

#include <QString>

namespace report {

// A group that starts at the first row and whenever its break field changes (two NULLs are equal).
struct LayoutGroup
{
    QString name;
    QString breakField;
    // Moved whole to the next page when it does not fit on the current one but fits on a page.
    bool keepTogether = false;
    LayoutBand header;
    LayoutBand footer;
};

} // namespace report
