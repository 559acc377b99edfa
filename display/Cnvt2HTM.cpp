#include "display/Cnvt2HTM.h"

#include <array>

#include "core/Common.h"
#include "core/DLLMisc.h"
#include "core/StrngLst.h"
#include "display/BMCompare.h"
#include "modules/GrkHeb.h"

namespace {

struct TTag {
  const char16_t* code;
  const char* open;
  const char* close;
};

// The markup codes that become tags. "\~" and "\^" (Greek and Hebrew
// stretches) have none and stay in the text; so does every other code.
constexpr std::array<TTag, 7> kTags = {{
    {u"\\\\", "<b>", "</b>"},
    {u"\\@", "<i>", "</i>"},
    {u"\\%", "<u>", "</u>"},
    {u"\\_", "<b><u>", "</u></b>"},
    {u"\\;", "<i>", "</i>"},
    {u"\\!", "<small>", "</small>"},
    {u"\\$", "<big><b>", "</b></big>"},
}};
// Braces enclose small text; they take part in the nesting as a code of
// their own.
constexpr TTag kBraces = {u"{", "<small>", "</small>"};

const TTag* FindTag(QStringView code) {
  for (const TTag& tag : kTags)
    if (code == QStringView(tag.code)) return &tag;
  return nullptr;
}

QString Escaped(QChar c) {
  switch (c.unicode()) {
    case u'<':
      return QStringLiteral("&lt;");
    case u'>':
      return QStringLiteral("&gt;");
    case u'&':
      return QStringLiteral("&amp;");
    default:
      return QString(c);
  }
}

// The styles open at a point of the note, innermost last.
class TOpenTags {
 public:
  QString OpenAll() const {
    QString out;
    for (const TTag* tag : open_) out += QLatin1String(tag->open);
    return out;
  }
  QString CloseAll() const {
    QString out;
    for (auto it = open_.crbegin(); it != open_.crend(); ++it) out += QLatin1String((*it)->close);
    return out;
  }
  bool IsOpen(const TTag* tag) const { return open_.contains(tag); }
  QString Open(const TTag* tag) {
    open_.append(tag);
    return QLatin1String(tag->open);
  }
  // Closes the style; the styles opened inside it close first and open
  // again after it.
  QString Close(const TTag* tag) {
    const qsizetype at = open_.indexOf(tag);
    QList<const TTag*> inner = open_.mid(at + 1);
    QString out;
    for (auto it = inner.crbegin(); it != inner.crend(); ++it) out += QLatin1String((*it)->close);
    out += QLatin1String(tag->close);
    open_ = open_.first(at);
    for (const TTag* again : inner) out += Open(again);
    return out;
  }

 private:
  QList<const TTag*> open_;
};

// One line with its codes turned into tags and its text escaped; the styles
// still open at its end are closed there and opened again on the next line.
QString TagLine(const QString& line, TOpenTags& open) {
  const int n = static_cast<int>(line.size());
  int i = 0;
  QString out;
  while (i < n && line[i] == u' ') out += line[i++];
  out += open.OpenAll();
  while (i < n) {
    const QChar c = line[i];
    if (c == u'\\' && i + 1 < n) {
      const QStringView code = QStringView(line).mid(i, 2);
      if (const TTag* tag = FindTag(code)) {
        out += open.IsOpen(tag) ? open.Close(tag) : open.Open(tag);
      } else {
        out += QLatin1Char('\\') + Escaped(line[i + 1]);
      }
      i += 2;
      continue;
    }
    if (c == u'{') {
      out += open.Open(&kBraces) + QLatin1Char('{');
    } else if (c == u'}' && open.IsOpen(&kBraces)) {
      out += QLatin1Char('}') + open.Close(&kBraces);
    } else {
      out += Escaped(c);
    }
    ++i;
  }
  return out + open.CloseAll();
}

void MarkParagraphsAndPoetry(QStringList& lines) {
  bool poetry = false;
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    line.remove(QLatin1String("!!"));
    if (!line.isEmpty() || i == 0) {
      const qsizetype code = line.indexOf(QLatin1Char('\\'));
      const QStringView which = code >= 0 ? QStringView(line).mid(code, 2) : QStringView();
      if (which == u"\\=") {
        line = poetry ? QStringLiteral("<p>") : QStringLiteral("<br>");
        poetry = true;
      } else if (which == u"\\+" || which == u"\\-") {
        line = poetry ? QStringLiteral("<p>") : QString();
        poetry = false;
      }
    }
    if (line.isEmpty()) {
      if (i > 0 && !poetry) lines[i - 1] += QStringLiteral("</p>");
    } else {
      if (!poetry && GetLineInStringList(lines, i - 1).isEmpty()) line.prepend(QStringLiteral("<p>"));
      if (poetry) line = FormatPoetryLine(line);
    }
    lines[i] = line;
  }
}

}  // namespace

QString FormatPoetryLine(const QString& line) {
  if (line.contains(QLatin1String("<br>"))) return line;
  const int first = Verify(line, QStringLiteral(" "));
  const int blanks = first == 0 ? static_cast<int>(line.size()) : first - 1;
  return QStringLiteral("<br>") + QStringLiteral("&nbsp;").repeated(blanks) + line.mid(blanks);
}

void ConvertToHtml(QStringList& lines) {
  DeleteNoteIndexMarkers(lines);
  ExpandBookAbbreviations(lines);
  ConvertQELGreekHebrewToUnicode(lines);
  TOpenTags open;
  for (QString& line : lines) {
    // A line that opens with a brace starts on a line of its own.
    const bool breakBefore = line.startsWith(QLatin1Char('{'));
    line.replace(QLatin1String("\\\\#"), QLatin1String("\\\\"));
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    line = TagLine(line, open);
    if (breakBefore) line.prepend(QStringLiteral("<br>"));
  }
  MarkParagraphsAndPoetry(lines);
  lines.prepend(QStringLiteral("<html>"));
  lines.append(QStringLiteral("</html>"));
}

void DeleteHtmlHeaders(QStringList& lines) {
  for (int i = static_cast<int>(lines.size()) - 2; i >= 0; --i) {
    if (lines[i] == u"</html>" && lines[i + 1] == u"<html>") lines.remove(i, 2);
  }
}
