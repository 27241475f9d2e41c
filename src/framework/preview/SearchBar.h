#pragma once

#include <QFrame>

class QLineEdit;
class QToolButton;

namespace preview {

// The preview's search box: the text to find with buttons for the previous and next occurrence.
// Enter finds the next one. It only asks; the window does the finding.
class SearchBar : public QFrame
{
    Q_OBJECT

public:
    explicit SearchBar(QWidget *parent = nullptr);

    QString text() const;
    // Shows the bar with its text selected, ready for typing.
    void open();
    // While a search runs the bar offers to stop it, and Esc stops it rather than closing the bar.
    void setSearching(bool searching);

    QLineEdit *edit() const { return m_edit; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }

signals:
    void findNext();
    void findPrevious();
    void stopRequested();
    // The user changed the text: a search of the old one is of no more use.
    void textEdited();
    // The close button, or Esc in the box (which asks for nothing more).
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_stop;
    QToolButton *m_close;
    bool m_searching = false;
};

} // namespace preview
