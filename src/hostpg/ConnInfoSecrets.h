#pragma once

#include <QString>

namespace hostpg {

// `text` with every password the conninfo carries ("password=…", quoted or not, or the password of
// a "postgresql://user:password@host" address) and any such form the text itself holds replaced by
// asterisks. Whatever may reach a message, a log line or the technical text passes here first.
QString withoutSecrets(const QString &text, const QString &conninfo = {});

// Whether libpq can read the conninfo. When it cannot, its message quotes the piece it stumbled on,
// which may be part of a password: that message is never shown.
bool readableConnInfo(const QString &conninfo);

// An address ("postgresql://user:pass@host") whose password holds an unencoded "@", "/", "?" or
// "#": libpq would read a piece of the password as the host or the port, and name it in its messages.
bool ambiguousAddressPassword(const QString &conninfo);

} // namespace hostpg
