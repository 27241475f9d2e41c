#include "ReportExport.h"

#include "ReportProgress.h"
#include "reportengine/PdfExporter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QStandardPaths>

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
      }),
      m_suggestedName(QStringLiteral("relatorio"))
{
}

ExportFormat ReportExport::pdfFormat(report::PageSource &pages)
{
    return {QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral("pdf"), QStringLiteral("Exportando a página %1 ..."),
            [&pages](const QString &file, const report::PageProgress &progress, QString *error) {
                return report::PdfExporter::exportToFile(pages, file, progress, error);
            }};
}

QString ReportExport::run(report::PageSource &pages, QWidget *parent)
{
    const QVector<ExportFormat> formats = m_formats.isEmpty() ? QVector<ExportFormat>{pdfFormat(pages)} : m_formats;
    QStringList filters;
    for (const ExportFormat &f : formats)
        filters.append(f.filter);
    QString chosenFilter = filters.first();
    // A bare name lies in the documents folder, or in the home folder where there is none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(folder).exists())
        folder = QDir::homePath();
    const QString suggested = QFileInfo(m_suggestedName).isRelative() ? QDir(folder).filePath(m_suggestedName)
                                                                      : m_suggestedName;
    QString fileName = m_fileStep(filters, &chosenFilter, suggested, parent);
    if (fileName.isEmpty())
        return {};

    // The kind is the file's suffix when it names one of them, else the kind picked in the dialog.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    auto format = std::find_if(formats.begin(), formats.end(), [&](const ExportFormat &f) { return f.suffix == suffix; });
    if (format == formats.end()) {
        format = std::find_if(formats.begin(), formats.end(), [&](const ExportFormat &f) { return f.filter == chosenFilter; });
        if (format == formats.end())
            format = formats.begin();
        fileName += u'.' + format->suffix;
    }

    ReportProgress progress(parent, format->progressLabel, 0, m_progressDelayMs);
    QString error;
    if (format->write(fileName, progress.callback(), &error))
        return fileName;
    if (progress.wasCancelled())
        return {};
    throw std::runtime_error(error.toStdString());
}

} // namespace preview
