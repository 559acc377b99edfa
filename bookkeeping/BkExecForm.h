#pragma once
// The "Process Books" dialog: the control panel of one client's month. It
// opens the client's files in the program's editor (closing itself first;
// the main window makes it anew when the editor closes), checks the book
// entries, turns bank downloads into entries, rolls the month forward,
// consolidates the year, exports and imports the month's entries, prints
// the cheques, the vendor list and every report, and chooses where reports
// go (the printer, an RTF file in the client folder, or the editor).
// bookkeeping/BkExec.h does the work. Needs a live BooksCtl. GUI thread
// only.

#include <QHash>
#include <QStringList>
#include <functional>

#include "core/VBForms.h"

class QCheckBox;
class QPushButton;

class TBooksProcess : public TForm {
 public:
  explicit TBooksProcess(QWidget* parent = nullptr);

  // A button by its component name ("CmdProcessCheck"), or null.
  QPushButton* Button(const QString& name) const { return buttons_.value(name); }
  QCheckBox* PrinterOutput() const { return printerOutput_; }
  QCheckBox* FileOutput() const { return fileOutput_; }
  // The files the last check asked the user to open.
  const QStringList& EditFiles() const { return editFiles_; }

  void CmdProcessCheckClick();
  void CmdProcessForwardClick();
  void CmdPrintExtractClick();
  void CmdProcessInternetClick();
  void CmdPrintChequesClick();

 private:
  void Create();
  void SetEnable(bool enable);
  void DisableAdditionalActions(bool disable);
  void CmdEdit(const QString& file) { CmdEditMultiple({file}); }
  void CmdEditMultiple(const QStringList& files);
  void EditFollowUps(const QString& file);
  void ChooseOptionsFile(bool deleteIt);
  QString SetOutput(const QString& reportName);
  void Finish(const QString& output);
  void PrintChecked(const QString& reportName, const std::function<void(const QString&)>& print);
  void Exchange(const std::function<bool()>& run);
  void CmdSelectClick();
  void StepAside();
  void Connect(const char* name, void (TBooksProcess::*handler)());
  void Connect(const char* name, std::function<void()> handler);

  QHash<QString, QPushButton*> buttons_;
  QCheckBox* printerOutput_ = nullptr;
  QCheckBox* fileOutput_ = nullptr;
  QString captionBase_;
  QStringList editFiles_;
  QString optionsFileName_;
};
