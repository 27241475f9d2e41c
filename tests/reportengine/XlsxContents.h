/*
 * Opens a workbook file for a test and answers questions about its cells by zero-based row and
 * column. read() goes through the sheet, workbook, core properties and styles XML in turn,
 * fetching each through part(), and fills one value that the const lookups then query. cell() is
 * the base of those lookups: text(), format() and recomputed() go through it and treat an absent
 * cell as an empty one. A cell holds a bare style index, so its number format can be resolved only
 * against the cellFormats read from the same workbook.
 */
#pragma once

#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <optional>

// A written workbook read back through its XML, as a spreadsheet program would find it: the first
// sheet's cells (value, formula, style), the rows' outline levels, the frozen pane, the filter and
// the number formats of the styles. The parts come out of the zip through `unzip`.
struct XlsxCell
{
    QString value;   // the number as stored, or the text
    QString formula; // without '='
    bool isText = false;
    int style = 0;
};

struct XlsxContents
{
    // Sorted by key, so iterating goes down the sheet and across each row, and lastKey() is the
    // lowest row that holds a cell.
    QMap<int, QMap<int, XlsxCell>> rows; // [row][column], from 0
    QHash<int, int> outlineLevels;       // rows with a level
    int frozenRows = 0;
    QString autoFilter;
    QString sheetName;
    QString title;
    QVector<QString> cellFormats; // per style index: its number format code ("" General)

    // With -p, unzip writes the bare content of the part to standard output. If that yields
    // nothing, the result is empty, the XML reader stops at once and the fields it would fill keep
    // their defaults.
    static QByteArray part(const QString &file, const QString &name)
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
        unzip.waitForFinished(30000);
        return unzip.readAllStandardOutput();
    }

    static std::pair<int, int> cellAt(const QString &ref)
    {
        // The letters are digits in base 26 that run from A = 1, not from 0. "AB12" gives 1, then
        // 1 * 26 + 2 = 28, and so returns row 11, column 27. The letters must be capitals.
        int column = 0;
        int i = 0;
        for (; i < ref.size() && ref[i].isLetter(); ++i)
            column = column * 26 + (ref[i].unicode() - 'A' + 1);
        return {ref.mid(i).toInt() - 1, column - 1};
    }

    static XlsxContents read(const QString &file)
    {
        XlsxContents out;
        QXmlStreamReader sheet(part(file, QStringLiteral("xl/worksheets/sheet1.xml")));
        int row = -1;
        int column = -1;
        XlsxCell cell;
        while (!sheet.atEnd()) {
            sheet.readNext();
            if (!sheet.isStartElement())
                continue;
            const auto a = sheet.attributes();
            if (sheet.name() == u"pane" && a.value("state") == u"frozen") {
                out.frozenRows = a.value("ySplit").toInt();
            } else if (sheet.name() == u"row") {
                row = a.value("r").toInt() - 1;
                if (a.hasAttribute("outlineLevel"))
                    out.outlineLevels[row] = a.value("outlineLevel").toInt();
            } else if (sheet.name() == u"c") {
                column = cellAt(a.value("r").toString()).second;
                cell = XlsxCell{};
                cell.style = a.value("s").toInt();
                // Inline strings and string results of formulas count as text; a number has no
                // such type.
                cell.isText = a.value("t") == u"inlineStr" || a.value("t") == u"str";
                // Stored at its start tag, so a cell with a style but no content exists too. The
                // f, v and t elements inside it then fill the stored copy through row and column.
                out.rows[row][column] = cell;
            } else if (sheet.name() == u"f") {
                out.rows[row][column].formula = sheet.readElementText();
            } else if (sheet.name() == u"v" || sheet.name() == u"t") {
                out.rows[row][column].value = sheet.readElementText();
            } else if (sheet.name() == u"autoFilter") {
                out.autoFilter = a.value("ref").toString();
            }
        }

        QXmlStreamReader workbook(part(file, QStringLiteral("xl/workbook.xml")));
        while (!workbook.atEnd())
            if (workbook.readNext() == QXmlStreamReader::StartElement && workbook.name() == u"sheet")
                out.sheetName = workbook.attributes().value("name").toString();
        QXmlStreamReader core(part(file, QStringLiteral("docProps/core.xml")));
        while (!core.atEnd())
            if (core.readNext() == QXmlStreamReader::StartElement && core.name() == u"title")
                out.title = core.readElementText();

        // Holds the formats declared in the file. An id without a declaration looks up as "", and
        // the declarations stand before cellXfs in the XML, so the map is full when the styles
        // need it.
        QHash<int, QString> codes;
        QXmlStreamReader styles(part(file, QStringLiteral("xl/styles.xml")));
        // xf elements also occur under cellStyleXfs, but a cell's style index counts those under
        // cellXfs alone.
        bool inCellXfs = false;
        while (!styles.atEnd()) {
            styles.readNext();
            // Must come before the test for start elements, which would skip this end tag.
            if (styles.isEndElement() && styles.name() == u"cellXfs")
                inCellXfs = false;
            if (!styles.isStartElement())
                continue;
            const auto a = styles.attributes();
            if (styles.name() == u"numFmt")
                codes[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
            else if (styles.name() == u"cellXfs")
                inCellXfs = true;
            else if (inCellXfs && styles.name() == u"xf")
                out.cellFormats.append(codes.value(a.value("numFmtId").toInt()));
        }
        return out;
    }

    std::optional<XlsxCell> cell(int row, int column) const
    {
        const auto r = rows.constFind(row);
        if (r == rows.constEnd() || !r->contains(column))
            return std::nullopt;
        return r->value(column);
    }

    // Returns "" both for an absent cell and for an empty one; use cell() to tell them apart.
    QString text(int row, int column) const { return cell(row, column).value_or(XlsxCell{}).value; }
    QString format(int row, int column) const { return cellFormats.value(cell(row, column).value_or(XlsxCell{}).style); }

    // What a spreadsheet recomputing "SUBTOTAL(9,X1:X9)" gets: the sum of the numbers in the range,
    // leaving out the cells that are SUBTOTALs themselves. Nothing is filtered in a fresh workbook.
    std::optional<double> recomputed(int row, int column) const
    {
        static const QRegularExpression subtotal(QStringLiteral("^SUBTOTAL\\(9,([A-Z]+[0-9]+):([A-Z]+[0-9]+)\\)$"));
        const auto match = subtotal.match(cell(row, column).value_or(XlsxCell{}).formula);
        if (!match.hasMatch())
            return std::nullopt;
        const auto [first, firstColumn] = cellAt(match.captured(1));
        const auto [last, lastColumn] = cellAt(match.captured(2));
        // With 10, 20, a nested SUBTOTAL of 30 and then 5 in the range, the sum is 35, not 65.
        double sum = 0;
        for (int r = first; r <= last; ++r)
            for (int c = firstColumn; c <= lastColumn; ++c)
                if (const auto x = cell(r, c); x && !x->isText && !x->formula.startsWith(u"SUBTOTAL"))
                    sum += x->value.toDouble();
        return sum;
    }
};
