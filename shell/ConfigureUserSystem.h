#pragma once
// The configuration dialog of a catalogue rebuild started by an
// administrator: copy the program medium to disk, copy the audio Bible,
// screen-reader mode, supplementary material. Its decisions are made by
// shell/Configur.h (ConfigureUserSystemDefaults, ConfigureUserSystemAccept);
// the dialog only shows them, and only those that apply. OK saves them;
// Cancel ends the start, and the reader is told that the program closes.

#include "core/VBForms.h"
#include "shell/Configur.h"

class QCheckBox;
class QPushButton;

class TConfigureUserSystem : public TForm {
 public:
  explicit TConfigureUserSystem(QWidget* parent = nullptr);

  QCheckBox* OptInstallQelCD2HD() const { return copyMedium_; }
  QCheckBox* OptInstallAudioCD2HD() const { return copyAudio_; }
  QCheckBox* OptScreenReaderMode() const { return screenReader_; }
  QCheckBox* OptInstallSupplementryCDMaterial() const { return supplementary_; }
  QPushButton* CmdOK() const { return ok_; }
  QPushButton* CmdCancel() const { return cancel_; }

  // True after OK, False after Cancel or a close without a button.
  bool Accepted() const { return accepted_; }

  // Shows the dialog modally; True when the user pressed OK. When nothing
  // applies on this system the dialog is not shown: the choices are taken
  // as they are and the answer is True. After a cancel a box says that the
  // program closes.
  static bool Run(QWidget* parent);

 private:
  void CmdOKClick();

  QCheckBox* copyMedium_ = nullptr;
  QCheckBox* copyAudio_ = nullptr;
  QCheckBox* screenReader_ = nullptr;
  QCheckBox* supplementary_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* help_ = nullptr;
  TUserSystemChoices choices_;
  QString cancelNotice_;
  bool accepted_ = false;
};
