/*
 * Looks each cell up in the query at the moment the view asks for it, so no copy of the rows has
 * to be kept in step. The column list given at construction ties a view column to a field name,
 * which is turned into a position on every call. A model reset after each opening sends the view
 * back for new counts and cells.
 */
#include "InconsistenciaTableModel.h"

#include "dataaccess/Query.h"

InconsistenciaTableModel::InconsistenciaTableModel(db::Query *query, QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_query(query), m_columns(std::move(columns))
{
    // The signal arrives with the query already open, so the begin and end calls have nothing
    // between them; the pair makes views drop their old indexes and ask for the row count again.
    connect(query, &db::Query::afterOpen, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int InconsistenciaTableModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, hence 0 under a valid parent. The guarded pointer turns
    // null if the query is destroyed first, and the model is then simply empty.
    return parent.isValid() || !m_query ? 0 : m_query->recordCount();
}

int InconsistenciaTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant InconsistenciaTableModel::data(const QModelIndex &index, int role) const
{
    if (!m_query || !index.isValid() || index.row() >= m_query->recordCount())
        return {};
    // Resolving by name keeps the cell right whatever the order of the selected fields; a name the
    // query does not have gives an empty cell.
    const int field = m_query->fieldIndex(m_columns[index.column()].field);
    if (field < 0)
        return {};
    const db::Variant value = m_query->value(index.row(), field);
    if (role == Qt::ToolTipRole && !m_columns[index.column()].wholeField.isEmpty()) {
        const int whole = m_query->fieldIndex(m_columns[index.column()].wholeField);
        // If the whole field is absent, the cell's own value serves as the tooltip. Escaping keeps
        // a "<" in the text from being read as markup.
        const QString text = (whole >= 0 ? m_query->value(index.row(), whole) : value).toString();
        // As rich text a tooltip wraps its lines instead of running off the screen.
        return text.isEmpty() ? QVariant() : QVariant(QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()));
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (value.type() == db::Variant::Type::Date)
            return value.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
        return value.toString();
    case Qt::TextAlignmentRole:
        return int((value.isInteger() || value.isFloat() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant InconsistenciaTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].caption;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}
