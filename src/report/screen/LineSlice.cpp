/*
 * Turns a band of a summary page into the filters and title of a detailed report. request() first
 * finds the query rows behind the band, then the dimensions named by the band's keys, then one
 * code per dimension on which those rows agree. Each agreed code narrows a copy of the summary's
 * filters and may add a part to the title; a dimension without one keeps the summary's filter.
 */
#include "LineSlice.h"

#include "reportengine/MergedRowSource.h"

#include <QRegularExpression>

#include <cmath>

namespace report {

namespace {

// The values index the `fixed` array in request(), so they must stay within 0 to 2 while it has
// three places.
enum class Dimension { Familia, Material, Objeto };

std::optional<Dimension> dimensionOf(const QString &column)
{
    const QString c = column.toUpper();
    if (c == u"CODIGO_FAMILIA" || c == u"DESC_FAMILIA")
        return Dimension::Familia;
    if (c == u"CODIGO_MATERIAL" || c == u"DESC_MATERIAL" || c == u"UND_MATERIAL")
        return Dimension::Material;
    if (c == u"CODIGO_OBJETO_CUSTO" || c == u"DESC_OBJETO_CUSTO")
        return Dimension::Objeto;
    return std::nullopt;
}

struct Columns
{
    QString code;
    QString description;
};

Columns columnsOf(Dimension d)
{
    switch (d) {
    case Dimension::Familia:
        return {QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("DESC_FAMILIA")};
    case Dimension::Material:
        return {QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("DESC_MATERIAL")};
    case Dimension::Objeto:
        break;
    }
    return {QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("DESC_OBJETO_CUSTO")};
}

// A caption that starts with its code ("17 - Obra Galpão"): the code.
std::optional<qint64> leadingCode(const QString &caption)
{
    // Blanks may surround the digits, but a dash must follow: "17 - Obra" gives 17, "6 mm" gives
    // nothing.
    static const QRegularExpression code(QStringLiteral("^\\s*(\\d+)\\s*-"));
    const QRegularExpressionMatch m = code.match(caption);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = m.captured(1).toLongLong(&ok);
    // toLongLong fails on a number too large for 64 bits, and the caption then counts as having no
    // code.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The code of `d` in one row: its code column, else the code its caption starts with (the family
// queries print a cost object only as "code - description").
std::optional<qint64> codeIn(const RowSource &rows, int row, Dimension d)
{
    const Columns columns = columnsOf(d);
    // Where the code column exists it decides alone: a null there is not made up for by the
    // caption's code.
    if (const int c = rows.columnIndex(columns.code); c >= 0) {
        const db::Variant v = rows.value(row, c);
        if (v.isNull())
            return std::nullopt;
        // Codes are read as doubles; 12.5 or a NaN is no code, rather than a rounded one.
        const double number = v.toDouble();
        if (!std::isfinite(number) || number != std::floor(number))
            return std::nullopt;
        return qint64(number);
    }
    if (const int c = rows.columnIndex(columns.description); c >= 0) {
        const db::Variant v = rows.value(row, c);
        return v.isNull() ? std::nullopt : leadingCode(v.toString());
    }
    return std::nullopt;
}

// The caption without the code it starts with: "Obra Galpão" of "17 - Obra Galpão".
QString nameIn(const RowSource &rows, int row, Dimension d, qint64 code)
{
    const int c = rows.columnIndex(columnsOf(d).description);
    if (c < 0)
        return {};
    const db::Variant v = rows.value(row, c);
    if (v.isNull())
        return {};
    QString text = v.toString().trimmed();
    // Cut only when the leading number is this very code, so a name such as "2020 - Obra" under
    // code 17 stays whole.
    if (leadingCode(text) == code)
        text = text.mid(text.indexOf(u'-') + 1).trimmed();
    return text;
}

struct Fixed
{
    qint64 code = 0;
    QString name;
};

} // namespace

bool LineSlice::detailableLayout(const QString &layoutName)
{
    static const QStringList summaries{
        QStringLiteral("ppReport_FOM"), QStringLiteral("ppReport_FO"), QStringLiteral("ppReport_FM"),
        QStringLiteral("ppReport_F"),   QStringLiteral("ppReport_OFM"), QStringLiteral("ppReport_OF"),
        QStringLiteral("ppReport_OM"),  QStringLiteral("ppReport_O")};
    return summaries.contains(layoutName);
}

bool LineSlice::detailable(const BandHit &hit)
{
    switch (hit.band.kind) {
    case BandRef::Kind::Detail:
    case BandRef::Kind::GroupHeader:
    case BandRef::Kind::GroupFooter:
        return hit.row >= 0;
    default:
        return false;
    }
}

std::optional<DrillDownRequest> LineSlice::request(const BandHit &hit, const RowSource &printed,
                                                   const ReportBatchFilters &summary)
{
    // hit.row is checked at both ends: detailable() refuses negative rows, this line those past
    // the last.
    if (!detailable(hit) || hit.row >= printed.rowCount())
        return std::nullopt;

    // The query rows the band's values come from: a folded line's own rows, else the printed row.
    const RowSource *rows = &printed;
    QVector<int> rowNumbers{hit.row};
    if (const auto *lines = dynamic_cast<const MergedRowSource *>(&printed);
        lines && hit.band.kind == BandRef::Kind::Detail) {
        // From here the row numbers count in the merged source's own rows, not the printed ones,
        // so source and numbers must change together.
        rows = &lines->source();
        rowNumbers = lines->sourceRows(hit.row);
        if (rowNumbers.isEmpty())
            return std::nullopt;
    }

    QVector<Dimension> shown;
    // Several keys may name one dimension, by code and by description; it is kept once.
    for (const auto &key : hit.keys)
        if (const std::optional<Dimension> d = dimensionOf(key.first); d && !shown.contains(*d))
            shown << *d;

    std::optional<Fixed> fixed[3];
    for (const Dimension d : shown) {
        std::optional<qint64> code = codeIn(*rows, rowNumbers.first(), d);
        // One row with another code, or with none, drops it and ends the loop: rows with materials
        // 5, 5 and 7 leave the material unfixed.
        for (int i = 1; code && i < rowNumbers.size(); ++i)
            if (codeIn(*rows, rowNumbers[i], d) != code)
                code.reset();
        // The name comes from the first row alone; the rows agree on the code, not necessarily on
        // the text.
        if (code)
            fixed[int(d)] = Fixed{*code, nameIn(*rows, rowNumbers.first(), d, *code)};
    }

    DrillDownRequest request;
    request.filters = summary;
    request.filters.detalhes = true;
    request.filters.grafico.reset();
    // The documents of the period asked: the analytic report has no comparison.
    request.filters.comparar.reset();
    QString title = QStringLiteral("Analítico");
    const auto part = [&title](const QString &what, const Fixed &f) {
        title += QStringLiteral(" - ") + what + u' ' + QString::number(f.code);
        if (!f.name.isEmpty())
            title += QStringLiteral(" - ") + f.name;
    };
    if (const auto &f = fixed[int(Dimension::Familia)]) {
        // The family filter is set even when the title leaves the family out.
        request.filters.familia = double(f->code);
        // A material belongs to one family: the title names the material alone.
        if (!fixed[int(Dimension::Material)])
            part(QStringLiteral("Família"), *f);
    }
    if (const auto &m = fixed[int(Dimension::Material)]) {
        request.filters.material = double(m->code);
        part(QStringLiteral("Material"), *m);
    }
    if (const auto &o = fixed[int(Dimension::Objeto)]) {
        // One code replaces the summary's whole list.
        request.filters.objetosCusto = QStringList{QString::number(o->code)};
        request.filters.objetosFilhos = false;
        part(QStringLiteral("Objeto Custo"), *o);
    }
    request.title = title;
    return request;
}

} // namespace report
