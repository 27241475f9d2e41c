#include "ConnectionIdentity.h"

#include <QFileInfo>
#include <QStringList>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace db {

QString connectionIdentity(Connection connection)
{
    if (sqlite3 *lite = connection.sqlite()) {
        // A host session is often an in-memory main with the schemas attached: their files say
        // which database it is.
        QStringList files;
        for (int i = 0; const char *name = sqlite3_db_name(lite, i); ++i)
            if (const char *file = sqlite3_db_filename(lite, name); file && *file)
                files << QFileInfo(QString::fromUtf8(file)).absoluteFilePath();
        return files.join(u'|');
    }
    if (pg_conn *pg = connection.postgres())
        return QStringLiteral("%1:%2/%3").arg(QString::fromUtf8(PQhost(pg)), QString::fromUtf8(PQport(pg)),
                                              QString::fromUtf8(PQdb(pg)));
    return {};
}

} // namespace db
