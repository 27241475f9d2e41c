#pragma once

#include <QString>

// What "Copiar informações técnicas" puts on the clipboard: the shown message and the technical one
// under their headings, every line ended by CR LF (the line breaks the host's users paste into
// e-mails and support tickets).
QString technicalInfoText(const QString &mensagemExibida, const QString &mensagemTecnica);
