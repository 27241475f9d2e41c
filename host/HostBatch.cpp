#include "HostBatch.h"

#include "HostOptions.h"
#include "PluginLibrary.h"

#include <QTextStream>

#include <cstdio>

int runReportBatch(PluginLibrary &library, const HostOptions &options)
{
    QString message;
    const int status = library.exRConsumoObjetoCustoArquivo(options.filtros, options.relatorioPdf,
                                                            options.relatorioCsv, &message);
    if (status == plugin::Ok) {
        QTextStream(stdout) << "Relatório gravado em " << options.relatorioPdf
                            << (options.relatorioCsv.isEmpty() ? QString() : " e " + options.relatorioCsv) << Qt::endl;
        return 0;
    }
    QTextStream(stderr) << message << Qt::endl;
    return status == plugin::Refused ? 2 : 1;
}
