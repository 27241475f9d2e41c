#pragma once

#include "shell/PluginExports.h"

#include <QString>
#include <QStringList>

// The report library loaded by name, as the ERP loads its plug-ins.
class PluginLibrary
{
public:
    explicit PluginLibrary(const QString &path); // throws std::runtime_error when it cannot load
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary &) = delete;
    PluginLibrary &operator=(const PluginLibrary &) = delete;

    // Each call returns the export's status; on failure `error` gets the library's message.
    bool dbSync(void *connection, QString *error);
    bool dbSyncPg(void *connection, QString *error);
    bool exFRConsumoObjetoCusto(bool modal, QString *error);
    // The report written to files without a window: plugin::Ok, plugin::Refused (a validation of the
    // run refused the filters; `message` is its text) or plugin::Failed (`message` says why).
    // Empty file names write no such file; a PDF or a workbook must be asked for.
    int exRConsumoObjetoCustoArquivo(const QStringList &filtros, const QString &pdfFile, const QString &csvFile,
                                     const QString &xlsxFile, QString *message);
    bool libExit(QString *error);
    // The cancel export itself, for a signal handler to call.
    LibCancelaFn cancelFunction() const { return m_cancel; }
    // The plug-in's own version.
    QString version() const;
    void unload();

    // The installed plug-in when the host is installed, the build tree's otherwise.
    static QString defaultPath();

private:
    bool check(int status, QString *error) const;

    void *m_handle = nullptr;
    DBSyncFn m_dbSync = nullptr;
    DBSyncFn m_dbSyncPg = nullptr;
    ExFRConsumoObjetoCustoFn m_exReport = nullptr;
    LibExitFn m_libExit = nullptr;
    ExRConsumoObjetoCustoArquivosFn m_exReportFile = nullptr;
    LibUltimoErroFn m_lastError = nullptr;
    LibCancelaFn m_cancel = nullptr;
    LibVersaoFn m_version = nullptr;
};
