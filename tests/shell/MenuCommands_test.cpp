// The menu as data: its table, the caption lines of message 223, short-cut
// names and the commands desktops name for tool bar buttons.
#include "shell/MenuCommands.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSet>

#include "tests/support/TestSupport.h"

namespace {

// One walk over the table checks three things: names are unique, a parent is a sub-menu already
// seen, and each command value is counted. The order matters because a builder going through the
// table once can only attach an item to a menu that exists.
TEST(MenuCommands, EveryCommandValueHasOneNamedItemAndEveryItemSitsInAMenuListedBeforeIt) {
  QSet<QString> names;
  QSet<QString> menus;
  // Indexed by the command value itself, so the size is one more than the last value.
  std::array<int, kLastMenuCommand + 1> perValue{};
  for (const TMenuItemDef& item : MainMenuItems()) {
    const QString name = QLatin1String(item.name);
    EXPECT_FALSE(names.contains(name)) << name.toStdString() << " twice";
    names.insert(name);
    const QString parent = QLatin1String(item.parent);
    EXPECT_TRUE(parent.isEmpty() || menus.contains(parent)) << name.toStdString();
    // Added after the parent check, so a sub-menu that names itself as its parent fails.
    if (item.kind == kSubMenu) menus.insert(name);
    if (IsMenuItemsSubSet(item.value)) ++perValue[item.value];
  }
  // A reserved value must have no item at all; a missing item and a doubled one both fail here.
  for (int value = kFirstMenuCommand; value <= kLastMenuCommand; ++value) {
    EXPECT_EQ(perValue[static_cast<size_t>(value)], IsReservedMenuValue(value) ? 0 : 1) << value;
  }
  EXPECT_EQ(MenuItemName(miViewPassage), QStringLiteral("ViewPassage"));
  EXPECT_EQ(MenuItemName(miDeskTopLoad), QStringLiteral("DeskTopLoad"));
  EXPECT_TRUE(MenuItemName(miReserved78).isEmpty());
  EXPECT_TRUE(MenuItemName(miHypertext).isEmpty());
}

// Only the first dollar splits the line, so "A $ B $ C" gives the caption "A" and the command "B $
// C". Blanks around both parts go, the accelerator's ampersand stays, and a line without a dollar
// is a caption only.
TEST(MenuCommands, ACaptionLineNamesTheToolBarCommandAfterItsDollar) {
  const struct {
    const char* line;
    const char* caption;
    const char* command;
    bool offered;
  } cases[] = {
      {"Passage$Go to Passage", "Passage", "Go to Passage", true},
      {"  &Passage   $  Go to Passage  ", "&Passage", "Go to Passage", true},
      {"Floating Window &Lookup", "Floating Window &Lookup", "", false},
      {"A $ B $ C", "A", "B $ C", true},
  };
  for (const auto& c : cases) {
    const TMenuTitleLine parsed = ParseMenuTitleLine(QLatin1String(c.line));
    EXPECT_EQ(parsed.caption, QLatin1String(c.caption)) << c.line;
    EXPECT_EQ(parsed.commandName, QLatin1String(c.command)) << c.line;
    EXPECT_EQ(parsed.offered, c.offered) << c.line;
  }
}

TEST(MenuCommands, TheCaptionsOfAllCommandsBuildTheToolBarListInMessageOrder) {
  QStringList lines;
  // Every third value gets a command name: 33 becomes "Item 33 $ Command 33", while a value such
  // as 34 is a plain caption.
  for (int value = kFirstMenuCommand; value <= kLastMenuCommand; ++value) {
    lines << (value % 3 == 0 ? QStringLiteral("Item %1 $ Command %1").arg(value)
                             : QStringLiteral("Item %1").arg(value));
  }
  const std::optional<TMenuTitles> titles = ParseMenuTitles(lines);
  ASSERT_TRUE(titles.has_value());
  EXPECT_EQ(titles->captions[miViewPassage], QStringLiteral("Item 33"));
  EXPECT_TRUE(titles->captions[miReserved78].isEmpty()) << "a reserved line is read and not used";
  const TButtonCommandList& list = titles->buttonCommands;
  EXPECT_TRUE(list.Offered(miViewPassage));
  EXPECT_FALSE(list.Offered(miFileOpen));
  EXPECT_EQ(list.NameOf(miViewPassage), QStringLiteral("Command 33"));
  EXPECT_EQ(list.commands.front(), 3);
  // The names and commands run in parallel, and index leads from a command value to its position
  // in both: value 3 is the first one offered, so index[3] is 0.
  EXPECT_EQ(list.names.size(), static_cast<qsizetype>(list.commands.size()));
  EXPECT_EQ(list.index[3], 0);
  EXPECT_FALSE(list.Offered(miReserved78)) << "78 would be offered by the pattern, but is reserved";

  lines.removeLast();
  EXPECT_FALSE(ParseMenuTitles(lines).has_value()) << "a message one line short";
  // The number of lines is right again, so it is the empty line alone that makes the parse fail.
  lines << QString();
  EXPECT_FALSE(ParseMenuTitles(lines).has_value()) << "an empty line ends the message";
}

TEST(MenuCommands, TheShippedMessageFileCaptionsEveryCommand) {
  QFile file(TestSupport::ShippedMessagesFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList all = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
  const qsizetype header = all.indexOf(QStringLiteral("_FormLumveraBibleParentForm"));
  ASSERT_GE(header, 0);
  // The captions start two lines below the header; the line between is skipped.
  QStringList lines = all.mid(header + 2, kLastMenuCommand);
  const std::optional<TMenuTitles> titles = ParseMenuTitles(lines);
  ASSERT_TRUE(titles.has_value());
  EXPECT_TRUE(all.value(header + 2 + kLastMenuCommand).startsWith(QLatin1Char('_'))) << "exactly 109 lines";
  EXPECT_EQ(titles->captions[miFileExit], QStringLiteral("E&xit"));
  EXPECT_EQ(titles->buttonCommands.NameOf(miViewPassage), QStringLiteral("Go to Passage"));
  // A default button needs a command the message offers, so removing the dollar from such a
  // caption line fails here.
  for (int index = 0; index < 12; ++index) {
    EXPECT_TRUE(titles->buttonCommands.Offered(DefaultButtonCommand(index))) << "default of button " << index;
  }
}

TEST(MenuCommands, ShortCutNamesConvertBothWays) {
  const struct {
    TShortCut shortCut;
    const char* text;
  } cases[] = {
      {scCtrl | kVkF1, "Ctrl+F1"},
      {kVkF1 + 1, "F2"},
      {kVkF1 + 11, "F12"},
      {scShift | 45, "Shift+Ins"},
      {scAlt | (kVkF1 + 3), "Alt+F4"},
      {scCtrl | 'X', "Ctrl+X"},
      {scShift | scCtrl | scAlt | 34, "Shift+Ctrl+Alt+PgDn"},
      {scCtrl | '7', "Ctrl+7"},
  };
  // Each pair is checked in both directions, which also fixes the written order of the modifiers:
  // Shift, Ctrl, Alt.
  for (const auto& c : cases) {
    EXPECT_EQ(ShortCutToText(c.shortCut), QLatin1String(c.text));
    EXPECT_EQ(TextToShortCut(QLatin1String(c.text)), c.shortCut) << c.text;
  }
  EXPECT_EQ(TextToShortCut(QStringLiteral("ctrl + f1")), scCtrl | kVkF1) << "case and blanks";
  // An unknown key or modifier voids the whole text: "Hyper+A" gives 0, not a bare A.
  EXPECT_EQ(TextToShortCut(QStringLiteral("Ctrl+Foo")), 0);
  EXPECT_EQ(TextToShortCut(QStringLiteral("Hyper+A")), 0);
  EXPECT_EQ(TextToShortCut(QString()), 0);
  EXPECT_TRUE(ShortCutToText(0).isEmpty());
}

TEST(MenuCommands, TheToolBarKeysAndDefaults) {
  EXPECT_EQ(ShortCutToText(FixedButtonShortCut(0)), QStringLiteral("Ctrl+F1"));
  EXPECT_EQ(ShortCutToText(FixedButtonShortCut(5)), QStringLiteral("F6"));
  // Index 12 is one past the last of the twelve buttons, and 0 means no key; ButtonKeyName below
  // has no such end and simply counts on to F13.
  EXPECT_EQ(FixedButtonShortCut(12), 0);
  EXPECT_EQ(DefaultButtonCommand(0), miViewPassage);
  EXPECT_EQ(DefaultButtonCommand(5), miDeskTopLoad);
  EXPECT_EQ(DefaultButtonCommand(11), miPrint);
  EXPECT_EQ(DefaultButtonCommand(12), 0);
  EXPECT_EQ(ButtonKeyName(12), QStringLiteral("F13"));
}

TEST(MenuCommands, ADesktopNamesAButtonCommandByItsItemAndOlderNamesStillWork) {
  // Not marked as loaded yet, so a known item name is accepted without asking whether it is
  // offered. The same "EditCut" gives miUnknown in the table below, once the list is loaded
  // without it.
  TButtonCommandList offered;
  EXPECT_EQ(FunctionKeyNumber(QStringLiteral("EditCut"), offered), miEditCut)
      << "before the captions are loaded";
  offered.loaded = true;
  for (uint8_t value :
       {uint8_t(miViewPassage), uint8_t(miToolsBackup), uint8_t(miDeskTopLoad), uint8_t(miSearchForPhrase)}) {
    // Taken before the name is appended, so the size is the position the new entry will get.
    offered.index[value] = static_cast<int>(offered.names.size());
    offered.names << QStringLiteral("x");
    offered.commands.push_back(value);
  }
  // miUndefined is a value a desktop may state outright, as "0" or by name; miUnknown answers a
  // name that is not an item or not offered.
  const struct {
    const char* value;
    uint8_t command;
  } cases[] = {
      {"ViewPassage", miViewPassage},   {"0", miUndefined},
      {"miUndefined", miUndefined},     {"UtilitiesBackup", miToolsBackup},
      {"DeskTopManage", miDeskTopLoad}, {"SearchWordorPhrase", miSearchForPhrase},
      {"EditCut", miUnknown},           {"NoSuchItem", miUnknown},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FunctionKeyNumber(QLatin1String(c.value), offered), c.command) << c.value;
}

}  // namespace
