/*
 * Runs poppler's command line tools on a file and picks the results out of their standard output,
 * so tests can check a PDF with a reader independent of the code that wrote it. Both functions
 * block until the tool ends, for up to 30 seconds.
 */
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

// What poppler's tools say of a PDF file: its page count, the size of its first page, its text.
struct PdfInfo
{
    // Stays -1 when no page count is found in the output.
    int pages = -1;
    QString pageSize;
    QString title;

    static QString textOf(const QString &path)
    {
        QProcess process;
        // The "-" sends the text to standard output instead of a file.
        process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static PdfInfo of(const QString &path)
    {
        QProcess process;
        process.start(QStringLiteral("pdfinfo"), {path});
        process.waitForFinished(30000);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        PdfInfo info;
        const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
        if (pages.hasMatch())
            info.pages = pages.captured(1).toInt();
        // Keeps the rest of the line as text, units included.
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([^\\n]+)")).match(out);
        if (size.hasMatch())
            info.pageSize = size.captured(1).trimmed();
        const auto title = QRegularExpression(QStringLiteral("Title:\\s+([^\\n]+)")).match(out);
        if (title.hasMatch())
            info.title = title.captured(1).trimmed();
        return info;
    }
};
