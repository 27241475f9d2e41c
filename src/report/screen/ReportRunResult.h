#pragma once

#include <QString>

namespace report {

// How a run without a user ended: the report written, refused by one of the run's validations
// (the message the user would have seen), or failed (the failure's text).
struct ReportRunResult
{
    enum class Status { Written, Refused, Failed };

    Status status = Status::Written;
    QString message;

    static ReportRunResult written() { return {}; }
    static ReportRunResult refused(const QString &message) { return {Status::Refused, message}; }
    static ReportRunResult failed(const QString &message) { return {Status::Failed, message}; }
};

} // namespace report
