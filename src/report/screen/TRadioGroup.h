#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

// A captioned box of radio buttons read and set by the index of the chosen item, in one or more
// columns. `clicked` fires when the user (or setItemIndex) changes the choice.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    TRadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent = nullptr);

    int ItemIndex() const;
    void setItemIndex(int index);
    int count() const;

signals:
    void clicked();

private:
    QButtonGroup *m_buttons;
};
