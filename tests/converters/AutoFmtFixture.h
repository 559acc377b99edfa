#pragma once
// The formatters' world for tests: the built-in Bible canon as the default
// Bible (VSN 0), and a catalogue that may hold an apocrypha module ("RAPC",
// VSN 1, following the apocrypha canon). The verse style is left English.

#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "converters/AutoFmtPara.h"
#include "core/EngineSeam.h"
#include "core/QelTypes.h"
#include "editor/EditRoutines.h"
#include "modules/BibleCtl.h"
#include "tests/support/CanonHeader.h"
#include "tests/support/FakeEngineSelection.h"
#include "tests/support/FakeNoteCatalogue.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

// The editor's paragraph reflow formats through the paragraph formatter, as
// the program's start makes it; the caller resets ParagraphReflowHooks().
inline void InstallParagraphFormatter() {
  ParagraphReflowHooks().formatParagraph = [](const QString& paragraph, const QString& prefix,
                                              QStringList& lines, qsizetype at, QString& error, int32_t width,
                                              TNotePtr bible, bool link, uint8_t noteType, TNotePtr module,
                                              int32_t noteNumber, int32_t indent) {
    return FormatParagraph(paragraph, prefix, lines, indent, noteNumber, module, noteType, link, bible, width,
                           error, at);
  };
}

class AutoFmtTest : public ::testing::Test {
 protected:
  static constexpr TNotePtr kBible = 0;
  static constexpr TNotePtr kApocrypha = 1;

  void SetUp() override {
    savedDefault_ = DefaultVersion;
    DefaultVersion = kBible;
    selection_.Add(VSN, kBible, &bible_);
    selection_.Add(VSN, kApocrypha, &apocrypha_);
    ASSERT_TRUE(selection_.SetMdsPtr(VSN, kBible, 0, 0));
  }
  void TearDown() override { DefaultVersion = savedDefault_; }

  // Makes "RAPC" an active module of the catalogue.
  void AddApocrypha() {
    TNoteModule module;
    module.abbreviation = QStringLiteral("RAPC");
    module.noteType = VSN;
    module.notePtr = kApocrypha;
    catalogue_.modules.push_back(module);
  }

  TDBControl bible_ = TestSupport::CanonHeader(mcBible);
  TDBControl apocrypha_ = TestSupport::CanonHeader(mcApocrypha);
  TestSupport::FakeEngineSelection selection_;
  ScopedEngineSelection scoped_{&selection_};
  TestSupport::FakeNoteCatalogue catalogue_;
  TestSupport::ScopedNoteCatalogue catalogueScope_{&catalogue_};
  TNotePtr savedDefault_ = 0;
};
