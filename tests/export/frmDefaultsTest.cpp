// SPDX-License-Identifier: MIT
#include "export/frmDefaults.h"

#include "data/Globals.h"
#include "data/Messages.h"
#include "data/forms/Screens.h"
#include "platform/desktop/FileChooser.h"
#include "platform/desktop/MessageBox.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/TextFile.h"
#include "tests/support/Hindrance.h"
#include "tests/support/Station.h"
#include "tests/support/Ui.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;
using desktop::FileChooserScript;
using desktop::MessageBoxScript;
using testing_support::Child;
using testing_support::Plain;
using testing_support::Station;

namespace {

const QString kWarning = u"Als U van offline naar online overschakelt, dient u meteen ook te exporteren !"_s;

QString IniPath() {
  return global.programFolder + u"\\ovalis.ini"_s;
}
QByteArray Ini() {
  return runtime::ReadFile(IniPath());
}

// The settings dialog on a station with a settings file; counts how often the export was opened.
struct DefaultsWindow {
  DefaultsWindow() {
    runtime::WriteFile(IniPath(),
                       "; keep\r\n[Files]\r\nDatabasePath=" + global.databasePath.toLatin1() + "\r\nX=1\r\n");
    RegisterScreen(Screen::PlanningExporteren, [this](QWidget* owner) {
      ++exports;
      exportOwner = owner;
      onlineAtExport = global.online;
      iniAtExport = Ini();
      openAtExport = form.isVisible();
    });
    form.Form_Load();
    form.show();
  }
  ~DefaultsWindow() { RegisterScreen(Screen::PlanningExporteren, {}); }

  QRadioButton& Online() { return Child<QRadioButton>(form, u"optOnline"_s); }
  QRadioButton& Offline() { return Child<QRadioButton>(form, u"optOffline"_s); }
  QLineEdit& Path() { return Child<QLineEdit>(form, u"txtDatabasepath"_s); }
  void Press(const QString& button) { Child<QPushButton>(form, button).click(); }

  frmDefaults form{nullptr};
  int exports = 0;
  QWidget* exportOwner = nullptr;
  bool onlineAtExport = false;
  QByteArray iniAtExport;
  bool openAtExport = false;
};

QString StoredMode(const Station& station) {
  return station.LocalRows(u"SELECT InitValue FROM cdeInstellingen WHERE InitCode = 'OnlineYn'"_s)
      .Field(u"InitValue"_s)
      .toString();
}

}  // namespace

TEST(frmDefaults, HasItsGivenControlsAndCaptions) {
  const Station station;
  const frmDefaults form(nullptr);
  const auto& tab = Child<QTabWidget>(form, u"SSTab1"_s);
  ASSERT_EQ(tab.count(), 1);
  EXPECT_EQ(Plain(tab.tabText(0)), u"Detail"_s);
  EXPECT_EQ(Child<QGroupBox>(form, u"fraOnlineYn"_s).title(), u"Online/Offline"_s);
  EXPECT_EQ(Child<QGroupBox>(form, u"fraDatabase"_s).title(), u"Database-path"_s);
  EXPECT_EQ(Plain(Child<QRadioButton>(form, u"optOnline"_s).text()), u"Online"_s);
  EXPECT_EQ(Plain(Child<QRadioButton>(form, u"optOffline"_s).text()), u"Offline"_s);
  EXPECT_EQ(Plain(Child<QPushButton>(form, u"cmdAnnuleren"_s).text()), u"Annuleren"_s);
  Child<QLineEdit>(form, u"txtDatabasepath"_s);
  Child<QPushButton>(form, u"cmdDatabasePath"_s);
  Child<QPushButton>(form, u"cmdOk"_s);
  EXPECT_NE(form.findChild<QObject*>(u"isFolder"_s), nullptr);
}

TEST(frmDefaults, OpensWithTheCurrentModeAndPathWithoutAWarning) {
  for (const auto mode : {Station::Mode::Online, Station::Mode::Offline}) {
    const Station station(mode);
    const MessageBoxScript boxes;
    DefaultsWindow window;
    EXPECT_EQ(window.Online().isChecked(), global.online);
    EXPECT_EQ(window.Offline().isChecked(), !global.online);
    EXPECT_EQ(window.Path().text(), global.databasePath);
    EXPECT_TRUE(boxes.Shown().empty());
    window.Press(u"cmdOk"_s);
    EXPECT_EQ(window.exports, 0);
  }
}

TEST(frmDefaults, AStoredPathOfAtMostOneCharacterLeavesTheBoxEmpty) {
  const Station station;
  for (const QString& path : {u""_s, u"Z"_s}) {
    global.databasePath = path;
    DefaultsWindow window;
    EXPECT_EQ(window.Path().text(), QString());
  }
  global.databasePath = u"Z:"_s;
  DefaultsWindow window;
  EXPECT_EQ(window.Path().text(), u"Z:"_s);
}

TEST(frmDefaults, ChoosingOnlineWarnsAndOkOpensTheExportInTheNewMode) {
  const Station station(Station::Mode::Offline);
  DefaultsWindow window;
  const MessageBoxScript boxes{kAnswerOk};
  window.Online().click();
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Last().text, kWarning);
  EXPECT_EQ(boxes.Last().style, 48);
  EXPECT_EQ(boxes.Last().title, u"Items"_s);
  window.Press(u"cmdOk"_s);
  EXPECT_EQ(StoredMode(station), u"-1"_s);
  EXPECT_TRUE(global.online);
  EXPECT_EQ(window.exports, 1);
  EXPECT_EQ(window.exportOwner, &window.form);
  EXPECT_TRUE(window.onlineAtExport);
  EXPECT_FALSE(window.form.isVisible());
}

TEST(frmDefaults, TheExportOpensAfterThePathIsWrittenAndBeforeTheDialogCloses) {
  const Station station(Station::Mode::Offline);
  DefaultsWindow window;
  const MessageBoxScript boxes{kAnswerOk};
  window.Online().click();
  window.Path().setText(u"Q:\\elders"_s);
  window.Press(u"cmdOk"_s);
  EXPECT_TRUE(window.iniAtExport.contains("DatabasePath=Q:\\elders\r\n"));
  EXPECT_TRUE(window.openAtExport);
  EXPECT_FALSE(window.form.isVisible());
}

TEST(frmDefaults, AModeThatCouldNotBeStoredStillOpensTheExport) {
  const Station station(Station::Mode::Offline);
  DefaultsWindow window;
  const MessageBoxScript boxes;
  window.Online().click();
  QFile::remove(runtime::HostPath(global.localDatabasePath));
  window.Press(u"cmdOk"_s);
  ASSERT_EQ(boxes.Shown().size(), 3u);
  EXPECT_EQ(boxes.Shown()[1].title, u"Update_cdeInstellingen_OnlineYn"_s);
  EXPECT_EQ(boxes.Shown()[2].title, u"SetOnlineYn"_s);
  EXPECT_EQ(window.exports, 1);
  EXPECT_FALSE(window.onlineAtExport);
  EXPECT_FALSE(window.form.isVisible());
}

TEST(frmDefaults, ChoosingOnlineAgainWarnsAndExportsWhenAlreadyOnline) {
  const Station station(Station::Mode::Online);
  DefaultsWindow window;
  const MessageBoxScript boxes{kAnswerOk};
  QTest::mouseClick(&window.Online(), Qt::LeftButton, {}, QPoint(8, window.Online().height() / 2));
  EXPECT_EQ(boxes.Shown().size(), 1u);
  window.Press(u"cmdOk"_s);
  EXPECT_EQ(window.exports, 1);
}

TEST(frmDefaults, ChoosingOfflineAfterOnlineClearsTheNeedToExport) {
  const Station station(Station::Mode::Offline);
  DefaultsWindow window;
  const MessageBoxScript boxes{kAnswerOk};
  window.Online().click();
  window.Offline().click();
  EXPECT_EQ(boxes.Shown().size(), 1u);
  window.Press(u"cmdOk"_s);
  EXPECT_EQ(window.exports, 0);
  EXPECT_EQ(StoredMode(station), u"0"_s);
  EXPECT_FALSE(global.online);
}

TEST(frmDefaults, CancellingChangesNeitherTheDatabaseNorTheFile) {
  const Station station(Station::Mode::Online);
  DefaultsWindow window;
  const QByteArray before = Ini();
  const MessageBoxScript boxes;
  window.Offline().click();
  window.Path().setText(u"Q:\\elders"_s);
  window.Press(u"cmdAnnuleren"_s);
  EXPECT_FALSE(window.form.isVisible());
  EXPECT_EQ(Ini(), before);
  EXPECT_EQ(StoredMode(station), u"-1"_s);
  EXPECT_TRUE(global.online);
  EXPECT_EQ(window.exports, 0);
}

TEST(frmDefaults, OkWritesTheTrimmedPathUnchangedAndKeepsTheRestOfTheFile) {
  const Station station;
  DefaultsWindow window;
  const QString server = global.serverDatabasePath;
  window.Path().setText(u"  \\\\elders\\Café  "_s);
  window.Press(u"cmdOk"_s);
  EXPECT_EQ(Ini(), QByteArray("; keep\r\n[Files]\r\nDatabasePath=\\\\elders\\Caf\xE9\r\nX=1\r\n"));
  EXPECT_EQ(global.databasePath, u"\\\\elders\\Café"_s);
  EXPECT_EQ(global.serverDatabasePath, server);
  EXPECT_FALSE(window.form.isVisible());
}

TEST(frmDefaults, AnEmptyPathIsWrittenToo) {
  const Station station;
  DefaultsWindow window;
  window.Path().clear();
  window.Press(u"cmdOk"_s);
  EXPECT_TRUE(Ini().contains("DatabasePath=\r\n"));
  EXPECT_EQ(global.databasePath, QString());
}

TEST(frmDefaults, TheFolderButtonStartsFromTheBoxAndFillsInTheChoice) {
  const Station station;
  DefaultsWindow window;
  FileChooserScript chooser;
  chooser.Choose(station.AudioFolder());
  window.Press(u"cmdDatabasePath"_s);
  ASSERT_EQ(chooser.Shown().size(), 1u);
  EXPECT_EQ(chooser.Shown()[0].title, u"Geef de gewenste map op"_s);
  EXPECT_EQ(chooser.Shown()[0].startFolder, station.ServerFolder());
  EXPECT_TRUE(chooser.Shown()[0].mayCreate);
  EXPECT_EQ(window.Path().text(), runtime::PathText(station.AudioFolder()));
}

TEST(frmDefaults, CancellingTheFolderChooserLeavesTheBoxUnchanged) {
  const Station station;
  DefaultsWindow window;
  for (const QString& path : {global.databasePath, u"Q:\\niet\\gekoppeld"_s}) {
    window.Path().setText(path);
    FileChooserScript chooser;
    chooser.Cancel();
    window.Press(u"cmdDatabasePath"_s);
    EXPECT_EQ(window.Path().text(), path);
  }
}

TEST(frmDefaults, AServersAddressIsWrittenUnchangedAndKeptWhenTheChooserIsCancelled) {
  const Station station;
  DefaultsWindow window;
  const QString url = u"postgresql://planner@db1.radio.example,db2.radio.example:5433/stations?connect_timeout=3"_s;
  window.Path().setText(url);
  FileChooserScript chooser;
  chooser.Cancel();
  window.Press(u"cmdDatabasePath"_s);
  EXPECT_EQ(window.Path().text(), url);
  EXPECT_EQ(chooser.Shown()[0].startFolder, QString());
  window.Press(u"cmdOk"_s);
  EXPECT_TRUE(Ini().contains(QByteArray("DatabasePath=" + url.toLatin1() + "\r\n")));
  EXPECT_EQ(global.databasePath, url);
}

TEST(frmDefaults, AServersAddressWithAPasswordIsNotWritten) {
  const Station station;
  DefaultsWindow window;
  const QByteArray before = Ini();
  window.Path().setText(u" postgresql://planner:geheim@db.radio.example/stations "_s);
  const MessageBoxScript boxes{kAnswerOk};
  window.Press(u"cmdOk"_s);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Last().title, u"cmdOk_Click"_s);
  EXPECT_TRUE(boxes.Last().text.contains(u"~/.pgpass"_s));
  EXPECT_FALSE(boxes.Last().text.contains(u"geheim"_s));
  EXPECT_EQ(Ini(), before);
}

TEST(frmDefaults, AnEmptyBoxTakesTheResultOfTheFolderChooser) {
  const Station station;
  DefaultsWindow window;
  window.Path().clear();
  FileChooserScript chooser;
  chooser.Cancel();
  chooser.Choose(station.AudioFolder());
  window.Press(u"cmdDatabasePath"_s);
  EXPECT_EQ(window.Path().text(), QString());
  window.Press(u"cmdDatabasePath"_s);
  EXPECT_EQ(window.Path().text(), runtime::PathText(station.AudioFolder()));
  EXPECT_EQ(chooser.Shown()[0].startFolder, QString());
}

TEST(frmDefaults, AFolderOutsideTheMappedDrivesWarns) {
  const Station station;
  DefaultsWindow window;
  runtime::SetDrives({{u"D"_s, station.AudioFolder()}});
  FileChooserScript chooser;
  chooser.Choose(station.ServerFolder());
  const MessageBoxScript boxes{kAnswerOk};
  window.Press(u"cmdDatabasePath"_s);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_TRUE(boxes.Last().text.contains(station.ServerFolder()));
  EXPECT_EQ(window.Path().text(), station.ServerFolder());
}

TEST(frmDefaults, AFullDiskLeavesTheSettingsFileUnchangedAndTheDialogOpen) {
  const Station station;
  DefaultsWindow window;
  const QByteArray before = Ini();
  global.localDatabasePath = u"Z:\\niet\\hier.mdb"_s;  // so that the settings file is the first write on the full disk
  window.Path().setText(u"Q:\\elders"_s);
  const MessageBoxScript boxes{kAnswerOk, kAnswerOk, kAnswerOk};
  {
    const testing_support::FullDisk full(10);
    window.Press(u"cmdOk"_s);
  }
  ASSERT_EQ(boxes.Shown().size(), 3u);
  EXPECT_EQ(boxes.Shown()[0].title, u"Update_cdeInstellingen_OnlineYn"_s);
  EXPECT_EQ(boxes.Shown()[1].title, u"SetOnlineYn"_s);
  EXPECT_EQ(boxes.Last().title, u"cmdOk_Click"_s);
  EXPECT_TRUE(boxes.Last().text.contains(u"ovalis.ini"_s));
  EXPECT_EQ(Ini(), before);
  EXPECT_EQ(QDir(station.Folder()).entryList(QDir::Files), QStringList{u"ovalis.ini"_s});
  EXPECT_TRUE(window.form.isVisible());
}
