#include "ReportProgress.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProgressDialog>

namespace preview {

namespace {
// Keeps the window responsive without paying for an event round on every page.
constexpr qint64 kEventsEveryMs = 40;
} // namespace

ReportProgress::ReportProgress(QWidget *parent, QString labelFormat, int totalPages, int showAfterMs)
    : m_parent(parent), m_labelFormat(std::move(labelFormat)), m_totalPages(totalPages),
      m_showAfterMs(showAfterMs)
{
    m_clock.start();
}

ReportProgress::~ReportProgress()
{
    delete m_dialog.data();
}

bool ReportProgress::step(int pageNumber)
{
    if (m_cancelled)
        return false;
    const qint64 now = m_clock.elapsed();
    if (!m_dialog && now >= m_showAfterMs)
        showDialog();
    if (!m_dialog)
        return true;

    QString label = m_labelFormat.arg(QLocale().toString(pageNumber));
    if (m_totalPages > 0) {
        label = label.arg(QLocale().toString(m_totalPages));
        m_dialog->setValue(qMin(pageNumber, m_totalPages));
    }
    m_dialog->setLabelText(label);
    if (m_lastEventsAt < 0 || now - m_lastEventsAt >= kEventsEveryMs) {
        m_lastEventsAt = now;
        QCoreApplication::processEvents();
    }
    m_cancelled = m_dialog && m_dialog->wasCanceled();
    return !m_cancelled;
}

void ReportProgress::showDialog()
{
    m_dialog = new QProgressDialog(m_parent);
    m_dialog->setObjectName(QStringLiteral("ReportProgress"));
    m_dialog->setWindowTitle(QStringLiteral("Aguarde"));
    m_dialog->setCancelButtonText(QStringLiteral("Cancelar"));
    m_dialog->setWindowModality(m_parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Without activation the focus stays where it was, so no exit or enter step of the
    // window underneath runs because of the dialog.
    m_dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setRange(0, m_totalPages); // 0..0: the count is not known while generating
    m_dialog->show();
}

} // namespace preview
