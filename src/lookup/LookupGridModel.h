#pragma once

#include "dataaccess/Variant.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QVector>

#include <functional>

namespace db {
class Query;
}

// The rows of a lookup's query as a table for a QTableView. Nothing is copied: every cell is read
// from the query's result, so a list of any length costs no more than the rows on screen. The check
// column of the multi-choice mode is edited in memory only; every rerun of the query drops the edits.
class LookupGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit LookupGridModel(db::Query *query, QObject *parent = nullptr);

    // Runs a step that reopens or closes the query, with the table reset around it, also when the
    // step fails (the grid then shows what the query holds: nothing, when the open failed).
    void reload(const std::function<void()> &step);

    // Which result column each grid column shows; empty (the default) shows every result column.
    void setColumnMap(const QVector<int> &resultColumnOfGridColumn);
    // The grid column shown as a check box over the SEL values ("1" ticked, "0" not), editable.
    void setCheckColumn(int gridColumn);
    // Rows whose value in that result column, as text, is not "1" are drawn red; -1 draws all black.
    void setInactiveColumn(int resultColumn);
    // The title of one grid column in place of its field name.
    void setTitle(int gridColumn, const QString &title);

    db::Query *query() const { return m_query; }
    int resultColumnOf(int gridColumn) const;
    QString fieldNameOf(int gridColumn) const;
    // Whether a grid column's values are texts (its first value that is not null is one).
    bool holdsText(int gridColumn) const;

    // A cell's value with the in-memory edits applied.
    db::Variant value(int row, int resultColumn) const;
    // SEL of a row as an integer, and its in-memory change.
    int sel(int row) const;
    void setSel(int row, int value);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QString displayText(const db::Variant &value);

private:
    int checkResultColumn() const { return resultColumnOf(m_checkColumn); }

    db::Query *m_query;
    QVector<int> m_columnMap;
    int m_checkColumn = -1;
    int m_inactiveColumn = -1;
    QHash<int, QString> m_titles;
    QHash<int, int> m_selEdits; // row -> SEL as edited
};
