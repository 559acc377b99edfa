/*
 * Exercises the message catalogue end to end: comment stripping and the check line, loading with
 * its result codes, reading line by line, the boxes for reports and questions, and help pages. A
 * typical test changes sections of a small fixture, calls Load to write it to a temporary folder
 * and load it, then reads messages and compares the boxes that were recorded. GetMessage with an
 * id begins a message and GetMessage(0) goes on with the same one, so the order of reads matters
 * within a test. The catalogue, its paths and the help settings are global, which is why they are
 * reset around every fixture test.
 */
#include "core/Msgs.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/IoLib.h"
#include "core/MdiLink.h"
#include "core/MessageIds.h"
#include "core/MessageReads.h"
#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/WinSys.h"
#include "platform/Boxes.h"
#include "platform/UrlOpener.h"
#include "tests/core/ErrorCapture.h"
#include "tests/support/MessageFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using Platform::BoxIcon;
using TestSupport::MessageFixture;

// Gives each test an empty catalogue, its own folder for the message file and a recorder for
// boxes. Nothing is loaded beforehand: a test first adjusts the fixture's sections, then calls
// Load.
class MsgsTest : public ::testing::Test {
 protected:
  // Saves the three global flags before changing any of them, so that TearDown can put them back.
  // A failed folder check leaves before that point.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    InitialMsgs();
    // With this on, the help tests open pages without first being asked about web help. The tests
    // that need the other branch turn it off themselves.
    SetIsWine(true);
    SetDeveloperSetting(false);
    savedReconfigure_ = ReconfigureAtShutdown;
    savedAskWebHelp_ = AskWebHelp;
    savedUseWebHelp_ = UseWebHelp;
    ReconfigureAtShutdown = false;
    // The trailing slash is part of the path: file names are appended to it directly, as in UDPath
    // + "Messages.Raw".
    UDPath = dir.path() + QLatin1Char('/');
    HDPath = UDPath;
    file = dir.filePath(QStringLiteral("Messages.Eng"));
  }
  void TearDown() override {
    InitialMsgs();
    // Tests install the address of a TMdiLink local to their body, which is destroyed before
    // TearDown runs. Uninstalling it keeps the next test from reaching a dead object.
    InstallMdiLink(nullptr);
    SetStartupLogPath(QString());
    UDPath.clear();
    HDPath.clear();
    WebHelpBaseAddress.clear();
    SetIsWine(true);
    SetDeveloperSetting(false);
    // A damaged file asks for a rebuild at shutdown, and the help tests
    // answer the web help question: neither is the next test's.
    ReconfigureAtShutdown = savedReconfigure_;
    AskWebHelp = savedAskWebHelp_;
    UseWebHelp = savedUseWebHelp_;
  }

  // Writes the fixture to the same path each time, so a second call in one test replaces the file
  // before loading it again. The parameter hides the member of the same name, which lets a test
  // load a changed copy and leave the member as it was.
  int Load(const MessageFixture& fixture) {
    EXPECT_TRUE(fixture.Write(file));
    return LoadMessages(file);
  }
  int Load() { return Load(fixture); }

  // Collects the texts in the order the boxes were shown, for failure output and for searches that
  // should not depend on that order.
  QStringList BoxTexts() const {
    QStringList texts;
    for (const auto& box : boxes.shown) texts.append(box.text);
    return texts;
  }

  QTemporaryDir dir;
  QString file;
  MessageFixture fixture;
  ErrorCapture capture;
  // Refers into capture and therefore has to be declared after it: members are initialised in the
  // order of declaration.
  Platform::RecordingBoxes& boxes = capture.boxes;

 private:
  // These defaults matter when SetUp stops at its folder check: TearDown still runs and writes
  // them back to the globals.
  bool savedReconfigure_ = false;
  bool savedAskWebHelp_ = true;
  bool savedUseWebHelp_ = false;
};

// ---- File format ------------------------------------------------------------------

TEST(MsgsFormat, StripCommentsKeepsAddressesAndDropsCommentOnlyLines) {
  struct Case {
    const char* line;
    const char* expected;  // nullptr: the line disappears
  };
  // The first "//" is kept when text follows it directly, as in an address, and a later one starts
  // a comment. That is why the line with two addresses is cut to "... and http:". The escape "/$"
  // turns into "//" once per line, so the second one in "x /$ y /$ z" stays. An empty line
  // survives, while a line holding nothing but a comment is removed.
  const Case cases[] = {
      {"See http://www.example.org/help // the maker's site", "See http://www.example.org/help"},
      {"Visit //www.example.org now // comment", "Visit //www.example.org now"},
      {"A literal /$ pair", "A literal // pair"},
      {"// nothing but a comment", nullptr},
      {"   // indented comment", nullptr},
      {"", ""},
      {"text with trailing blanks   ", "text with trailing blanks"},
      {"x /$ y /$ z", "x // y /$ z"},
      {"http://a.example/one and http://b.example/two", "http://a.example/one and http:"},
  };
  for (const Case& c : cases) {
    // The neighbours show that a dropped line takes nothing else with it.
    QStringList list{QStringLiteral("before"), QString::fromLatin1(c.line), QStringLiteral("after")};
    StripComments(list);
    if (c.expected) {
      ASSERT_EQ(list.size(), 3) << c.line;
      EXPECT_EQ(list[1], QString::fromLatin1(c.expected)) << c.line;
    } else {
      EXPECT_EQ(list, (QStringList{QStringLiteral("before"), QStringLiteral("after")})) << c.line;
    }
  }
}

TEST(MsgsFormat, CheckLineIsWrittenAndVerified) {
  QStringList lines{QStringLiteral("_Control  "), QStringLiteral("4.28"), QStringLiteral("_ZEnd ?????")};
  EXPECT_FALSE(MsgVerifyCrc(lines));
  EXPECT_EQ(lines[0], QStringLiteral("_Control"));  // trailing blanks go
  EXPECT_TRUE(lines.last().startsWith(QStringLiteral("_ZEnd ")));
  // A copy, because verifying may rewrite the list. Comparing it with the original shows that a
  // correct list is left untouched.
  QStringList again = lines;
  EXPECT_TRUE(MsgVerifyCrc(again));
  EXPECT_EQ(again, lines);

  // Any changed character breaks the check.
  QStringList changed = lines;
  changed[1] = QStringLiteral("4.29");
  EXPECT_FALSE(MsgVerifyCrc(changed));

  // No check line, or no lines at all: one is appended and the check fails.
  QStringList none{QStringLiteral("_Control")};
  EXPECT_FALSE(MsgVerifyCrc(none));
  EXPECT_EQ(none.size(), 2);
  QStringList empty;
  EXPECT_FALSE(MsgVerifyCrc(empty));
  ASSERT_EQ(empty.size(), 1);
  EXPECT_TRUE(empty[0].startsWith(QStringLiteral("_ZEnd ")));
}

// The value is written in base 32 with the lowest digit first, A standing for 0 and B for 1. So 32
// is 0 + 1 * 32, which gives "AB", and zero has no digits at all. 0x0FFFFFFF has 28 bits; at five
// bits a character that takes six characters.
TEST(MsgsFormat, CheckTextEncodingIsPrintableAndLeastSignificantFirst) {
  EXPECT_EQ(MsgCrcCreator(0), QString());
  EXPECT_EQ(MsgCrcCreator(1), QStringLiteral("B"));
  EXPECT_EQ(MsgCrcCreator(32), QStringLiteral("AB"));
  const QString big = MsgCrcCreator(0x0FFFFFFF);
  EXPECT_EQ(big.size(), 6);
  for (QChar c : big) EXPECT_TRUE(c.isLetterOrNumber());
}

TEST(MsgsFormat, HotKeysMarkedWithAmpersandJoinTheMenuSet) {
  // The four captions cover a plain key, a doubled ampersand before a real key, an ampersand
  // before a blank and one at the very end. Just the first two yield a key, and "&quit" is stored
  // in upper case as Q.
  SetHotKeys({QStringLiteral("&Open"), QStringLiteral("Save && &quit"), QStringLiteral("& blank"),
              QStringLiteral("Fin&")});
  const QString keys = MenuHotKeys();
  EXPECT_TRUE(keys.contains(QLatin1Char('O')));
  EXPECT_TRUE(keys.contains(QLatin1Char('Q')));
  EXPECT_FALSE(keys.contains(QLatin1Char('&')));
  EXPECT_FALSE(keys.contains(QLatin1Char(' ')));
  // Keys outside ASCII are accepted too. The set is fetched again below because keys is a copy
  // taken before this call.
  AddHotKeyToSystem(QChar(0x00C9));
  EXPECT_TRUE(MenuHotKeys().contains(QChar(0x00C9)));
}

// ---- Loading ------------------------------------------------------------------------

TEST_F(MsgsTest, LoadsAWellFormedFile) {
  TMdiLink mdi;
  // Installed before loading so that the button captions checked below can reach it.
  InstallMdiLink(&mdi);
  EXPECT_EQ(Load(), lmLoaded);
  EXPECT_TRUE(boxes.shown.empty()) << BoxTexts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(GetMessageClass(36), mcError);
  EXPECT_EQ(GetMessageClass(223), mcForm);
  EXPECT_EQ(GetMessageClass(kZEnd), mcZEnd);
  EXPECT_EQ(mdi.FButtonCaptions[bcOK], QStringLiteral("&OK"));
  EXPECT_EQ(mdi.FButtonCaptions[bcQueryCaption], QStringLiteral("Please Confirm"));
  EXPECT_EQ(LibraryCategories, (std::vector<int32_t>{101, 102}));
  EXPECT_EQ(IsValidCategory(102), 1);
  // An unknown category gives -1, not 0, so the result must not be used as a plain condition: -1
  // would count as true.
  EXPECT_EQ(IsValidCategory(103), -1);
}

TEST_F(MsgsTest, MissingFileIsResultOne) {
  EXPECT_EQ(LoadMessages(dir.filePath(QStringLiteral("Messages.Fre"))), lmFileNotFound);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Message file not found: ")));
  EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Error);
  // The catalogue stays unloaded, the state in which messages answer with their own names.
  EXPECT_FALSE(IsMessageFileLoaded());
}

TEST_F(MsgsTest, DamagedCheckLineStopsTheDeveloperButNotTheUser) {
  QStringList lines = fixture.Lines();
  lines[3] += QLatin1Char('x');  // changed after the check was computed
  ASSERT_TRUE(fixture.Write(file, lines));

  SetIsWine(false);
  // As a developer outside the compatibility branch the load is refused, and two files for
  // comparison are left in UDPath.
  SetDeveloperSetting(true);
  EXPECT_EQ(LoadMessages(file), lmFileCorrupt);
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Message file CRC corrupt: ")));
  EXPECT_TRUE(QFile::exists(UDPath + QStringLiteral("Messages.Raw")));
  EXPECT_TRUE(QFile::exists(UDPath + QStringLiteral("Messages.CRC")));

  // Everyone else goes on with the file; the program closes after a while
  // and rebuilds its module catalogue at the next start.
  SetDeveloperSetting(false);
  boxes.shown.clear();
  // The closing timer is set on the link, so one has to be installed before this second load.
  TMdiLink mdi;
  InstallMdiLink(&mdi);
  EXPECT_EQ(LoadMessages(file), lmLoaded);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(mdi.closeTimerInterval, 5372);
  // SetUp cleared this flag, so a true value here comes from loading the damaged file.
  EXPECT_TRUE(ReconfigureAtShutdown);
  EXPECT_TRUE(IsMessageFileLoaded());
}

TEST_F(MsgsTest, StructureFaultsAreResultTwo) {
  // A 365th section, even with a matching check line.
  MessageFixture extra = fixture;
  extra.extraSections = {QStringLiteral("_ZExtra"), QStringLiteral("one too many")};
  EXPECT_EQ(Load(extra), lmFileCorrupt);

  // A header in the wrong place names the last good one.
  MessageFixture swapped = fixture;
  // With section 37 gone, the header of the next section stands in its place. The box names the
  // header expected there, the one found, and the last that matched, which is message 36.
  swapped.sections.remove(37);
  boxes.shown.clear();
  EXPECT_EQ(Load(swapped), lmFileCorrupt);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            QStringLiteral("Message File Header Corrupt (b) - _ErrorAssociatedBibleNotSpecified "
                           "_ErrorAuthorNotSpecified. Last match:ErrorAssociatedBibleNotFound"));

  // A header of no known class is reported, then fails the header check.
  MessageFixture unknown = fixture;
  unknown.sections[40] = {QStringLiteral("fine")};
  QStringList lines = unknown.Lines();
  const int at = lines.indexOf(QStringLiteral("_ErrorBackupDirectoryNotExist"));
  // indexOf gives -1 when the header is missing, and the assignment below would then write outside
  // the list.
  ASSERT_GE(at, 0);
  // The check line was computed for the old header. The verification that follows rewrites it, so
  // loading gets past the check and fails on the header itself.
  lines[at] = QStringLiteral("_Oops");
  (void)MsgVerifyCrc(lines);
  ASSERT_TRUE(unknown.Write(file, lines));
  boxes.shown.clear();
  EXPECT_EQ(LoadMessages(file), lmFileCorrupt);
  const QStringList texts = BoxTexts();
  // Both findings come from one load: first the header without a class, then the mismatch with the
  // expected name.
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[0].contains(QStringLiteral("No message class for <_Oops>")));
  EXPECT_TRUE(
      texts[1].startsWith(QStringLiteral("Message File Header Corrupt (a) - _ErrorBackupDirectoryNotExist")));
}

TEST_F(MsgsTest, LibraryCategoriesMustAllBeUsedAndKnown) {
  // The fixture's categories are 101 and 102. This list uses 101, leaves out 102 and adds the
  // unknown 999, so a single load has one fault of each kind to report.
  fixture.sections[kControlSystemLibraryByContent] = {QStringLiteral("System Library"),
                                                      QStringLiteral("101 999 Some"), QStringLiteral("/*")};
  EXPECT_EQ(Load(), lmCategoriesWrong);
  const QStringList texts = BoxTexts();
  EXPECT_TRUE(texts.filter(QStringLiteral("Invalid Library Category: 999")).size() == 1);
  EXPECT_TRUE(texts.filter(QStringLiteral("Missing Library Category: 102")).size() == 1);
}

TEST_F(MsgsTest, CommentsAndTheOldWebHostAreDealtWithOnLoading) {
  // Three lines go in and two remain. The first loses its trailing comment and has its host
  // replaced, the second disappears, and the empty third becomes the line read next.
  fixture.sections[15] = {QStringLiteral("http://www.lumvera.com/report // where reports go"),
                          QStringLiteral("// a note for translators"), QString()};
  ASSERT_EQ(Load(), lmLoaded);
  EXPECT_EQ(GetMessage(15), QStringLiteral("http://www.lumverabible.org/report"));
  EXPECT_EQ(GetMessage(0), QString());  // the empty line stays as a line
  ClearExcessMessageLines();
}

// ---- Reading ------------------------------------------------------------------------

TEST_F(MsgsTest, WithoutAFileMessagesNameThemselves) {
  // No file was loaded: the text is made from the message's name, and there are no further lines
  // to read.
  EXPECT_EQ(GetMessage(36), QStringLiteral("Msg: ErrorAssociatedBibleNotFound"));
  EXPECT_EQ(GetMessage(0), QString());
}

TEST_F(MsgsTest, ReadsLineByLineAndStopsAtTheEndOfTheMessage) {
  // "Load" has trailing blanks in the file, which the reader does not get back.
  fixture.sections[13] = {QStringLiteral("Desktops"), QStringLiteral("Load  "), QStringLiteral("Create")};
  ASSERT_EQ(Load(), lmLoaded);
  EXPECT_EQ(GetMessage(13), QStringLiteral("Desktops"));
  EXPECT_EQ(GetMessage(0), QStringLiteral("Load"));
  EXPECT_EQ(GetMessage(0), QStringLiteral("Create"));
  EXPECT_TRUE(boxes.shown.empty());
  // Past the end: empty, reported for a Control message, and it stays there.
  EXPECT_EQ(GetMessage(0), QString());
  EXPECT_EQ(GetMessage(0), QString());
  // Two reads past the end give two boxes: the report is repeated for each such read.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text.section(QLatin1Char('\n'), 0, 0),
            QStringLiteral("Msgs:GetMessage - Not enough lines in Message ControlDesktops"));
  boxes.shown.clear();
  // A Hint message may be read short of its end without a report... but the
  // next message finds it was not read through.
  fixture.sections[13] = {QStringLiteral("Desktops")};
  ASSERT_EQ(Load(), lmLoaded);
  EXPECT_EQ(GetMessage(290), QStringLiteral("HintFloatingWindow line 1"));
  EXPECT_EQ(GetMessage(0), QString());
  EXPECT_TRUE(boxes.shown.empty());
  // Reads just the first line and leaves the rest of this message unread.
  EXPECT_EQ(GetMessage(kControlCmdButtons), QStringLiteral("Standard captions"));
  // Unread lines are noticed when another message is begun, so the report comes with this call and
  // names the message before it.
  EXPECT_EQ(GetMessage(36), QStringLiteral("ErrorAssociatedBibleNotFound caption"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(
      QStringLiteral("Msg:CheckExcessMessageLines - Too many lines in Message: <ControlCmdButtons>")));
  // Message 36 still has unread lines. Dropping them keeps a later read from reporting them.
  ClearExcessMessageLines();
}

TEST_F(MsgsTest, DebugModeNamesFormMessagesAndBoxes) {
  ASSERT_EQ(Load(), lmLoaded);
  TMdiLink mdi;
  mdi.FDebugFlag = true;
  InstallMdiLink(&mdi);
  // With the debug flag set on the link, the message's name in brackets follows the first line of
  // a form and the captions of reports and questions. The hint read next stays as it is.
  EXPECT_EQ(GetMessage(162), QStringLiteral("FormAboutBox line 1 [FormAboutBox]"));
  EXPECT_EQ(GetMessage(290), QStringLiteral("HintFloatingWindow line 1"));
  (void)ErrMsgRtn(62, QString(), false, true);
  (void)QueryMessage(320);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("ErrorCrossReferences caption [ErrorCrossReferences]"));
  EXPECT_TRUE(boxes.shown[1].caption.endsWith(QStringLiteral(" [QueryEditDataChanged]")));
}

TEST_F(MsgsTest, ListsReadUpToTheirEndMark) {
  // A message made of the end mark alone is an empty list: nothing is added, and what the caller
  // already had stays.
  fixture.sections[307] = {QStringLiteral("/*")};
  // Just the first "%1" of the line is replaced, so the second one is still there in the expected
  // text.
  fixture.sections[35] = {QStringLiteral("Passage"), QStringLiteral("Notes of %1 (%1)"),
                          QStringLiteral("/*")};
  ASSERT_EQ(Load(), lmLoaded);

  QStringList kept{QStringLiteral("kept")};
  GetMessageList(307, kept);
  EXPECT_EQ(kept, QStringList{QStringLiteral("kept")});

  QStringList windows{QStringLiteral("old")};
  GetMessageList(35, windows, QStringLiteral("KJV"));
  EXPECT_EQ(windows, (QStringList{QStringLiteral("old"), QStringLiteral("Passage"),
                                  QStringLiteral("Notes of KJV (%1)")}));

  QStringList categories{QStringLiteral("old")};
  std::vector<int32_t> numbers;
  // Unlike the two calls above, this one does not keep the "old" entry. The names go to the list
  // and their numbers, in the same order, to the vector.
  GetMessageList(kControlLibraryCategories, categories, QString(), &numbers);
  EXPECT_EQ(categories, (QStringList{QStringLiteral("Bible Study"), QStringLiteral("History")}));
  EXPECT_EQ(numbers, (std::vector<int32_t>{101, 102}));
  EXPECT_TRUE(boxes.shown.empty());
}

// ---- Reports and questions -------------------------------------------------------------

TEST_F(MsgsTest, ErrMsgRtnPlacesOrAppendsTheDetail) {
  // Lines of text are joined with single blanks. Both "%1" marks are filled with the detail, so it
  // is not appended as well.
  fixture.sections[36] = {QStringLiteral("Associated Bible"), QStringLiteral("Module %1 names"),
                          QStringLiteral("a Bible %1 lacks."), QStringLiteral("/*")};
  QTemporaryDir logDir;
  // The log is written to a folder of its own. TearDown clears the path again, as this folder is
  // gone when the test ends.
  SetStartupLogPath(logDir.path() + QLatin1Char('/'));
  ASSERT_EQ(Load(), lmLoaded);

  EXPECT_EQ(ErrMsgRtn(36, QStringLiteral("KJV"), true, true),
            QStringLiteral("Module KJV names a Bible KJV lacks."));
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The message's name is for developers: a reader sees the caption alone.
  EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Associated Bible"));
  EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Error);
  EXPECT_EQ(boxes.shown[0].buttons, Platform::kBoxOk);
  EXPECT_TRUE(TestSupport::ReadAll(logDir.filePath(QStringLiteral("Startup.Log")))
                  .contains("Module KJV names a Bible KJV lacks."));

  // One message from each class that can be reported, with the icon its class should get.
  const struct {
    int id;
    BoxIcon icon;
  } kinds[] = {{62, BoxIcon::Error}, {339, BoxIcon::Information}, {346, BoxIcon::Warning}};
  for (const auto& kind : kinds) {
    boxes.shown.clear();
    const QString text = ErrMsgRtn(kind.id, QStringLiteral("  detail  "), false, true);
    // The fixture's texts have no "%1", so the detail is trimmed and appended between double angle
    // brackets.
    EXPECT_EQ(text, QStringLiteral("Text of ") + MessageName(kind.id) + QStringLiteral(". <<detail>>"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, kind.icon);
  }

  boxes.shown.clear();
  // An empty detail leaves no empty brackets behind. With the last argument false the text is
  // still returned but no box appears.
  EXPECT_EQ(ErrMsgRtn(62, QString(), false, false), QStringLiteral("Text of ErrorCrossReferences."));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MsgsTest, LongDetailsAreCut) {
  ASSERT_EQ(Load(), lmLoaded);
  const QString detail = QString(300, QLatin1Char('d'));
  const QString text = ErrMsgRtn(62, detail, false, false);
  // Of 300 characters the first 256 are kept and an ellipsis is added, so the brackets enclose 257
  // characters.
  EXPECT_EQ(text, QStringLiteral("Text of ErrorCrossReferences. <<") + QString(256, QLatin1Char('d')) +
                      QChar(0x2026) + QStringLiteral(">>"));
}

TEST_F(MsgsTest, ErrMsgRtnRefusesOtherClasses) {
  ASSERT_EQ(Load(), lmLoaded);
  // Message 162 is a form. The refusal gives an empty text and a box of its own, with the detail
  // used as its caption.
  EXPECT_EQ(ErrMsgRtn(162, QStringLiteral("x")), QString());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(
      boxes.shown[0].text,
      QStringLiteral("***Internal Error. Incorrect message type passed to error routine: FormAboutBox"));
  EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("x"));
}

TEST_F(MsgsTest, QueryMessageAsksYesOrNo) {
  fixture.sections[320] = {QStringLiteral("Save the changes"), QStringLiteral("you made?"),
                           QStringLiteral("/*")};
  ASSERT_EQ(Load(), lmLoaded);
  // Answers are used up in order, one for each box: the first question gets yes, the second no.
  boxes.answers = {Platform::kAnswerYes, Platform::kAnswerNo};
  EXPECT_TRUE(QueryMessage(320, QStringLiteral(" Notes.Txt "), 38));
  EXPECT_FALSE(QueryMessage(320));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Please Confirm"));
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Save the changes you made? <<Notes.Txt>>"));
  EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Question);
  EXPECT_EQ(boxes.shown[0].buttons, Platform::kBoxYesNo);
  // The third argument of QueryMessage reaches the box as its help topic.
  EXPECT_EQ(boxes.shown[0].helpTopic, 38);

  // A message of another class is reported and asked all the same.
  boxes.shown.clear();
  // Two boxes appear, so two answers are needed: OK closes the report about the class, and yes
  // answers the question itself.
  boxes.answers = {Platform::kAnswerOk, Platform::kAnswerYes};
  EXPECT_TRUE(QueryMessage(62));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(
      QStringLiteral("Msgs:Query - MessageType Error for: ErrorCrossReferences")));
}

TEST_F(MsgsTest, MessageBoxTakesLineBreaksAndTheOkCancelFlag) {
  boxes.answers = {Platform::kAnswerCancel, Platform::kAnswerOk};
  // The text holds a backslash followed by the letter n, not a line break; the break is made on
  // the way to the box. The OK-Cancel form shows the question icon although a warning was asked
  // for.
  EXPECT_FALSE(MessageBox(QStringLiteral("one\\ntwo"), mtWarning, kButtonsOkCancel, QStringLiteral("Cap")));
  EXPECT_TRUE(MessageBox(QStringLiteral("plain"), mtInformation, 0, QStringLiteral("Cap")));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("one\ntwo"));
  EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Question);
  EXPECT_EQ(boxes.shown[0].buttons, Platform::kBoxOkCancel);
  EXPECT_EQ(boxes.shown[1].buttons, Platform::kBoxOk);
}

// ---- Help -------------------------------------------------------------------------------

TEST_F(MsgsTest, HelpOpensTheLocalPageOrTheWebAddress) {
  Platform::RecordingUrlOpener opener;
  // TearDown does not remove the opener, and this one is local, so each test that installs one has
  // to uninstall it before it ends.
  Platform::InstallUrlOpener(&opener);
  EXPECT_EQ(HelpPageName(0), QStringLiteral("source/html/index.htm"));
  EXPECT_EQ(HelpPageName(12), QStringLiteral("source/html/helpbookmarks.htm"));
  EXPECT_EQ(HelpContextId(120), 148);

  WebHelpBaseAddress = QStringLiteral("https://help.example.org/");
  SetUpSystemHelpPath();
  // Setting up the path in the compatibility branch turns the question off, so TB_Help goes
  // straight to the page.
  EXPECT_FALSE(AskWebHelp);
  TB_Help(12);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0].toString(),
            QStringLiteral("https://help.example.org/source/html/helpbookmarks.htm"));

  // An installed copy of the pages (found whatever the case of its names)
  // is preferred.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Source/Html")));
  ASSERT_TRUE(
      TestSupport::WriteAll(dir.filePath(QStringLiteral("Source/Html/HelpBookMarks.Htm")), "<html/>"));
  // The page is found without setting up the path again: installed files are looked for at each
  // call. The name sought is all lower case, while the address opened keeps the case found on
  // disk.
  TB_Help(12);
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_TRUE(opener.opened[1].isLocalFile());
  EXPECT_TRUE(opener.opened[1].toLocalFile().endsWith(QStringLiteral("Source/Html/HelpBookMarks.Htm")));

  // Only web and file addresses are ever opened.
  WebHelpBaseAddress = QStringLiteral("javascript:alert(1)//");
  // Topic 13 is used because the page of topic 12 is now installed and would open locally. The
  // count stays at 2, so the address was refused before it reached the opener.
  TB_Help(13);
  EXPECT_EQ(opener.opened.size(), 2u);
  Platform::InstallUrlOpener(nullptr);

  // Help first stops what the text windows read aloud, as their openers do.
  QStringList callers;
  // The routine holds a reference to the local list, so it has to be cleared before the test ends.
  SetHelpPrefixRoutine([&callers](const QString& caller) { callers << caller; });
  TB_Help(13);
  SetHelpPrefixRoutine(nullptr);
  EXPECT_EQ(callers, QStringList{QStringLiteral("Msgs.TB_Help")});
}

// A page that nothing could open is never a silent command: the reader is
// told, with the page's address, every time.
TEST_F(MsgsTest, HelpThatNothingOpensIsReportedWithItsAddress) {
  // The shipped file is loaded here because the caption compared below is its wording, not the
  // fixture's.
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  Platform::RecordingUrlOpener opener;
  opener.answer = false;  // no web browser
  Platform::InstallUrlOpener(&opener);
  WebHelpBaseAddress = QStringLiteral("https://help.example.org/");
  SetUpSystemHelpPath();
  // Asking twice shows that the report is not held back after the first time.
  for (int time = 1; time <= 2; ++time) {
    TB_Help(12);
    ASSERT_EQ(boxes.shown.size(), size_t(time));
    EXPECT_EQ(boxes.shown.back().caption, QStringLiteral("Page Not Opened"));
    EXPECT_TRUE(boxes.shown.back().text.contains(
        QStringLiteral("https://help.example.org/source/html/helpbookmarks.htm")))
        << boxes.shown.back().text.toStdString();
  }
  // A refused address is still recorded, so this counts attempts and not pages opened.
  EXPECT_EQ(opener.opened.size(), 2u);
  Platform::InstallUrlOpener(nullptr);
  EXPECT_EQ(HelpAddress(12), QStringLiteral("https://help.example.org/source/html/helpbookmarks.htm"));
}

// Without the help pages and without their web address the reader is told
// that help is not installed, not sent to a local path that is not there.
TEST_F(MsgsTest, HelpWithNoPagesInstalledAndNoWebAddressSaysSo) {
  ASSERT_EQ(LoadMessages(TestSupport::ShippedMessagesFile()), lmLoaded);
  Platform::RecordingUrlOpener opener;
  Platform::InstallUrlOpener(&opener);
  WebHelpBaseAddress.clear();
  SetUpSystemHelpPath();
  TB_Help(12);
  EXPECT_TRUE(opener.opened.empty());
  ASSERT_EQ(boxes.shown.size(), 1u);
  // Neither a local page nor a web address exists, so the opener is not tried at all and a
  // different message is shown than for a failed opening.
  EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Help Not Installed"));
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("The help pages were not installed")))
      << boxes.shown[0].text.toStdString();
  EXPECT_FALSE(boxes.shown[0].text.contains(QStringLiteral("source/html"), Qt::CaseInsensitive));

  // Once they are installed, they open.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Source/Html")));
  ASSERT_TRUE(
      TestSupport::WriteAll(dir.filePath(QStringLiteral("Source/Html/HelpBookMarks.Htm")), "<html/>"));
  TB_Help(12);
  EXPECT_EQ(opener.opened.size(), 1u);
  // Still the one box from the first call: opening the installed page reports nothing.
  EXPECT_EQ(boxes.shown.size(), 1u);
  Platform::InstallUrlOpener(nullptr);
}

TEST_F(MsgsTest, WebHelpQuestionIsAskedOnceOutsideTheCompatibilityBranch) {
  ASSERT_EQ(Load(), lmLoaded);
  Platform::RecordingUrlOpener opener;
  Platform::InstallUrlOpener(&opener);
  // Turned off before the path is set up, since that step would otherwise clear AskWebHelp and no
  // question would be asked.
  SetIsWine(false);
  AskWebHelp = true;
  SetUpSystemHelpPath();
  WebHelpBaseAddress = QStringLiteral("https://help.example.org/");
  // One answer is enough for both calls: the yes is remembered in UseWebHelp, and the second call
  // opens the page without a box.
  boxes.answers = {Platform::kAnswerYes};
  TB_Help(0);
  TB_Help(0);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(UseWebHelp);
  EXPECT_EQ(opener.opened.size(), 2u);
  Platform::InstallUrlOpener(nullptr);
  UseWebHelp = false;
  AskWebHelp = true;
}

}  // namespace
