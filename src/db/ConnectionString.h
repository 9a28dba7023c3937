// Connection strings: the forms a host passes, read into what Qt SQL needs to open them.
#pragma once

#include <QString>

namespace tessel::db {

// What a connection string asks for, in Qt SQL terms.
struct ConnectionSpec {
    QString driver;        // "QSQLITE", "QODBC" or "QPSQL"
    QString databaseName;  // the file (SQLite), the ODBC connection string, or the database
    QString host;
    int port = -1;
    QString user;
    QString password;
};

// Parses a connection string. Accepted forms:
//   Driver={…};… or DSN=…;…                      ODBC, passed to the driver manager as given
//   Provider=SQLOLEDB;Data Source=S;Initial Catalog=D;User ID=U;Password=P
//                                                SQL Server, translated to ODBC keys (FreeTDS
//                                                unless TESSEL_SQLSERVER_DRIVER names another)
//   postgresql://user:password@host:port/database
//   sqlite:FILE,  Data Source=FILE (no Provider),  or a bare FILE path     SQLite
// Throws Error(Connection) naming these forms for anything else. Does not touch the disk.
ConnectionSpec parseConnectionString(const QString &connectionString);

}  // namespace tessel::db
