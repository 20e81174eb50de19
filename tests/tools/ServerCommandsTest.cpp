// SPDX-License-Identifier: MIT
// Commands with a server's address instead of a file.
#include "tests/support/Cluster.h"
#include "tests/tools/RunTool.h"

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

TEST_F(ServerCommands, ALocalDatabaseIsRefusedAsTarget) {
  Create();
  const ToolRun run = RunTool({u"copy"_s, Station3(), folder_.filePath(u"OvalistoLocal.mdb"_s)});
  EXPECT_EQ(run.exitCode, kFailed);
  EXPECT_NE(run.err.find("offline-logboek"), std::string::npos);
}

}  // namespace
