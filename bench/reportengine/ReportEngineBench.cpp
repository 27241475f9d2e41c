// Produces the largest layouts from 50,000 synthetic rows and prints how long pagination and the
// PDF export take, the peak memory and the file size.
// Usage: talvo_reportengine_bench [rows] [dir] [layout,layout...] (the PDFs are kept in `dir` when given).

#include "report/layouts/ReportLayoutSet.h"
#include "reportengine/PdfExporter.h"
#include "reportengine/VectorRowSource.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

namespace {

QString peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    return QStringLiteral("?");
}

// Processor time of this process, which a shared machine's load does not inflate as it does the clock.
qint64 cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
         + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// Rows in the order the report queries return them: by family, then cost object, then kind.
std::shared_ptr<report::VectorRowSource> syntheticRows(int count)
{
    auto rows = std::make_shared<report::VectorRowSource>(QStringList{
        "TIPO", "DOCUMENTO", "USUARIO", "CODIGO_FAMILIA", "DESC_FAMILIA", "CODIGO_OBJETO_CUSTO",
        "DESC_OBJETO_CUSTO", "CODIGO_EMPENHO", "CODIGO_MATERIAL", "DESC_MATERIAL", "UND_MATERIAL", "QUANTIDADE",
        "VALOR", "VALOR_UNITARIO_MEDIO", "P_DATA_INICIAL", "P_DATA_FINAL", "DESC_TIPO", "DATA_ENTRADA",
        "DESC_EMPENHO"});
    using V = db::Variant;
    const V dataInicial = V::fromDate(QDateTime(QDate(2024, 1, 1), QTime()));
    const V dataFinal = V::fromDate(QDateTime(QDate(2024, 12, 31), QTime()));
    const QStringList tipos{"A", "D", "R"};
    const QStringList descTipos{"APLICAÇÃO DIRETA", "DEVOLUÇÃO", "REQUISIÇÃO"};
    for (int i = 0; i < count; ++i) {
        const int familia = i / 2500;
        const int objeto = i / 250;
        const int tipo = (i / 40) % 3;
        const double quantidade = (tipo == 1 ? -1 : 1) * (1 + i % 17);
        const double valor = quantidade * (3.75 + i % 101);
        rows->addRow({V::fromString(tipos[tipo]), V::fromInt64(100000 + i), V::fromString("USUARIO" + QString::number(i % 7)),
                      V::fromInt64(familia), V::fromString(QStringLiteral("FAMÍLIA %1").arg(familia, 3, 10, QLatin1Char('0'))),
                      V::fromInt64(objeto), V::fromString(QStringLiteral("OBJETO DE CUSTO %1").arg(objeto, 4, 10, QLatin1Char('0'))),
                      V::fromInt64(i % 900), V::fromInt64(i % 5000),
                      V::fromString(QStringLiteral("MATERIAL DE CONSUMO NÚMERO %1 COM DESCRIÇÃO LONGA").arg(i % 5000)),
                      V::fromString("UN"), V::fromDouble(quantidade), V::fromDouble(valor), V::fromDouble(valor / quantidade),
                      dataInicial, dataFinal, V::fromString(descTipos[tipo]),
                      V::fromDate(QDateTime(QDate(2024, 1, 1).addDays(i % 365), QTime(8 + i % 9, i % 60))),
                      V::fromString(QStringLiteral("EMPENHO %1").arg(i % 900))});
    }
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QGuiApplication app(argc, argv);
    const int rowCount = argc > 1 ? std::max(1, atoi(argv[1])) : 50000;
    QTemporaryDir temp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();

    report::LayoutServices services;
    services.usuario = [] { return QStringLiteral("BENCH"); };
    services.logotipoEmpresa = [] {
        QImage logo(600, 200, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        return std::optional<QImage>(logo);
    };
    report::ReportLayoutSet layouts(services);
    const auto rows = syntheticRows(rowCount);
    std::printf("%d rows; peak memory after building them: %s\n", rowCount, qPrintable(peakMemory()));
    std::printf("%-22s %6s %18s %18s %10s %13s\n", "layout", "pages", "paginate ms (cpu)", "pdf ms (cpu)",
                "pdf size", "peak memory");

    const QStringList names = argc > 3 ? QString::fromLocal8Bit(argv[3]).split(u',')
                                       : QStringList{"ppReport_FOM", "ppReport_FAnalitico", "ppReport_OAnalitico",
                                                     "ppReport_OM"};
    for (const QString &name : names) {
        report::ReportLayout &layout = layouts.layout(name);
        layout.setRowSource(rows);
        QElapsedTimer timer;
        timer.start();
        qint64 cpu = cpuMs();
        layout.report().generate();
        const qint64 paginateMs = timer.elapsed();
        const qint64 paginateCpu = cpuMs() - cpu;

        const QString file = folder + u'/' + name + QStringLiteral(".pdf");
        timer.restart();
        cpu = cpuMs();
        QString error;
        if (!report::PdfExporter::exportToFile(layout.report(), file, {}, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error));
            return 1;
        }
        const qint64 pdfMs = timer.elapsed();
        const qint64 pdfCpu = cpuMs() - cpu;
        std::printf("%-22s %6d %9lld (%6lld) %9lld (%6lld) %7.1f MB %13s\n", qPrintable(name),
                    layout.report().pageCount(), paginateMs, paginateCpu, pdfMs, pdfCpu,
                    QFileInfo(file).size() / 1048576.0, qPrintable(peakMemory()));
        std::fflush(stdout);
    }
    return 0;
}
