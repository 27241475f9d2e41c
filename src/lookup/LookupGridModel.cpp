/*
 * Shows the query's result as a table, reading cells on demand and laying the user's ticks over
 * them without writing to the query. Two column numberings meet here: grid columns as the view
 * counts them, and result columns as the query does, with resultColumnOf translating from the
 * first to the second. Anything that changes the fetched rows belongs inside reload, which resets
 * the views and drops the ticks.
 */
#include "lookup/LookupGridModel.h"

#include "dataaccess/Query.h"

#include <QLocale>

namespace {
const QColor InactiveText(255, 0, 0);

// Resets the table on every way out of a reload.
class ResetScope
{
public:
    ResetScope(const std::function<void()> &begin, const std::function<void()> &end)
        : m_end(end)
    {
        begin();
    }
    ~ResetScope() { m_end(); }

private:
    // Held as a copy, because the functions handed to the constructor are temporaries that are
    // gone when the destructor runs.
    std::function<void()> m_end;
};
} // namespace

LookupGridModel::LookupGridModel(db::Query *query, QObject *parent)
    : QAbstractTableModel(parent), m_query(query)
{
}

// The ticks are cleared before the reset ends because they are kept by row number: a tick on old
// row 3 would otherwise show on whatever row 3 is now. This also happens when `step` throws.
void LookupGridModel::reload(const std::function<void()> &step)
{
    ResetScope scope([this] { beginResetModel(); }, [this] {
        m_selEdits.clear();
        endResetModel();
    });
    step();
}

// An empty map shows the result columns in their own order. The ticks stay, since the rows are the
// same, but the reset makes the grid's first row current again.
void LookupGridModel::setColumnMap(const QVector<int> &resultColumnOfGridColumn)
{
    beginResetModel();
    m_columnMap = resultColumnOfGridColumn;
    endResetModel();
}

void LookupGridModel::setCheckColumn(int gridColumn)
{
    m_checkColumn = gridColumn;
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

// Takes a result column, so the flag colours the rows even when it is not shown in the grid. A
// negative number turns the colouring off.
void LookupGridModel::setInactiveColumn(int resultColumn)
{
    m_inactiveColumn = resultColumn;
}

void LookupGridModel::setTitle(int gridColumn, const QString &title)
{
    m_titles.insert(gridColumn, title);
    emit headerDataChanged(Qt::Horizontal, gridColumn, gridColumn);
}

// With the map {2, 0}, grid column 0 reads result column 2, grid column 1 reads 0, and grid column
// 2 gives -1. If the result has just two fields, grid column 0 gives -1 as well. Callers must test
// for a negative answer.
int LookupGridModel::resultColumnOf(int gridColumn) const
{
    if (gridColumn < 0)
        return -1;
    if (m_columnMap.isEmpty())
        return gridColumn < m_query->fieldCount() ? gridColumn : -1;
    const int column = gridColumn < m_columnMap.size() ? m_columnMap.at(gridColumn) : -1;
    return column < m_query->fieldCount() ? column : -1;
}

QString LookupGridModel::fieldNameOf(int gridColumn) const
{
    const int column = resultColumnOf(gridColumn);
    return column >= 0 ? m_query->fieldNames().at(column) : QString();
}

// The first non-null cell decides for the whole column, so an empty result or a column of nulls
// counts as not text.
bool LookupGridModel::holdsText(int gridColumn) const
{
    const int column = resultColumnOf(gridColumn);
    for (int row = 0; column >= 0 && row < m_query->recordCount(); ++row) {
        const db::Variant cell = value(row, column);
        if (!cell.isNull())
            return cell.isText();
    }
    return false;
}

db::Variant LookupGridModel::value(int row, int resultColumn) const
{
    if (row < 0 || row >= m_query->recordCount() || resultColumn < 0 || resultColumn >= m_query->fieldCount())
        return {};
    // A changed tick wins over the fetched number, so readers of the SEL column see what the user
    // sees.
    if (resultColumn == checkResultColumn()) {
        const auto edit = m_selEdits.constFind(row);
        if (edit != m_selEdits.cend())
            return db::Variant::fromInt32(*edit);
    }
    return m_query->value(row, resultColumn);
}

int LookupGridModel::sel(int row) const
{
    return int(value(row, checkResultColumn()).toInt64());
}

// The number is kept in m_selEdits until the next reload. Without a check column, or for a row out
// of range, the call does nothing.
void LookupGridModel::setSel(int row, int value)
{
    if (checkResultColumn() < 0 || row < 0 || row >= rowCount())
        return;
    m_selEdits.insert(row, value);
    const QModelIndex cell = index(row, m_checkColumn);
    emit dataChanged(cell, cell, {Qt::CheckStateRole, Qt::DisplayRole});
}

int LookupGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_query->recordCount();
}

int LookupGridModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_columnMap.isEmpty() ? m_query->fieldCount() : int(m_columnMap.size());
}

QString LookupGridModel::displayText(const db::Variant &value)
{
    if (value.isNull())
        return {};
    if (value.isInteger())
        return value.toString();
    // Uses the fewest digits that still give the exact number, with the locale's decimal sign: 2.5
    // reads "2,5" where that is a comma.
    if (value.isFloat())
        return QLocale().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.type() == db::Variant::Type::Date) {
        const QDateTime moment = value.toNaiveDateTime();
        // A time of exactly midnight is taken as a plain date and left out; half past two in the
        // afternoon adds "14:30:00".
        return moment.time() == QTime(0, 0) ? moment.date().toString(QStringLiteral("dd/MM/yyyy"))
                                            : moment.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    return value.toString();
}

QVariant LookupGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = resultColumnOf(index.column());
    // The check column answers for its box and nothing else, so the 1 or 0 behind it is not drawn
    // as text next to it.
    if (index.column() == m_checkColumn && column >= 0) {
        if (role == Qt::CheckStateRole)
            return sel(index.row()) == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return displayText(value(index.row(), column));
    case Qt::ForegroundRole:
        // Asked cell by cell, this reddens the whole row's text. Just the text "1" counts as
        // active, so 0 or 2 is red.
        if (m_inactiveColumn >= 0 && value(index.row(), m_inactiveColumn).toString() != QLatin1String("1"))
            return InactiveText;
        return {};
    case Qt::TextAlignmentRole: {
        const db::Variant v = value(index.row(), column);
        return QVariant::fromValue(v.isNumber() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

bool LookupGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != m_checkColumn || role != Qt::CheckStateRole)
        return false;
    // Qt::Checked is 2, while SEL holds 1 for a ticked row, so the state is converted rather than
    // stored.
    setSel(index.row(), value.toInt() == Qt::Checked ? 1 : 0);
    return true;
}

Qt::ItemFlags LookupGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Without this flag a click on the box would not reach setData.
    if (index.isValid() && index.column() == m_checkColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant LookupGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // A title set by the caller wins; otherwise the field name is shown.
        const auto title = m_titles.constFind(section);
        return title != m_titles.cend() ? *title : fieldNameOf(section);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
    default:
        return {};
    }
}
