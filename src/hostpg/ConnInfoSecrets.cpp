#include "ConnInfoSecrets.h"

#include <QRegularExpression>
#include <QStringList>

#include <libpq-fe.h>

#include <algorithm>

namespace hostpg {

namespace {

const QString kHidden = QStringLiteral("********");

// "password = 'it''s'" or "password=it\'s" in keyword form; "password=..." in an address's query.
const QRegularExpression &keywordForm()
{
    static const QRegularExpression re(
        QStringLiteral("(password\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'?|(?:[^\\s&'\\\\]|\\\\.)+)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// "postgresql://user:secret@host" (also "postgres://"), the secret up to the last "@": a password
// that holds an unencoded "@" is hidden whole.
const QRegularExpression &addressForm()
{
    static const QRegularExpression re(QStringLiteral("(postgres(?:ql)?://[^:/@\\s]*:)(\\S*)(@)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QStringList passwordsOf(const QString &conninfo)
{
    QStringList found;
    // As libpq reads it (quotes and escapes undone), when it can.
    if (PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), nullptr)) {
        for (PQconninfoOption *o = options; o->keyword; ++o)
            if (o->val && qstrcmp(o->keyword, "password") == 0 && *o->val)
                found << QString::fromUtf8(o->val);
        PQconninfoFree(options);
    }
    for (const QRegularExpression *re : {&keywordForm(), &addressForm()}) {
        auto it = re->globalMatch(conninfo);
        while (it.hasNext()) {
            QString value = it.next().captured(2);
            if (value.startsWith(u'\'')) {
                value = value.mid(1);
                if (value.endsWith(u'\''))
                    value.chop(1);
                found << value; // as written between the quotes, and unescaped below
                value.replace(QStringLiteral("\\'"), QStringLiteral("'")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            }
            if (!value.isEmpty())
                found << value;
        }
    }
    return found;
}

} // namespace

QString withoutSecrets(const QString &text, const QString &conninfo)
{
    QString out = text;
    // Longest first, so that a password holding another one is hidden whole.
    QStringList secrets = passwordsOf(conninfo);
    std::sort(secrets.begin(), secrets.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &secret : std::as_const(secrets))
        out.replace(secret, kHidden);
    out.replace(keywordForm(), QStringLiteral("\\1") + kHidden);
    out.replace(addressForm(), QStringLiteral("\\1") + kHidden + QStringLiteral("\\3"));
    return out;
}

bool ambiguousAddressPassword(const QString &conninfo)
{
    const QString text = conninfo.trimmed();
    static const QRegularExpression scheme(QStringLiteral("^postgres(?:ql)?://"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = scheme.match(text);
    if (!m.hasMatch())
        return false;
    const QString rest = text.mid(m.capturedLength());
    const qsizetype lastAt = rest.lastIndexOf(u'@');
    if (lastAt < 0)
        return false;
    const QString userInfo = rest.left(lastAt);
    return userInfo.contains(u'@') || userInfo.contains(u'/') || userInfo.contains(u'?') || userInfo.contains(u'#');
}

bool readableConnInfo(const QString &conninfo)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    PQfreemem(error);
    if (!options)
        return false;
    PQconninfoFree(options);
    return true;
}

} // namespace hostpg
