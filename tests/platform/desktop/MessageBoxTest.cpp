// SPDX-License-Identifier: MIT
#include "platform/desktop/MessageBox.h"

#include "platform/desktop/ErrorHistory.h"
#include "platform/desktop/WaitPointer.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using desktop::MessageBoxScript;
using desktop::ShowMessageBox;

// Calls `act` with the box once it is open; then closes it if it is still open, with an answer that no button has.
int AnswerWhile(int style, const std::function<void(QDialog&)>& act, const QString& text = u"Tekst"_s) {
  QTimer::singleShot(0, [&act] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    act(*box);
    if (box->isVisible()) box->done(-1);
  });
  return ShowMessageBox(nullptr, text, style, u"Items"_s);
}

struct StyleCase {
  int style;
  QStringList buttons;
  int defaultAnswer;
  int escape;  // -1: the box stays open
  bool icon;
};

void PrintTo(const StyleCase& each, std::ostream* out) {
  *out << "style " << each.style;
}

class MessageBoxStyle : public testing::TestWithParam<StyleCase> {};

const StyleCase kStyles[] = {
    {36, {u"Ja"_s, u"Nee"_s}, 6, -1, true},
    {35, {u"Ja"_s, u"Nee"_s, u"Annuleren"_s}, 6, 2, true},
    {292, {u"Ja"_s, u"Nee"_s}, 7, -1, true},
    {64, {u"OK"_s}, 1, 1, true},
    {48, {u"OK"_s}, 1, 1, true},
    {16, {u"OK"_s}, 1, 1, true},
    {0, {u"OK"_s}, 1, 1, false},
    {3 + 512, {u"Ja"_s, u"Nee"_s, u"Annuleren"_s}, 2, 2, false},
};

INSTANTIATE_TEST_SUITE_P(Styles, MessageBoxStyle, testing::ValuesIn(kStyles),
                         [](const auto& each) { return "Style" + std::to_string(each.param.style); });

TEST_P(MessageBoxStyle, HasItsButtonsAndDefault) {
  MessageBoxScript script;
  EXPECT_EQ(ShowMessageBox(nullptr, u"Tekst"_s, GetParam().style, u"Items"_s), GetParam().defaultAnswer);
  EXPECT_EQ(script.Last().buttons, GetParam().buttons);
  EXPECT_EQ(script.Last().defaultAnswer, GetParam().defaultAnswer);
  EXPECT_EQ(script.Last().style, GetParam().style);
}

TEST_P(MessageBoxStyle, EnterReturnsTheDefaultAnswer) {
  const int answer = AnswerWhile(GetParam().style, [](QDialog& box) { QTest::keyClick(&box, Qt::Key_Return); });
  EXPECT_EQ(answer, GetParam().defaultAnswer);
}

TEST_P(MessageBoxStyle, EscAndClosingReturnTheSameAnswer) {
  EXPECT_EQ(AnswerWhile(GetParam().style, [](QDialog& box) { QTest::keyClick(&box, Qt::Key_Escape); }),
            GetParam().escape);
  EXPECT_EQ(AnswerWhile(GetParam().style, [](QDialog& box) { box.close(); }), GetParam().escape);
}

TEST_P(MessageBoxStyle, ShowsAnIconIfTheStyleHasOne) {
  bool icon = false;
  AnswerWhile(GetParam().style, [&icon](QDialog& box) { icon = box.findChild<QLabel*>(u"messageIcon"_s) != nullptr; });
  EXPECT_EQ(icon, GetParam().icon);
}

TEST(MessageBox, EveryIconIsDifferent) {
  std::vector<QImage> icons;
  for (const int style : {16, 32, 48, 64}) {
    AnswerWhile(style, [&icons](QDialog& box) {
      icons.push_back(box.findChild<QLabel*>(u"messageIcon"_s)->pixmap(Qt::ReturnByValue).toImage());
    });
  }
  ASSERT_EQ(icons.size(), 4U);
  for (std::size_t one = 0; one < icons.size(); ++one)
    for (std::size_t other = one + 1; other < icons.size(); ++other)
      EXPECT_NE(icons[one], icons[other]);
}

TEST(MessageBox, ClickedButtonsReturnTheirAnswers) {
  MessageBoxScript script{6, 7, 2, 1};
  EXPECT_EQ(ShowMessageBox(nullptr, u"a"_s, 35, u"Items"_s), 6);
  EXPECT_EQ(ShowMessageBox(nullptr, u"b"_s, 35, u"Items"_s), 7);
  EXPECT_EQ(ShowMessageBox(nullptr, u"c"_s, 35, u"Items"_s), 2);
  EXPECT_EQ(ShowMessageBox(nullptr, u"d"_s, 48, u"Items"_s), 1);
  EXPECT_EQ(script.Left(), 0U);
  ASSERT_EQ(script.Shown().size(), 4U);
  EXPECT_EQ(script.Shown()[2].text, u"c"_s);
  EXPECT_EQ(script.Shown()[2].answer, 2);
}

TEST(MessageBox, MnemonicLetterWorksWithoutAlt) {
  EXPECT_EQ(AnswerWhile(36, [](QDialog& box) { QTest::keyClick(&box, Qt::Key_N); }), 7);
  EXPECT_EQ(AnswerWhile(35, [](QDialog& box) { QTest::keyClick(&box, Qt::Key_A); }), 2);
}

TEST(MessageBox, ShowsTitleAndText) {
  MessageBoxScript script;
  ShowMessageBox(nullptr, u"Eerste regel\r\nTweede"_s, 64, u"Update_tblItemSpots"_s);
  EXPECT_EQ(script.Last().title, u"Update_tblItemSpots"_s);
  EXPECT_EQ(script.Last().text, u"Eerste regel\r\nTweede"_s);
  AnswerWhile(
      64,
      [](QDialog& box) {
        EXPECT_EQ(box.findChild<QTextEdit*>(u"messageText"_s)->toPlainText(), u"Eerste regel\nTweede"_s);
      },
      u"Eerste regel\r\nTweede"_s);
}

TEST(MessageBox, TextIsPlainAndIsCopiedUnchanged) {
  const QString text = u"<b>Pad</b> \\\\studio\\data"_s;
  QString copied;
  AnswerWhile(
      16,
      [&copied](QDialog& box) {
        auto* edit = box.findChild<QTextEdit*>(u"messageText"_s);
        EXPECT_TRUE(edit->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        edit->selectAll();
        edit->copy();
        copied = QApplication::clipboard()->text();
      },
      text);
  EXPECT_EQ(copied, text);
}

TEST(MessageBox, CtrlCCopiesTitleAndTextFromAnywhere) {
  const QString text = u"Kan het niet.\r\nPad \\\\studio\\data"_s;
  for (const QString& focus : {u"messageText"_s, QString()}) {
    QString copied;
    QApplication::clipboard()->setText(u"vroeger"_s);
    AnswerWhile(
        16,
        [&](QDialog& box) {
          QWidget* target = focus.isEmpty() ? box.findChild<QPushButton*>() : box.findChild<QWidget*>(focus);
          target->setFocus();
          QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
          copied = QApplication::clipboard()->text();
          EXPECT_TRUE(box.isVisible());
        },
        text);
    EXPECT_EQ(copied, u"Items\n\nKan het niet.\nPad \\\\studio\\data"_s);
  }
}

TEST(MessageBox, CtrlCCopiesTheSelectionWhenThereIsOne) {
  QString copied;
  AnswerWhile(
      16,
      [&copied](QDialog& box) {
        auto* edit = box.findChild<QTextEdit*>(u"messageText"_s);
        edit->setFocus();
        edit->moveCursor(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        copied = QApplication::clipboard()->text();
      },
      u"Eerste tweede"_s);
  EXPECT_EQ(copied, u"Eerste"_s);
}

TEST(MessageBox, CriticalBoxesAreKeptTheLastFiftyOnly) {
  const MessageBoxScript script;
  for (int number = 1; number <= 60; ++number)
    ShowMessageBox(nullptr, u"Fout %1"_s.arg(number), 16, u"Opslaan"_s);
  ShowMessageBox(nullptr, u"Een vraag"_s, 36, u"Items"_s);
  ShowMessageBox(nullptr, u"Een waarschuwing"_s, 48, u"Items"_s);
  const auto& errors = desktop::RecentErrors();
  ASSERT_EQ(errors.size(), 50);
  EXPECT_EQ(errors.first().text, u"Fout 11"_s);
  EXPECT_EQ(errors.last().text, u"Fout 60"_s);
  EXPECT_EQ(errors.last().title, u"Opslaan"_s);
}

TEST(ErrorHistory, PasswordsAreLeftOut) {
  const QString texts[] = {u"postgresql://plan:geheim@db.example/x\\OvalistoServer.mdb"_s,
                           u"Kan 'POSTGRES://plan:ge@heim@db,db2:5432/x' niet openen"_s,
                           u"postgresql://db/x?sslmode=verify-full&password=geheim&user=a"_s,
                           u"password=geheim user=a"_s,
                           u"PWD = 'ge heim';x"_s,
                           u"sslpassword=geheim"_s};
  for (const QString& text : texts) {
    const QString shown = desktop::WithoutPasswords(text);
    EXPECT_FALSE(shown.contains(u"heim"_s)) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(u"***"_s)) << qPrintable(shown);
  }
  EXPECT_EQ(desktop::WithoutPasswords(texts[0]), u"postgresql://plan:***@db.example/x\\OvalistoServer.mdb"_s);
  for (const QString& text : {u"postgresql://plan@db.example:5432/x"_s, u"D:\\a@b: 12:00"_s, u"het password mist"_s})
    EXPECT_EQ(desktop::WithoutPasswords(text), text);
}

TEST(MessageBox, LongPathWithoutBlanksIsWrapped) {
  const QString path = u"/"_s + QString(400, u'x');
  AnswerWhile(
      16,
      [](QDialog& box) {
        auto* edit = box.findChild<QTextEdit*>(u"messageText"_s);
        EXPECT_LE(edit->width(), 440);
        EXPECT_LE(edit->document()->size().width(), edit->width());
        EXPECT_GE(edit->height(), static_cast<int>(edit->document()->size().height()));
      },
      path);
}

TEST(MessageBox, ButtonsStayVisibleForATextHigherThanTheScreen) {
  const QString text = u"regel\n"_s.repeated(500);
  AnswerWhile(
      16, [](QDialog& box) { EXPECT_LT(box.height(), QApplication::primaryScreen()->availableGeometry().height()); },
      text);
}

TEST(MessageBox, WithoutAnOwnerItBelongsToTheActiveModalWindow) {
  QDialog dialog;
  QWidget* owner = nullptr;
  QTimer::singleShot(0, &dialog, [&] {
    AnswerWhile(64, [&owner](QDialog& box) { owner = box.parentWidget(); });
    dialog.accept();
  });
  dialog.exec();
  EXPECT_EQ(owner, &dialog);
}

TEST(MessageBox, ShowsTheArrowPointerWhileOpen) {
  const desktop::WaitPointer wait;
  Qt::CursorShape during = Qt::BlankCursor;
  AnswerWhile(64, [&during](QDialog&) { during = QApplication::overrideCursor()->shape(); });
  EXPECT_EQ(during, Qt::ArrowCursor);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST(MessageBoxScript, NewestScriptIsUsed) {
  MessageBoxScript outer{7};
  {
    MessageBoxScript inner{6};
    EXPECT_EQ(ShowMessageBox(nullptr, u"binnen"_s, 36, u"Items"_s), 6);
    EXPECT_EQ(inner.Shown().size(), 1U);
  }
  EXPECT_EQ(ShowMessageBox(nullptr, u"buiten"_s, 36, u"Items"_s), 7);
  EXPECT_EQ(outer.Shown().size(), 1U);
}

TEST(MessageBox, LettersWithCtrlOrAltPressNoButton) {
  for (const Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::MetaModifier})
    EXPECT_EQ(AnswerWhile(36, [modifier](QDialog& box) { QTest::keyClick(&box, Qt::Key_N, modifier); }), -1);
  EXPECT_EQ(AnswerWhile(36, [](QDialog& box) { QTest::keyClick(&box, Qt::Key_X); }), -1);
  EXPECT_EQ(AnswerWhile(36, [](QDialog& box) { QTest::keyClick(&box, Qt::Key_N, Qt::ShiftModifier); }), 7);
}

TEST(MessageBox, DefaultButtonHasTheFocusAndTabReachesTheText) {
  AnswerWhile(292, [](QDialog& box) {
    auto* button = qobject_cast<QPushButton*>(box.focusWidget());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), u"&Nee"_s);
    EXPECT_TRUE(button->isDefault());
    auto* text = box.findChild<QTextEdit*>(u"messageText"_s);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_NE(qobject_cast<QPushButton*>(box.focusWidget()), nullptr);
  });
}

TEST(MessageBox, IsDescribedToAssistiveTools) {
  AnswerWhile(
      16,
      [](QDialog& box) {
        EXPECT_EQ(box.accessibleName(), u"Items"_s);
        EXPECT_EQ(box.accessibleDescription(), u"De schijf is vol."_s);
      },
      u"De schijf is vol."_s);
}

TEST(MessageBox, LongTextCanBeScrolledToItsEnd) {
  AnswerWhile(
      16,
      [](QDialog& box) {
        auto* edit = box.findChild<QTextEdit*>(u"messageText"_s);
        ASSERT_GT(edit->verticalScrollBar()->maximum(), 0);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        edit->moveCursor(QTextCursor::End);
        EXPECT_EQ(edit->verticalScrollBar()->value(), edit->verticalScrollBar()->maximum());
        EXPECT_FALSE(edit->horizontalScrollBar()->isVisible());
      },
      u"regel\n"_s.repeated(500));
}

TEST(MessageBox, MessagesOfTheRuntimeAreShownAsBoxes) {
  MessageBoxScript script{7};
  EXPECT_EQ(runtime::ShowUserMessage(u"Doorgaan?"_s, 36, u"Items"_s), 7);
  EXPECT_EQ(script.Last().text, u"Doorgaan?"_s);
  EXPECT_EQ(script.Last().title, u"Items"_s);
  EXPECT_EQ(script.Last().buttons, (QStringList{u"Ja"_s, u"Nee"_s}));
}

TEST(MessageBoxScript, AnswerWithoutAButtonIsReportedAndTheDefaultUsed) {
  MessageBoxScript script{2};  // the box has no Annuleren
  EXPECT_EQ(ShowMessageBox(nullptr, u"Doorgaan?"_s, 292, u"Items"_s), 7);
  EXPECT_EQ(script.Last().answer, 7);
  EXPECT_EQ(script.Left(), 0U);
}

}  // namespace
