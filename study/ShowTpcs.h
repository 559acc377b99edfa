#pragma once
// The Topics dialog: the reader picks a topics, book or lexicon module and
// types an entry (a number, a range, INDEX for a topics module's index, or
// a headword of its index); OK opens it in a notes window (reusing one of
// the module's kind unless New Window is ticked) or, in edit mode, in the
// editor. It proposes the selection of the active text window, or the entry
// a lexicon or topics window shows. A view of topics with a single module
// opens that module's index at once. The decisions are study/TopicsRtns.h.
// GUI thread only.

#include "core/QelTypes.h"
#include "core/VBForms.h"
#include "study/TopicsRtns.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class TStaticText;

class TShowTopics : public TForm {
 public:
  explicit TShowTopics(QWidget* parent = nullptr);

  // Prepares the dialog for the mode (tmEditEntry, tmViewDefinition,
  // tmViewTopic); `caller` is the window that asked (a text window lists
  // compiled modules for editing too).
  void FormInit(QWidget* caller, int mode);
  void CmdOKClick();

  QListWidget* Topics() const { return topics_; }
  QComboBox* TopicItem() const { return item_; }
  QCheckBox* NewWindow() const { return newWindow_; }
  QPushButton* CmdOK() const { return cmdOk_; }
  bool Failed() const { return failed_; }
  const std::vector<TTopicModule>& Modules() const { return modules_.items; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Open(uint8_t noteType, TNotePtr notePtr, const TTopicEntry& entry);
  bool RefreshBox(uint8_t noteType, TNotePtr notePtr, int32_t noteNmbr);

  TStaticText* topicsLab_ = nullptr;
  QListWidget* topics_ = nullptr;
  TStaticText* itemLab_ = nullptr;
  QComboBox* item_ = nullptr;
  QCheckBox* newWindow_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdHelp_ = nullptr;
  QPushButton* cmdReadMe_ = nullptr;

  int mode_ = tmViewTopic;
  QWidget* caller_ = nullptr;
  bool failed_ = false;
  TTopicModuleList modules_;
};

// The main menu's commands: shows the dialog for the mode over the main
// window.
void ShowTopics(int mode);
