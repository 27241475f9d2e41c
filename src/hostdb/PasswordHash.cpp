/*
 * Derives password hashes by repeated keyed hashing and checks passwords against them. create
 * keeps salt, iteration count and hash together, and matches derives again from those stored
 * values, so changing the constants here leaves existing hashes checkable.
 */
#include "PasswordHash.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace hostdb {

namespace {
constexpr int kIterations = 20000;
constexpr int kHashLength = 32;
// Must stay a multiple of 4: create fills the salt as 32-bit words, 16 / 4 = 4 of them.
constexpr int kSaltLength = 16;
} // namespace

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray derived;
    // A block yields 32 bytes, so 32 take one round and 40 would take two, cut to length at the
    // end.
    for (quint32 block = 1; derived.size() < length; ++block) {
        QByteArray blockIndex(4, Qt::Uninitialized);
        blockIndex[0] = char(block >> 24);
        blockIndex[1] = char(block >> 16);
        blockIndex[2] = char(block >> 8);
        blockIndex[3] = char(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(blockIndex);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        derived += t;
    }
    return derived.left(length);
}

PasswordHash PasswordHash::create(const QString &password)
{
    PasswordHash h;
    h.salt.resize(kSaltLength);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(h.salt.data()), kSaltLength / 4);
    h.iterations = kIterations;
    h.hash = pbkdf2Sha256(password.toUtf8(), h.salt, h.iterations, kHashLength);
    return h;
}

bool PasswordHash::matches(const QString &password) const
{
    // Without this, an empty hash would skip the loop below, leave diff at 0 and match any
    // password.
    if (iterations <= 0 || hash.isEmpty())
        return false;
    const QByteArray candidate = pbkdf2Sha256(password.toUtf8(), salt, iterations, hash.size());
    unsigned char diff = 0;
    for (int i = 0; i < hash.size(); ++i)
        diff |= static_cast<unsigned char>(candidate[i] ^ hash[i]);
    return diff == 0;
}

} // namespace hostdb
