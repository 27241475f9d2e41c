/*
 * Streams a row source to a semicolon-separated file through one byte buffer that is emptied
 * whenever it reaches a megabyte. Each value is turned into text by its type, and only free text
 * and column names go through the quoting. Failures to open, write or commit throw, while a stop
 * asked for by the progress callback returns false.
 */
#include "ReportCsvWriter.h"

#include "dataaccess/Variant.h"
#include "reportengine/RowSource.h"

#include <QLocale>
#include <QSaveFile>

#include <stdexcept>

namespace report {

namespace {

constexpr int progressStep = 500;

QString quoted(const QString &text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString doubled = text;
    // Doubling comes before the outer quotes are added, which must stay single: a"b becomes
    // "a""b".
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

} // namespace

QString ReportCsvWriter::field(const db::Variant &value)
{
    using T = db::Variant::Type;
    // Null is ruled out before the type tests, so the conversions below only meet real values.
    if (value.isNull())
        return {};
    if (value.type() == T::Date)
        return value.toNaiveDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (value.isInteger())
        return QString::number(value.toInt64());
    if (value.isFloat()) {
        // Shortest text that reads back as the same number, never in exponent form.
        QString text = QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        // The comma needs no quoting because fields are parted by semicolons: 1234.5 is written as
        // 1234,5.
        text.replace(u'.', u',');
        return text;
    }
    return quoted(value.toString());
}

bool ReportCsvWriter::write(const RowSource &rows, const QString &fileName, const PageProgress &progress)
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so leaving by an
    // exception or a cancel keeps an existing file as it was.
    QSaveFile file(fileName);
    const auto failed = [&] {
        return std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2")
                                      .arg(fileName, file.errorString()).toStdString());
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    // Written in chunks: a year's report makes a file of hundreds of megabytes, which must not be
    // held in memory whole.
    constexpr qsizetype chunk = 1 << 20;
    QStringList line;
    const QStringList columns = rows.columnNames();
    for (const QString &column : columns)
        line << quoted(column);
    QByteArray out = line.join(u';').toUtf8() + '\n';
    // The extra room lets the buffer pass the chunk size by the line that fills it, usually
    // without growing.
    out.reserve(chunk + 4096);
    for (int row = 0; row < rows.rowCount(); ++row) {
        line.clear();
        for (int column = 0; column < columns.size(); ++column)
            line << field(rows.value(row, column));
        out += line.join(u';').toUtf8() + '\n';
        // Asked at rows 0, 500, 1000 and so on, after the row has joined the buffer.
        if (progress && row % progressStep == 0 && !progress(row)) {
            file.cancelWriting();
            return false;
        }
        if (out.size() >= chunk) {
            if (file.write(out) != out.size())
                throw failed();
            out.resize(0); // keeps its capacity for the next chunk
        }
    }
    // Writes what is left under a full chunk; for a report without rows that is the header line
    // alone.
    if (file.write(out) != out.size())
        throw failed();
    if (!file.commit())
        throw failed();
    return true;
}

} // namespace report
