#pragma once

class PluginLibrary;
struct HostOptions;

// The report without a display: the library writes the PDF (and the CSV) through its screen, which
// it never shows. Returns the process's exit status: 0 written, 2 refused by a validation of the
// report run (its message alone on standard error), 1 any other failure (its message on standard
// error).
int runReportBatch(PluginLibrary &library, const HostOptions &options);
