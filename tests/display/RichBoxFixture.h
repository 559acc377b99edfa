#pragma once
// The headless text control of the display tests: a control on fixed-width
// fonts and a recording view, with helpers to show paragraphs and to find
// tokens; and a window that records the program's messages it receives.

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QObject>
#include <functional>
#include <vector>

#include "core/QelTypes.h"
#include "core/ShellServices.h"
#include "core/WinSys.h"
#include "display/RichBoxModel.h"
#include "platform/WindowMessages.h"
#include "tests/display/DisplayFakes.h"

inline const QString kFF40(QChar(0xFF40));
inline const QString kFF41(QChar(0xFF41));
inline const QString kFF42(QChar(0xFF42));
inline const QString kVerseMark(QChar(0xFF43));

// A header with a one-entry colour table (1 = red) and a font table.
inline const QString kHeader = QStringLiteral(
    "{\\rtf\\ansi\r\n{\\colortbl;\\red255\\green0\\blue0;}\r\n{\\fonttbl\r\n"
    "{\\f1\\fswiss\\fprq2 Test Sans;}\r\n{\\f2\\fnil\\fprq2 Test Hebrew;}}\r\n"
    "\\pard\\plain\\f1\\fs24\\cf0 \\b0 \r\n");

class RichBoxModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Opt;
    Opt.fontName = QStringLiteral("Test Sans");
    Opt.fontSize = 12;
    Opt.fontStyle = 0;
    Opt.standardFixedFont = QStringLiteral("Test Mono");
    SetScreenReader(false);
    SetReverseHebrewText(false);
  }
  void TearDown() override {
    Opt = saved_;
    SetScreenReader(false);
    SetReverseHebrewText(false);
  }

  // Shows the paragraphs (one document line each) in a control of the size.
  void Show(const QStringList& paragraphs, int width = 400, int height = 300, int groupSize = 1) {
    view.width = width;
    view.height = height;
    box.HookRichBoxCreate(QStringLiteral("test"), wcPassageWindow);
    box.SetScrollBarSmallChange(groupSize);
    box.ClearLines();
    box.AddLines(QStringList{kHeader} + paragraphs + QStringList{QStringLiteral("}")});
    box.HookRichBoxShow(QStringLiteral("test"));
  }

  QStringList TokenTexts() const {
    QStringList texts;
    for (int i = 0; i < static_cast<int>(box.Tokens().size()); ++i) texts << box.TokenText(i);
    return texts;
  }
  const TTokenControl& Token(int i) const { return box.Tokens()[static_cast<size_t>(i)]; }
  // The index of the first token with that text.
  int Find(const QString& text) const { return static_cast<int>(TokenTexts().indexOf(text)); }
  TCaretPosition CaretOn(int token) const {
    const TTokenControl& t = Token(token);
    return TCaretPosition{t.x + 1, t.y - box.Tokens()[static_cast<size_t>(box.DisplayToken())].y, -1};
  }

  // Presses (releases) the key in the control; what the control left of it
  // (0 when it used the key).
  uint16_t Press(uint16_t key, TShiftState shift = 0) {
    box.HookKeyDown(QStringLiteral("test"), key, shift);
    return key;
  }
  uint16_t Release(uint16_t key, TShiftState shift = 0) {
    box.HookKeyUp(QStringLiteral("test"), key, shift);
    return key;
  }
  // n paragraphs "P<i>" followed by `words` words "w<i>x" of three letters,
  // numbered from `first`.
  static QStringList Paragraphs(int n, int words, int first = 1) {
    QStringList paragraphs;
    for (int i = first; i < first + n; ++i) {
      QString p = QStringLiteral("P%1").arg(i);
      for (int w = 0; w < words; ++w) p += QStringLiteral(" w%1").arg(QChar(u'a' + w % 26));
      paragraphs << p + QStringLiteral("\\par ");
    }
    return paragraphs;
  }
  // The owner's paragraph of the first visible line, and of the caret's line.
  int TopParagraph() const { return box.LineControlToExternalParagraphNo(box.GetFirstVisibleLineNumber()); }
  int CaretLine() const { return box.CaretToLineControlPtr(box.Caret()); }

  FixedMetrics metrics;
  RecordingView view;
  TRichBoxModel box{metrics, view};

 private:
  TOpt saved_;
};

// A window that records the program's messages (CM_ and others) it
// receives, and runs a handler for each when one is set.
class MessageWindow : public QObject {
 public:
  struct Message {
    unsigned message;
    intptr_t wParam;
    intptr_t lParam;
  };

  bool event(QEvent* event) override {
    auto* m = dynamic_cast<Platform::MessageEvent*>(event);
    if (m == nullptr) return QObject::event(event);
    received.push_back({m->message, m->wParam, m->lParam});
    if (handler) handler(*m);
    return true;
  }

  // The messages of that number, in order.
  std::vector<Message> Of(unsigned message) const {
    std::vector<Message> found;
    for (const Message& m : received)
      if (m.message == message) found.push_back(m);
    return found;
  }
  size_t Count(unsigned message) const { return Of(message).size(); }

  std::vector<Message> received;
  std::function<void(Platform::MessageEvent&)> handler;
};

// Delivers the messages posted so far.
inline void DeliverPosted() {
  QCoreApplication::sendPostedEvents();
}
