// SPDX-License-Identifier: MIT
#include "app/frmMain.h"

#include "app/StatusPanel.h"
#include "app/Version.h"
#include "data/Globals.h"
#include "data/Messages.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/LedPanel.h"
#include "platform/dao/Database.h"
#include "platform/desktop/MessageBox.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/HostPath.h"
#include "tests/app/MainTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Ui.h"
#include "tests/support/Waiting.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>

using namespace Qt::StringLiterals;
using controls::ComboBox;
using controls::LedPanel;
using desktop::MessageBoxScript;
using testing_support::Child;
using testing_support::ModalDriver;

TEST_F(MainTest, HasItsToolbarStatusBarAndFiveButtons) {
  const frmMain main;
  Child<QStatusBar>(main, u"staBalk"_s);
  QStringList keys;
  QStringList texts;
  for (const QAction* action : Child<QToolBar>(main, u"tlbMain"_s).actions()) {
    if (action->property("key").toString().isEmpty()) continue;
    keys += action->property("key").toString();
    texts += action->iconText();
    EXPECT_FALSE(action->icon().isNull()) << keys.last().toStdString();
  }
  const QStringList told{u"Item-spots"_s, u"Items"_s, u"Exporteren"_s, u"Instellingen"_s, u"Afsluiten"_s};
  EXPECT_EQ(keys, told);
  EXPECT_EQ(texts, told);
}

TEST_F(MainTest, EachButtonOpensItsScreenOwnedByTheWindow) {
  frmMain main;
  Load(main, u"Radio Proef"_s);
  for (const QString& action : {u"actItemSpots"_s, u"actItems"_s, u"actExporteren"_s, u"actInstellingen"_s}) {
    PressTool(main, action);
    EXPECT_EQ(owner_, &main);
  }
  const QList<Screen> expected{Screen::ItemSpots, Screen::Items, Screen::PlanningExporteren, Screen::Defaults};
  EXPECT_EQ(opened_, expected);
}

TEST_F(MainTest, AButtonWithAnUnknownKeyDoesNothing) {
  frmMain main;
  Load(main, u"Radio Proef"_s);
  const MessageBoxScript boxes;
  for (const QString& key : {u"items"_s, u"Items "_s, u""_s, u"Item-pingles"_s}) {
    Action(main, u"actItems"_s).setProperty("key", key);
    PressTool(main, u"actItems"_s);
  }
  EXPECT_TRUE(opened_.isEmpty());
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_TRUE(main.isVisible());
}

TEST_F(MainTest, AScreenThatFailsIsReportedUnderTheToolbarsProcedure) {
  frmMain main;
  Load(main, u"Radio Proef"_s);
  whenOpened_ = [] { throw runtime::Error(u"Het scherm wil niet."_s); };
  const MessageBoxScript boxes;
  PressTool(main, u"actItems"_s);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Last().title, u"tlbMain_ButtonClick"_s);
  EXPECT_EQ(boxes.Last().text, u"Het scherm wil niet."_s);
  EXPECT_EQ(boxes.Last().style, 16);
  EXPECT_TRUE(main.isVisible());
}

TEST_F(MainTest, AfsluitenEndsTheProgram) {
  frmMain main;
  Load(main, u"Radio Proef"_s);
  QMetaObject::invokeMethod(
      &main, [&] { PressTool(main, u"actAfsluiten"_s); }, Qt::QueuedConnection);
  QApplication::setQuitOnLastWindowClosed(true);  // as in the program
  EXPECT_EQ(QApplication::exec(), 0);
  QApplication::setQuitOnLastWindowClosed(false);
  EXPECT_FALSE(main.isVisible());
}

TEST_F(MainTest, AfsluitenClosesWithoutAQuestion) {
  frmMain main;
  Load(main, u"Radio Proef"_s);
  const MessageBoxScript boxes;
  PressTool(main, u"actAfsluiten"_s);
  EXPECT_FALSE(main.isVisible());
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(MainTest, TheMenuBarOpensEveryScreenAndTheJingleList) {
  frmMain main;
  Load(main, u"Radio Proef"_s);
  QSet<QString> reached;
  for (const QAction* menu : Child<QMenuBar>(main, u"mnuBalk"_s).actions()) {
    for (const QAction* action : menu->menu()->actions())
      reached += action->objectName();
  }
  const QStringList actions{u"actItems"_s,        u"actItemSpots"_s, u"actItemPingles"_s, u"actExporteren"_s,
                            u"actInstellingen"_s, u"actAfsluiten"_s, u"actHandleiding"_s, u"actVersie"_s};
  for (const QString& name : actions)
    EXPECT_TRUE(reached.contains(name)) << name.toStdString();
  Action(main, u"actItemPingles"_s).trigger();
  EXPECT_EQ(opened_, QList<Screen>{Screen::ItemPingles});
  EXPECT_EQ(Action(main, u"actItemPingles"_s).shortcut(), QKeySequence(u"Ctrl+3"_s));
}

TEST_F(MainTest, MnemonicsAreUniqueInEachMenu) {
  const frmMain main;
  for (const QMenu* menu : main.findChildren<QMenu*>()) {
    QSet<QString> letters;
    for (const QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      const qsizetype mark = action->text().indexOf(u'&');
      ASSERT_GE(mark, 0) << action->text().toStdString();
      const QString letter = action->text().mid(mark + 1, 1).toUpper();
      EXPECT_FALSE(letters.contains(letter)) << action->text().toStdString();
      letters += letter;
    }
  }
}

TEST_F(MainTest, AMissingScreenIsDisabled) {
  RegisterScreen(Screen::Items, {});
  frmMain main;
  Load(main, u"Radio Proef"_s);
  EXPECT_FALSE(Action(main, u"actItems"_s).isEnabled());
  EXPECT_TRUE(Action(main, u"actItemSpots"_s).isEnabled());
}

TEST_F(MainTest, TheStatusBarShowsStationModeAndUnexportedChanges) {
  frmMain main;
  Load(main, u"Radio Proef"_s);
  EXPECT_EQ(Panel(main, u"pnlRadio"_s), u"Radio Proef"_s);
  EXPECT_EQ(Panel(main, u"pnlModus"_s), u"Online"_s);
  EXPECT_EQ(Panel(main, u"pnlLog"_s), u"0 wijzigingen nog niet geëxporteerd"_s);
  EXPECT_EQ(Child<QLabel>(main, u"lblVersie"_s).text(), VersionText());
  EXPECT_TRUE(Child<StatusPanel>(main, u"pnlKopie"_s).isVisible());
}

TEST_F(MainTest, TheStatusBarIsUpdatedWhenAScreenCloses) {
  frmMain main;
  Load(main, u"Radio Proef"_s);
  whenOpened_ = [&] {
    global.online = false;
    station_.OnLocal(u"INSERT INTO tblOfflineLog (ID, SqlSyntax) VALUES (1, \"x\")"_s);
    station_.OnLocal(u"INSERT INTO tblCopie_ItemSpots (ID, Naam) VALUES (1, \"x\")"_s);
    station_.OnLocal(u"INSERT INTO tblCopie_Items (ID, Naam) VALUES (1, \"x\")"_s);
  };
  PressTool(main, u"actInstellingen"_s);
  EXPECT_EQ(Panel(main, u"pnlModus"_s), u"Offline"_s);
  EXPECT_EQ(Panel(main, u"pnlLog"_s), u"1 wijziging nog niet geëxporteerd"_s);
  EXPECT_EQ(Child<QLabel>(main, u"lblAantalExport"_s).text(), u"1"_s);
  EXPECT_FALSE(Child<StatusPanel>(main, u"pnlKopie"_s).isVisible());
}

TEST_F(MainTest, TheStatusBarWarnsWhileEitherCopyIsEmpty) {
  const QString local = global.programFolder + u"\\data\\OvalistoLocal.mdb"_s;
  for (const QString& things : {u"ItemSpots"_s, u"Items"_s}) {
    dao::Database database = dao::OpenDatabase(local);
    database.Execute(u"DELETE FROM tblCopie_ItemSpots"_s);
    database.Execute(u"DELETE FROM tblCopie_Items"_s);
    database.Execute(u"INSERT INTO tblCopie_%1 (ID) VALUES (1)"_s.arg(things));
    frmMain main;
    Load(main, u"Radio Proef"_s);
    EXPECT_FALSE(Child<StatusPanel>(main, u"pnlKopie"_s).isVisible()) << things.toStdString();
  }
}

TEST_F(MainTest, UnreadableCountsShowTheirReasonWithoutABox) {
  frmMain main;
  Load(main, u"Radio Proef"_s);
  const MessageBoxScript boxes;
  QFile::remove(runtime::HostPath(global.localDatabasePath));
  QFile::remove(runtime::HostPath(global.serverDatabasePath));
  PressTool(main, u"actInstellingen"_s);
  EXPECT_EQ(Panel(main, u"pnlLog"_s), u"wijzigingen nog niet geteld: de lokale database ontbreekt"_s);
  EXPECT_TRUE(Child<StatusPanel>(main, u"pnlLog"_s).toolTip().contains(u"OvalistoLocal.mdb"_s));
  EXPECT_EQ(Child<QLabel>(main, u"lblExport"_s).text(),
            u"wijzigingen nog niet geëxporteerd: de lokale database ontbreekt"_s);
  EXPECT_TRUE(WaitUntil([&] { return Panel(main, u"pnlModus"_s) == u"Online: de gedeelde database ontbreekt"_s; }))
      << Panel(main, u"pnlModus"_s).toStdString();
  EXPECT_TRUE(Child<StatusPanel>(main, u"pnlModus"_s).toolTip().contains(u"OvalistoServer.mdb"_s));
  EXPECT_EQ(Child<QLabel>(main, u"lblLopen"_s).text(), u"item-spots lopen vandaag: de gedeelde database ontbreekt"_s);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(MainTest, ShowsTheDateInWordsAndTheTimeInDigits) {
  const runtime::ClockScope clock(QDateTime(QDate(2025, 3, 11), QTime(14, 32, 7)));
  frmMain main;
  Load(main, u"Radio Proef"_s);
  EXPECT_EQ(Child<QLabel>(main, u"lblDatum"_s).text(), u"dinsdag 11 maart 2025, week 11"_s);
  EXPECT_EQ(Child<QLabel>(main, u"lblRadio"_s).text(), u"Radio Proef"_s);
  EXPECT_EQ(Child<LedPanel>(main, u"ledUur"_s).Value(), 14);
  EXPECT_EQ(Child<LedPanel>(main, u"ledMinuut"_s).Value(), 32);
  EXPECT_EQ(Child<LedPanel>(main, u"ledSeconde"_s).Value(), 7);
}

TEST_F(MainTest, HelpShowsTheVersionAndCopiesTheErrorsForTheAdministrator) {
  frmMain main;
  Load(main, u"Radio Proef"_s);
  const MessageBoxScript boxes;
  whenOpened_ = [] {
    throw runtime::Error(u"Kan 'postgresql://plan:geheim@db.example/zenders' niet openen.\r\nVraag de beheerder."_s);
  };
  PressTool(main, u"actItems"_s);
  global.serverDatabasePath = u"postgresql://plan:geheim@db.example/zenders\\OvalistoServer.mdb"_s;
  ModalDriver driver;
  QString shown;
  driver.OnNext(u"frmVersie"_s, [&](QDialog& window) {
    shown = Child<QLabel>(window, u"lblGegevens"_s).text();
    auto& copy = Child<QPushButton>(window, u"cmdKopieren"_s);
    EXPECT_EQ(testing_support::Plain(copy.text()), u"Voor de beheerder kopiëren"_s);
    copy.click();
    EXPECT_TRUE(Child<QLabel>(window, u"lblGekopieerd"_s).text().startsWith(u"Gekopieerd"_s));
    Child<QPushButton>(window, u"cmdSluiten"_s).click();
  });
  Action(main, u"actVersie"_s).trigger();
  EXPECT_TRUE(shown.contains(VersionText()));
  const QString copied = QApplication::clipboard()->text();
  for (const QString& part :
       {VersionText(), runtime::HostPath(global.programFolder), global.localDatabasePath, global.workDatabasePath,
        u"postgresql://plan:***@db.example/zenders\\OvalistoServer.mdb"_s, u"Radio Proef, online"_s,
        u"  tlbMain_ButtonClick\n    Kan 'postgresql://plan:***@db.example/zenders' niet openen.\n    Vraag"_s}) {
    EXPECT_TRUE(copied.contains(part)) << part.toStdString() << "\nin\n" << copied.toStdString();
  }
  EXPECT_FALSE(copied.contains(u"geheim"_s)) << copied.toStdString();
  EXPECT_FALSE(shown.contains(u"geheim"_s)) << shown.toStdString();
}

TEST_F(MainTest, HelpShowsTheManual) {
  frmMain main;
  Load(main, u"Radio Proef"_s);
  Action(main, u"actHandleiding"_s).trigger();
  QWidget* manual = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == u"frmHandleiding"_s && window->isVisible()) manual = window;
  }
  ASSERT_NE(manual, nullptr);
  const QString text = Child<QTextBrowser>(*manual, u"txtHandleiding"_s).toPlainText();
  EXPECT_TRUE(text.startsWith(u"Handleiding van Spotrooster"_s)) << text.left(60).toStdString();
  EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter)) << "a picture that is not there";
  EXPECT_TRUE(text.contains(u"ovalis.ini"_s));
  Child<QPushButton>(*manual, u"cmdSluiten"_s).click();
  EXPECT_FALSE(manual->isVisible());
}

TEST_F(MainTest, TonenOpensTheSpotListFilteredByItsRow) {
  frmMain main;
  Load(main, u"Radio Proef"_s);
  ModalDriver driver;
  QString narrowed;
  driver.OnNext(u"frmItemSpots"_s, [&](QDialog& window) {
    narrowed = Child<ComboBox>(window, u"cboToestand"_s).currentText();
    global.online = false;
    window.close();
  });
  Child<QPushButton>(main, u"cmdVerlopen"_s).click();
  EXPECT_EQ(Panel(main, u"pnlModus"_s), u"Offline"_s);
  EXPECT_EQ(narrowed, TextOf(SpotView::VerlopenBinnenkort));
}

// On a full-HD screen at 200 %.
TEST_F(MainTest, ScrollsOnASmallScreen) {
  frmMain main;
  main.show();
  constexpr QSize kScreen(900, 400);
  main.resize(kScreen);
  EXPECT_EQ(main.size(), kScreen);
  auto& last = Child<QPushButton>(main, u"cmdWachten"_s);
  EXPECT_TRUE(last.visibleRegion().isEmpty());
  Child<QScrollArea>(main, u"scrMain"_s).ensureWidgetVisible(&last);
  EXPECT_FALSE(last.visibleRegion().isEmpty());
}

TEST_F(MainTest, ALongStationNameDoesNotWidenTheWindow) {
  const QString name(255, u'W');
  dao::OpenDatabase(global.programFolder + u"\\data\\OvalistoLocal.mdb"_s)
      .Execute(u"UPDATE cdeLicenties SET RadioNaam = \"%1\""_s.arg(name));
  frmMain main;
  const QSize before = main.size();
  Load(main, name);
  EXPECT_EQ(Child<QLabel>(main, u"lblRadio"_s).text(), name);
  EXPECT_EQ(Child<QLabel>(main, u"lblRadio"_s).toolTip(), name);
  EXPECT_EQ(main.size(), before);
}
