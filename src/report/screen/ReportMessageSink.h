#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace report {

// Where the run's validation messages go. On screen it is the message box with one OK button; a run
// without a user (the batch mode) puts a sink of its own in its place that records the message.
using ReportMessageSink = std::function<void(QMessageBox::Icon icon, const QString &text, QWidget *parent)>;

} // namespace report
