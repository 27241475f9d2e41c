#include "ReportExport.h"

#include "ExportFileName.h"
#include "ReportProgress.h"
#include "reportengine/PdfExporter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLocale>

#include <stdexcept>

namespace preview {

QString showExportDialog(const QStringList &filters, QString *chosenFilter, const QString &suggestedName,
                         QWidget *parent)
{
    return showExportDialog(filters, chosenFilter, suggestedName, parent, nullptr);
}

QString showExportDialog(const QStringList &filters, QString *chosenFilter, const QString &suggestedName,
                         QWidget *parent, bool *includeChart)
{
    // Qt's own texts of the dialog (columns, places, the question before replacing a file) come from
    // the translation the application object loads; its main captions are set here in any case.
    QFileDialog dialog(parent, QStringLiteral("Exporta o relatório"), suggestedName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(*chosenFilter);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Salvar em:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Salvar"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    QCheckBox *chart = nullptr;
    if (includeChart) {
        // The choice needs Qt's own dialog, whose grid takes one more row below the kind.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
            chart = new QCheckBox(QStringLiteral("Incluir gráfico"), &dialog);
            chart->setObjectName(QStringLiteral("ckIncluirGrafico"));
            chart->setToolTip(QStringLiteral("Acrescenta os gráficos ao PDF (uma página ao final) ou à planilha "
                                             "(a folha \"Gráfico\")"));
            chart->setChecked(*includeChart);
            grid->addWidget(chart, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (chart)
        *includeChart = chart->isChecked();
    *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}

ReportExport::ReportExport()
    : m_fileStep([choice = m_chartChoice](const QStringList &filters, QString *chosenFilter, const QString &name,
                                          QWidget *parent) {
          return showExportDialog(filters, chosenFilter, name, parent, choice->get());
      })
{
}

ExportFormat ReportExport::pdfFormat(report::PageSource &pages)
{
    return {QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral("pdf"), QStringLiteral("Exportando a página %1 ..."),
            [&pages](const QString &file, const report::PageProgress &progress, QString *error) {
                return report::PdfExporter::exportToFile(pages, file, progress, error);
            },
            true};
}

QString exportScopeText(const ExportFormat &format, int stoppedAt)
{
    if (stoppedAt <= 0)
        return {};
    return format.writesPages ? QStringLiteral("só as %1 páginas geradas").arg(QLocale().toString(stoppedAt))
                              : QStringLiteral("o relatório inteiro");
}

QString exportFilterText(const ExportFormat &format, int stoppedAt)
{
    if (stoppedAt <= 0)
        return format.filter;
    const QString scope = exportScopeText(format, stoppedAt);
    // Before the pattern, which the dialog reads from the last parentheses.
    const qsizetype pattern = format.filter.lastIndexOf(u'(');
    if (pattern <= 0)
        return format.filter + QStringLiteral(" - ") + scope;
    return format.filter.left(pattern).trimmed() + QStringLiteral(" - ") + scope + u' ' + format.filter.mid(pattern);
}

QString ReportExport::run(report::PageSource &pages, QWidget *parent)
{
    const QVector<ExportFormat> formats = m_formats.isEmpty() ? QVector<ExportFormat>{pdfFormat(pages)} : m_formats;
    const int stoppedAt = pages.isStopped() ? pages.pageCount() : 0;
    QStringList filters;
    for (const ExportFormat &f : formats)
        filters.append(exportFilterText(f, stoppedAt));
    QString chosenFilter = filters.first();
    // Named as printing names it, with the suffix of the kind offered first (the dialog swaps the
    // suffix when the user picks another kind).
    const QString suggested = ExportFileName::suggestedForUser(pages.documentName(), formats.first().suffix);
    QString fileName = m_fileStep(filters, &chosenFilter, suggested, parent);
    if (fileName.isEmpty())
        return {};

    // The kind is the file's suffix when it names one of them, else the kind picked in the dialog.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    auto format = std::find_if(formats.begin(), formats.end(), [&](const ExportFormat &f) { return f.suffix == suffix; });
    if (format == formats.end()) {
        const qsizetype chosen = filters.indexOf(chosenFilter);
        format = chosen >= 0 ? formats.begin() + chosen : formats.begin();
        fileName += u'.' + format->suffix;
    }

    ReportProgress progress(parent, format->progressLabel, 0, m_progressDelayMs);
    QString error;
    if (format->write(fileName, progress.callback(), &error)) {
        ExportFileName::remember(fileName);
        m_lastScope = exportScopeText(*format, stoppedAt);
        return fileName;
    }
    if (progress.wasCancelled())
        return {};
    throw std::runtime_error(error.toStdString());
}

} // namespace preview
