#pragma once

#include "PageSource.h"

#include <QString>

namespace report {

// Writes a report straight to a PDF file, without any dialog: one PDF page per report page, text
// kept as text. The file appears only when every page is written: a cancelled or failed export
// leaves whatever was there before untouched and no partial file behind.
class PdfExporter
{
public:
    // Generates the report first when it is not generated yet. `progress` is told each page
    // written and may cancel. Returns false when cancelled or failed (`errorMessage` says why).
    static bool exportToFile(PageSource &source, const QString &fileName, const PageProgress &progress = {},
                             QString *errorMessage = nullptr);
};

} // namespace report
