#pragma once
// The Windows Resources dialog: what a support person needs to know about the
// machine — the system and account, the memory figures, the program's five
// folders with the free space of their volumes, and the screen and main
// window. GUI thread only.

#include <QString>
#include <cstdint>

#include "core/VBForms.h"

class QPushButton;
class TPanel;
class TStaticText;

// Bytes rounded up to whole megabytes: "2 MB" for 1048577 bytes.
QString FormatMemorySize(uint64_t bytes);
// "  (<n> MB Free)" for the volume that holds the path.
QString FormatFreeDriveSpace(const QString& path);

class TWindowsResources : public TForm {
 public:
  explicit TWindowsResources(QWidget* parent = nullptr);

  // The value shown beside a label, by the label's component name
  // ("MemoryLoad", "DataPathLab", ...).
  QString ValueOf(const QString& labelName) const;
  QPushButton* CmdOK() const { return cmdOk_; }

  void FormKeyDown(int& key, int shiftState) override;

 private:
  QPushButton* cmdOk_ = nullptr;
};
