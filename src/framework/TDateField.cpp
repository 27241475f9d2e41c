/*
 * Joins a masked line edit, a drop-down button and a calendar created on first use into one field
 * whose date lives only in the edit's text. Typing, setDate and the calendar all change that text,
 * and its textChanged signal becomes dateChanged. The red mark is set when the focus leaves a
 * partial or impossible date, and is taken away by the first change that makes the text blank or
 * valid.
 */
#include "framework/TDateField.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPalette>
#include <QLineEdit>
#include <QToolButton>

namespace {
const QString DateFormat = QStringLiteral("dd/MM/yyyy");
}

TDateField::TDateField(QWidget *parent)
    : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("DateText"));
    m_edit->setInputMask(QStringLiteral("99/99/9999;_"));
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("DateButton"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setToolTip(QStringLiteral("Calendário"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);

    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, &TDateField::dateChanged);
    // Editing can only remove the mark, so a date still being typed does not turn red.
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        if (m_showsInvalid && (isBlank() || hasValidDate()))
            showInvalid(false);
    });
    connect(m_button, &QToolButton::clicked, this, &TDateField::showCalendar);
}

bool TDateField::isBlank() const
{
    // An empty mask still holds its slashes, so blankness is judged by digits.
    for (const QChar c : m_edit->text())
        if (c.isDigit())
            return false;
    return true;
}

QDate TDateField::date() const
{
    // displayText keeps the "_" of unfilled places, so "1_/02/2024" fails to parse; text() would
    // drop it and hide the gap.
    return QDate::fromString(m_edit->displayText(), DateFormat);
}

bool TDateField::hasValidDate() const
{
    return date().isValid();
}

void TDateField::setDate(const QDate &date)
{
    if (date.isValid())
        m_edit->setText(date.toString(DateFormat));
    else
        m_edit->clear();
}

void TDateField::clear()
{
    m_edit->clear();
}

void TDateField::showCalendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("Calendar"));
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setGridVisible(true);
        connect(m_calendar, &QCalendarWidget::clicked, this, &TDateField::pickDate);
        connect(m_calendar, &QCalendarWidget::activated, this, &TDateField::pickDate);
    }
    m_calendar->setSelectedDate(hasValidDate() ? date() : QDate::currentDate());
    m_calendar->adjustSize();
    // The popup is a window of its own and needs screen coordinates: the field's lower left
    // corner.
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

void TDateField::pickDate(const QDate &date)
{
    setDate(date);
    m_calendar->hide();
    m_edit->setFocus();
}

void TDateField::showInvalid(bool invalid)
{
    if (invalid == m_showsInvalid)
        return;
    m_showsInvalid = invalid;
    QPalette palette = m_edit->palette();
    // The normal colour comes from the field's palette, because the edit's own copy still holds
    // the red.
    palette.setColor(QPalette::Text, invalid ? QColor(Qt::red) : this->palette().color(QPalette::Text));
    m_edit->setPalette(palette);
    m_edit->setToolTip(invalid ? QStringLiteral("Data inválida") : QString());
}

bool TDateField::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving is only observed: the event goes on to the edit, unlike the opening keys below,
    // which are consumed.
    if (watched == m_edit && event->type() == QEvent::FocusOut)
        showInvalid(!isBlank() && !hasValidDate());
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            showCalendar();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
