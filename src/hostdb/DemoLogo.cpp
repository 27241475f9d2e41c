/*
 * Draws a company emblem on a white canvas, a triangle inside a coloured disc above a gradient
 * band, with the initials beside it when fonts are available, and returns the picture encoded in
 * memory.
 */
#include "DemoLogo.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace hostdb {

QByteArray demoLogoBmp(const QString &initials, const QColor &color)
{
    // Proportions of the report's logo box (about 43 × 15 mm).
    QImage image(290, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block destroys the painter before the image is saved, so that all drawing has
        // ended when the pixels are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient band(0, 0, 290, 0);
        band.setColorAt(0, color);
        band.setColorAt(1, color.lighter(170));
        painter.fillRect(QRect(0, 78, 290, 22), band);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRect(8, 6, 66, 66));
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygon({QPoint(41, 14), QPoint(64, 56), QPoint(18, 56)}));
        // Text needs the font database of a GUI application; without one the emblem stands alone.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPixelSize(44);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(color.darker(130));
            // The text box ends at row 74, clear of the band that starts at row 78.
            painter.drawText(QRect(84, 4, 200, 70), Qt::AlignVCenter | Qt::AlignLeft, initials);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace hostdb
