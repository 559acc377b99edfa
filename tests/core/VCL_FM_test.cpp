/*
 * Checks the wrappers around Qt's dialogs, labels and file filters against offscreen widgets built
 * on the stack. A dialogue function blocks until its dialog closes, so each such call is preceded
 * by a WhenModal handler that acts on the dialog from inside and rejects or accepts it. Results
 * come back through reference arguments, which the tests fill beforehand and compare afterwards.
 * The caption tests share one rule: what a label shows, and what a list is called, depends on the
 * control the label focuses.
 */
#include "core/VCL_FM.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::WhenModal;

TEST(VCL_FM, CancelledDialogsChangeNothingAndEnableTheFormAgain) {
  QWidget form;
  QString fileName = QStringLiteral("keep.txt");
  QString folder = QStringLiteral("/keep");
  QColor colour(1, 2, 3);
  QString fontName = QStringLiteral("Tahoma");
  int32_t size = 9;
  uint8_t style = 0;
  bool disabledWhileOpen = false;
  // The form's state has to be sampled in here, because it is enabled again by the time the
  // dialogue call returns. The cast is unchecked and relies on the modal widget being a QDialog.
  const auto cancel = [&](QWidget* dialog) {
    disabledWhileOpen = !form.isEnabled();
    static_cast<QDialog*>(dialog)->reject();
  };
  WhenModal(cancel);
  EXPECT_FALSE(DialogueOpen(&form, QStringLiteral("txt"), QStringLiteral("(Text)|*.Txt;*.Lst"), QString(),
                            QStringLiteral("Open"), ooFileMustExist, fileName));
  EXPECT_TRUE(disabledWhileOpen);
  WhenModal(cancel);
  EXPECT_FALSE(
      DialogueSave(&form, QStringLiteral("txt"), QString(), QString(), QStringLiteral("Save"), fileName));
  WhenModal(cancel);
  EXPECT_FALSE(DialogueSelectDirectory(&form, folder));
  WhenModal(cancel);
  EXPECT_FALSE(DialogueColour(&form, colour));
  WhenModal(cancel);
  EXPECT_FALSE(DialogueFont(&form, kFontFixedPitchOnly, fdScreen, fontName, size, style));
  // The arguments started with recognisable values, so a cancelled dialog that cleared or replaced
  // one would show up here.
  EXPECT_EQ(fileName, QStringLiteral("keep.txt"));
  EXPECT_EQ(folder, QStringLiteral("/keep"));
  EXPECT_EQ(colour, QColor(1, 2, 3));
  EXPECT_EQ(fontName, QStringLiteral("Tahoma"));
  EXPECT_EQ(size, 9);
  EXPECT_TRUE(form.isEnabled());
}

TEST(VCL_FM, SavedNamesAreMadeValid) {
  QTemporaryDir dir;
  QWidget form;
  QString fileName;
  WhenModal([&](QWidget* dialog) {
    auto* files = static_cast<QFileDialog*>(dialog);
    files->selectFile(dir.filePath(QStringLiteral("Notes:Today.txt")));
    static_cast<QDialog*>(files)->accept();
  });
  ASSERT_TRUE(
      DialogueSave(&form, QStringLiteral("txt"), QString(), dir.path(), QStringLiteral("Save"), fileName));
  EXPECT_EQ(fileName, dir.filePath(QStringLiteral("Notes_Today.txt")));
}

TEST(VCL_FM, CaptionsAndFilters) {
  SetCaptionForLabel(nullptr, QStringLiteral("ignored"));
  QWidget form;
  TStaticText label(&form);
  // Stack children must be declared after their parent: they are then destroyed first and leave
  // it, whereas a parent destroyed first would delete them itself.
  QLineEdit edit(&form);
  SetCaptionForLabel(&label, QStringLiteral("&Name:"), &edit);
  EXPECT_EQ(GetCaptionForLabel(&label), QStringLiteral("&Name:"));
  EXPECT_EQ(label.buddy(), &edit);
  SetCaptionForLabel(&label, QStringLiteral("&Title:"));  // keeps the control it focuses
  EXPECT_EQ(GetCaptionForLabel(&label), QStringLiteral("&Title:"));
  // A label that focuses nothing would show the marker as a literal "&".
  TStaticText fontLab(&form);
  SetCaptionForLabel(&fontLab, QStringLiteral("&Font:"));
  EXPECT_EQ(GetCaptionForLabel(&fontLab), QStringLiteral("Font:"));
  // A doubled marker stands for one real ampersand and survives, while the single one before the h
  // is dropped.
  SetCaptionForLabel(&fontLab, QStringLiteral("Maps && C&harts"));
  EXPECT_EQ(GetCaptionForLabel(&fontLab), QStringLiteral("Maps & Charts"));
  TPanel panel;
  SetCaptionForPanel(&panel, QStringLiteral("Status"));
  EXPECT_EQ(GetCaptionForPanel(&panel), QStringLiteral("Status"));
  EXPECT_EQ(QtFilterOf(QStringLiteral("(Text) |*.Exp;*.Log;*.Lst;*.Txt")),
            QStringLiteral("(Text) (*.Exp *.Log *.Lst *.Txt)"));
  // Captions and patterns alternate between the bars; each pair becomes one Qt filter, and the
  // pairs are joined by two semicolons.
  EXPECT_EQ(QtFilterOf(QStringLiteral("Rich text|*.Rtf|All|*.*")),
            QStringLiteral("Rich text (*.Rtf);;All (*.*)"));
}

// A list is spoken by the caption of the label that names it, as the
// caption changes with the dialog's mode; a name of its own stays.
TEST(VCL_FM, ListsAreNamedByTheirLabels) {
  QWidget form;
  TStaticText label(&form);
  QListWidget modules(&form);
  SetCaptionForLabel(&label, QStringLiteral("V&ersion:"), &modules);
  EXPECT_EQ(modules.accessibleName(), QStringLiteral("Version:"));
  // No control is passed, yet the list is renamed, because the label still holds it from the call
  // above.
  SetCaptionForLabel(&label, QStringLiteral("Note &set:"));
  EXPECT_EQ(modules.accessibleName(), QStringLiteral("Note set:"));

  QListWidget named(&form);
  named.setAccessibleName(QStringLiteral("Chapters"));
  TStaticText other(&form);
  // The list's own name has to be set before this call, which fills in a name just where there is
  // none.
  SetCaptionForLabel(&other, QStringLiteral("&Chapter:"), &named);
  EXPECT_EQ(named.accessibleName(), QStringLiteral("Chapters"));
}

}  // namespace
