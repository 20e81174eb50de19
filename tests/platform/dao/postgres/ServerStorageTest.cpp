// SPDX-License-Identifier: MIT
// A schema on a server instead of a database file.
#include "platform/dao/postgres/ServerStorage.h"

#include "platform/dao/Prefetch.h"
#include "platform/dao/Storage.h"
#include "platform/dao/WriteWait.h"
#include "platform/runtime/Error.h"
#include "tests/platform/dao/postgres/ServerScratch.h"
#include "tests/support/Proxy.h"

#include <libpq-fe.h>

#include <array>
#include <future>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;
using namespace scratch;
using namespace std::chrono_literals;

namespace {

class ServerStorage : public ServerScratch {};

// A session of another program.
class Session {
 public:
  explicit Session(const QString& url) : connection_(PQconnectdb(url.toUtf8().constData()), PQfinish) {}
  void Run(const QString& statements) { PQclear(PQexec(connection_.get(), statements.toUtf8().constData())); }

 private:
  std::unique_ptr<PGconn, decltype(&PQfinish)> connection_;
};

QString OpenError(const QString& path) {
  return ErrorOf([&] { dao::OpenDatabase(path); });
}

TEST_F(ServerStorage, StatementsTakeFewRoundTrips) {
  const testing_support::Proxy proxy(Server().SocketFolder());
  dao::Database database = dao::OpenDatabase(PathBehind(proxy.SocketFolder()));
  const auto trips = [&](const QString& statement) {
    const int before = proxy.RoundTrips();
    if (statement.startsWith(u"S"_s)) {
      database.OpenRecordset(statement);
    } else {
      database.Execute(statement);
    }
    return proxy.RoundTrips() - before;
  };
  EXPECT_EQ(trips(u"SELECT tblSpots.Naam FROM tblSpots WHERE tblSpots.ID = 2"_s), 1);
  EXPECT_EQ(trips(u"SELECT ID, Naam FROM tblSpots WHERE Aktief = 1 ORDER BY Naam"_s), 1);
  EXPECT_EQ(trips(u"Select MAX(ID) AS LaatsteID FROM tblSpots"_s), 1);
  EXPECT_EQ(trips(u"INSERT INTO tblSpots (ID, Naam) VALUES (9, \"x\")"_s), 1);
  EXPECT_EQ(trips(u"UPDATE tblSpots SET Naam = \"y\" WHERE ID = 9"_s), 2);
  EXPECT_EQ(trips(u"DELETE FROM tblSpots WHERE ID = 9"_s), 2);
  EXPECT_EQ(proxy.Connections(), 1);
}

// The name check of an editor, on a table of any size.
TEST_F(ServerStorage, ANameIsSoughtOnTheServer) {
  testing_support::Proxy proxy(Server().SocketFolder());
  dao::Database database = dao::OpenDatabase(PathBehind(proxy.SocketFolder()));
  database.OpenRecordset(u"SELECT ID FROM tblSpots WHERE ID = 1"_s);
  std::string sent;
  proxy.CutLines([&](std::string_view fromClient) {
    sent += fromClient;
    return false;
  });
  const auto sentFor = [&](const QString& name) {
    sent.clear();
    database.OpenRecordset(u"SELECT tblSpots.ID FROM tblSpots WHERE UCase(tblSpots.Naam) = \"%1\""_s.arg(name));
    return sent;
  };
  EXPECT_NE(sentFor(u"BIER%  "_s).find("lower(\"Naam\" COLLATE \"C\"),'bier%') "), std::string::npos) << sent;
  EXPECT_EQ(sentFor(u"CAF\u00C9"_s).find("lower"), std::string::npos) << sent;
}

// In Turkish the small letter of I is another one than i.
TEST_F(ServerStorage, ANameIsFoundWhateverTheCollationOfTheColumn) {
  const QString statement = u"ALTER TABLE \"%1\".\"tblSpots\" ALTER \"Naam\" TYPE varchar(50) COLLATE \"tr-x-icu\""_s;
  Server().Sql(statement.arg(Schema()));
  Open().Execute(u"UPDATE tblSpots SET Naam = \"BIER\" WHERE ID = 2"_s);
  EXPECT_EQ(Rows(Open(), u"SELECT ID FROM tblSpots WHERE UCase(tblSpots.Naam) = \"BIER\""_s), QStringList(u"2"_s));
}

// There the server cannot tell which texts have other than ASCII characters.
TEST_F(ServerStorage, ANameIsFoundInADatabaseOfAnotherEncoding) {
  Server().Sql(u"CREATE DATABASE latin ENCODING 'LATIN1' LOCALE 'C' TEMPLATE template0"_s);
  const QString path = Server().Url().replace(u"/postgres?"_s, u"/latin?"_s) + u"\\planning.mdb"_s;
  dao::CreateDatabase(path);
  dao::Database database = dao::OpenDatabase(path);
  database.CreateTable(Spots());
  database.Execute(u"INSERT INTO tblSpots (ID, Naam) VALUES (1, \"Stra\u00DFe\")"_s);
  EXPECT_EQ(Rows(database, u"SELECT ID FROM tblSpots WHERE UCase(tblSpots.Naam) = \"STRASSE\""_s), QStringList(u"1"_s));
}

TEST_F(ServerStorage, AJoinOfManyRowsTakesFewRoundTrips) {
  Open().CreateTable({u"tblLinks"_s,
                      {Field(u"ItemID"_s, dao::FieldType::Long), Field(u"Plaats"_s, dao::FieldType::Long),
                       Field(u"SpotID"_s, dao::FieldType::Long)},
                      {Key({u"ItemID"_s, u"Plaats"_s}), Index(u"ItemID"_s, {u"ItemID"_s})}});
  QStringList expected;
  for (int place = 1; place <= 40; ++place) {
    Open().Execute(u"INSERT INTO tblSpots (ID, Naam) VALUES (%1, \"n%1\")"_s.arg(200 - place));
    Open().Execute(u"INSERT INTO tblLinks VALUES (1, %1, %2)"_s.arg(place).arg(200 - place));
    expected += u"%1|n%1"_s.arg(200 - place);
  }
  Open().Execute(u"INSERT INTO tblLinks VALUES (1, 41, 160)"_s);   // a duplicate
  Open().Execute(u"INSERT INTO tblLinks VALUES (1, 42, 9999)"_s);  // refers to no spot
  expected += u"160|n160"_s;
  const testing_support::Proxy proxy(Server().SocketFolder());
  dao::Database database = dao::OpenDatabase(PathBehind(proxy.SocketFolder()));
  const int before = proxy.RoundTrips();
  EXPECT_EQ(Rows(database,
                 u"SELECT tblSpots.ID, tblSpots.Naam FROM tblLinks INNER JOIN tblSpots ON tblLinks.SpotID = "
                 "tblSpots.ID WHERE tblLinks.ItemID = 1"_s),
            expected);
  EXPECT_LE(proxy.RoundTrips() - before, 3);
}

TEST_F(ServerStorage, PrefetchedRowsCostOneRoundTripAndOtherRowsAreStillRead) {
  for (int id = 101; id <= 150; ++id)
    Open().Execute(u"INSERT INTO tblSpots (ID, Naam, Aktief) VALUES (%1, \"n%1\", 1)"_s.arg(id));
  const testing_support::Proxy proxy(Server().SocketFolder());
  const QString path = PathBehind(proxy.SocketFolder());
  const auto nameOf = [&](int id) {
    return Rows(dao::OpenDatabase(path), u"SELECT tblSpots.Naam FROM tblSpots WHERE tblSpots.ID = %1"_s.arg(id));
  };
  nameOf(1);
  std::vector<std::int64_t> keys{9999};
  for (int id = 101; id <= 149; ++id)
    keys.push_back(id);
  const int before = proxy.RoundTrips();
  {
    const dao::Prefetch names(path, {u"TBLSPOTS"_s, u"id"_s, {u"naam"_s}, keys});
    EXPECT_EQ(proxy.RoundTrips() - before, 1);
    for (int id = 101; id <= 149; ++id)
      EXPECT_EQ(nameOf(id), QStringList{u"n%1"_s.arg(id)});
    EXPECT_EQ(nameOf(9999), QStringList());
    EXPECT_EQ(proxy.RoundTrips() - before, 1);
    EXPECT_EQ(nameOf(150), QStringList{u"n150"_s});  // was not prefetched
    EXPECT_EQ(Rows(dao::OpenDatabase(path), u"SELECT Aktief FROM tblSpots WHERE ID = 101"_s), QStringList{u"1"_s});
    EXPECT_EQ(proxy.RoundTrips() - before, 3);
    // A change finds the rows as they are now.
    Open().Execute(u"UPDATE tblSpots SET Naam = \"anders\" WHERE ID = 102"_s);
    EXPECT_EQ(dao::OpenDatabase(path).Execute(u"DELETE FROM tblSpots WHERE ID = 102 AND Naam = \"anders\""_s), 1);
  }
  EXPECT_EQ(nameOf(102), QStringList());
}

// The caller's statements report the error.
TEST_F(ServerStorage, APrefetchThatFailsIsSilent) {
  const dao::Prefetch away(u"postgresql://planner@/postgres?host=/nergens\\Zender.mdb"_s,
                           {u"tblSpots"_s, u"ID"_s, {u"Naam"_s}, {1, 2}});
  const dao::Prefetch unknown(Path(), {u"tblNiets"_s, u"ID"_s, {u"Naam"_s}, {1, 2}});
  EXPECT_EQ(Rows(Open(), u"SELECT Naam FROM tblSpots WHERE ID = 1"_s), QStringList{u"Appel"_s});
}

TEST_F(ServerStorage, HostileTextsAreData) {
  const QString hostile = u"x'); DROP TABLE tblSpots; -- \\ \\' $$ '' E'\\x41' %s"_s;
  Open().Execute(u"UPDATE tblSpots SET Naam = \"%1\" WHERE ID = 1"_s.arg(hostile.left(50)));
  Open().Execute(u"UPDATE tblSpots SET Memo = \"%1\" WHERE ID = 1"_s.arg(hostile));
  EXPECT_EQ(Value(Open(), u"SELECT Memo FROM tblSpots WHERE ID = 1"_s, u"Memo"_s).toString(), hostile);
  EXPECT_EQ(Count(), 3);
}

TEST_F(ServerStorage, HostileNamesAreNames) {
  const QString name = u"x'; DROP SCHEMA public; --"_s;
  dao::TableDef table = Spots(name);
  table.fields[1].name = u"naam) ' ; --"_s;
  Open().CreateTable(table);
  Open().Execute(u"INSERT INTO [%1] (ID, [naam) ' ; --]) VALUES (1, \"a\")"_s.arg(name));
  EXPECT_EQ(Rows(Open(), u"SELECT [naam) ' ; --] FROM [%1]"_s.arg(name)), QStringList{u"a"_s});
  const QString path = Server().Url() + u"\\s'; DROP SCHEMA x; --\".mdb"_s;
  dao::CreateDatabase(path);
  EXPECT_TRUE(dao::OpenDatabase(path).TableNames().isEmpty());
}

TEST_F(ServerStorage, TextsThatTheServerCannotStoreAreRefused) {
  for (const QString& text : {QString(QChar(0xD800)), QString(QChar(0xDC00))}) {
    const QString error = ExecuteError(Open(), u"UPDATE tblSpots SET Naam = \"%1\" WHERE ID = 1"_s.arg(text));
    EXPECT_TRUE(error.contains(u"'Naam'"_s) && error.contains(u"'tblSpots'"_s)) << qPrintable(error);
  }
  const auto storage = dao::OpenStorage(Path());
  const auto writing = storage->Begin(dao::Access::Write);
  const auto table = storage->OpenTable(u"tblSpots"_s);
  const std::array change{dao::FieldValue{1, std::u16string(u"a\0b", 3)}};
  EXPECT_TRUE(ErrorOf([&] { table->Update(1, change); }).contains(u"'Naam'"_s));
}

TEST_F(ServerStorage, NamesAreFoundInAnyLetterCase) {
  const QString path = Server().Url() + u'\\' + Schema().toUpper() + u".MDB";
  EXPECT_EQ(Rows(dao::OpenDatabase(path), u"SELECT naam FROM TBLSPOTS WHERE id = 1"_s), QStringList{u"Appel"_s});
}

TEST_F(ServerStorage, WaitForTheTurnIsBoundedAndReportsTheWriter) {
  const dao::WriteWaitScope wait(20ms);
  Session other(Server().Url(u"&application_name=els@studio2"_s));
  other.Run(u"BEGIN; SELECT * FROM \"%1\".spotrooster_turn FOR UPDATE"_s.arg(Schema()));
  const QString error = ExecuteError(Open(), u"DELETE FROM tblSpots"_s);
  EXPECT_TRUE(error.contains(Path()) && error.contains(u"in gebruik door els@studio2"_s)) << qPrintable(error);
  EXPECT_EQ(Count(), 3);
  other.Run(u"ROLLBACK"_s);
  EXPECT_EQ(Open().Execute(u"DELETE FROM tblSpots"_s), 3);
}

TEST_F(ServerStorage, ADuplicateNumberIsReported) {
  const QString error = ExecuteError(Open(), u"INSERT INTO tblSpots (ID, Naam) VALUES (2, \"dubbel\")"_s);
  EXPECT_TRUE(error.contains(u"waarde 2"_s) && error.contains(u"druk nog eens op OK"_s)) << qPrintable(error);
}

// As when the program is killed meanwhile.
TEST_F(ServerStorage, AnUnfinishedDatabaseIsNotThereAndIsReplaced) {
  const QString path = Server().Url() + u"\\Half.mdb"_s;
  EXPECT_THROW(dao::CreateDatabase(path,
                                   [](dao::Database& database) {
                                     database.CreateTable(Spots());
                                     throw std::runtime_error("killed");
                                   }),
               std::runtime_error);
  EXPECT_TRUE(OpenError(path).contains(u"bestaat niet"_s)) << qPrintable(OpenError(path));
  Server().Sql(u"CREATE SCHEMA \"Half\""_s);  // empty, made by an administrator
  dao::CreateDatabase(path, [](dao::Database& database) {
    database.CreateTable(Spots());
    database.Execute(u"INSERT INTO tblSpots (ID, Naam) VALUES (1, \"a\")"_s);
  });
  EXPECT_EQ(Rows(dao::OpenDatabase(path), u"SELECT Naam FROM tblSpots"_s), QStringList{u"a"_s});
  EXPECT_EQ(Server().Sql(u"SELECT nspname FROM pg_namespace WHERE nspname ILIKE 'half%'"_s), QStringList{u"Half"_s});
  const QString error = ErrorOf([&] { dao::CreateDatabase(path); });
  EXPECT_TRUE(error.contains(u"bestaat al"_s)) << qPrintable(error);
}

TEST_F(ServerStorage, AMissingSchemaIsReported) {
  const QString error = OpenError(Server().Url() + u"\\OvalistoServer77.mdb"_s);
  EXPECT_TRUE(error.contains(u"'OvalistoServer77'"_s) && error.contains(u"bestaat niet"_s)) << qPrintable(error);
  EXPECT_TRUE(OpenError(Server().Url()).contains(u"\\OvalistoServer3.mdb"_s));
}

TEST_F(ServerStorage, AnUnreachableServerIsReported) {
  const QString error = OpenError(u"postgresql://planner@/postgres?host=/nergens\\OvalistoServer.mdb"_s);
  EXPECT_TRUE(error.contains(u"/nergens"_s) && error.contains(u"niet bereikbaar"_s)) << qPrintable(error);
}

TEST_F(ServerStorage, AMissingDatabaseIsReported) {
  const QString url = u"postgresql://planner@/weg?host="_s + Server().SocketFolder();
  EXPECT_TRUE(OpenError(url + u"\\OvalistoServer.mdb").contains(u"bestaat niet op de server"_s));
}

TEST_F(ServerStorage, AnEndedSessionIsReplacedAtTheNextStatement) {
  EXPECT_EQ(Count(), 3);
  Server().Sql(
      u"SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE pid <> pg_backend_pid() AND "
      "backend_type = 'client backend'"_s);
  EXPECT_EQ(Open().Execute(u"UPDATE tblSpots SET Aktief = 1"_s), 3);
}

TEST_F(ServerStorage, ASessionEndedDuringAChangeIsAnErrorAndTheNextStatementWorks) {
  const auto storage = dao::OpenStorage(Path());
  {
    const auto writing = storage->Begin(dao::Access::Write);
    const auto table = storage->OpenTable(u"tblSpots"_s);
    ASSERT_EQ(table->DeleteAll(), 3);
    Server().Sql(u"SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE state = 'idle in transaction'"_s);
    EXPECT_TRUE(ErrorOf([&] { writing->Commit(); }).contains(u"verbroken"_s));
  }
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Open().Execute(u"DELETE FROM tblSpots WHERE ID = 1"_s), 1);
}

TEST_F(ServerStorage, AStatementThatTheServerEndsChangesNothing) {
  Server().Sql(
      u"CREATE FUNCTION slow() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN PERFORM pg_sleep(60); RETURN NEW; END'"_s);
  Server().Sql(u"CREATE TRIGGER slow BEFORE UPDATE ON \"%1\".\"tblSpots\" EXECUTE FUNCTION slow()"_s.arg(Schema()));
  std::future<QString> failed = std::async(std::launch::async, [&] {
    return ExecuteError(dao::OpenDatabase(Path()), u"UPDATE tblSpots SET Aktief = 9 WHERE ID = 1"_s);
  });
  while (Server().Sql(u"SELECT pg_cancel_backend(pid) FROM pg_stat_activity WHERE wait_event = 'PgSleep'"_s).isEmpty())
    std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(failed.get().contains(u"te lang"_s));
  Server().Sql(u"DROP FUNCTION slow() CASCADE"_s);
  EXPECT_EQ(Open().Execute(u"UPDATE tblSpots SET Aktief = 8 WHERE ID = 1 AND Aktief = 1"_s), 1);
}

TEST_F(ServerStorage, AStatementMayTakeFiveSeconds) {
  const auto storage = dao::OpenStorage(Path());
  const auto address = dao::ServerAddress(Path());
  dao::ServerSession session(address, dao::CatalogOf(address), dao::Access::Write);
  const dao::Result shown = session.Query("SHOW statement_timeout");
  EXPECT_STREQ(PQgetvalue(shown.get(), 0, 0), "5s");
  const dao::Result locks = session.Query("SHOW lock_timeout");
  EXPECT_STREQ(PQgetvalue(locks.get(), 0, 0), "5s");
}

TEST_F(ServerStorage, AReadOnlyAccountReadsAndReportsThatItMayNotWrite) {
  Server().Sql(
      u"CREATE ROLE lezer LOGIN; GRANT USAGE ON SCHEMA \"%1\" TO lezer; GRANT SELECT ON ALL TABLES IN SCHEMA "
      "\"%1\" TO lezer"_s.arg(Schema()));
  const QString path = PathBy(u"postgresql://lezer@/postgres?host="_s + Server().SocketFolder());
  EXPECT_EQ(Rows(dao::OpenDatabase(path), u"SELECT ID FROM tblSpots"_s).size(), 3);
  for (const QString& statement : {u"DELETE FROM tblSpots"_s, u"UPDATE tblSpots SET Naam = \"x\" WHERE ID = 1"_s,
                                   u"INSERT INTO tblSpots (ID) VALUES (7)"_s}) {
    const QString error = ExecuteError(dao::OpenDatabase(path), statement);
    EXPECT_TRUE(error.contains(u"geen rechten"_s)) << qPrintable(error);
  }
  EXPECT_EQ(Count(), 3);
}

TEST_F(ServerStorage, AReadOnlyServerIsReported) {
  Server().Sql(u"CREATE ROLE standby LOGIN SUPERUSER; ALTER ROLE standby SET default_transaction_read_only = on"_s);
  const QString path = PathBy(u"postgresql://standby@/postgres?host="_s + Server().SocketFolder());
  EXPECT_TRUE(ExecuteError(dao::OpenDatabase(path), u"DELETE FROM tblSpots"_s).contains(u"alleen-lezen"_s));
  // With several hosts only one that accepts changes is used.
  const QString both = PathBy(u"postgresql://standby@/postgres?host=%1,%1"_s.arg(Server().SocketFolder()));
  EXPECT_TRUE(OpenError(both).contains(u"laat nu wijzigingen toe"_s)) << qPrintable(OpenError(both));
}

TEST_F(ServerStorage, ASecondStatementOfTheSameThreadRunsAtTheSameTime) {
  int seen = 0;
  Open().Visit(u"SELECT ID FROM tblSpots"_s, [&](const dao::Row&) {
    Open().Execute(u"UPDATE tblSpots SET Aktief = 5 WHERE ID = 1"_s);
    return ++seen < 10;
  });
  EXPECT_EQ(seen, 3);
}

TEST_F(ServerStorage, TheServerShowsUserAndComputer) {
  EXPECT_EQ(Count(), 3);
  const QStringList names =
      Server().Sql(u"SELECT application_name FROM pg_stat_activity WHERE application_name LIKE '%@%'"_s);
  ASSERT_FALSE(names.isEmpty());
  EXPECT_TRUE(names.first().endsWith(u'@' + QSysInfo::machineHostName()));
}

TEST(ServerAddress, APasswordIsRefusedAndNeverShown) {
  for (const QString& url : {u"postgresql://planner:geheim@db.radio.example/stations"_s,
                             u"postgresql://db.radio.example/stations?password=geheim"_s,
                             u"POSTGRES://planner:geheim@db:5432,db2/stations?sslmode=verify-full"_s,
                             u"postgresql://planner:ge%heim@db/stations"_s}) {
    const QString error = OpenError(url + u"\\OvalistoServer.mdb");
    EXPECT_TRUE(error.contains(u"~/.pgpass"_s)) << qPrintable(error);
    EXPECT_FALSE(error.contains(u"geheim"_s)) << qPrintable(error);
  }
  EXPECT_EQ(ErrorOf([] { dao::RefusePassword(u"postgresql://planner@db:5432,db2:5433/stations"_s); }), QString());
  EXPECT_EQ(ErrorOf([] { dao::RefusePassword(u"C:\\map\\a:b@c"_s); }), QString());
}

QByteArray ValueIn(const dao::ServerAddress::Parameters& way, const QByteArray& keyword) {
  for (const auto& [name, value] : way) {
    if (name == keyword) return value;
  }
  return {};
}

TEST(ServerAddress, OverANetworkTheServersCertificateIsChecked) {
  for (const QString& host : {u"db.radio.example"_s, u"192.168.1.7"_s}) {
    const dao::ServerAddress address(u"postgresql://planner@%1/stations\\OvalistoServer3.mdb"_s.arg(host));
    EXPECT_EQ(address.Schema(), u"OvalistoServer3"_s);
    EXPECT_EQ(ValueIn(address.Ways().first(), "sslmode"), "verify-full");
    EXPECT_FALSE(ValueIn(address.Ways().first(), "sslrootcert").isEmpty());
  }
  const QString service = u"postgresql://?service=radio\\OvalistoServer.mdb"_s;
  EXPECT_EQ(ValueIn(dao::ServerAddress(service).Ways().first(), "sslmode"), "verify-full");
  EXPECT_EQ(ValueIn(dao::ServerAddress(u"postgresql://localhost/x\\s.mdb"_s).Ways().first(), "sslmode"), "");
  EXPECT_TRUE(
      ErrorOf([] { dao::ServerAddress(u"postgresql://db/x?sslmode=prefer\\s.mdb"_s); }).contains(u"sslmode=prefer"_s));
}

TEST(ServerAddress, EachHostHasItsOwnParameters) {
  const dao::ServerAddress address(u"postgresql://planner@db1:5432,db2:5433/stations\\OvalistoServer.mdb"_s);
  ASSERT_EQ(address.Ways().size(), 2);
  EXPECT_EQ(ValueIn(address.Ways()[1], "host"), "db2");
  EXPECT_EQ(ValueIn(address.Ways()[1], "port"), "5433");
  EXPECT_EQ(ValueIn(address.Ways()[1], "target_session_attrs"), "read-write");
}

}  // namespace
