/*
 * Runs the report through the library and turns its status into the process's exit status. During
 * the run a stop signal reaches the library through a file-level pointer, because a signal handler
 * receives nothing but the signal's number.
 */
#include "HostBatch.h"

#include "HostOptions.h"
#include "PluginLibrary.h"
#include "StopSignalScope.h"

#include <QTextStream>

#include <cstdio>

namespace {

LibCancelaFn cancelReport = nullptr;

void onStopSignal(int)
{
    if (cancelReport)
        cancelReport();
}

// SIGINT and SIGTERM ask the library to stop the report instead of ending the process on the spot,
// so that it leaves no partial file.
class StopSignals
{
public:
    // The handler is installed before the pointer is set and outlives its clearing, so
    // onStopSignal has to tolerate null.
    explicit StopSignals(LibCancelaFn cancel) : m_scope(onStopSignal) { cancelReport = cancel; }
    ~StopSignals() { cancelReport = nullptr; }
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

private:
    StopSignalScope m_scope;
};

} // namespace

int runReportBatch(PluginLibrary &library, const HostOptions &options)
{
    QString message;
    const StopSignals stopSignals(library.cancelFunction());
    const int status = library.exRConsumoObjetoCustoArquivo(options.filtros, options.relatorioPdf,
                                                            options.relatorioCsv, options.relatorioXlsx, &message);
    if (status == plugin::Ok) {
        QStringList files;
        for (const QString &file : {options.relatorioPdf, options.relatorioXlsx, options.relatorioCsv})
            if (!file.isEmpty())
                files.append(file);
        // takeLast needs an entry; HostOptions::parse ensures one by demanding a PDF or a workbook
        // for a batch run. With a.pdf and a.csv the line ends in "a.pdf e a.csv".
        const QString last = files.takeLast();
        QTextStream(stdout) << "Relatório gravado em " << (files.isEmpty() ? last : files.join(", ") + " e " + last)
                            << Qt::endl;
        return 0;
    }
    QTextStream(stderr) << message << Qt::endl;
    return status == plugin::Refused ? 2 : 1;
}
