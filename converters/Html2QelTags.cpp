// Tag conversion of the HTML import: the walk over a prepared document and
// what each tag does to the paragraph being built.
#include <QRegularExpression>
#include <array>
#include <utility>
#include <vector>

#include "converters/AutoFmtPara.h"
#include "converters/AutoFmtRefs.h"
#include "converters/GrkHebFonts.h"
#include "converters/Html2Qel.h"
#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/UniCode.h"
#include "modules/NoteText.h"

namespace {

// ---- Tables ---------------------------------------------------------------------

// The tag table; a tag's number is its place here.
const std::array<const char*, 88> kTags = {"added",       "attr",        "astyle",
                                           "!",           "a",           "big",
                                           "blockquote",  "b",           "body",
                                           "br",          "center",      "citation",
                                           "comments",    "deleted",     "dir",
                                           "div",         "div1",        "div2",
                                           "div3",        "div4",        "div5",
                                           "div6",        "div7",        "electronicedinfo",
                                           "em",          "font",        "fn",
                                           "foreign",     "generalinfo", "gr",
                                           "greek",       "head",        "h1",
                                           "h2",          "h3",          "h4",
                                           "h5",          "h6",          "heb",
                                           "hebrew",      "html",        "hr",
                                           "index",       "img",         "insertcontent",
                                           "insertindex", "i",           "latin",
                                           "link",        "ln",          "meta",
                                           "name",        "noscript",    "note",
                                           "ol",          "li",          "object",
                                           "o:",          "p",           "pb",
                                           "poetry",      "pre",         "printsourceinfo",
                                           "script",      "scripref",    "scripture",
                                           "small",       "spacer",      "span",
                                           "spanstyle",   "st1",         "strong",
                                           "sub",         "sup",         "style",
                                           "table",       "tbody",       "td",
                                           "thml",        "thml.body",   "thml.head",
                                           "title",       "tr",          "u",
                                           "ul",          "v:",          "xml",
                                           "?xml"};

int Tag(const char* name) {
  for (size_t i = 0; i < kTags.size(); ++i)
    if (qstrcmp(kTags[i], name) == 0) return static_cast<int>(i);
  return -1;
}

// HTML's elements without content, and the XML declaration that opens every
// ThML document: they are never closed, so they do not count as left open.
bool IsVoidElement(const QString& name) {
  static const QStringList empty = {QStringLiteral("br"),   QStringLiteral("hr"),   QStringLiteral("img"),
                                    QStringLiteral("meta"), QStringLiteral("link"), QStringLiteral("spacer"),
                                    QStringLiteral("?xml")};
  return empty.contains(name);
}

struct TEntity {
  const char* name;
  char16_t character;
};
const TEntity kEntities[] = {{"quot", u'"'},       {"laquo", u'\u00AB'}, {"raquo", u'\u00BB'},
                             {"lt", u'<'},         {"gt", u'>'},         {"amp", u'&'},
                             {"mdash", u'\u2014'}, {"ndash", u'-'},      {"lsquo", u'\u2018'},
                             {"rsquo", u'\u2019'}, {"ldquo", u'\u201C'}, {"rdquo", u'\u201D'},
                             {"nbsp", u' '}};
// HTML's Latin-1 names, U+00A1 to U+00FF in code order.
const std::array<const char*, 95> kLatin1 = {
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",
    "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34",
    "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
    "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve",
    "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",
    "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",
    "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
    "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// The character of a named entity ("frac12"); U+FFFF when unknown.
QChar NamedEntity(const QString& name) {
  const QByteArray key = name.toLatin1();
  for (const TEntity& entity : kEntities)
    if (key == entity.name) return QChar(entity.character);
  for (size_t i = 0; i < kLatin1.size(); ++i)
    if (key == kLatin1[i]) return QChar(static_cast<char16_t>(0xA1 + i));
  return QChar(0xFFFF);
}

void AddOnce(QStringList& list, const QString& text) {
  if (!list.contains(text)) list << text;
}

// ---- Formatting states ------------------------------------------------------------

enum TState : int { sBold, sItalic, sUnderline, sNone, sBig, sSmall, sFootnote, kStateCount };
const std::array<QString, kStateCount> kStateCodes = {
    QStringLiteral("\\\\"), QStringLiteral("\\@"), QStringLiteral("\\%"), QString(),
    QStringLiteral("\\$"),  QStringLiteral("\\!"), QStringLiteral(" {")};

struct TFormatState {
  bool open = false;
  bool active = false;
  int count = 0;  // characters written since it opened
};

const QString kGreekCode = QStringLiteral("\\~");
const QString kHebrewCode = QStringLiteral("\\^");
const QString kLatinCode = QStringLiteral("\\;");
const QString kItalicCode = QStringLiteral("\\@");

QString LanguageCode(int language) {
  switch (language) {
    case hlGreek:
      return kGreekCode;
    case hlHebrew:
      return kHebrewCode;
    case hlLatin:
      return kLatinCode;
    default:
      return {};
  }
}

// The text up to and including its last non-blank character, and the rest.
qsizetype AfterLastNonBlank(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  return end;
}

int LeadingBlanks(const QString& text) {
  int n = 0;
  while (n < text.size() && text[n] == u' ') ++n;
  return n;
}

// What an opening font or span tag did, undone by its closing tag.
struct TSpanAction {
  QString languageCode;  // written again at the close
  int language = hlNone;
  int font = hfNone;
  bool size = false;
  bool underline = false;
  bool uppercase = false;
  bool footnoteNumber = false;
};

// A tag as the walk meets it: its number (its place in the tag table) and
// its name there, whether it closes ("</p>") or is empty ("<br/>"), its
// attribute text and the source line it stands on.
struct TTagEvent {
  int number;
  const QString& name;
  bool closing;
  bool empty;
  const QString& attributes;
  int lineNumber;

  // An opening tag with content to follow.
  bool Opens() const { return !closing && !empty; }
};

// The class and id values GetTagModifier names.
enum TTagModifier : int {
  tmNone,
  tmContents,
  tmFootnote,
  tmForeword,
  tmIndexes,
  tmTitlePage,
  tmFootnoteNumber
};

int ClassModifier(const QString& attributes) {
  return GetTagModifier(ScanForKeyWord(attributes, QStringLiteral("class")));
}

// The size state (sBig, sSmall or sNone) a font's size attribute value
// asks for; in a word processor's document only size 1 is small.
int FontSizeState(const QString& value, bool wordDocument) {
  QString size = value;
  if (size.startsWith(u'"') || size.startsWith(u'\'')) size = size.mid(1);
  const QChar c = size.isEmpty() ? QChar(u' ') : size[0];
  if (wordDocument) {
    if (c == u'1') return sSmall;
    if (c >= u'4' && c <= u'6') return sBig;
    return sNone;
  }
  if (c == u'+' || (c >= u'4' && c <= u'6')) return sBig;
  if (c == u'-' || c == u'2') return sSmall;
  return sNone;
}

// The language of a "gr", "greek", "heb", "hebrew", "latin" or "foreign"
// span; `lang` is its lang attribute, which only a "foreign" span follows.
int SpanLanguage(const QString& name, int lang) {
  const bool foreign = name == QLatin1String("foreign");
  if (name == QLatin1String("gr") || name == QLatin1String("greek") || (foreign && lang == hlGreek))
    return hlGreek;
  if (name == QLatin1String("heb") || name == QLatin1String("hebrew") || (foreign && lang == hlHebrew))
    return hlHebrew;
  return hlLatin;
}

// ---- The conversion -------------------------------------------------------------

class THtmlConverter {
 public:
  THtmlConverter(QStringList& problems, THtmlRun& run) : problems_(problems), run_(run) {}

  void Run(QStringList& lines);

 private:
  void Tag(const QString& item, int lineNumber);
  void Text(QString text);
  void Act(const TTagEvent& tag);

  // What the tags do, one routine per tag or family of tags; ActionOf is
  // the table that names them.
  using TTagAction = void (THtmlConverter::*)(const TTagEvent&);
  static TTagAction ActionOf(int tag);
  void SkipElement(const TTagEvent& tag);
  void FootnoteMarker(const TTagEvent& tag);
  void Bold(const TTagEvent& tag);
  void Italic(const TTagEvent& tag);
  void Underline(const TTagEvent& tag);
  void Big(const TTagEvent& tag);
  void Small(const TTagEvent& tag);
  void BlockQuote(const TTagEvent& tag);
  void Body(const TTagEvent& tag);
  void TableCell(const TTagEvent& tag);
  void Paragraph(const TTagEvent& tag);
  void Heading(const TTagEvent& tag);
  void Dir(const TTagEvent& tag);
  void OrderedList(const TTagEvent& tag);
  void ListItem(const TTagEvent& tag);
  void KeptLines(const TTagEvent& tag);
  void Title(const TTagEvent& tag);
  void Thml(const TTagEvent& tag);
  void Meta(const TTagEvent& tag);
  void Deleted(const TTagEvent& tag);
  void PlainDiv(const TTagEvent& tag);
  void Division(const TTagEvent& tag);
  void Font(const TTagEvent& tag);
  void LanguageSpan(const TTagEvent& tag);
  void Span(const TTagEvent& tag);
  void FootnoteElement(const TTagEvent& tag);
  void Note(const TTagEvent& tag);
  void ScriptureReference(const TTagEvent& tag);
  void SectionNumber(const TTagEvent& tag);
  void PageBreak(const TTagEvent& tag);

  // Steps of the longer tag routines.
  void OpenFootnoteDiv(bool empty, const QString& attributes);
  void CloseFootnoteDiv();
  void OpenFont(const TTagEvent& tag);
  void CloseFont();
  void SetFontSize(const QString& value);
  void OpenSpan(const TTagEvent& tag);
  void CloseSpan();

  // Paragraphs.
  void EndParagraph(bool closing, const QString& attributes);
  void EndPending();
  void StartParagraph();
  void ProcessParagraphEnd();
  void DoFootNotes();
  // Wraps a paragraph into the output with its verse references linked.
  void Wrap(const QString& paragraph, const QString& prefix, int width);
  void DoLevel(const QString& attributes, int level, bool numbered);
  QString FormatTitle(const QString& attributes, int level, bool numbered) const;
  void Finish();

  // States.
  void SetState(int state, bool closing);
  QString GetFontCodes(bool closing);
  void OpenLanguage(int language, int font, const QString& code);
  void StartSkip(std::vector<int> tags);
  // The font of a Greek or Hebrew span: its font attribute when it is one
  // of the language's fonts; the default when absent; the first of the
  // fonts, with a problem, for any other.
  int SpanFont(const QString& attributes, int byDefault, std::initializer_list<int> fonts,
               const QString& language, const QString& fallback, int lineNumber);

  QStringList& problems_;
  THtmlRun& run_;
  // Looked up once per run: the active apocrypha module and the default
  // Bible's book name list, which the scripture references are read with.
  TNotePtr apocrypha_ = kDefaultNotePtr;
  TBookNameReplacements bookNames_;
  QStringList output_;
  QString paragraph_;
  int prefixLength_ = 0;  // what StartParagraph put in front
  std::array<TFormatState, kStateCount> states_{};
  int language_ = hlNone;
  int font_ = hfNone;
  std::vector<TSpanAction> fonts_;
  std::vector<TSpanAction> spans_;
  bool uppercase_ = false;
  bool afterMarker_ = false;  // the text follows an "a" or "sup" tag
  std::array<int, 88> balance_{};

  // Skipping: the tags whose nesting decides the end, and the depth.
  std::vector<int> skipTags_;
  int skipDepth_ = 0;

  bool blockquote_ = false;
  bool keepLines_ = false;
  bool thml_ = false;
  bool titlePage_ = false;
  bool documentNumbered_ = true;
  bool numbered_ = true;
  bool footnoteParagraph_ = false;
  bool wordDocument_ = false;
  bool dir_ = false;
  bool ended_ = false;

  // Footnotes: queued texts, the number a footnote-number span gave, and the
  // text of a footnote div being collected.
  QStringList footnotes_;
  QString footnoteNumber_;
  bool collectingNumber_ = false;
  std::vector<bool> divs_;  // per open plain div: does it collect a footnote
  int collecting_ = 0;
  QString collected_;

  int listCounter_ = -1;  // -1: no numbered list
  int page_ = 0;
  int section_ = 0;
  int noteNumber_ = 0;
  int lastLevel_ = 0;
  std::array<int, 7> levels_{};
};

void THtmlConverter::Run(QStringList& lines) {
  const TApocryphaLookupScope apocryphaOnce;
  apocrypha_ = GetAssociatedApocrypha();
  bookNames_ = LoadBookNameReplacments(VSN, DefaultVersion);
  const int count = static_cast<int>(lines.size());
  // After the indexes division nothing more is written, but the tags are
  // still counted, so that only tags really left open are reported.
  for (int i = 0; i < count; ++i) {
    if (i % 1000 == 0 && i > 0) StatusLog(QStringLiteral("Parsing Commands %1/%2").arg(i).arg(count));
    QString text = lines[i];
    while (!text.isEmpty()) {
      const QString item = GetItem(text);
      if (item.size() >= 3 && item.startsWith(u'<') && item.endsWith(u'>')) {
        Tag(item, i + 1);
      } else {
        Text(item);
      }
    }
  }
  Finish();
  lines = output_;
}

void THtmlConverter::Tag(const QString& item, int lineNumber) {
  QString inner = ReplaceMetaCharacters(item.mid(1, item.size() - 2), run_.undefinedEntities).trimmed();
  const bool closing = inner.startsWith(u'/');
  if (closing) inner = inner.mid(1).trimmed();
  const bool empty = inner.endsWith(u'/');
  if (empty) inner.chop(1);
  inner = inner.trimmed();
  const qsizetype blank = inner.indexOf(QRegularExpression(QStringLiteral("\\s")));
  QString name = (blank < 0 ? inner : inner.left(blank)).toLower();
  if (name.startsWith(u'!') || name.startsWith(QLatin1String("st1"))) return;
  const QString attributes = blank < 0 ? QString() : inner.mid(blank).trimmed();
  if (const qsizetype equals = name.indexOf(u'='); equals >= 0) name.truncate(equals);
  if (const qsizetype colon = name.indexOf(u':'); colon >= 0) name.truncate(colon + 1);
  const int tag = HtmlTagNumber(name);
  if (tag >= 0 && !empty && !IsVoidElement(name)) {
    int& balance = balance_[static_cast<size_t>(tag)];
    balance = closing ? std::max(0, balance - 1) : balance + 1;
  }
  if (ended_) return;
  if (skipDepth_ > 0) {
    if (std::find(skipTags_.begin(), skipTags_.end(), tag) == skipTags_.end() || empty) return;
    skipDepth_ += closing ? -1 : 1;
    return;
  }
  if (tag < 0) {
    AddOnce(run_.undefinedTags, name);
    return;
  }
  Act({tag, name, closing, empty, attributes, lineNumber});
}

int THtmlConverter::SpanFont(const QString& attributes, int byDefault, std::initializer_list<int> fonts,
                             const QString& language, const QString& fallback, int lineNumber) {
  const QString named = ScanForKeyWord(attributes, QStringLiteral("font"));
  if (named.isEmpty()) return byDefault;
  const int font = HtmlFontNumber(named);
  if (std::find(fonts.begin(), fonts.end(), font) != fonts.end()) return font;
  problems_ << QStringLiteral("Invalid %1 Font, Default %2 font used. <").arg(language, fallback) + named +
                   QStringLiteral("> for line ") + QString::number(lineNumber);
  return *fonts.begin();
}

void THtmlConverter::StartSkip(std::vector<int> tags) {
  skipTags_ = std::move(tags);
  skipDepth_ = 1;
}

void THtmlConverter::Text(QString text) {
  if (skipDepth_ > 0 || ended_ || text.isEmpty()) return;
  text = ReplaceMetaCharacters(text, run_.undefinedEntities);
  text = CheckLanguage(text, language_, font_, problems_);
  if (uppercase_) text = text.toUpper();
  if (collectingNumber_) {
    text.remove(QRegularExpression(QStringLiteral("[.\\[\\]]")));
    footnoteNumber_ += text.trimmed();
    return;
  }
  if (afterMarker_) {
    text.replace(QRegularExpression(QStringLiteral("[()\\[\\]]")), QStringLiteral(" "));
    text = QLatin1Char(' ') + text.trimmed();
    afterMarker_ = false;
  }
  if (collecting_ > 0) {
    collected_ += text;
    return;
  }
  // Blanks and line breaks that open a paragraph are layout of the source.
  if (paragraph_.size() <= prefixLength_) {
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == QChar(0x7F))) ++start;
    text = text.mid(start);
    if (text.isEmpty()) return;
  }
  if (language_ == hlGreek || language_ == hlHebrew) {
    // No format code may stand inside a Greek or Hebrew span.
    paragraph_ += text;
    return;
  }
  const int blanks = LeadingBlanks(text);
  paragraph_ += text.left(blanks) + GetFontCodes(false) + text.mid(blanks);
  for (TFormatState& state : states_)
    if (state.open && state.active) state.count += static_cast<int>(text.size());
}

// Opening: the state opens unless a Greek or Hebrew span is open. Closing:
// its code is written behind the paragraph's last non-blank character when
// it wrote anything.
void THtmlConverter::SetState(int state, bool closing) {
  TFormatState& s = states_[static_cast<size_t>(state)];
  const bool free = language_ == hlNone || language_ == hlLatin;
  if (!closing) {
    if (free) s.open = s.active = true;
  } else {
    if (free && s.open && s.count > 0) {
      const QString code =
          state == sFootnote ? QStringLiteral("} ") : kStateCodes[static_cast<size_t>(state)];
      paragraph_.insert(AfterLastNonBlank(paragraph_), code);
    }
    s.open = s.active = false;
  }
  s.count = 0;
}

QString THtmlConverter::GetFontCodes(bool closing) {
  QString codes;
  for (int i = 0; i < kStateCount; ++i) {
    TFormatState& s = states_[static_cast<size_t>(i)];
    if (!s.open || !s.active) continue;
    if (closing) {
      if (s.count > 0) {
        if (i == sFootnote) {
          codes = QStringLiteral("}");
        } else {
          codes += kStateCodes[static_cast<size_t>(i)];
        }
      }
      s.count = 0;
    } else if (s.count == 0) {
      codes += kStateCodes[static_cast<size_t>(i)];
    }
  }
  return codes;
}

void THtmlConverter::OpenLanguage(int language, int font, const QString& code) {
  language_ = language;
  font_ = font;
  paragraph_ += code;
}

// A new paragraph: a block quote opens with three blanks and "“", a "dir"
// section indents by three blanks.
void THtmlConverter::StartParagraph() {
  QString start;
  if (dir_) start += QStringLiteral("   ");
  if (blockquote_) start += QStringLiteral("   “");
  paragraph_ = start;
  prefixLength_ = static_cast<int>(start.size());
}

void THtmlConverter::EndPending() {
  ProcessParagraphEnd();
}

void THtmlConverter::EndParagraph(bool closing, const QString& attributes) {
  if (closing) {
    if (footnoteParagraph_) {
      // A footnote paragraph goes to the footnotes of the division.
      const QString text = paragraph_.mid(prefixLength_).trimmed();
      if (!text.isEmpty()) footnotes_ << text;
      paragraph_.clear();
      prefixLength_ = 0;
      footnoteParagraph_ = false;
      return;
    }
    ProcessParagraphEnd();
    return;
  }
  if (ClassModifier(attributes) == tmFootnote) {
    EndPending();
    footnoteParagraph_ = true;
    return;
  }
  EndPending();
  StartParagraph();
}

void THtmlConverter::ProcessParagraphEnd() {
  // Kept line breaks alone make no paragraph.
  if (paragraph_.size() <= prefixLength_ ||
      Trim(QString(paragraph_.mid(prefixLength_)).replace(QChar(0x7F), u' ')).isEmpty()) {
    paragraph_.clear();
    prefixLength_ = 0;
    (void)GetFontCodes(true);
    return;
  }
  QString p = paragraph_;
  paragraph_.clear();
  prefixLength_ = 0;
  if (blockquote_) p.insert(AfterLastNonBlank(p), QStringLiteral("”"));
  p += GetFontCodes(true);

  p.replace(QStringLiteral("-—"), QStringLiteral("—"));
  p.replace(QStringLiteral("—-"), QStringLiteral("—"));
  p.replace(QStringLiteral(" ’"), QStringLiteral(" ‘"));
  p.replace(QStringLiteral("{ "), QStringLiteral(" {"));
  p.replace(QStringLiteral("{("), QStringLiteral(" {"));
  p.replace(QStringLiteral("  {"), QStringLiteral(" {"));
  p.replace(QStringLiteral(")}"), QStringLiteral("} "));
  p.replace(QStringLiteral("}  "), QStringLiteral("} "));
  p = TrimRight(p);
  if (Trim(p).isEmpty()) return;

  if (!p.startsWith(QLatin1String("\\&")) && !output_.isEmpty() && !output_.last().isEmpty())
    output_ << QString();

  const QString first = Token(p, 1);
  static const QRegularExpression numbered(QStringLiteral("^[0-9]+\\.$"));
  if (numbered.match(first).hasMatch()) {
    const qsizetype at = p.indexOf(first);
    p.replace(at, first.size(), QStringLiteral("\\!\\@") + first + QStringLiteral("\\@\\!"));
  }

  QString prefix;
  const QString marker = Token(p, 1);
  if (IsBlockQuoteParagraph(QStringList{Trim(p)}, 0)) {
    prefix = QStringLiteral("     ");
    p = QStringLiteral("   ") + Trim(p);
  } else if (NoteHangingIndentCheck(marker) && (marker.endsWith(u')') || marker.endsWith(u'.'))) {
    prefix = QString(marker.size(), u' ');
    p = TrimLeft(p);
  } else if (IsFootNoteMarkerInNote(marker)) {
    prefix = QStringLiteral("   ");
    p = TrimLeft(p);
    if (!p.contains(QLatin1String("\\!"))) {
      const QString rest = Trim(p.mid(marker.size()));
      if (!rest.isEmpty()) p = marker + QStringLiteral(" \\!") + rest + QStringLiteral("\\!");
    }
  }

  if (keepLines_) {
    p = HyperTextVerses(p, run_.associatedBible, VSN, 0, DefaultVersion);
    for (const QString& line : p.split(QChar(0x7F))) output_ << line;
  } else {
    p.replace(QChar(0x7F), u' ');
    Wrap(p, prefix, run_.width);
  }
}

void THtmlConverter::Wrap(const QString& paragraph, const QString& prefix, int width) {
  QString error;
  if (!FormatParagraph(paragraph, prefix, output_, 0, 0, DefaultVersion, VSN, true, run_.associatedBible,
                       width, error, output_.size()))
    problems_ << QStringLiteral("~Unmatched Format codes: ") + error;
}

void THtmlConverter::DoFootNotes() {
  if (footnotes_.isEmpty()) return;
  output_ << QString();
  for (QString footnote : footnotes_) {
    footnote.replace(QChar(0x7F), u' ');
    footnote = Trim(footnote);
    const QString marker = Token(footnote, 1);
    if (!footnote.contains(QLatin1String("\\!")) && IsFootNoteMarkerInNote(marker)) {
      const QString rest = Trim(footnote.mid(marker.size()));
      if (!rest.isEmpty()) footnote = marker + QStringLiteral(" \\!") + rest + QStringLiteral("\\!");
    }
    Wrap(footnote, QStringLiteral("   "), kHtmlFootnoteWidth);
  }
  footnotes_.clear();
}

QString THtmlConverter::FormatTitle(const QString& attributes, int level, bool numbered) const {
  const QString title = ScanForKeyWord(attributes, QStringLiteral("title"));
  if (!numbered) return title;
  QString numbers;
  for (int i = 0; i <= level; ++i)
    numbers += QString::number(levels_[static_cast<size_t>(i)]) + QLatin1Char('.');
  if (numbers.size() > 2) numbers.chop(1);
  return QString(3 * level, u' ') + numbers + QLatin1Char(' ') + title;
}

void THtmlConverter::DoLevel(const QString& attributes, int level, bool numbered) {
  bool newNote = true;
  if (numbered) {
    if (level > lastLevel_) {
      for (int i = lastLevel_ + 1; i < level; ++i) ++levels_[static_cast<size_t>(i)];
      levels_[static_cast<size_t>(level)] = 1;
      newNote = false;
    } else if (level == lastLevel_) {
      ++levels_[static_cast<size_t>(level)];
    } else {
      for (int i = level + 1; i < 7; ++i) levels_[static_cast<size_t>(i)] = 0;
      ++levels_[static_cast<size_t>(level)];
    }
  }
  lastLevel_ = level;
  if (newNote) {
    ++noteNumber_;
    output_ << QStringLiteral("$$$ ") + QString::number(noteNumber_);
  } else {
    output_ << QString();
  }
  const QString title = FormatTitle(attributes, level, numbered);
  run_.index << FmtDec(noteNumber_) + QLatin1Char(' ') + title;
  if (!Trim(title).isEmpty()) output_ << QStringLiteral("\\\\") + Trim(title) + QStringLiteral("\\\\");
}

void THtmlConverter::Finish() {
  EndPending();
  DoFootNotes();
  for (size_t i = 0; i < kTags.size(); ++i) {
    if (balance_[i] != 0)
      problems_ << QStringLiteral("Unmatched Html/Xml Command: <") + QLatin1String(kTags[i]) +
                       QStringLiteral(">  Count=") + QString::number(balance_[i]);
  }
  QStringList tidy;
  for (const QString& line : std::as_const(output_)) {
    const QString right = TrimRight(line);
    if (right.isEmpty() && !tidy.isEmpty() && tidy.last().isEmpty()) continue;
    tidy << right;
  }
  output_ = tidy;
}

void THtmlConverter::Act(const TTagEvent& tag) {
  if (const TTagAction action = ActionOf(tag.number)) (this->*action)(tag);
}

// What each tag does, by its name in the tag table; a tag not named here
// changes nothing.
THtmlConverter::TTagAction THtmlConverter::ActionOf(int tag) {
  using C = THtmlConverter;
  static const std::array<TTagAction, kTags.size()> actions = [] {
    const std::pair<const char*, TTagAction> rules[] = {
        // Elements whose text is not part of the converted document.
        {"added", &C::SkipElement},
        {"attr", &C::SkipElement},
        {"comments", &C::SkipElement},
        {"electronicedinfo", &C::SkipElement},
        {"generalinfo", &C::SkipElement},
        {"noscript", &C::SkipElement},
        {"printsourceinfo", &C::SkipElement},
        {"script", &C::SkipElement},
        {"spanstyle", &C::SkipElement},
        {"style", &C::SkipElement},
        {"xml", &C::SkipElement},
        // Formatting states.
        {"a", &C::FootnoteMarker},
        {"sub", &C::FootnoteMarker},
        {"sup", &C::FootnoteMarker},
        {"b", &C::Bold},
        {"strong", &C::Bold},
        {"em", &C::Italic},
        {"i", &C::Italic},
        {"scripture", &C::Italic},
        {"u", &C::Underline},
        {"big", &C::Big},
        {"small", &C::Small},
        // Paragraphs, lists and blocks.
        {"blockquote", &C::BlockQuote},
        {"citation", &C::BlockQuote},
        {"body", &C::Body},
        {"tbody", &C::Body},
        {"td", &C::TableCell},
        {"br", &C::Paragraph},
        {"center", &C::Paragraph},
        {"p", &C::Paragraph},
        {"h1", &C::Heading},
        {"h2", &C::Heading},
        {"h3", &C::Heading},
        {"h4", &C::Heading},
        {"h5", &C::Heading},
        {"h6", &C::Heading},
        {"dir", &C::Dir},
        {"ol", &C::OrderedList},
        {"li", &C::ListItem},
        {"poetry", &C::KeptLines},
        {"ul", &C::KeptLines},
        {"title", &C::Title},
        // The document and its divisions.
        {"thml", &C::Thml},
        {"meta", &C::Meta},
        {"deleted", &C::Deleted},
        {"div", &C::PlainDiv},
        {"div1", &C::Division},
        {"div2", &C::Division},
        {"div3", &C::Division},
        {"div4", &C::Division},
        {"div5", &C::Division},
        {"div6", &C::Division},
        {"div7", &C::Division},
        // Fonts and languages.
        {"font", &C::Font},
        {"gr", &C::LanguageSpan},
        {"greek", &C::LanguageSpan},
        {"heb", &C::LanguageSpan},
        {"hebrew", &C::LanguageSpan},
        {"latin", &C::LanguageSpan},
        {"foreign", &C::LanguageSpan},
        {"span", &C::Span},
        // Notes, references and numbers in the text.
        {"fn", &C::FootnoteElement},
        {"note", &C::Note},
        {"scripref", &C::ScriptureReference},
        {"ln", &C::SectionNumber},
        {"pb", &C::PageBreak},
    };
    std::array<TTagAction, kTags.size()> table{};
    for (const auto& [name, action] : rules) {
      const int number = ::Tag(name);
      Q_ASSERT(number >= 0);
      table[static_cast<size_t>(number)] = action;
    }
    return table;
  }();
  return actions[static_cast<size_t>(tag)];
}

void THtmlConverter::SkipElement(const TTagEvent& tag) {
  if (tag.Opens()) StartSkip({tag.number});
}

// "a", "sub" and "sup" mark a footnote: bold pauses inside the marker.
void THtmlConverter::FootnoteMarker(const TTagEvent& tag) {
  SetState(sFootnote, tag.closing);
  if (!tag.closing) {
    states_[sBold].active = false;
    afterMarker_ = !tag.empty;
  } else {
    states_[sBold].active = states_[sBold].open;
    afterMarker_ = false;
  }
}

void THtmlConverter::Bold(const TTagEvent& tag) {
  SetState(sBold, tag.closing);
}
void THtmlConverter::Italic(const TTagEvent& tag) {
  SetState(sItalic, tag.closing);
}
void THtmlConverter::Underline(const TTagEvent& tag) {
  SetState(sUnderline, tag.closing);
}
void THtmlConverter::Big(const TTagEvent& tag) {
  SetState(sBig, tag.closing);
}
void THtmlConverter::Small(const TTagEvent& tag) {
  SetState(sSmall, tag.closing);
}

void THtmlConverter::BlockQuote(const TTagEvent& tag) {
  if (!tag.closing) EndPending();
  blockquote_ = !tag.closing;
}

void THtmlConverter::Body(const TTagEvent& tag) {
  if (tag.closing) EndPending();
}

// A table's cells stand side by side in the paragraph: the end of one keeps
// its last word apart from the next cell's first.
void THtmlConverter::TableCell(const TTagEvent& tag) {
  if (tag.closing && paragraph_.size() > prefixLength_ && !paragraph_.endsWith(u' ')) paragraph_ += u' ';
}

void THtmlConverter::Paragraph(const TTagEvent& tag) {
  EndParagraph(tag.closing, tag.attributes);
}

// A ThML document's headings are left out but on its title page: its
// divisions' titles head the notes.
void THtmlConverter::Heading(const TTagEvent& tag) {
  if (thml_ && !titlePage_) {
    if (tag.Opens()) StartSkip({tag.number});
    return;
  }
  EndParagraph(tag.closing, tag.attributes);
}

void THtmlConverter::Dir(const TTagEvent& tag) {
  if (!tag.closing) EndPending();
  dir_ = !tag.closing;
}

void THtmlConverter::OrderedList(const TTagEvent& tag) {
  listCounter_ = tag.closing ? -1 : 0;
  EndParagraph(tag.closing, QString());
}

void THtmlConverter::ListItem(const TTagEvent& tag) {
  if (tag.closing) {
    ProcessParagraphEnd();
    return;
  }
  EndPending();
  StartParagraph();
  ++listCounter_;
  paragraph_ += QString::number(listCounter_) + QStringLiteral(". ");
}

// Poetry and unordered lists keep their lines.
void THtmlConverter::KeptLines(const TTagEvent& tag) {
  EndPending();
  output_ << (tag.closing ? QStringLiteral("\\+") : QStringLiteral("\\="));
  keepLines_ = !tag.closing;
}

void THtmlConverter::Title(const TTagEvent& tag) {
  if (tag.closing) return;
  paragraph_.clear();
  prefixLength_ = 0;
}

// A dictionary's articles are not numbered.
void THtmlConverter::Thml(const TTagEvent& tag) {
  thml_ = true;
  const QString dictionary = ScanForKeyWord(tag.attributes, QStringLiteral("dictionary"));
  if (!tag.closing && !dictionary.isEmpty() && dictionary != QLatin1String("false"))
    documentNumbered_ = numbered_ = false;
}

void THtmlConverter::Meta(const TTagEvent& tag) {
  if (tag.attributes.contains(QLatin1String("microsoft word"), Qt::CaseInsensitive)) wordDocument_ = true;
}

// In ThML a plain div and a deleted passage are left out with what they
// hold.
void THtmlConverter::Deleted(const TTagEvent& tag) {
  static const int kDiv = ::Tag("div"), kDeleted = ::Tag("deleted");
  if (thml_ && tag.Opens()) StartSkip({kDiv, kDeleted});
}

// Elsewhere a div of class "footnote" collects the text of a footnote.
void THtmlConverter::PlainDiv(const TTagEvent& tag) {
  if (thml_) {
    Deleted(tag);
  } else if (!tag.closing) {
    OpenFootnoteDiv(tag.empty, tag.attributes);
  } else if (!divs_.empty()) {
    CloseFootnoteDiv();
  }
}

void THtmlConverter::OpenFootnoteDiv(bool empty, const QString& attributes) {
  const bool footnote = ClassModifier(attributes) == tmFootnote && !empty;
  if (!empty) divs_.push_back(footnote);
  if (footnote) {
    ++collecting_;
    collected_.clear();
  }
}

void THtmlConverter::CloseFootnoteDiv() {
  if (divs_.back()) {
    --collecting_;
    const QString text = Trim(collected_);
    if (!text.isEmpty()) footnotes_ << QStringLiteral("{") + footnoteNumber_ + QStringLiteral("} ") + text;
    collected_.clear();
    footnoteNumber_.clear();
  }
  divs_.pop_back();
}

// A ThML division "div1" to "div7" is a note, its level the digit. A top
// division's class or id may say otherwise: a title page and a foreword are
// not numbered, the contents make no note of their own and the indexes end
// the document.
void THtmlConverter::Division(const TTagEvent& tag) {
  thml_ = true;
  const int level = tag.name[3].digitValue() - 1;
  if (tag.closing) {
    if (level == 0) titlePage_ = false;
    EndPending();
    return;
  }
  EndPending();
  bool makesNote = true;
  if (level == 0) {
    const int modifier = std::max(GetTagModifier(ScanForKeyWord(tag.attributes, QStringLiteral("id"))),
                                  ClassModifier(tag.attributes));
    if (modifier == tmIndexes) {
      ended_ = true;
      return;
    }
    numbered_ = documentNumbered_ && modifier != tmTitlePage && modifier != tmForeword;
    if (modifier == tmTitlePage) titlePage_ = true;
    makesNote = modifier != tmContents;
  }
  DoFootNotes();
  if (makesNote) DoLevel(tag.attributes, level, numbered_);
}

void THtmlConverter::Font(const TTagEvent& tag) {
  if (!tag.closing) {
    OpenFont(tag);
  } else if (!fonts_.empty()) {
    CloseFont();
  }
}

// A Greek or Hebrew font opens a run of the language; a transliteration
// font is written in italics.
void THtmlConverter::OpenFont(const TTagEvent& tag) {
  TSpanAction action;
  const QString face = ScanForKeyWord(tag.attributes, QStringLiteral("face"));
  const int font = HtmlFontNumber(face);
  if (!face.isEmpty() && font == hfNone && face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) != 0)
    problems_ << QStringLiteral("Unknown Font: ") + face;
  if (font == hfQelGrk || font == hfKoine || font == hfGreek) {
    action.languageCode = kGreekCode;
    action.language = hlGreek;
  } else if (font == hfQelHeb || font == hfGideon || font == hfHebrew) {
    action.languageCode = kHebrewCode;
    action.language = hlHebrew;
  } else if (font == hfGreekTl || font == hfHebrewTl || font == hfScholar) {
    action.languageCode = kItalicCode;
  }
  action.language = action.language == hlNone ? language_ : action.language;
  action.font = font != hfNone ? font : font_;
  if (!action.languageCode.isEmpty()) OpenLanguage(action.language, action.font, action.languageCode);
  if (tag.attributes.startsWith(QLatin1String("size="), Qt::CaseInsensitive)) {
    SetFontSize(tag.attributes.mid(5));
    action.size = true;
  }
  if (!tag.empty) fonts_.push_back(action);
}

void THtmlConverter::SetFontSize(const QString& value) {
  const int size = FontSizeState(value, wordDocument_);
  SetState(sBig, true);
  SetState(sSmall, true);
  if (size != sNone) SetState(size, false);
}

// The closing tag undoes what its opening tag did; the language and font
// of the font around it apply again.
void THtmlConverter::CloseFont() {
  const TSpanAction action = fonts_.back();
  fonts_.pop_back();
  if (!action.languageCode.isEmpty()) paragraph_ += action.languageCode;
  const TSpanAction outer = fonts_.empty() ? TSpanAction{} : fonts_.back();
  language_ = outer.language;
  font_ = outer.font;
  if (action.size) {
    SetState(sBig, true);
    SetState(sSmall, true);
  }
}

void THtmlConverter::LanguageSpan(const TTagEvent& tag) {
  if (tag.closing) {
    paragraph_ += LanguageCode(language_);
    language_ = hlNone;
    font_ = hfNone;
    return;
  }
  const int lang = GetLanguage(tag.attributes);
  const int language = SpanLanguage(tag.name, lang);
  int font = hfNone;
  if (language == hlGreek) {
    font = SpanFont(tag.attributes, lang == hlGreek ? hfKoine : hfQelGrk,
                    {hfQelGrk, hfKoine, hfGreek, hfGreekTl}, QStringLiteral("Greek"),
                    QStringLiteral("QelGrk"), tag.lineNumber);
  } else if (language == hlHebrew) {
    font = SpanFont(tag.attributes, lang == hlHebrew ? hfGideon : hfQelHeb,
                    {hfQelHeb, hfGideon, hfHebrew, hfHebrewTl}, QStringLiteral("Hebrew"),
                    QStringLiteral("QelHeb"), tag.lineNumber);
  }
  if (!tag.empty) OpenLanguage(language, font, LanguageCode(language));
}

void THtmlConverter::Span(const TTagEvent& tag) {
  if (!tag.closing) {
    OpenSpan(tag);
  } else if (!spans_.empty()) {
    CloseSpan();
  }
}

// A red span is underlined, an upper-case one capitalised; a span of class
// "footnotenumber" gives the number of the footnote that follows.
void THtmlConverter::OpenSpan(const TTagEvent& tag) {
  TSpanAction action;
  const QString style = ScanForKeyWord(tag.attributes, QStringLiteral("style")).remove(u' ');
  if (style.contains(QLatin1String("color:red"))) {
    SetState(sUnderline, false);
    action.underline = true;
  }
  if (style.contains(QLatin1String("uppercase"))) {
    action.uppercase = true;
    uppercase_ = true;
  }
  if (ClassModifier(tag.attributes) == tmFootnoteNumber) {
    paragraph_.clear();
    prefixLength_ = 0;
    footnoteNumber_.clear();
    collectingNumber_ = true;
    action.footnoteNumber = true;
  }
  if (!tag.empty) spans_.push_back(action);
}

void THtmlConverter::CloseSpan() {
  const TSpanAction action = spans_.back();
  spans_.pop_back();
  if (action.underline) SetState(sUnderline, true);
  if (action.uppercase) uppercase_ = false;
  if (action.footnoteNumber) collectingNumber_ = false;
}

// A footnote given whole in the tag: its marker goes behind the text, its
// text to the footnotes of the division.
void THtmlConverter::FootnoteElement(const TTagEvent& tag) {
  if (tag.closing) return;
  QString id = ScanForKeyWord(tag.attributes, QStringLiteral("id"));
  id.remove(QRegularExpression(QStringLiteral("[\\[\\]]")));
  paragraph_.insert(AfterLastNonBlank(paragraph_), QStringLiteral(" {") + id + QStringLiteral("}"));
  footnotes_ << QStringLiteral("{") + id + QStringLiteral("} ") +
                    ScanForKeyWord(tag.attributes, QStringLiteral("text"));
}

void THtmlConverter::Note(const TTagEvent& tag) {
  paragraph_ += tag.closing ? QStringLiteral("}") : QStringLiteral("{");
}

// The passage of the element becomes a link; the element's own text is
// left out. A passage that cannot be read is marked for review.
void THtmlConverter::ScriptureReference(const TTagEvent& tag) {
  if (tag.closing) return;
  const QString passage = ScanForKeyWord(tag.attributes, QStringLiteral("passage"));
  QString link = FormatPassage(passage, run_.associatedBible, apocrypha_, bookNames_);
  if (link.isEmpty()) link = passage + QStringLiteral("???");
  // The passage's chapter and verse stay together ("#Mt 19 :51???" would be
  // read again as a link to the chapter when the paragraph keeps its lines).
  link.replace(QLatin1String(" :"), QLatin1String(":"));
  paragraph_ += QStringLiteral(" {\\\\") + link + QStringLiteral("\\\\} ");
  if (!tag.empty) StartSkip({tag.number});
}

// A section number ("ln"): the next in sequence, or its id, which is
// reported when it is no number or out of sequence.
void THtmlConverter::SectionNumber(const TTagEvent& tag) {
  if (tag.closing) return;
  const QString id = ScanForKeyWord(tag.attributes, QStringLiteral("id"));
  int number = section_ + 1;
  if (!id.isEmpty()) {
    bool numeric = false;
    const int given = id.toInt(&numeric);
    if (!numeric) {
      problems_ << QStringLiteral("Invalid Loeb Number. <") + id + QLatin1Char('>');
    } else {
      if (given != number)
        problems_ << QStringLiteral("Sequence Error in Loeb Numbers. <") + id + QLatin1Char('>');
      number = given;
    }
  }
  section_ = number;
  paragraph_ += QStringLiteral(" \\!\\@(") + QString::number(number) + QStringLiteral(")\\@\\!");
}

// A page break shows its page: the "n" attribute, else the next number.
void THtmlConverter::PageBreak(const TTagEvent& tag) {
  if (tag.closing) return;
  QString n = ScanForKeyWord(tag.attributes, QStringLiteral("n"));
  ++page_;
  if (n.isEmpty()) {
    n = QString::number(page_);
  } else {
    bool numeric = false;
    const int given = n.toInt(&numeric);
    if (numeric) page_ = given;
  }
  paragraph_ += QStringLiteral(" \\!\\@[p") + n + QStringLiteral("]\\@\\! ");
}

}  // namespace

int HtmlTagNumber(const QString& name) {
  return Tag(name.toLatin1().constData());
}

QString GetItem(QString& text) {
  QString item;
  if (text.startsWith(u'<')) {
    const qsizetype end = text.indexOf(u'>');
    item = end < 0 ? text : text.left(end + 1);
  } else {
    const qsizetype next = text.indexOf(u'<');
    item = next < 0 ? text : text.left(next);
  }
  text.remove(0, item.size());
  item.replace(QStringLiteral(". . ."), QStringLiteral("…"));
  return item;
}

QString ScanForKeyWord(const QString& attributes, const QString& keyword) {
  QString text = attributes;
  text.replace(u'=', u' ');
  QStringList tokens;
  qsizetype i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i].isSpace()) ++i;
    if (i >= text.size()) break;
    if (text[i] == u'"' || text[i] == u'\'') {
      const QChar quote = text[i];
      const qsizetype end = text.indexOf(quote, i + 1);
      tokens << (end < 0 ? text.mid(i + 1) : text.mid(i + 1, end - i - 1));
      i = end < 0 ? text.size() : end + 1;
    } else {
      const qsizetype start = i;
      while (i < text.size() && !text[i].isSpace()) ++i;
      tokens << text.mid(start, i - start);
    }
  }
  for (qsizetype k = 0; k < tokens.size(); k += 2) {
    if (tokens[k].compare(keyword, Qt::CaseInsensitive) != 0) continue;
    QString value = k + 1 < tokens.size() ? tokens[k + 1] : QString();
    if (keyword.compare(QLatin1String("dictionary"), Qt::CaseInsensitive) == 0 && value.isEmpty())
      return QStringLiteral("true");
    static const QStringList keepCase = {QStringLiteral("title"), QStringLiteral("font"),
                                         QStringLiteral("passage"), QStringLiteral("text"),
                                         QStringLiteral("face")};
    if (!keepCase.contains(keyword.toLower())) value = value.toLower();
    return value;
  }
  return {};
}

int GetTagModifier(const QString& text) {
  static const QStringList modifiers = {QStringLiteral("contents"),  QStringLiteral("footnote"),
                                        QStringLiteral("foreward"),  QStringLiteral("indexes"),
                                        QStringLiteral("titlepage"), QStringLiteral("footnotenumber")};
  return static_cast<int>(modifiers.indexOf(text.trimmed().toLower())) + 1;
}

int GetLanguage(const QString& attributes) {
  const QString lang = ScanForKeyWord(attributes, QStringLiteral("lang"));
  if (lang == QLatin1String("gr")) return hlGreek;
  if (lang == QLatin1String("he")) return hlHebrew;
  if (lang == QLatin1String("la")) return hlLatin;
  return hlNone;
}

QString ReplaceMetaCharacters(const QString& text, QStringList& undefined) {
  QString result = text;
  for (qsizetype i = result.size() - 2; i >= 0; --i) {
    if (result[i] != u'&') continue;
    const qsizetype end = result.indexOf(u';', i + 1);
    if (end < 0) continue;
    const QString entity = result.mid(i, end - i + 1);
    // An entity name holds no blank: "Q&A; ..." is text.
    if (entity.contains(u' ') || entity.size() < 3) continue;
    QChar ch(0xFFFF);
    if (entity.startsWith(QLatin1String("&#"))) {
      if (entity.size() <= 8) {
        ch = HtmlMetaCharacterToUnicode(entity);
        if (ch.isSurrogate()) ch = QChar(QChar::ReplacementCharacter);
        if (ch == QChar(0xA0)) ch = QChar(u' ');
      }
    } else {
      ch = NamedEntity(entity.mid(1, entity.size() - 2));
    }
    if (ch == QChar(0xFFFF)) {
      AddOnce(undefined, entity);
      continue;
    }
    result.replace(i, entity.size(), ch);
  }
  return result;
}

void ProcessHtml(QStringList& lines, QStringList& problems, THtmlRun& run) {
  THtmlConverter converter(problems, run);
  converter.Run(lines);
}
