#pragma once

#include "ExportFormat.h"

#include <QVector>

#include <memory>

namespace preview {

// Saves the report on screen as a file: asks for the name and kind (offering the report's document
// name by the rule printing uses, ExportFileName), adds the kind's suffix when the name lacks one,
// writes it with the progress window and its cancel, and remembers its folder for the next time. The report run supplies
// the kinds it can write; without them only the pages as PDF are offered.
class ReportExport
{
public:
    ReportExport();

    void setFormats(QVector<ExportFormat> formats) { m_formats = std::move(formats); }
    const QVector<ExportFormat> &formats() const { return m_formats; }
    void setFileStep(ExportFileStep step) { m_fileStep = std::move(step); }
    void setProgressDelayMs(int ms) { m_progressDelayMs = ms; }
    // Offers "Incluir gráfico" in the dialog; the answer goes to `includeChart`, which the writers
    // of the run read. Without it the dialog has no such choice.
    void offerChart(std::shared_ptr<bool> includeChart) { *m_chartChoice = std::move(includeChart); }

    // Returns the file written; empty when the user cancelled the dialog or the run. Throws, with
    // the writer's message, when writing failed.
    QString run(report::PageSource &pages, QWidget *parent);
    // What the last file written holds of a stopped report (exportScopeText); empty when whole.
    QString lastScope() const { return m_lastScope; }

    // The pages as PDF: the kind offered when the run supplies none.
    static ExportFormat pdfFormat(report::PageSource &pages);

private:
    QVector<ExportFormat> m_formats;
    // Shared with the default dialog step, so that an offer made after construction reaches it.
    std::shared_ptr<std::shared_ptr<bool>> m_chartChoice = std::make_shared<std::shared_ptr<bool>>();
    ExportFileStep m_fileStep;
    int m_progressDelayMs = 400;
    QString m_lastScope;
};

} // namespace preview
