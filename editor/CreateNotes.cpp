/*
 * Runs the dialog that creates a user's note set, or loads, renames or rebuilds an existing one.
 * The constructor builds the controls, reads their captions and fills the lists; after that the
 * handlers keep the controls in step with Rec, the settings of the set being worked on. Choosing a
 * name loads an existing set into Rec and the controls or prepares a new one, and choosing a kind
 * changes which options are enabled. OK gathers the controls into a TNoteSetChoices and hands it
 * with Rec to CreateNoteSet. Lists, buttons and message lines are matched by position, so their
 * orders must stay in step.
 */
#include "editor/CreateNotes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"
#include "core/WinSys.h"
#include "display/MdiCTL.h"
#include "display/Mdicform.h"
#include "display/PopMenus.h"
#include "editor/CreateNotesRtns.h"
#include "modules/BibleCtl.h"
#include "modules/DLLInit.h"

namespace {

constexpr uint8_t kHelpCreateUserMaterial = 26;
// The note type Rec carries in the constructor until SetItemIndex puts the type of the first
// selected kind there.
constexpr int kUndefinedNoteType = 15;
// Parallel to RadixButtons: entry i is the value of button i. Entry 4, which is 50, is checked at
// the start and is also what GetUserRadix falls back on.
constexpr int kRadixValues[] = {4, 5, 12, 25, 50, 250};

// In these helpers the parent owns the control, and the object name is more than a label:
// ReadCaptions finds several controls by it, so a changed name must be changed there too.
QListWidget* List(QWidget* parent, const char* name, const QRect& place) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setGeometry(place);
  return list;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QRect& place) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setGeometry(place);
  return edit;
}

QComboBox* Combo(QWidget* parent, const char* name, const QRect& place) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setEditable(true);
  // Text typed and confirmed with Enter would otherwise be added to the drop-down list as a new
  // row.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setGeometry(place);
  return box;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(place);
  return box;
}

TStaticText* Label(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
  auto* label = new TStaticText(caption, parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(place);
  return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  return button;
}

// The first row whose first token is the abbreviation, -1 when none.
int RowOfAbbreviation(const QListWidget* list, const QString& abbreviation) {
  // An empty abbreviation matches no row, so a set without an associated version leaves the list
  // unselected.
  for (int row = 0; row < list->count(); ++row)
    if (!abbreviation.isEmpty() && Token(list->item(row)->text(), 1) == abbreviation) return row;
  return -1;
}

}  // namespace

const QStringList& PublisherNames() {
  // Built on the first call and shared afterwards. The names are not in sorted order, so the
  // constructor sorts a copy of its own before filling the boxes.
  static const QStringList names = {
      QStringLiteral("Abbey Press"),
      QStringLiteral("Anonymous"),
      QStringLiteral("Archive Editions"),
      QStringLiteral("Author"),
      QStringLiteral("Bible Society"),
      QStringLiteral("Book Room"),
      QStringLiteral("Cathedral Press"),
      QStringLiteral("Chapel Books"),
      QStringLiteral("Church Library"),
      QStringLiteral("Classic Reprints"),
      QStringLiteral("College Press"),
      QStringLiteral("Community Edition"),
      QStringLiteral("Conference Papers"),
      QStringLiteral("Copyright Holder"),
      QStringLiteral("Editors"),
      QStringLiteral("Unknown"),
      QStringLiteral("Estate of the Author"),
      QStringLiteral("Faculty Press"),
      QStringLiteral("Family Edition"),
      QStringLiteral("Fellowship Books"),
      QStringLiteral("Foundation Press"),
      QStringLiteral("Free Distribution"),
      QStringLiteral("Heritage Books"),
      QStringLiteral("Home Study"),
      QStringLiteral("House Edition"),
      QStringLiteral("Institute Press"),
      QStringLiteral("Journal Reprints"),
      QStringLiteral("Lay Readers"),
      QStringLiteral("Lecture Notes"),
      QStringLiteral("Library Edition"),
      QStringLiteral("Manuscript"),
      QStringLiteral("Mission Press"),
      QStringLiteral("Monastery Press"),
      QStringLiteral("None"),
      QStringLiteral("Open Licence"),
      QStringLiteral("Parish Press"),
      QStringLiteral("Pastor"),
      QStringLiteral("Personal"),
      QStringLiteral("Pilgrim Books"),
      QStringLiteral("Printers Guild"),
      QStringLiteral("Private Collection"),
      QStringLiteral("Public Domain"),
      QStringLiteral("Publisher"),
      QStringLiteral("Reading Room"),
      QStringLiteral("Reference Works"),
      QStringLiteral("Reformation Texts"),
      QStringLiteral("Research Group"),
      QStringLiteral("Retreat House"),
      QStringLiteral("Scholars Edition"),
      QStringLiteral("School Edition"),
      QStringLiteral("Scribe"),
      QStringLiteral("Self"),
      QStringLiteral("Seminary Press"),
      QStringLiteral("Sermon Archive"),
      QStringLiteral("Society Press"),
      QStringLiteral("Study Group"),
      QStringLiteral("Sunday School"),
      QStringLiteral("Teacher"),
      QStringLiteral("Text Project"),
      QStringLiteral("Translation Team"),
      QStringLiteral("Translator"),
      QStringLiteral("Trust Press"),
      QStringLiteral("Tract Society"),
      QStringLiteral("University Press"),
      QStringLiteral("User"),
      QStringLiteral("Various"),
      QStringLiteral("Village Press"),
      QStringLiteral("Volunteers"),
      QStringLiteral("Workshop"),
      QStringLiteral("Writers Circle"),
      QStringLiteral("Youth Group"),
      QStringLiteral("Church Council"),
      QStringLiteral("Diocese Press"),
      QStringLiteral("Quarterly Review"),
      QStringLiteral("Lending Library"),
      QStringLiteral("Study Centre"),
  };
  return names;
}

// The order of steps matters: controls before captions, Rec initialised before its fonts are
// shown, and the list of kinds filled before SetItemIndex selects a row in it. The buttons pointer
// is only stored here; CmdRenameClick passes it on, so what it points to must live as long as the
// dialog can rename.
TCreateNotes::TCreateNotes(QWidget* parent, std::vector<TButtons>* buttons)
    : TForm(parent), buttons_(buttons) {
  BuildControls();
  // FormCreate.
  PageControl->setCurrentIndex(0);
  InitNotesCtl(Rec);
  Rec.NoteType = kUndefinedNoteType;
  ReadCaptions();
  NoteFontName->setText(Rec.Font);
  NoteFixedFontName->setText(Rec.FixedFont);
  NotePath->setText(UDPath);
  ModuleCategoriesLab->setEnabled(false);
  ModuleCategories->setEnabled(false);
  for (QCheckBox* box : BibleTextBoxes()) {
    box->setChecked(false);
    box->setEnabled(false);
  }
  CmdRename->setEnabled(false);
  CmdRebuild->setEnabled(false);
  LastAssociatedIndex = -1;
  LoadAssociatedModuleVersions(0);
  QStringList types;
  GetMessageList(kControlUserMaterialTypes, types);
  // Every kind has its row; a message file short of lines names the rest.
  for (size_t row = 0; row < kUserMaterialTypeCodes.size(); ++row) {
    const int line = static_cast<int>(row) + 1;
    NoteTypes->addItem(line < types.size() && types[line] != QLatin1String("/*")
                           ? types[line]
                           : ConvertFromModuleCode(kUserMaterialTypeCodes[row]));
  }
  QStringList categories;
  std::vector<int32_t> numbers;
  GetMessageList(kControlLibraryCategories, categories, QString(), &numbers);
  for (int i = 0; i < categories.size(); ++i) {
    auto* item = new QListWidgetItem(categories[i], ModuleCategories);
    // The list is sorted below, so a row says nothing about which category it holds. The number
    // travels with the item instead, 0 if the message list gave none, and is read back when a set
    // is loaded or created.
    item->setData(Qt::UserRole, i < static_cast<int>(numbers.size()) ? numbers[static_cast<size_t>(i)] : 0);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  ModuleCategories->sortItems();
  QStringList publishers = PublisherNames();
  (void)SortStrings(publishers, -1);
  for (QComboBox* box : {ModuleAuthor, ModuleCopyrightHolder, ModuleCreator}) box->addItems(publishers);
  ModuleAuthor->setCurrentText(QStringLiteral("Unknown"));
  ModuleCopyrightHolder->setCurrentText(QStringLiteral("Unknown"));
  ModuleCreator->setCurrentIndex(-1);
  ModuleCreator->setEditText(QString());
  // The row equals the language number; NoteNameClick sets Rec.Language as the row directly, so
  // this list must not be sorted.
  for (int language = 0; language < kUndefinedLanguage; ++language) Language->addItem(LanguageName(language));
  Language->setCurrentIndex(0);
  // SetItemIndex fills the list of names only when the code differs from the one in Rec. Setting
  // the undefined code first makes the call for mcNotes count as a change.
  Rec.ModuleCode = mcUndefined;
  SetItemIndex(mcNotes);
  ShutDownAllDatabases();
  StatusUpDt->hide();
  SetFormDefaults(this);
  // Comes after SetItemIndex, since SelectedCode reads the selected row. It replaces the path set
  // above only if the default directory exists.
  SetDefaultNotePaths(SelectedCode());
  // The author starts with the name: what is typed at once goes there.
  NoteName->setFocus();
}

// Creates the five tabs and their controls, then connects the signals. The captions given here are
// placeholders that ReadCaptions overwrites, apart from texts it does not set, such as the empty
// status line. The connections come last, so no handler runs while controls it uses are still
// unset.
void TCreateNotes::BuildControls() {
  setObjectName(QStringLiteral("CreateNotes"));
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->setGeometry(8, 8, 470, 330);
  auto* basic = new QWidget;
  basic->setObjectName(QStringLiteral("BasicOptions"));
  auto* advanced = new QWidget;
  advanced->setObjectName(QStringLiteral("AdvancedOptions"));
  auto* utility = new QWidget;
  utility->setObjectName(QStringLiteral("UtilityOptions"));
  auto* bibleText = new QWidget;
  bibleText->setObjectName(QStringLiteral("BibleTextOptions"));
  auto* description = new QWidget;
  description->setObjectName(QStringLiteral("ModuleDescription"));
  PageControl->addTab(basic, QStringLiteral("Basic Options*"));
  PageControl->addTab(advanced, QStringLiteral("Advanced Options*"));
  PageControl->addTab(utility, QStringLiteral("Utitilies*"));
  PageControl->addTab(bibleText, QStringLiteral("Bible Text Options*"));
  PageControl->addTab(description, QStringLiteral("Module Description*"));

  Label(basic, "NoteNameLab", QStringLiteral("Note or Topic Name*"), QRect(8, 8, 200, 18));
  NoteName = Combo(basic, "NoteName", QRect(8, 26, 200, 24));
  // An editable combo box completes typed text from its list by default, which could turn a new
  // name into that of an existing set.
  NoteName->setCompleter(nullptr);
  Label(basic, "NoteTitleLab", QStringLiteral("Title:*"), QRect(8, 56, 200, 18));
  NoteTitle = Edit(basic, "NoteTitle", QRect(8, 74, 440, 24));
  NotePathLab = Label(basic, "NotePathLab", QStringLiteral("Path*"), QRect(8, 104, 200, 18));
  NotePath = Edit(basic, "NotePath", QRect(8, 122, 440, 24));
  Label(basic, "NoteFontNameLab", QStringLiteral("Font*"), QRect(8, 152, 200, 18));
  NoteFontName = Edit(basic, "NoteFontName", QRect(8, 170, 172, 24));
  NoteFontName->setReadOnly(true);
  Label(basic, "NoteFixedFontNameLab", QStringLiteral("Fixed Font*"), QRect(8, 200, 200, 18));
  NoteFixedFontName = Edit(basic, "NoteFixedFontName", QRect(8, 218, 172, 24));
  NoteFixedFontName->setReadOnly(true);
  auto* setFont = Button(basic, "CmdSetFont", QStringLiteral("Set Font*"), QRect(186, 170, 100, 24));
  auto* setFixedFont =
      Button(basic, "CmdSetFixedFont", QStringLiteral("Set Fixed Font*"), QRect(186, 218, 100, 24));
  // The kinds' names read whole, the longest with the scroll bar beside it.
  Label(basic, "NoteTypesLab", QStringLiteral("Note Type:*"), QRect(292, 152, 158, 18));
  NoteTypes = List(basic, "NoteTypes", QRect(292, 170, 158, 120));
  // Never shown, and lies at the same place as UseModuleFont. It must still exist, because
  // ReadCaptions looks it up by name and gives it a line of the message file.
  auto* shared = Check(basic, "CreateInSharedDirectory", QStringLiteral("Create In Shared Directory*"),
                       QRect(8, 250, 220, 22));
  shared->setEnabled(false);
  shared->hide();
  UseModuleFont = Check(basic, "UseModuleFont", QStringLiteral("Use Module Font*"), QRect(8, 250, 220, 22));
  StatusUpDt = Label(basic, "StatusUpDt", QString(), QRect(8, 276, 440, 18));

  RadixLab = new QGroupBox(QStringLiteral("Select Radix*"), advanced);
  RadixLab->setObjectName(QStringLiteral("RadixLab"));
  RadixLab->setGeometry(8, 8, 120, 170);
  const char* radixNames[] = {"Radix4", "Radix5", "Radix12", "Radix25", "Radix50", "Radix250"};
  for (int i = 0; i < 6; ++i) {
    auto* button = new QRadioButton(QString::number(kRadixValues[i]), RadixLab);
    button->setObjectName(QLatin1String(radixNames[i]));
    // The buttons stand in reverse order: index 5 (250) is at the top with y = 20, index 0 (4) at
    // the bottom with y = 140.
    button->setGeometry(8, 20 + 24 * (5 - i), 100, 22);
    RadixButtons.push_back(button);
  }
  RadixButtons[4]->setChecked(true);
  RadixButtons[0]->setEnabled(false);
  Label(advanced, "NoteIndexLab", QStringLiteral("Note Index:*"), QRect(140, 8, 150, 18));
  NoteIndex = Edit(advanced, "NoteIndex", QRect(140, 26, 100, 24));
  NoteIndex->setText(QStringLiteral("0"));
  Label(advanced, "AssociatedBibleVersionLab", QStringLiteral("Associated Bible Version*"),
        QRect(140, 56, 300, 18));
  AssociatedBibleVersion = List(advanced, "AssociatedBibleVersion", QRect(140, 74, 310, 120));
  Label(advanced, "LanguageLab", QStringLiteral("Language*"), QRect(140, 200, 150, 18));
  Language = new QComboBox(advanced);
  Language->setObjectName(QStringLiteral("Language"));
  Language->setGeometry(140, 218, 200, 24);
  // The radix and the note index are chosen for the user; they stay hidden.
  RadixLab->hide();
  for (QRadioButton* button : RadixButtons) button->hide();
  NoteIndex->hide();
  advanced->findChild<QLabel*>(QStringLiteral("NoteIndexLab"))->hide();

  Label(utility, "RenameNoteLab", QStringLiteral("Rename*"), QRect(8, 8, 200, 18));
  RenameNote = Edit(utility, "RenameNote", QRect(8, 26, 200, 24));
  CmdRename = Button(utility, "CmdRename", QStringLiteral("Rename*"), QRect(214, 26, 100, 24));
  CmdRebuild = Button(utility, "CmdRebuild", QStringLiteral("Rebuild map*"), QRect(8, 60, 140, 24));

  BTOStrongsNumbers =
      Check(bibleText, "BTOStrongsNumbers", QStringLiteral("Strongs Numbers*"), QRect(8, 8, 300, 22));
  BTOFootnotes = Check(bibleText, "BTOFootnotes", QStringLiteral("Footnotes*"), QRect(8, 34, 300, 22));
  BTOVariantReadings =
      Check(bibleText, "BTOVariantReadings", QStringLiteral("Variant Readings*"), QRect(8, 60, 300, 22));
  BTOCaseSensitive =
      Check(bibleText, "BTOCaseSensitive", QStringLiteral("Case Sensitive Text*"), QRect(8, 86, 300, 22));
  BTOReverseDisplay = Check(bibleText, "BTOReverseDisplay", QStringLiteral("Reverse Display of Text*"),
                            QRect(8, 112, 300, 22));
  BTOLargeDatabase = Check(bibleText, "BTOLargeDatabase",
                           QStringLiteral("Huge Database (more than 56000 tokens)*"), QRect(8, 138, 300, 22));
  BTOSmartScrolling =
      Check(bibleText, "BTOSmartScrolling", QStringLiteral("Smart Note Scrolling"), QRect(8, 164, 300, 22));

  Label(description, "ModuleAuthorLab", QStringLiteral("Author*"), QRect(8, 8, 200, 18));
  ModuleAuthor = Combo(description, "ModuleAuthor", QRect(8, 26, 182, 24));
  Label(description, "ModuleCopyrightHolderLab", QStringLiteral("Copyright Holder*"), QRect(8, 56, 200, 18));
  ModuleCopyrightHolder = Combo(description, "ModuleCopyrightHolder", QRect(8, 74, 182, 24));
  Label(description, "ModuleCreatorLab", QStringLiteral("Creator*"), QRect(8, 104, 200, 18));
  ModuleCreator = Combo(description, "ModuleCreator", QRect(8, 122, 182, 24));
  Label(description, "ModuleCreationDatePlaceLab", QStringLiteral("Date, Place*"), QRect(8, 152, 200, 18));
  ModuleCreationDatePlace = Edit(description, "ModuleCreationDatePlace", QRect(8, 170, 182, 24));
  ModuleCategoriesLab =
      Label(description, "ModuleCategoriesLab", QStringLiteral("Categories*"), QRect(198, 8, 200, 18));
  // Room for the longest category's name beside the scroll bar.
  ModuleCategories = List(description, "ModuleCategories", QRect(198, 26, 260, 260));

  // These three buttons belong to the dialog and not to a tab, so they stay in view whichever page
  // is open.
  const TDialogCommands commands = OkExitHelpButtons(this, QRect(8, 346, 95, 25), QPoint(104, 0));
  CmdOK = commands.ok;
  CmdExit = commands.exit;
  CmdHelp = commands.help;
  resize(486, 380);

  connect(NoteName, &QComboBox::activated, this, [this] { NoteNameClick(); });
  // A typed name is handled when the field is left or Enter is pressed, a name picked from the
  // list through activated above. Both go to the same handler, so it must bear being called twice
  // for one name.
  connect(NoteName->lineEdit(), &QLineEdit::editingFinished, this, [this] { NoteNameClick(); });
  // Also fires when code changes the text with setEditText. Methods that write a name therefore
  // have to set the state of the two buttons after that, as CmdRenameClick does.
  connect(NoteName, &QComboBox::editTextChanged, this, [this] {
    CmdRename->setEnabled(true);
    CmdRebuild->setEnabled(true);
  });
  // Reacts to changes made by code as well, which is why SetItemIndex blocks the signals of the
  // list while it moves the selection.
  connect(NoteTypes, &QListWidget::currentRowChanged, this, [this] { NoteTypesClick(); });
  // Uses the click and not a change of row: a second click on the selected row changes no row, yet
  // has to reach the handler so that it can clear the selection.
  connect(AssociatedBibleVersion, &QListWidget::itemClicked, this, [this] { AssociatedBibleVersionClick(); });
  connect(RenameNote, &QLineEdit::textChanged, this, [this] { CmdRename->setEnabled(true); });
  connect(setFont, &QPushButton::clicked, this, [this] { SetFontClick(false); });
  connect(setFixedFont, &QPushButton::clicked, this, [this] { SetFontClick(true); });
  connect(CmdRename, &QPushButton::clicked, this, [this] { CmdRenameClick(); });
  connect(CmdRebuild, &QPushButton::clicked, this, [this] { CmdRebuildClick(); });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { reject(); });
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(kHelpCreateUserMaterial); });
}

// The first GetMessage names the form's block of messages, and each GetMessage(0) takes the next
// line. The sequence of calls must therefore match the message file: a call added, dropped or
// moved shifts the captions of all that follow. That is why lines for controls that are not shown
// are read and thrown away.
void TCreateNotes::ReadCaptions() {
  setWindowTitle(GetMessage(kFormCreateUserMaterial));
  for (int page = 0; page < 5; ++page) SetCaptionForTabSheet(PageControl->widget(page), GetMessage(0));
  const auto label = [this](const char* name, QWidget* focus = nullptr) {
    SetCaptionForLabel(findChild<QLabel*>(QLatin1String(name)), GetMessage(0), focus);
  };
  const auto check = [this](const char* name) {
    SetCaptionForCheckBox(findChild<QCheckBox*>(QLatin1String(name)), GetMessage(0));
  };
  label("NoteNameLab", NoteName);
  label("NoteTitleLab", NoteTitle);
  label("NotePathLab", NotePath);
  check("CreateInSharedDirectory");
  check("UseModuleFont");
  label("NoteFontNameLab");
  label("NoteFixedFontNameLab");
  // The font fields only show the font; their captions lead to no key.
  NameControlAfterCaption(NoteFontName, findChild<QLabel*>(QStringLiteral("NoteFontNameLab"))->text());
  NameControlAfterCaption(NoteFixedFontName,
                          findChild<QLabel*>(QStringLiteral("NoteFixedFontNameLab"))->text());
  (void)GetMessage(0);  // the character set list is never shown
  SetCaptionForRadioGroup(RadixLab, GetMessage(0));
  // The captions come in the order seen on the form, from 250 at the top (index 5) down to 4
  // (index 0).
  for (int i = 5; i >= 0; --i) SetCaptionForRadioButton(RadixButtons[static_cast<size_t>(i)], GetMessage(0));
  (void)GetMessage(0);  // the DOS text box is never shown
  label("LanguageLab", Language);
  SetCaptionForButton(CmdRebuild, GetMessage(0));
  SetCaptionForButton(findChild<QPushButton*>(QStringLiteral("CmdSetFont")), GetMessage(0));
  SetCaptionForButton(findChild<QPushButton*>(QStringLiteral("CmdSetFixedFont")), GetMessage(0));
  label("NoteTypesLab", NoteTypes);
  label("NoteIndexLab", NoteIndex);
  label("AssociatedBibleVersionLab", AssociatedBibleVersion);
  check("BTOStrongsNumbers");
  label("RenameNoteLab", RenameNote);
  SetCaptionForButton(CmdRename, GetMessage(0));
  check("BTOVariantReadings");
  check("BTOFootnotes");
  check("BTOLargeDatabase");
  check("BTOCaseSensitive");
  check("BTOReverseDisplay");
  check("BTOSmartScrolling");
  label("ModuleAuthorLab", ModuleAuthor);
  label("ModuleCopyrightHolderLab", ModuleCopyrightHolder);
  label("ModuleCreatorLab", ModuleCreator);
  label("ModuleCreationDatePlaceLab", ModuleCreationDatePlace);
  label("ModuleCategoriesLab", ModuleCategories);
  ClearExcessMessageLines();
}

// BTOSmartScrolling must stay last: NoteTypesClick loops up to the last but one, because smart
// scrolling follows a rule of its own.
std::vector<QCheckBox*> TCreateNotes::BibleTextBoxes() const {
  return {BTOStrongsNumbers, BTOFootnotes,     BTOVariantReadings, BTOCaseSensitive,
          BTOReverseDisplay, BTOLargeDatabase, BTOSmartScrolling};
}

int32_t TCreateNotes::SelectedCode() const {
  // Without a selected row the code in Rec stands in, so callers get a code even after
  // SetItemIndex was given one that has no row.
  const int row = NoteTypes->currentRow();
  return row >= 0 && row < static_cast<int>(kUserMaterialTypeCodes.size())
             ? kUserMaterialTypeCodes[static_cast<size_t>(row)]
             : Rec.ModuleCode;
}

QString TCreateNotes::GetModuleName() {
  const QString name = NoteName->currentText().trimmed();
  // Written back only if trimming changed something, since a changed text fires editTextChanged,
  // which enables Rename and Rebuild.
  if (name != NoteName->currentText()) NoteName->setEditText(name);
  return name;
}

int32_t TCreateNotes::GetUserRadix() const {
  // Index 4 is left out because its value, 50, is the result anyway when none of the others is
  // checked.
  for (const int index : {0, 1, 2, 3, 5})
    if (RadixButtons[static_cast<size_t>(index)]->isChecked()) return kRadixValues[index];
  return 50;
}

// Checks the button of the given value and unchecks the rest. A value outside kRadixValues leaves
// no button checked: after SetRadix(100), GetUserRadix returns 50.
void TCreateNotes::SetRadix(int32_t value) {
  for (size_t i = 0; i < RadixButtons.size(); ++i) {
    // Qt does not let the checked button of an exclusive group be unchecked, so the rule is lifted
    // for each button while its state is set.
    RadixButtons[i]->setAutoExclusive(false);
    RadixButtons[i]->setChecked(kRadixValues[i] == value);
    RadixButtons[i]->setAutoExclusive(true);
  }
}

// Selects the row of a code, brings Rec and the list of names in line with it, and then sets
// Rename, Rebuild, the radix buttons and the note index by whether the current name is an existing
// set. A code without a row leaves the list unselected and Rec as it was.
void TCreateNotes::SetItemIndex(int32_t code) {
  // Without this, moving the selection would call NoteTypesClick, which calls this method again.
  const QSignalBlocker blocker(NoteTypes);
  NoteTypes->setCurrentRow(-1);
  const int row = UserMaterialTypeRow(code);
  if (row >= 0) {
    NoteTypes->setCurrentRow(row);
    if (Rec.ModuleCode != code) {
      Rec.NoteType = static_cast<uint8_t>(ModuleCodeToNoteType(code));
      Rec.ModuleCode = static_cast<uint8_t>(code);
      // Clearing the box also clears the edit field, so what the user typed is kept and put back.
      // The blocker below hides the passing changes from the editTextChanged handler.
      const QString text = NoteName->currentText();
      const QSignalBlocker nameBlocker(NoteName);
      NoteName->clear();
      NoteName->addItems(UserNoteSetNames(code));
      NoteName->setEditText(text);
    }
  }
  CmdRebuild->setEnabled(false);
  CmdRename->setEnabled(false);
  NoteIndex->setEnabled(false);
  StatusUpDt->setEnabled(false);
  const QString name = GetModuleName();
  // The searches in the catalogue in these handlers each run under such a cursor object, and the
  // module's details are read while it is still in scope. Keep new reads inside that scope.
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (BibleCtl && !name.isEmpty() && BibleCtl->FindActiveModule(name)) {
    CmdRename->setEnabled(true);
    RenameNote->setText(name);
    NoteIndex->setText(QString::number(Rec.ModuleNoteIndex));
    // Of existing sets, NTS can be rebuilt by anyone, TPC only when Userlevel(1) holds.
    CmdRebuild->setEnabled(Rec.NoteType == NTS || (Rec.NoteType == TPC && Userlevel(1)));
  } else {
    CmdRename->setEnabled(false);
    RadixLab->setEnabled(false);
    for (QRadioButton* button : RadixButtons) button->setEnabled(false);
    if (Rec.NoteType == TPC) {
      RadixLab->setEnabled(true);
      // For a new TPC set the first five values can be chosen; index 5, which is 250, stays
      // disabled.
      for (size_t i = 0; i < 5; ++i) RadixButtons[i]->setEnabled(true);
      NoteIndex->setEnabled(true);
    }
  }
}

// Adapts the options to the kind just selected. Bible text kinds get their option boxes enabled
// and radix 250; for other kinds those boxes are disabled and also unchecked, so that no hidden
// leftover reaches CmdOKClick.
void TCreateNotes::NoteTypesClick() {
  const int32_t code = SelectedCode();
  BTOSmartScrolling->setEnabled(false);
  ModuleCategoriesLab->setEnabled(IsCategoryCode(code));
  ModuleCategories->setEnabled(IsCategoryCode(code));
  const std::vector<QCheckBox*> boxes = BibleTextBoxes();
  if (IsBibleTextCode(code)) {
    for (size_t i = 0; i + 1 < boxes.size(); ++i) boxes[i]->setEnabled(true);
    SetRadix(250);
  } else {
    BTOSmartScrolling->setEnabled(code == 6 || code == 7 || code == 21);
    SetRadix(BibleCtl ? BibleCtl->GetModuleRadix() : 50);
    for (size_t i = 0; i + 1 < boxes.size(); ++i) {
      boxes[i]->setEnabled(false);
      boxes[i]->setChecked(false);
    }
  }
  const QString name = GetModuleName();
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    // A name that belongs to an existing set is dropped when another kind is picked, so the user
    // starts a new set of that kind. The block around this ends the cursor before SetItemIndex
    // opens its own.
    if (BibleCtl && !name.isEmpty() && BibleCtl->FindActiveModule(name)) NoteName->setEditText(QString());
  }
  SetItemIndex(code);
  LoadAssociatedModuleVersions(code);
  SetDefaultNotePaths(code);
}

// Fills the list of versions for a code. The remembered row is reset with it, because a row number
// of the old list means nothing in the new one.
void TCreateNotes::LoadAssociatedModuleVersions(int32_t code) {
  AssociatedBibleVersion->clear();
  LastAssociatedIndex = -1;
  AssociatedBibleVersion->addItems(AssociatedModuleVersions(code));
  AssociatedBibleVersion->setCurrentRow(-1);
}

void TCreateNotes::AssociatedBibleVersionClick() {
  // Makes a click on the selected row clear it. Clicking row 2 stores 2; clicking it again finds 2
  // equal to the stored row, deselects, and stores -1, so a third click selects it once more.
  if (AssociatedBibleVersion->currentRow() == LastAssociatedIndex) {
    AssociatedBibleVersion->setCurrentRow(-1);
    AssociatedBibleVersion->clearSelection();
  }
  LastAssociatedIndex = AssociatedBibleVersion->currentRow();
}

void TCreateNotes::SetDefaultNotePaths(int32_t code) {
  const QString candidate = IsBibleTextCode(code) ? QStringLiteral("n:/Bibles/") : QStringLiteral("n:/Eng/");
  // If the directory does not exist, the path field keeps what it holds.
  if (Directory_Exists(candidate)) NotePath->setText(candidate);
}

// Loads the named set if it exists, otherwise prepares the fields for a new one. In both cases
// SetItemIndex runs near the end, since it derives the button states from Rec and the name. With
// an empty name only the font box and an empty path are dealt with.
void TCreateNotes::NoteNameClick() {
  const QString name = GetModuleName();
  UseModuleFont->setChecked(false);
  if (!name.isEmpty()) {
    for (QCheckBox* box : BibleTextBoxes()) box->setChecked(false);
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl && BibleCtl->FindActiveModule(name)) {
      // Matters only if the control file cannot be loaded; otherwise the title is overwritten with
      // Rec.Title below.
      if (NoteTitle->text().isEmpty()) NoteTitle->setText(BibleCtl->GetModuleTitle());
      NotePath->setText(BibleCtl->GetModulePath());
      // An existing set already has its place, so its path is shown but cannot be edited. The
      // branch for a new name unlocks the field again.
      NotePath->setReadOnly(true);
      NotePath->setEnabled(false);
      NotePathLab->setEnabled(false);
      AssociatedBibleVersion->setCurrentRow(-1);
      LastAssociatedIndex = -1;
      if (IsSmartScrollingCode(SelectedCode())) BTOSmartScrolling->setEnabled(true);
      for (int row = 0; row < ModuleCategories->count(); ++row)
        ModuleCategories->item(row)->setCheckState(Qt::Unchecked);
      // The catalogue's radix is a first value: Rec.Radix replaces it when the control file loads,
      // and 250 does for a Bible text kind when it does not.
      int32_t radix = BibleCtl->GetModuleRadix();
      if (LoadNotesCtl(BibleCtl->GetModuleNoteControlFile(Rec.NoteType), Rec)) {
        // The list has to be refilled before the row is looked up, as the abbreviation is searched
        // among its present rows.
        LoadAssociatedModuleVersions(SelectedCode());
        const int row = RowOfAbbreviation(AssociatedBibleVersion, Rec.AssociatedBibleVersion);
        AssociatedBibleVersion->setCurrentRow(row);
        LastAssociatedIndex = row;
        UseModuleFont->setChecked(Rec.UseModuleFont);
        BTOStrongsNumbers->setChecked(Rec.StrongsNumbers);
        BTOFootnotes->setChecked(Rec.FootNotes);
        BTOVariantReadings->setChecked(Rec.Variants);
        BTOCaseSensitive->setChecked(Rec.CaseSensitive);
        BTOReverseDisplay->setChecked(Rec.ReverseDisplay);
        BTOLargeDatabase->setChecked(Rec.LargeDatabase);
        BTOSmartScrolling->setChecked(Rec.SmartScrolling);
        NoteTitle->setText(Rec.Title);
        NoteFontName->setText(Rec.Font);
        NoteFixedFontName->setText(Rec.FixedFont);
        ModuleAuthor->setEditText(Rec.Author);
        ModuleCopyrightHolder->setEditText(Rec.CopyRightHolder);
        ModuleCreator->setEditText(Rec.Creator);
        ModuleCreationDatePlace->setText(Rec.CreationDatePlace);
        // A language number beyond the list falls back to row 0.
        Language->setCurrentIndex(Rec.Language < Language->count() ? Rec.Language : 0);
        for (const int32_t number : Rec.Categories) {
          for (int row = 0; row < ModuleCategories->count(); ++row) {
            // Compares the stored number and not the row, because the list is sorted by name. A
            // number that no item carries is passed over.
            if (ModuleCategories->item(row)->data(Qt::UserRole).toInt() == number) {
              ModuleCategories->item(row)->setCheckState(Qt::Checked);
              break;
            }
          }
        }
        radix = Rec.Radix;
        CmdRename->setEnabled(true);
        CmdRebuild->setEnabled(Rec.NoteType == NTS);
        RenameNote->setText(name);
      } else {
        ModuleAuthor->setEditText(QString());
        ModuleCopyrightHolder->setEditText(QString());
        ModuleCreator->setEditText(QString());
        ModuleCreationDatePlace->clear();
        if (IsBibleTextCode(SelectedCode())) radix = 250;
      }
      for (QRadioButton* button : RadixButtons) button->setEnabled(Userlevel(1));
      SetRadix(radix);
    } else {
      NotePath->setText(UDPath + name);
      NotePath->setReadOnly(false);
      NotePath->setEnabled(true);
      NotePathLab->setEnabled(true);
      for (QRadioButton* button : RadixButtons) button->setEnabled(true);
      SetRadix(DefaultRadix(Rec.ModuleCode));
      CmdRename->setEnabled(false);
    }
    SetItemIndex(Rec.ModuleCode);
    NoteName->setEditText(name);
  }
  if (NotePath->text().isEmpty()) NotePath->setText(UDPath);
}

void TCreateNotes::SetFontClick(bool fixed) {
  // The dialog works on copies, so cancelling leaves Rec untouched. The size only serves as a
  // starting value and is not stored, while the style is one field shared by both fonts.
  QString font = fixed ? Rec.FixedFont : Rec.Font;
  int32_t size = Opt.fontSize;
  uint8_t style = Rec.FontStyle;
  if (!DialogueFont(this, fixed ? kFontFixedPitchOnly : 0, fdScreen, font, size, style)) return;
  Rec.FontStyle = style;
  (fixed ? Rec.FixedFont : Rec.Font) = font;
  (fixed ? NoteFixedFontName : NoteFontName)->setText(font);
}

// Copies the controls into choices, lets CreateNoteSet do the work, and then refreshes what shows
// the set. Any outcome but Created returns early and leaves the dialog open with its entries.
void TCreateNotes::CmdOKClick() {
  TNoteSetChoices choices;
  choices.name = GetModuleName();
  choices.notePath = NotePath->text();
  choices.kindRow = NoteTypes->currentRow();
  choices.title = NoteTitle->text();
  choices.strongsNumbers = BTOStrongsNumbers->isChecked();
  choices.variants = BTOVariantReadings->isChecked();
  choices.footNotes = BTOFootnotes->isChecked();
  choices.caseSensitive = BTOCaseSensitive->isChecked();
  choices.reverseDisplay = BTOReverseDisplay->isChecked();
  choices.largeDatabase = BTOLargeDatabase->isChecked();
  choices.smartScrolling = BTOSmartScrolling->isChecked();
  // Keeps the language row from being -1 if nothing is selected.
  if (Language->currentIndex() < 0) Language->setCurrentIndex(0);
  choices.languageRow = Language->currentIndex();
  choices.author = ModuleAuthor->currentText();
  choices.copyRightHolder = ModuleCopyrightHolder->currentText();
  choices.creator = ModuleCreator->currentText();
  choices.creationDatePlace = ModuleCreationDatePlace->text();
  for (int row = 0; row < ModuleCategories->count(); ++row)
    if (ModuleCategories->item(row)->checkState() == Qt::Checked)
      choices.categories.push_back(ModuleCategories->item(row)->data(Qt::UserRole).toInt());
  const int associated = AssociatedBibleVersion->currentRow();
  choices.associatedChosen = associated >= 0;
  // Without a selected row there is no item to read from, hence the test. A row begins with the
  // abbreviation, and that first token is what is passed on, in the same form RowOfAbbreviation
  // looks for.
  if (choices.associatedChosen)
    choices.associatedBible = Token(AssociatedBibleVersion->item(associated)->text(), 1);
  choices.radix = GetUserRadix();
  choices.useModuleFont = UseModuleFont->isChecked();
  choices.noteIndex = NoteIndex->text();

  QString modulePath;
  StatusUpDt->show();
  // The callback writes progress into the status label, which is shown only during this call.
  const TNoteSetOutcome outcome =
      CreateNoteSet(Rec, choices, modulePath, [this](const QString& text) { StatusUpDt->setText(text); });
  StatusUpDt->hide();
  if (outcome != TNoteSetOutcome::Created) return;
  if (Rec.NoteType == NTS) PopMenuRefresh();
  // Stays -1 if the set is not found as an active module.
  TNotePtr notePtr = -1;
  {
    ScopedCatalogueCursor cursor(BibleCtl.get());
    if (BibleCtl->FindActiveModule(Rec.ModuleAbr)) notePtr = BibleCtl->GetModuleNotePtr();
  }
  accept();
  int32_t windowCursor = 0;
  TMdiChild* window = nullptr;
  // Walks the open windows, with windowCursor keeping the place between calls. Only windows of the
  // form ctNTS that show this very set are refreshed, each on the note it is displaying.
  while (GetChild(windowCursor, window)) {
    if (window->FormId == ctNTS && window->NoteType == Rec.NoteType && window->NotePtr == notePtr)
      window->FormRefresh(window->NoteNmbr);
  }
}

void TCreateNotes::CmdRenameClick() {
  const QString oldName = GetModuleName();
  const QString newName = RenameNote->text().trimmed();
  RenameNote->setText(newName);
  // On failure the name field, the path and Rec stay as they were; only the trimmed new name has
  // been written to its field.
  if (!RenameNoteSet(oldName, newName, buttons_)) return;
  ScopedCatalogueCursor cursor(BibleCtl.get());
  if (BibleCtl->FindModule(newName)) {
    const QString path = BibleCtl->GetModulePath();
    // Keeps the directory with its closing delimiter: with "/" as the delimiter, "a/b/c" gives
    // "a/b/". Without any delimiter lastIndexOf returns -1 and the path becomes empty.
    NotePath->setText(path.left(path.lastIndexOf(PathDelimiter) + 1));
    (void)LoadNotesCtl(BibleCtl->GetModuleNoteControlFile(Rec.NoteType), Rec);
  }
  NoteName->setEditText(newName);
  // Must follow setEditText, whose change signal has just enabled Rename again.
  CmdRename->setEnabled(false);
}

// Rebuilds the named set with the radix now checked. After a success the dialog stays open with
// Rebuild disabled; after a failure it closes as if Exit had been pressed.
void TCreateNotes::CmdRebuildClick() {
  StatusUpDt->show();
  const bool ok = RebuildNoteSet(GetModuleName(), GetUserRadix(),
                                 [this](const QString& text) { StatusUpDt->setText(text); });
  StatusUpDt->hide();
  CmdRebuild->setEnabled(false);
  if (!ok) reject();
}

void TCreateNotes::FormKeyDown(int& key, int shiftState) {
  // Keys that change the tab are tried first and marked as used by setting key to 0. Other keys go
  // on to the common handling, which is given the OK, Exit and Help buttons.
  if (NextTabPage(PageControl, key, shiftState)) {
    key = 0;
    return;
  }
  VBFormKeyDown(CmdOK, CmdExit, CmdHelp, key, shiftState);
}
