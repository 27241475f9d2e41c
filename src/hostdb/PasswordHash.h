#pragma once

#include <QByteArray>
#include <QString>

// Salted password hashes for logins and roles: PBKDF2-HMAC-SHA256, so that the database never holds
// a password in clear and a stolen file does not give one away cheaply.
namespace hostdb {

struct PasswordHash
{
    QByteArray salt;
    QByteArray hash;
    int iterations = 0;

    // A new random salt per call.
    static PasswordHash create(const QString &password);
    // Compares in constant time.
    bool matches(const QString &password) const;
};

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length);

} // namespace hostdb
