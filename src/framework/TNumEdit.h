#pragma once

#include <QLineEdit>

// A single-line box for one number. With the focus it shows the plain text and lets only a
// well-formed number be typed; without it, it paints the value formatted (thousands separators if
// wished) and aligned. The value is never stored: it is always read from the text. Separators are
// those of the locale in force.
class TNumEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE setShowSeparator)
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE setAlignment)

public:
    explicit TNumEdit(QWidget *parent = nullptr);

    double Value() const;
    void setValue(double value);

    int Decimals() const { return FDecimals; }
    void setDecimals(int decimals);

    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter, for editing and for the formatted painting.
    Qt::Alignment Alignment() const { return FAlignment; }
    void setAlignment(Qt::Alignment alignment);

    // Both 0: no range check.
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double value) { FMaxValue = value; }
    double MinValue() const { return FMinValue; }
    void setMinValue(double value) { FMinValue = value; }

    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool show);

    // What the box paints while it has no focus.
    QString formattedText() const;
    // The width at which the box takes and shows `text` whole (it does not scroll).
    int widthFor(const QString &text) const;

signals:
    // Every key pressed, before anything else sees it; setting `key` to 0 swallows it.
    void keyDown(int &key, Qt::KeyboardModifiers shift);
    // Every character typed, before the number rules; setting `key` to null swallows it.
    void keyPressed(QChar &key);
    void entered();
    void exited();
    // The range check failed; without a receiver the box beeps instead.
    void outOfRange();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool CheckRange();
    static QChar typedCharacter(const QKeyEvent *event);
    bool fitsAfterTyping(QChar character) const;
    void performEditingCommand(QChar command);
    void selectAllIfFocused();

    Qt::Alignment FAlignment = Qt::AlignRight;
    quint8 FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
    bool m_focusedByMouse = false;
    bool m_retakingFocus = false;
};
