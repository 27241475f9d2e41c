#include "framework/EchoedText.h"

namespace {

QString escape(QChar c)
{
    switch (c.unicode()) {
    case '\r': return QStringLiteral("\\r");
    case '\n': return QStringLiteral("\\n");
    case '\t': return QStringLiteral("\\t");
    default: break;
    }
    const ushort code = c.unicode();
    const QString hex = QString::number(code, 16).toUpper();
    return code <= 0xFF ? QStringLiteral("\\x") + hex.rightJustified(2, u'0')
                        : QStringLiteral("\\u") + hex.rightJustified(4, u'0');
}

bool isControl(QChar c)
{
    // C0 and C1 controls, and the invisible format characters (bidi overrides, zero-width marks)
    // that would make a message read differently from what was typed.
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

} // namespace

QString echoedText(const QString &typed, qsizetype maxLength)
{
    QString shown;
    shown.reserve(qMin(typed.size(), maxLength) + 8);
    qsizetype visible = 0;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (visible >= maxLength) {
            shown += QChar(0x2026);
            break;
        }
        const QChar c = typed.at(i);
        if (isControl(c))
            shown += escape(c);
        else
            shown += c;
        if (c.isHighSurrogate() && i + 1 < typed.size() && typed.at(i + 1).isLowSurrogate())
            shown += typed.at(++i); // one character, never cut in two
        ++visible;
    }
    return shown;
}
