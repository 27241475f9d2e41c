#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

// A date typed as "dd/mm/yyyy" into a mask, or picked from a calendar that drops down from the
// button beside it (also with Alt+Down or F4). The field may be blank, or hold a partly typed or
// impossible date: `hasValidDate` tells. Left holding such a date, it shows its text in red with the
// hint "Data inválida" until the text is blank or a date again.
class TDateField : public QWidget
{
    Q_OBJECT

public:
    explicit TDateField(QWidget *parent = nullptr);

    bool hasValidDate() const;
    bool isBlank() const;
    // A null date when the field holds no valid date.
    QDate date() const;
    // A null date blanks the field.
    void setDate(const QDate &date);
    void clear();
    // Whether the field shows that its text is no date (set when the focus leaves it).
    bool showsInvalid() const { return m_showsInvalid; }

    QLineEdit *lineEdit() const { return m_edit; }

    void showCalendar();

signals:
    void dateChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickDate(const QDate &date);
    void showInvalid(bool invalid);

    QLineEdit *m_edit;
    QToolButton *m_button;
    QCalendarWidget *m_calendar = nullptr;
    bool m_showsInvalid = false;
};
