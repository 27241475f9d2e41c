#include "ReportCsvWriter.h"

#include "dataaccess/Variant.h"
#include "reportengine/RowSource.h"

#include <QLocale>
#include <QSaveFile>

#include <stdexcept>

namespace report {

namespace {

QString quoted(const QString &text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString doubled = text;
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

} // namespace

QString ReportCsvWriter::field(const db::Variant &value)
{
    using T = db::Variant::Type;
    if (value.isNull())
        return {};
    if (value.type() == T::Date)
        return value.toNaiveDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (value.isInteger())
        return QString::number(value.toInt64());
    if (value.isFloat()) {
        // Shortest text that reads back as the same number, never in exponent form.
        QString text = QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        text.replace(u'.', u',');
        return text;
    }
    return quoted(value.toString());
}

void ReportCsvWriter::write(const RowSource &rows, const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2")
                                     .arg(fileName, file.errorString()).toStdString());
    QStringList line;
    const QStringList columns = rows.columnNames();
    for (const QString &column : columns)
        line << quoted(column);
    QByteArray out = line.join(u';').toUtf8() + '\n';
    for (int row = 0; row < rows.rowCount(); ++row) {
        line.clear();
        for (int column = 0; column < columns.size(); ++column)
            line << field(rows.value(row, column));
        out += line.join(u';').toUtf8() + '\n';
    }
    file.write(out);
    if (!file.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2")
                                     .arg(fileName, file.errorString()).toStdString());
}

} // namespace report
