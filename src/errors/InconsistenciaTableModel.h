#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

namespace db {
class Query;
}

// The inconsistency query's rows as the viewer's grid shows them: the chosen columns, dates as the
// short date, numbers to the right. It reads the query where its rows lie and starts over each time
// the query is opened again.
class InconsistenciaTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Column
    {
        QString caption;
        QString field;
        // The field whose whole text the cell's tooltip shows, when the grid's field is a cut of it.
        QString wholeField = {};
    };

    InconsistenciaTableModel(db::Query *query, QList<Column> columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QPointer<db::Query> m_query;
    QList<Column> m_columns;
};
