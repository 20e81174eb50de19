// SPDX-License-Identifier: MIT
// Commands with a server's address instead of a file.
#include "tests/support/Cluster.h"
#include "tests/tools/RunTool.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ServerCommands : public testing::Test {
 protected:
  ServerCommands() {
    testing_support::SharedCluster().Sql(
        u"DROP SCHEMA IF EXISTS \"OvalistoServer3\" CASCADE; DROP SCHEMA IF EXISTS \"OvalistoServer\" CASCADE"_s);
  }

  static QString Url() { return testing_support::SharedCluster().Url(); }
  static QString Station3() { return Url() + u"\\OvalistoServer3.mdb"_s; }
  static void Create() {
    const ToolRun run = RunTool({u"create"_s, Url(), u"--station"_s, u"3"_s, u"--name"_s, u"Radio 'Polder'"_s});
    ASSERT_EQ(run.exitCode, kDone) << run.err;
    EXPECT_EQ(run.out, Station3().toStdString() + "\n");
  }
  static std::string OutOf(const QStringList& words) {
    const ToolRun run = RunTool(words);
    EXPECT_EQ(run.exitCode, kDone) << run.err;
    return run.out;
  }

  QString Written(const QString& name, const QByteArray& content) const {
    QFile file(folder_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    return file.fileName();
  }

  QTemporaryDir folder_;
};

TEST_F(ServerCommands, AStationIsCreatedFilledShownAndChanged) {
  Create();
  EXPECT_EQ(testing_support::SharedCluster().Sql(
                u"SELECT obj_description(oid) FROM pg_namespace WHERE nspname = 'OvalistoServer3'"_s),
            QStringList{u"Radio 'Polder'"_s});
  EXPECT_EQ(RunTool({u"create"_s, Url(), u"--station"_s, u"3"_s}).exitCode, kFailed);
  EXPECT_EQ(OutOf({u"sql"_s, Station3(),
                   u"INSERT INTO tblItemSpots (ID, Naam, Aktief, EindDatum) VALUES (1, \"a\", 1, 45658)"_s}),
            "1\n");
  EXPECT_EQ(OutOf({u"tables"_s, Station3()}),
            "tblItemPingles\t0\ntblItems\t0\ntblItemsItemSpots\t0\ntblItemSpots\t1\n");
  EXPECT_NE(OutOf({u"schema"_s, Station3(), u"tblItemSpots"_s}).find("index PrimaryKey (ID) primary unique required"),
            std::string::npos);
  EXPECT_NE(OutOf({u"dump"_s, Station3(), u"tblItemSpots"_s}).find("\n1,,a,"), std::string::npos);
  EXPECT_NE(OutOf({u"spots"_s, Station3()}).find("1,a,"), std::string::npos);
  EXPECT_EQ(OutOf({u"sql"_s, Station3(), u"SELECT Naam FROM tblItemSpots"_s}), "Naam\r\na\r\n");
}

TEST_F(ServerCommands, TheDemonstrationStationComesBackAsItWas) {
  const QString demo = folder_.filePath(u"demo"_s);
  OutOf({u"demo"_s, demo});
  const QString source = demo + u"/server/OvalistoServer.mdb"_s;
  const QString server = Url() + u"\\OvalistoServer.mdb"_s;
  const QString back = folder_.filePath(u"terug.mdb"_s);
  OutOf({u"copy"_s, source, server});
  OutOf({u"copy"_s, server, back});
  for (const QString& table : {u"tblItems"_s, u"tblItemSpots"_s, u"tblItemPingles"_s, u"tblItemsItemSpots"_s})
    EXPECT_EQ(OutOf({u"dump"_s, back, table}), OutOf({u"dump"_s, source, table})) << table.toStdString();
  EXPECT_NE(OutOf({u"copy"_s, server, back, u"--refresh"_s}).find("\t+0\t-0\n"), std::string::npos);
  OutOf({u"sql"_s, server, u"UPDATE tblItemSpots SET Naam = \"anders\" WHERE ID = 1"_s});
  EXPECT_NE(OutOf({u"copy"_s, server, back, u"--refresh"_s}).find("\t+1\t-1\n"), std::string::npos);
}

TEST_F(ServerCommands, ExportsAreCarriedOutAndTheirConflictsSettled) {
  Create();
  OutOf({u"sql"_s, Station3(), u"INSERT INTO tblItemSpots (ID, Naam, Aktief) VALUES (1, \"Bakker\", 1)"_s});
  const QString path = folder_.filePath(u"20261122101500.tql"_s);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "UPDATE tblItemSpots SET Aktief = 0 WHERE ID = 1;\r\nUPDATE tblItemSpots SET Naam = 'Garage' WHERE ID = 9;\r\n");
  file.close();
  const QStringList apply{u"apply"_s, Station3(), path, u"--from"_s, u"STUDIO2"_s};
  EXPECT_EQ(OutOf({u"sql"_s, Station3(), u"SELECT Aktief FROM tblItemSpots"_s}), "Aktief\r\n1\r\n");
  const ToolRun plan = RunTool(apply + QStringList{u"--dry-run"_s});
  EXPECT_EQ(plan.exitCode, kWaits) << plan.err;
  EXPECT_EQ(OutOf({u"sql"_s, Station3(), u"SELECT Aktief FROM tblItemSpots"_s}), "Aktief\r\n1\r\n");
  const ToolRun run = RunTool(apply);
  EXPECT_EQ(run.exitCode, kWaits) << run.err;
  EXPECT_EQ(OutOf({u"sql"_s, Station3(), u"SELECT Aktief FROM tblItemSpots"_s}), "Aktief\r\n0\r\n");
  EXPECT_NE(OutOf(apply).find("eerder verwerkt"), std::string::npos);
  const ToolRun waiting = RunTool({u"conflicts"_s, Station3()});
  EXPECT_EQ(waiting.exitCode, kWaits) << waiting.err;
  EXPECT_NE(waiting.out.find("Garage"), std::string::npos) << waiting.out;
  OutOf({u"conflicts"_s, Station3(), u"1"_s, u"--take"_s, u"offline"_s});
  EXPECT_EQ(OutOf({u"sql"_s, Station3(), u"SELECT ID, Naam FROM tblItemSpots ORDER BY ID"_s}),
            "ID,Naam\r\n1,Bakker\r\n9,Garage\r\n");
}

TEST_F(ServerCommands, CommandsForFilesNameTheServersTool) {
  for (const auto& [command, tool] : {std::pair{u"check"_s, "pg_amcheck"}, {u"compact"_s, "vacuumdb"}}) {
    const ToolRun run = RunTool({command, Station3()});
    EXPECT_EQ(run.exitCode, kFailed);
    EXPECT_NE(run.err.find(tool), std::string::npos) << run.err;
  }
  EXPECT_NE(RunTool({u"restore"_s, u"x.mdb"_s, Station3(), u"tblItems"_s}).err.find("pg_restore"), std::string::npos);
}

TEST_F(ServerCommands, NoPasswordIsTakenOrShown) {
  const QString url = u"postgresql://els:geheim@db.radio.example/stations\\OvalistoServer.mdb"_s;
  for (const QStringList& words : {QStringList{u"tables"_s, url},
                                   {u"create"_s, u"postgresql://els:geheim@db/stations"_s},
                                   {u"check"_s, url},
                                   {u"copy"_s, url, u"x.mdb"_s}}) {
    const ToolRun run = RunTool(words);
    EXPECT_NE(run.exitCode, kDone);
    EXPECT_NE(run.err.find("~/.pgpass"), std::string::npos) << run.err;
    EXPECT_EQ((run.err + run.out).find("geheim"), std::string::npos) << run.err;
  }
  const ToolRun given = RunTool({u"tables"_s, Station3(), u"--password"_s, u"geheim"_s});
  EXPECT_EQ(given.exitCode, kWrongUse);
}

TEST_F(ServerCommands, AnExportIsCarriedOutOnceAndItsConflictsAreSettled) {
  Create();
  OutOf({u"sql"_s, Station3(), u"INSERT INTO tblItemSpots (ID, Naam, Aktief) VALUES (1, \"Bakker\", 1)"_s});
  const QString file = Written(u"20261122101500.tql"_s,
                               "UPDATE tblItemSpots SET Aktief = 0 WHERE ID = 1;\r\n"
                               "UPDATE tblItemSpots SET Aktief = 0 WHERE ID = 99;\r\n");
  const QStringList words{u"apply"_s, Station3(), u"--from"_s, u"STUDIO2"_s, file};
  EXPECT_EQ(RunTool(words + QStringList{u"--dry-run"_s}).exitCode, kWaits);
  EXPECT_EQ(OutOf({u"sql"_s, Station3(), u"SELECT Aktief FROM tblItemSpots"_s}), "Aktief\r\n1\r\n");
  const ToolRun first = RunTool(words);
  EXPECT_EQ(first.exitCode, kWaits) << first.err;
  EXPECT_EQ(OutOf({u"sql"_s, Station3(), u"SELECT Aktief FROM tblItemSpots"_s}), "Aktief\r\n0\r\n");
  EXPECT_NE(RunTool(words).out.find("eerder verwerkt"), std::string::npos);
  EXPECT_NE(RunTool({u"conflicts"_s, Station3()}).out.find("(wacht)"), std::string::npos);
  OutOf({u"conflicts"_s, Station3(), u"1"_s, u"--take"_s, u"server"_s, u"--all"_s});
  EXPECT_EQ(OutOf({u"conflicts"_s, Station3()}).find("(wacht)"), std::string::npos);
}

TEST_F(ServerCommands, AiringsAreCountedOnceAfterCountingIsSwitchedOn) {
  Create();
  OutOf({u"sql"_s, Station3(), u"INSERT INTO tblItemSpots (ID, Naam, Aktief) VALUES (41, \"Bakker\", 1)"_s});
  const QString log = Written(u"gespeeld.csv"_s, "Moment,ItemSpot,Item\r\n2025-03-11 14:32:07,41,12\r\n");
  EXPECT_NE(RunTool({u"played"_s, Station3(), log}).err.find("--aan"), std::string::npos);
  OutOf({u"played"_s, Station3(), u"--aan"_s});
  EXPECT_EQ(OutOf({u"played"_s, Station3(), log}), "1 nieuw, 0 al geteld\n");
  EXPECT_EQ(OutOf({u"played"_s, Station3(), log}), "0 nieuw, 1 al geteld\n");
  EXPECT_EQ(OutOf({u"sql"_s, Station3(), u"SELECT AantalGedraaid FROM tblItemSpots"_s}), "AantalGedraaid\r\n1\r\n");
}

TEST_F(ServerCommands, ALocalDatabaseIsRefusedAsTarget) {
  Create();
  const ToolRun run = RunTool({u"copy"_s, Station3(), folder_.filePath(u"OvalistoLocal.mdb"_s)});
  EXPECT_EQ(run.exitCode, kFailed);
  EXPECT_NE(run.err.find("offline-logboek"), std::string::npos);
}

}  // namespace
