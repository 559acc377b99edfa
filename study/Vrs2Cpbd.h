#pragma once
// The Verses To Clipboard dialog: copies a passage, or the user's verse
// list, of one Bible version (optionally with the alternate versions) to the
// clipboard as formatted text (RTF) or plain text, then pastes it into the
// open text editor or the reader's word processor when the reader wants
// that. The dialog states the program's limits, and after a copy that a
// limit cut it says what was left out. The copying is
// study/VerseExportRtns.h. GUI thread only.

#include <QString>
#include <functional>

#include "core/QelTypes.h"
#include "core/VBForms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class TStaticText;

// What the dialog reads of the main window, and the choices it remembers
// there between openings.
struct TExportShell {
  bool frenchStyle = false;    // the French verse style's quotation marks
  int32_t referenceStyle = 1;  // 1 short, 3 full book names
  bool paragraphMode = false;
  bool wineForMac = false;    // formatted text is not offered
  bool editorTarget = false;  // a text editor takes the clipboard
  bool formatted = true;      // remembered: formatted text chosen
  bool verseNumbers = false;  // remembered: Include Verse Numbers
  std::function<void(bool formatted, bool verseNumbers)> remember;
};

class TExport2ClipBoard : public TForm {
 public:
  explicit TExport2ClipBoard(QWidget* parent = nullptr);

  // The version, the verse shown in the reference box (none below 1), and
  // whether the copy is appended to the clipboard and the dialog closes
  // after it.
  void FormInit(TNotePtr version, int32_t verse, bool append, bool closeAfterCopy, TExportShell shell);
  void CmdCopyClick();
  void CmdSetRangeClick();
  void FormKeyDown(int& key, int shiftState) override;
  // Chooses formatted text when asked and the receiving word processor
  // takes it.
  void SetTextMode(bool formatted);

  QComboBox* VerseReference() const { return reference_; }
  QListWidget* SelVersion() const { return versions_; }
  QCheckBox* CopyUserVerseList() const { return userList_; }
  QCheckBox* CopyAlternateVersion() const { return alternates_; }
  QCheckBox* CopyIncludeVerseNumbers() const { return verseNumbers_; }
  QCheckBox* CopyIncludeStrongs() const { return strongs_; }
  QCheckBox* CopyIncludeFootnotes() const { return footnotes_; }
  QCheckBox* CopyIncludeVariants() const { return variants_; }
  QCheckBox* CopyInParagraphMode() const { return paragraphMode_; }
  QRadioButton* CopyRTFMode() const { return rtfMode_; }
  QRadioButton* CopyTextMode() const { return textMode_; }
  TStaticText* Limits() const { return limits_; }
  // What became of the last copy.
  TStaticText* Done() const { return done_; }

 private:
  void SelectVersion();

  TStaticText* referenceLab_ = nullptr;
  QComboBox* reference_ = nullptr;
  TStaticText* versionsLab_ = nullptr;
  QListWidget* versions_ = nullptr;
  QPushButton* cmdSetRange_ = nullptr;
  QCheckBox* userList_ = nullptr;
  QCheckBox* alternates_ = nullptr;
  QCheckBox* verseNumbers_ = nullptr;
  QCheckBox* strongs_ = nullptr;
  QCheckBox* footnotes_ = nullptr;
  QCheckBox* variants_ = nullptr;
  QCheckBox* paragraphMode_ = nullptr;
  QGroupBox* mode_ = nullptr;
  QRadioButton* rtfMode_ = nullptr;
  QRadioButton* textMode_ = nullptr;
  TStaticText* limits_ = nullptr;
  TStaticText* done_ = nullptr;
  QPushButton* cmdCopy_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;

  bool append_ = false;
  bool closeAfterCopy_ = false;
  TNotePtr version_ = 0;
  int32_t codePage_ = -1;
  TExportShell shell_;
};

// Whether the user list and alternate versions boxes were ticked at the
// last copy (kept until the program ends).
struct TExportRemembered {
  bool userVerseList = false;
  bool alternateVersion = false;
};
TExportRemembered& ExportRemembered();
