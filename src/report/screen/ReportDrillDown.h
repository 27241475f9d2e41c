#pragma once

#include "DrillDownRequest.h"
#include "ReportOutput.h"

class QWidget;

namespace report {

// The analytic report of a summary's slice, run as the batch runs a report: a screen that is never
// shown takes the filters through its fields and exit steps and runs the same exit steps and report
// run, so every rule of a run (rights, staging, validations) holds. Its statements show the wait
// over `over`, and "Cancela" ends the run quietly. The report goes to `output`, by default a second
// preview over `over`, titled with the request's title, that returns when closed.
// A refusal or failure is thrown, for the caller's guard to show in the error dialog.
class ReportDrillDown
{
public:
    static void run(const DrillDownRequest &request, QWidget *over, const ReportOutput &output = {});

    // The default output: the analytic pages in a preview over `over`, which can print and export
    // like any report's.
    static void showOver(ReportLayout &layout, db::Query &query, const QString &title, QWidget *over);
};

} // namespace report
