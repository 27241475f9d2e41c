#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace report {

// "Consultando o banco de dados…" with the time elapsed and "Cancelar": shown while a report's query
// runs longer than a moment. Modal to the whole application, so that nothing else takes input
// while the query runs; closing it or Esc asks to cancel as the button does.
class QueryWaitDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QueryWaitDialog(QWidget *parent = nullptr);
    void setElapsed(qint64 msecs);
    // Whether the statement waits for a lock another session holds rather than working.
    void setLockWait(bool waiting);
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

protected:
    void reject() override;

private:
    QLabel *m_message;
    QLabel *m_elapsed;
    QPushButton *m_cancel;
};

} // namespace report
