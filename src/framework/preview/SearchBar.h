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

    QLineEdit *edit() const { return m_edit; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }

signals:
    void findNext();
    void findPrevious();
    // The close button, or Esc in the box (which asks for nothing more).
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_close;
};

} // namespace preview
