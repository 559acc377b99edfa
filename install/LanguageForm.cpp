/*
 * Builds the setup's language chooser and applies the chosen row when the form closes. The
 * constructor finds the installer texts, loads them into lines_, reduces them to the languages on
 * offer and preselects one. The OK button, a double click and Enter all just close the form, so
 * closeEvent and Apply are the one path to ApplyInstallLanguage. The flag done_ keeps that path
 * from running twice.
 */
#include "install/LanguageForm.h"

#include "core/FormDefaults.h"
#include "core/IoLib.h"
#include "core/QelTypes.h"
#include "core/VCL_FM.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kMissingEnding = QStringLiteral(", Reinstall Program.\"");
}

TLanguage::TLanguage(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Language"));
  setWindowTitle(QStringLiteral("Langue | Taal | Tongue | Sprache"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  install_ = new QPlainTextEdit(this);
  install_->setObjectName(QStringLiteral("Install"));
  install_->setReadOnly(true);
  install_->setPlainText(QStringLiteral(
      "If menu fails to display correctly, set video to sixteen colours with small fonts and retry. If that "
      "works, "
      "download and install new video drivers, then retry installation. Otherwise call technical support."));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("Languages"));
  NameControlAfterCaption(list_, windowTitle());
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("CmdOK"));
  ok_->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(install_);
  layout->addWidget(ok_);
  SetTabOrder({list_, install_, ok_});
  resize(360, 300);

  const QString file = InstallMessageFile();
  if (file.isEmpty()) {
    // Set before the error is raised, so that a later close finds nothing left to apply.
    done_ = true;
    Signal(QStringLiteral("Language:FormCreate1 - Installation Error, Missing File: ") + HDPath +
           QStringLiteral("Install.Msg") + kMissingEnding);
  }
  lines_ = LoadInstallMessageFile(file);
  if (lines_.isEmpty()) {
    done_ = true;
    Signal(QStringLiteral("Language:FormCreate2 - Unable to Load File: ") + file + kMissingEnding);
  }
  // Trims lines_ in place as well; Apply later hands over these same lines. List rows are added in
  // the order of languages_, so a row number is also its index there.
  languages_ = OfferedLanguages(lines_);
  for (const TInstallLanguage& language : languages_) list_->addItem(language.displayName);
  const int selected = DefaultLanguageIndex(languages_, Opt.language, SetDefaultUserLanguage());
  if (selected >= 0) list_->setCurrentRow(selected);
  // The reader chooses with the arrow keys and takes the choice with Enter.
  list_->setFocus();
  SetFormDefaults(this);
  connect(ok_, &QPushButton::clicked, this, &QWidget::close);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QWidget::close);
}

void TLanguage::Apply() {
  if (done_) return;
  // Set before the row is checked: a close without a selection also uses up the single
  // application.
  done_ = true;
  const int row = list_->currentRow();
  if (row < 0 || row >= Count()) return;
  ApplyInstallLanguage(languages_[static_cast<size_t>(row)], Count() > 1, lines_);
}

void TLanguage::closeEvent(QCloseEvent* event) {
  Apply();
  TForm::closeEvent(event);
}

void TLanguage::FormKeyDown(int& key, int shiftState) {
  if (shiftState == 0 && key == 13) {
    key = 0;
    close();
    return;
  }
  TForm::FormKeyDown(key, shiftState);
}
