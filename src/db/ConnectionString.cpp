#include "db/ConnectionString.h"

#include <tessel/Error.h>
#include <QList>
#include <QUrl>
#include <initializer_list>
#include <utility>

namespace tessel::db {

namespace {

const QString kAcceptedForms = QStringLiteral(
    "accepted forms: \"Driver={…};…\" or \"DSN=…;…\" (ODBC), "
    "\"Provider=SQLOLEDB;Data Source=SERVER;Initial Catalog=DATABASE;…\" (SQL Server), "
    "\"postgresql://user:password@host:port/database\", "
    "\"sqlite:FILE\", \"Data Source=FILE\" or a bare FILE path (SQLite)");

[[noreturn]] void badString(const QString &why) {
    throw Error(Error::Category::Connection,
                QStringLiteral("Invalid connection string (%1); %2").arg(why, kAcceptedForms));
}

// Splits "k=v;k=v" into pairs; values may be wrapped in braces ("Driver={SQL Server}").
QList<std::pair<QString, QString>> keyValues(const QString &s) {
    QList<std::pair<QString, QString>> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const qsizetype eq = s.indexOf(u'=', i);
        if (eq < 0) {
            if (!s.mid(i).trimmed().isEmpty())
                badString(QStringLiteral("\"%1\" has no value").arg(s.mid(i).trimmed()));
            break;
        }
        QString key = s.mid(i, eq - i).trimmed();
        qsizetype j = eq + 1;
        while (j < n && s[j] == u' ')
            ++j;
        QString value;
        if (j < n && s[j] == u'{') {
            const qsizetype close = s.indexOf(u'}', j);
            if (close < 0)
                badString(QStringLiteral("unclosed brace after %1").arg(key));
            value = s.mid(j, close - j + 1);
            j = s.indexOf(u';', close);
            if (j < 0)
                j = n;
        } else {
            const qsizetype semi = s.indexOf(u';', j);
            const qsizetype end = semi < 0 ? n : semi;
            value = s.mid(j, end - j).trimmed();
            j = end;
        }
        if (key.isEmpty())
            badString(QStringLiteral("a value has no key"));
        out.push_back({key, value});
        i = j + 1;
    }
    return out;
}

QString find(const QList<std::pair<QString, QString>> &kv,
             std::initializer_list<const char *> keys) {
    for (const auto &[k, v] : kv) {
        for (const char *want : keys) {
            if (k.compare(QLatin1String(want), Qt::CaseInsensitive) == 0)
                return v;
        }
    }
    return {};
}

bool has(const QList<std::pair<QString, QString>> &kv, const char *key) {
    for (const auto &p : kv) {
        if (p.first.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A value as an ODBC connection string holds it. A ";" ends a value there and a leading "{"
// opens a braced one, so a value with either (or with "}") is written in braces, a "}"
// inside doubled; a value the host already braced stays as it is.
QString odbcValue(const QString &value) {
    const bool braced = value.size() >= 2 && value.startsWith(u'{') && value.endsWith(u'}') &&
                        value.indexOf(u'}') == value.size() - 1;
    if (braced || !(value.contains(u';') || value.contains(u'{') || value.contains(u'}')))
        return value;
    return u'{' + QString(value).replace(u'}', QLatin1String("}}")) + u'}';
}

ConnectionSpec sqliteSpec(const QString &file) {
    if (file.trimmed().isEmpty())
        badString(QStringLiteral("no database file given"));
    return {QStringLiteral("QSQLITE"), file.trimmed(), {}, -1, {}, {}};
}

}  // namespace

ConnectionSpec parseConnectionString(const QString &connectionString) {
    const QString s = connectionString.trimmed();
    if (s.isEmpty())
        badString(QStringLiteral("it is empty"));

    if (s.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        QString file = s.mid(7);
        if (file.startsWith(QLatin1String("//")))
            file = QUrl(s).path();  // sqlite:///data/a.db
        return sqliteSpec(file);
    }
    if (s.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)) {
        const QUrl url(s, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty())
            badString(QStringLiteral("not a valid URL"));
        ConnectionSpec parsed{QStringLiteral("QPSQL"), url.path().mid(1), url.host(), url.port(-1),
                              url.userName(),          url.password()};
        if (parsed.databaseName.isEmpty())
            badString(QStringLiteral("no database in the URL"));
        return parsed;
    }
    if (!s.contains(u'=')) {
        if (s.contains(QLatin1String("://")))
            badString(QStringLiteral("unknown URL scheme"));
        return sqliteSpec(s);  // a bare path
    }

    const auto kv = keyValues(s);
    if (has(kv, "Driver") || has(kv, "DSN")) {
        // Qt's ODBC driver passes a name holding "DRIVER=" or "SERVER=" through as it is and
        // puts "DSN=" before anything else: give it the data source name first, unkeyed.
        if (has(kv, "Driver") || has(kv, "Server")) {
            return {QStringLiteral("QODBC"), s, {}, -1, {}, {}};
        }
        QString rest = find(kv, {"DSN"});
        if (rest.isEmpty())
            badString(QStringLiteral("no data source name after DSN"));
        for (const auto &[k, v] : kv) {
            if (k.compare(QLatin1String("DSN"), Qt::CaseInsensitive) != 0)
                rest += QStringLiteral(";%1=%2").arg(k, v);
        }
        return {QStringLiteral("QODBC"), rest, {}, -1, {}, {}};
    }
    const QString provider = find(kv, {"Provider"});
    if (!provider.isEmpty()) {
        if (!provider.startsWith(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive) &&
            !provider.startsWith(QLatin1String("SQLNCLI"), Qt::CaseInsensitive) &&
            !provider.startsWith(QLatin1String("MSOLEDBSQL"), Qt::CaseInsensitive)) {
            badString(QStringLiteral("provider %1 is not a SQL Server provider").arg(provider));
        }
        QString server = find(kv, {"Data Source", "Server", "Address", "Addr"});
        if (server.isEmpty())
            badString(QStringLiteral("no Data Source"));
        QString port;
        if (const qsizetype comma = server.indexOf(u','); comma >= 0) {
            port = server.mid(comma + 1).trimmed();
            server = server.left(comma).trimmed();
        }
        QString driver = qEnvironmentVariable("TESSEL_SQLSERVER_DRIVER", QStringLiteral("FreeTDS"));
        QString odbc = QStringLiteral("Driver={%1};Server=%2;").arg(driver, odbcValue(server));
        if (!port.isEmpty())
            odbc += QStringLiteral("Port=%1;").arg(odbcValue(port));
        if (const QString db = find(kv, {"Initial Catalog", "Database"}); !db.isEmpty()) {
            odbc += QStringLiteral("Database=%1;").arg(odbcValue(db));
        }
        if (const QString uid = find(kv, {"User ID", "UID", "User"}); !uid.isEmpty()) {
            odbc += QStringLiteral("UID=%1;").arg(odbcValue(uid));
        }
        if (has(kv, "Password") || has(kv, "PWD")) {
            odbc += QStringLiteral("PWD=%1;").arg(odbcValue(find(kv, {"Password", "PWD"})));
        }
        const QString integrated = find(kv, {"Integrated Security", "Trusted_Connection"});
        if (integrated.compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0 ||
            integrated.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            integrated.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0) {
            odbc += QStringLiteral("Trusted_Connection=yes;");
        }
        return {QStringLiteral("QODBC"), odbc, {}, -1, {}, {}};
    }
    if (has(kv, "Data Source"))
        return sqliteSpec(find(kv, {"Data Source"}));
    badString(QStringLiteral("no Driver, DSN, Provider or Data Source"));
}

}  // namespace tessel::db
