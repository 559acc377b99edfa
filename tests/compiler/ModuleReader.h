#pragma once
// A compiled module read back through the engine's reader of the module
// files, for the compiler's tests: the verse texts as words and the verse
// lists of words and Strong's numbers.

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/EngineSeam.h"
#include "core/QelTypes.h"
#include "modules/DLLData.h"
#include "modules/DLLVrsn.h"
#include "tests/support/FakeEngineSelection.h"

class TModuleReader {
 public:
  // Opens the module folder (with its trailing delimiter) into a record of
  // its own, made the current module of the engine for the reader's life;
  // `Result()` is DoInit's.
  explicit TModuleReader(const QString& folder);
  ~TModuleReader();
  TModuleReader(const TModuleReader&) = delete;
  TModuleReader& operator=(const TModuleReader&) = delete;

  int32_t Result() const { return result_; }
  TMds& Record() { return record_; }

  // The token numbers of a verse.
  std::vector<int32_t> Tokens(int32_t verse);
  // The texts of a verse's tokens as the source had them: codes 1 and 2
  // applied to the word after them, mark strings without their kind,
  // Strong's numbers as decimal numbers; codes 0 to 4 give nothing.
  QStringList Texts(int32_t verse);
  // The text of one token, with the word list's case (no codes applied).
  QString TokenText(int32_t token);

  // The verse list of a word (found exactly) or of a Strong's number; empty
  // when there is none.
  std::vector<int32_t> WordVerses(const QString& word);
  std::vector<int32_t> StrongsVerses(int32_t number);

 private:
  std::vector<int32_t> ListAt(int32_t offset, int32_t length);

  TMds record_;
  TMds* previous_;
  TestSupport::FakeEngineSelection selection_;
  std::unique_ptr<ScopedEngineSelection> scope_;
  TScopedOpenModuleSource source_;
  int32_t result_ = -1;
  QHash<int32_t, QString> texts_;
};

// The runs of letters and digits of a text, in order.
QStringList LetterRuns(const QString& text);
