#include "HostBatch.h"

#include "HostOptions.h"
#include "PluginLibrary.h"

#include <QTextStream>

#include <cstdio>

int runReportBatch(PluginLibrary &library, const HostOptions &options)
{
    QString message;
    const int status = library.exRConsumoObjetoCustoArquivo(options.filtros, options.relatorioPdf,
                                                            options.relatorioCsv, options.relatorioXlsx, &message);
    if (status == plugin::Ok) {
        QStringList files;
        for (const QString &file : {options.relatorioPdf, options.relatorioXlsx, options.relatorioCsv})
            if (!file.isEmpty())
                files.append(file);
        const QString last = files.takeLast();
        QTextStream(stdout) << "Relatório gravado em " << (files.isEmpty() ? last : files.join(", ") + " e " + last)
                            << Qt::endl;
        return 0;
    }
    QTextStream(stderr) << message << Qt::endl;
    return status == plugin::Refused ? 2 : 1;
}
