/*
 * Paints the dialog's background and its icon with QPainter, in logical pixels of a fixed size.
 * canvas() supplies a pixmap scaled for the screen, so the painting code uses the same coordinates
 * at any ratio. frame() works in layers: white face, brand band, heading, footer, and the border
 * last so that no layer covers it. icon() likewise goes from shadow to badge, gloss and mark, and
 * the order decides what hides what.
 */
#include "ErrorDialogArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace ErrorDialogArtwork {

namespace {

const QColor Navy(0, 0, 128);
const QColor BandTop(20, 48, 94);
const QColor BandBottom(46, 92, 152);
const QColor Border(84, 110, 150);
const QColor Rule(201, 214, 230);
const QColor FooterFace(243, 246, 250);

// Positions of the window's controls that the picture frames.
constexpr int bandWidth = 140;
constexpr int footerTop = 163;
constexpr int contentLeft = 159;
constexpr int contentRight = 464;

// Allocates device pixels but is painted in logical ones: at ratio 1.5 the 479 x 209 frame gets
// 719 x 314 pixels. The transparent fill matters because a new pixmap's content is undefined, and
// the icon's corners stay see-through.
QPixmap canvas(QSize size, qreal ratio)
{
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void paintBrandBand(QPainter &p, int height)
{
    const QRectF band(0, 0, bandWidth, height);
    QLinearGradient face(band.topLeft(), band.bottomRight());
    face.setColorAt(0, BandTop);
    face.setColorAt(1, BandBottom);
    p.fillRect(band, face);

    // Two faint arcs give the band some depth without drawing the eye away from the message.
    p.save();
    // Both circles reach past the band's right edge, the first to about x = 148 with its pen, so
    // they are clipped. The restore below lifts the clip; without it the heading and footer would
    // not show.
    p.setClipRect(band);
    p.setPen(QPen(QColor(255, 255, 255, 34), 14));
    p.drawEllipse(QPointF(bandWidth * 0.15, height * 0.2), 120, 120);
    p.setPen(QPen(QColor(255, 255, 255, 20), 6));
    p.drawEllipse(QPointF(bandWidth * 1.05, height * 1.05), 90, 90);
    p.restore();

    QFont brand(QStringLiteral("Arial"));
    // Pixel sizes, not points, keep the text in proportion to the fixed layout whatever the
    // screen's DPI.
    brand.setPixelSize(24);
    brand.setBold(true);
    p.setFont(brand);
    p.setPen(Qt::white);
    p.drawText(QRectF(16, height - 74, bandWidth - 24, 30), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Talvo"));
    QFont tagline(QStringLiteral("Arial"));
    tagline.setPixelSize(10);
    p.setFont(tagline);
    p.setPen(QColor(214, 226, 243));
    // For a height of 209 this box starts at y = 167, just under the name's box, which ends at
    // 165. It wraps at 116 px.
    p.drawText(QRectF(17, height - 42, bandWidth - 24, 28), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Sistemas Corporativos"));
}

void paintHeading(QPainter &p)
{
    QFont heading(QStringLiteral("Arial"));
    heading.setPixelSize(17);
    heading.setBold(true);
    p.setFont(heading);
    p.setPen(Navy);
    // Starting at 228 leaves 69 px after contentLeft, room for the 48 px icon, which is not part
    // of this picture.
    p.drawText(QRectF(228, 18, contentRight - 228, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Mensagem"));
    QFont subtitle(QStringLiteral("Arial"));
    subtitle.setPixelSize(11);
    p.setFont(subtitle);
    p.setPen(QColor(90, 102, 120));
    p.drawText(QRectF(228, 42, contentRight - 228, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("A operação não pôde ser concluída."));
    p.setPen(QPen(Rule, 1));
    // The half pixel centres the 1 px pen on row 66; on a whole coordinate antialiasing would
    // smear it over two rows.
    p.drawLine(QPointF(contentLeft, 66.5), QPointF(contentRight, 66.5));
}

void paintFooter(QPainter &p, QSize size)
{
    // Begins where the band ends, so the band runs unbroken to the bottom; the strip is 339 x 46.
    const QRectF footer(bandWidth, footerTop, size.width() - bandWidth, size.height() - footerTop);
    p.fillRect(footer, FooterFace);
    p.setPen(QPen(Rule, 1));
    p.drawLine(QPointF(bandWidth, footerTop + 0.5), QPointF(size.width(), footerTop + 0.5));
}

} // namespace

QSize frameSize()
{
    return {479, 209};
}

QSize iconSize()
{
    return {48, 49};
}

QPixmap frame(qreal ratio)
{
    const QSize size = frameSize();
    QPixmap pixmap = canvas(size, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    paintBrandBand(p, size.height());
    paintHeading(p);
    paintFooter(p, size);
    // The window has no border of its own: the picture draws it (the last row lies below the window).
    p.setPen(QPen(Border, 1));
    p.setBrush(Qt::NoBrush);
    // The lower edge falls at y = 207.5, on row 207 of rows 0 to 208.
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 2));
    return pixmap;
}

QPixmap icon(qreal ratio)
{
    const QSize size = iconSize();
    QPixmap pixmap = canvas(size, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF badge(2, 1, 44, 44);
    QRadialGradient shadow(badge.center() + QPointF(0, 3), 24);
    shadow.setColorAt(0.8, QColor(0, 0, 0, 60));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    // Spans 0 to 48 across and 2 to 50 down, the same circle as the gradient's, so the shadow
    // fades out exactly at its rim.
    p.drawEllipse(badge.adjusted(-2, 1, 2, 5));

    QLinearGradient face(badge.topLeft(), badge.bottomLeft());
    face.setColorAt(0, QColor(236, 104, 88));
    face.setColorAt(1, QColor(176, 36, 28));
    p.setBrush(face);
    p.setPen(QPen(QColor(140, 24, 18), 1));
    p.drawEllipse(badge);
    // A gloss on the upper half.
    QPainterPath gloss;
    // Ends at y = 23, the badge's centre line.
    gloss.addEllipse(badge.adjusted(6, 3, -6, -badge.height() / 2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 46));
    p.drawPath(gloss);

    p.setBrush(Qt::white);
    const qreal cx = badge.center().x();
    // The gloss left the painter without a pen, so the mark has no outline. The bar covers y 10 to
    // 28 and the dot begins near 30.6.
    p.drawRoundedRect(QRectF(cx - 3, badge.top() + 9, 6, 18), 3, 3);
    p.drawEllipse(QPointF(cx, badge.top() + 33), 3.4, 3.4);
    return pixmap;
}

} // namespace ErrorDialogArtwork
