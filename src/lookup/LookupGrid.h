#pragma once

#include <QTableView>

class LookupGridModel;

// The data grid of the lookup dialogs: read-only rows selected whole, bold centred titles whose
// click is reported, columns the user can resize, no row headers. Rows are painted from the model
// on demand; no widget is made per row.
class LookupGrid : public QTableView
{
    Q_OBJECT

public:
    explicit LookupGrid(QWidget *parent);

    LookupGridModel *gridModel() const;
    void setGridModel(LookupGridModel *model);

    // The row the user is on; -1 when the list is empty.
    int currentRow() const;
    void setCurrentRow(int row);
    // After a rerun the first row is current, as a freshly opened list starts there.
    void goToFirstRow();

signals:
    void titleClicked(int column);

protected:
    // A double click on an empty list is reported too (with no index): it accepts the empty list,
    // as Enter does.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
