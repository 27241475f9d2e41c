#pragma once

#include <QPixmap>

// The error dialog's two pictures, painted rather than shipped as bitmaps so that they stay sharp
// on any screen: the frame and background of the whole window, and the icon beside the heading.
namespace ErrorDialogArtwork {

// 479 x 209: white face with a thin border, the brand band on the left, the heading and the
// footer strip under the message where the button sits.
QPixmap frame(qreal devicePixelRatio = 1.0);
// 48 x 49: a red round badge with a white exclamation mark and a soft shadow.
QPixmap icon(qreal devicePixelRatio = 1.0);

QSize frameSize();
QSize iconSize();

} // namespace ErrorDialogArtwork
