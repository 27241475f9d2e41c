/*
 * Parses an INI text file into one table of texts per section and answers lookups from the section
 * whose position in the file matches the chosen index. Until the object is made active, or when
 * that index has no section, a lookup returns the caller's fallback.
 */
#include "TcxLocalizer.h"

#include <QFile>
#include <QTextStream>

#include <stdexcept>

TcxLocalizer::TcxLocalizer(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("cxLocalizer"));
}

void TcxLocalizer::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo de tradução \"%1\": %2")
                                     .arg(path, file.errorString()).toStdString());
    // The old tables are dropped only once the file is open, so a failed open leaves them as they
    // were.
    m_languages.clear();
    m_texts.clear();
    QTextStream in(&file);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            if (!m_languages.contains(section))
                m_languages << section;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Splits at the first '=' and trims only the key: "a = b=c" stores " b=c" under "a". Lines
        // above the first section are ignored.
        if (eq > 0 && !section.isEmpty())
            m_texts[section].insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
}

QString TcxLocalizer::text(const QString &key, const QString &fallback) const
{
    if (!m_active || m_languageIndex < 0 || m_languageIndex >= m_languages.size())
        return fallback;
    return m_texts.value(m_languages[m_languageIndex]).value(key, fallback);
}
