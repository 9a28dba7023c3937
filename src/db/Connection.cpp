#include "db/Connection.h"

#include <dlfcn.h>
#include <libpq-fe.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <tessel/Error.h>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>

#include "db/PgStream.h"
#include "db/SqlBinding.h"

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

std::atomic<int> g_connectionSerial{0};

constexpr int kConnectTimeout = 10;  // seconds a PostgreSQL connect may take

QString newConnectionName() {
    return QStringLiteral("tessel-%1").arg(g_connectionSerial.fetch_add(1) + 1);
}

Dialect odbcDialect(const QSqlDatabase &db) {
    const QVariant h = db.driver()->handle();
    // Qt hands the ODBC connection handle over as a SQLHANDLE (a void pointer).
    if (h.metaType() == QMetaType::fromType<SQLHANDLE>() ||
        qstrcmp(h.typeName(), "SQLHANDLE") == 0) {
        SQLHANDLE hdbc = *static_cast<SQLHANDLE const *>(h.data());
        SQLCHAR name[128] = {0};
        SQLSMALLINT len = 0;
        if (hdbc && SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, name, sizeof name, &len))) {
            const QString dbms = QString::fromLatin1(reinterpret_cast<const char *>(name));
            if (dbms.contains(QLatin1String("SQLite"), Qt::CaseInsensitive))
                return Dialect::SQLite;
            if (dbms.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)) {
                return Dialect::PostgreSQL;
            }
        }
    }
    return Dialect::SqlServer;
}

Dialect detectDialect(const QSqlDatabase &db) {
    if (!db.isValid())
        return Dialect::SqlServer;
    switch (db.driver()->dbmsType()) {
        case QSqlDriver::SQLite:
            return Dialect::SQLite;
        case QSqlDriver::PostgreSQL:
            return Dialect::PostgreSQL;
        case QSqlDriver::MSSqlServer:
            return Dialect::SqlServer;
        default:
            break;
    }
    if (db.driverName() == QLatin1String("QODBC") && db.isOpen())
        return odbcDialect(db);
    return Dialect::SqlServer;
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

struct Connection::State {
    QSqlDatabase db;
    QString ownedName;  // set when this component added the connection to Qt SQL
    Dialect dialect = Dialect::SqlServer;
    bool ownTransaction = false;  // beginTransaction() ran and no commit or rollback yet
    bool reopenFailed = false;    // lost, and opening it again failed: try at the next statement
    QString lostReason;           // what libpq said when the connection was found lost
    std::vector<std::pair<const void *, std::function<void()>>> streams;

    ~State() {
        if (ownedName.isEmpty())
            return;
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(ownedName);
    }
};

Connection::Connection() : m_state(std::make_shared<State>()) {}

void Connection::open(const QString &connectionString) {
    m_state = std::make_shared<State>();
    const ConnectionSpec parsed = parseConnectionString(connectionString);
    if (!QSqlDatabase::isDriverAvailable(parsed.driver)) {
        throw Error(Error::Category::Connection,
                    QStringLiteral("The database driver %1 is not installed").arg(parsed.driver));
    }
    if (parsed.driver == QLatin1String("QSQLITE") && !QFileInfo(parsed.databaseName).isFile()) {
        throw Error(
            Error::Category::Connection,
            QStringLiteral("The database file does not exist: %1").arg(parsed.databaseName));
    }
    const QString name = newConnectionName();
    m_state->ownedName = name;
    m_state->db = QSqlDatabase::addDatabase(parsed.driver, name);
    m_state->db.setDatabaseName(parsed.databaseName);
    if (!parsed.host.isEmpty())
        m_state->db.setHostName(parsed.host);
    if (parsed.port > 0)
        m_state->db.setPort(parsed.port);
    if (!parsed.user.isEmpty())
        m_state->db.setUserName(parsed.user);
    if (!parsed.password.isEmpty())
        m_state->db.setPassword(parsed.password);
    // A server that does not answer must not hang the run: libpq waits forever otherwise.
    if (parsed.driver == QLatin1String("QPSQL"))
        m_state->db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kConnectTimeout));
    if (!m_state->db.open()) {
        const QSqlError err = m_state->db.lastError();
        throw Error(Error::Category::Connection, QStringLiteral("Cannot open the database"),
                    err.text());
    }
    m_state->dialect = detectDialect(m_state->db);
}

Connection Connection::wrap(const QSqlDatabase &db) {
    Connection c;
    c.m_state->db = db;
    c.m_state->dialect = detectDialect(db);
    return c;
}

bool Connection::isSet() const {
    return m_state->db.isValid();
}
bool Connection::isOpen() const {
    return m_state->db.isValid() && m_state->db.isOpen();
}
QSqlDatabase Connection::database() const {
    return m_state->db;
}

Dialect Connection::dialect() const {
    // A host may hand over its connection before opening it: decide when it is used.
    if (m_state->ownedName.isEmpty() && m_state->db.isOpen()) {
        m_state->dialect = detectDialect(m_state->db);
    }
    return m_state->dialect;
}

sqlite3 *Connection::sqliteHandle() const {
    if (!isOpen() || m_state->db.driverName() != QLatin1String("QSQLITE"))
        return nullptr;
    const QVariant h = m_state->db.driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.data());
}

pg_conn *Connection::postgresHandle() const {
    // Not isOpen(): Qt's driver calls a connection whose server end is gone closed, and
    // the handle is what tells such a connection from one nobody opened.
    if (!m_state->db.isValid() || m_state->db.driverName() != QLatin1String("QPSQL"))
        return nullptr;
    const QVariant h = m_state->db.driver()->handle();
    // Qt 6.4 names the type by its struct ("pg_conn*"), later versions by the typedef.
    if (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(h.data());
}

bool Connection::isLost() const {
    PGconn *pg = postgresHandle();
    return pg && PQstatus(pg) == CONNECTION_BAD;
}

void Connection::ensureLive() const {
    PGconn *pg = postgresHandle();
    if (pg) {
        // A server end that closed while the connection was idle shows only once its
        // farewell is read: the first read takes the server's message, the second meets the
        // closed socket.
        for (int i = 0; i < 2 && PQstatus(pg) == CONNECTION_OK &&
                        PQtransactionStatus(pg) != PQTRANS_ACTIVE && PQconsumeInput(pg);
             ++i) {
        }
        if (PQstatus(pg) == CONNECTION_BAD) {
            m_state->lostReason = QString::fromUtf8(PQerrorMessage(pg)).trimmed();
        } else {
            return;
        }
    } else if (!m_state->reopenFailed) {
        return;
    }
    if (m_state->ownedName.isEmpty()) {
        throw Error(Error::Category::Connection,
                    QStringLiteral("The connection to the database was lost; the host "
                                   "application must open it again"),
                    m_state->lostReason);
    }
    if (m_state->ownTransaction) {
        // The work of the open transaction is gone with the connection: running the next
        // statement on a new connection would commit half of it.
        throw Error(Error::Category::Connection,
                    QStringLiteral("The connection to the database was lost during a transaction"),
                    m_state->lostReason);
    }
    // Once for each statement: a server that is back serves the next run.
    m_state->db.close();
    m_state->reopenFailed = !m_state->db.open();
    if (m_state->reopenFailed) {
        throw Error(Error::Category::Connection,
                    QStringLiteral("The connection to the database was lost and cannot be "
                                   "opened again"),
                    m_state->db.lastError().text());
    }
}

void Connection::requireOpen() const {
    if (isLost() || m_state->reopenFailed) {
        ensureLive();  // opens it again or says it was lost
        return;
    }
    if (!isOpen()) {
        throw Error(Error::Category::Connection, QStringLiteral("No database connection is open"));
    }
}

namespace {

// SQLite virtual machine steps between two looks at the progress: about a millisecond of work.
constexpr int kStepsPerLook = 100'000;

int lookAtProgress(void *progress) {
    auto *p = static_cast<base::Progress *>(progress);
    p->update(-1);
    return p->cancelled() ? 1 : 0;
}

}  // namespace

StatementProgress::StatementProgress(const Connection &connection, base::Progress &progress)
    : m_sqlite(connection.sqliteHandle()) {
    if (m_sqlite)
        sqlite3_progress_handler(m_sqlite, kStepsPerLook, lookAtProgress, &progress);
}

StatementProgress::~StatementProgress() {
    if (m_sqlite)
        sqlite3_progress_handler(m_sqlite, 0, nullptr, nullptr);
}

int Connection::execute(const QString &sql) const {
    return execute(Statement{sql, {}});
}

int Connection::execute(const Statement &statement) const {
    requireOpen();
    const QString text = translateSql(statement.text, dialect());
    if (sqlite3 *h = sqliteHandle())
        return executeSqlite(h, text, statement.params);
    drainStreams();
    ensureLive();
    // Qt's driver prepares every statement, which the server refuses for data definition.
    if (PGconn *pg = postgresHandle(); pg && PQtransactionStatus(pg) != PQTRANS_ACTIVE)
        return executePostgres(*this, statement, text);
    QSqlQuery q(m_state->db);
    // A statement without parameters is sent as it stands: PostgreSQL prepares no savepoint
    // or transaction statements.
    if (statement.params.isEmpty()) {
        if (!q.exec(text))
            throwFailure(statement.text, q.lastError().text());
        return q.numRowsAffected();
    }
    if (!q.prepare(text))
        throwFailure(statement.text, q.lastError().text());
    for (const QVariant &v : statement.params)
        q.addBindValue(v);
    if (!q.exec())
        throwFailure(statement.text, q.lastError().text());
    return q.numRowsAffected();
}

void Connection::registerStream(const void *key, std::function<void()> drain) const {
    m_state->streams.emplace_back(key, std::move(drain));
}

void Connection::unregisterStream(const void *key) const {
    auto &v = m_state->streams;
    v.erase(std::remove_if(v.begin(), v.end(), [key](const auto &p) { return p.first == key; }),
            v.end());
}

void Connection::drainStreams() const {
    // Draining may not add streams; a copy keeps the walk safe all the same.
    const auto streams = m_state->streams;
    for (const auto &[key, drain] : streams)
        drain();
}

void Connection::throwFailure(const QString &sql, const QString &databaseText) const {
    if (isLost()) {
        throw Error(Error::Category::Connection,
                    QStringLiteral("The connection to the database was lost"), databaseText);
    }
    throwStatementError(sql, databaseText);
}

void Connection::beginTransaction() const {
    requireOpen();
    // Qt's drivers send BEGIN, COMMIT and ROLLBACK past any open result: free the
    // connection first, or a streaming result is cut short without an error.
    drainStreams();
    ensureLive();
    m_state->ownTransaction = true;
    if (!m_state->db.transaction()) {
        m_state->ownTransaction = false;
        throw Error(Error::Category::Statement, QStringLiteral("Cannot start a transaction"),
                    m_state->db.lastError().text());
    }
}

void Connection::commit() const {
    drainStreams();
    m_state->ownTransaction = false;
    if (!m_state->db.commit()) {
        throw Error(Error::Category::Statement, QStringLiteral("Cannot commit the transaction"),
                    m_state->db.lastError().text());
    }
}

bool Connection::inTransaction() const {
    requireOpen();
    if (sqlite3 *h = sqliteHandle())
        return sqlite3_get_autocommit(h) == 0;
    drainStreams();  // a streaming result would show the session as busy, not in a transaction
    const QVariant handle = m_state->db.driver()->handle();
    const QString driver = m_state->db.driverName();
    if (driver == QLatin1String("QODBC") &&
        (handle.metaType() == QMetaType::fromType<SQLHANDLE>() ||
         qstrcmp(handle.typeName(), "SQLHANDLE") == 0)) {
        // Qt's ODBC transactions switch autocommit off until commit or rollback.
        SQLHANDLE hdbc = *static_cast<SQLHANDLE const *>(handle.data());
        SQLULEN autocommit = SQL_AUTOCOMMIT_ON;
        if (hdbc &&
            SQL_SUCCEEDED(SQLGetConnectAttr(hdbc, SQL_ATTR_AUTOCOMMIT, &autocommit, 0, nullptr))) {
            return autocommit == SQL_AUTOCOMMIT_OFF;
        }
        return false;
    }
    if (driver == QLatin1String("QPSQL") && handle.isValid()) {
        // libpq is loaded with Qt's PostgreSQL driver; ask it for the session's state
        // (PQTRANS_INTRANS = 2, PQTRANS_INERROR = 3). The plugin loads it privately, out of
        // the global namespace: look it up in the loaded library itself.
        using Status = int (*)(const void *);
        static const auto status = [] {
            void *lib = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
            return reinterpret_cast<Status>(dlsym(lib ? lib : RTLD_DEFAULT, "PQtransactionStatus"));
        }();
        void *conn = *static_cast<void *const *>(handle.data());
        if (status && conn) {
            const int st = status(conn);
            return st == 2 || st == 3;
        }
    }
    return false;
}

Transaction::Transaction(const Connection &connection) : m_connection(connection) {
    if (connection.inTransaction()) {
        savepoint("save transaction tessel_work", "savepoint tessel_work");
        m_joined = true;
    } else {
        connection.beginTransaction();
        m_owned = true;
    }
}

void Transaction::savepoint(const char *sqlServer, const char *others) const {
    m_connection.execute(
        QString::fromLatin1(m_connection.dialect() == Dialect::SqlServer ? sqlServer : others));
}

Transaction::~Transaction() {
    if (m_done)
        return;
    if (m_owned) {
        m_connection.rollback();
    } else if (m_joined) {
        try {
            savepoint("rollback transaction tessel_work", "rollback to savepoint tessel_work");
            if (m_connection.dialect() != Dialect::SqlServer)
                savepoint("", "release savepoint tessel_work");
        } catch (const Error &) {
            // The host's transaction is the host's to end; nothing more can be undone here.
        }
    }
}

void Transaction::commit() {
    if (m_owned) {
        m_connection.commit();
    } else if (m_joined && m_connection.dialect() != Dialect::SqlServer) {
        savepoint("", "release savepoint tessel_work");
    }
    m_done = true;
}

void Connection::rollback() const {
    drainStreams();
    m_state->ownTransaction = false;
    m_state->db.rollback();
}

void Connection::close() const {
    drainStreams();  // a stream keeps its rows; the connection it read from goes
    if (m_state->db.isValid())
        m_state->db.close();
}

}  // namespace tessel::db
