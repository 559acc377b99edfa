/*
 * Rewrites a note line by line through a table of word replacements. UpdateOldEnglish cleans the
 * hyphens, then passes each line outside a kept passage to UpdateLine, which hides protected
 * words, runs kRows from top to bottom with ApplyRow, brings the protected words back and repairs
 * phrases the rows left awkward. Each row works on the output of the rows before it, so the order
 * of the table is part of the logic, and later steps look for the "*" marks that earlier ones
 * leave. The kept-passage flag is the only state carried from line to line.
 */
#include "converters/OldEnglish.h"

#include <vector>

#include "converters/CnvtDorvek.h"
#include "converters/Sermonix.h"
#include "core/Common.h"
#include "core/UniCode.h"

namespace {

// kAlways rows run on every call, kExtended rows only when the caller sets `extended`, and kDorvek
// rows only when IsDorvek holds for the note set.
enum TRowUse { kAlways, kExtended, kDorvek };

struct TRow {
  const char16_t* key;  // small letters; a leading or trailing "*" drops a word boundary
  // Written without the mark and mostly in small letters: InCase fits the capitals and ApplyRow
  // adds the "*". Alternatives are separated by "/" and all go into the text.
  const char16_t* replacement;
  TRowUse use;
};

// Longer and irregular forms must stand above the general endings. "cometh" becomes "comes*" by
// its own row, where "*eth" alone would give "coms*"; likewise "giveth" would end as "givs*".
// "well nigh" stands above "nigh" so that it gives "almost*" and not "well near*". Some rows feed
// others: "canst not" becomes "can* not", which the row "can* not" turns into "cannot*";
// "whithersoever" becomes "whitherever*" and then "wherever**", as each hit adds its own mark.
const TRow kRows[] = {
    {u"*soever", u"ever", kAlways},
    {u" 1 ", u" I/1 ", kAlways},
    {u"aright", u"properly", kAlways},
    {u"acceptation", u"acceptance", kAlways},
    {u"adjure", u"implore", kAlways},
    {u"avowal", u"affirmation", kAlways},
    {u"aforetime", u"previously", kAlways},
    {u"anon", u"immediately", kAlways},
    {u"antepast", u"foretaste", kAlways},
    {u"anybody", u"anyone", kAlways},
    {u"art", u"are/art/skill", kAlways},
    {u"ass", u"donkey", kAlways},
    {u"aught", u"anything", kAlways},
    {u"avow", u"affirm", kAlways},
    {u"avowed", u"affirmed", kAlways},
    {u"aye", u"indeed", kAlways},
    {u"ay", u"indeed", kAlways},
    {u"bare", u"mere/bore/bear/bare", kAlways},
    {u"beatific", u"beautiful", kAlways},
    {u"beauteous", u"beautiful", kAlways},
    {u"begat", u"fathered/fostered", kAlways},
    {u"believeth", u"believes", kAlways},
    {u"bethink", u"remember", kAlways},
    {u"betwixt", u"between", kAlways},
    {u"boon", u"blessing", kAlways},
    {u"unbloody", u"bloodless", kAlways},
    {u"candlestick", u"lampstand", kAlways},
    {u"came not", u"did not come", kAlways},
    {u"can’t", u"cannot", kAlways},
    {u"canst", u"can", kAlways},
    {u"can* not", u"cannot", kAlways},
    {u"can not", u"cannot", kAlways},
    {u"cannot you", u"can you not", kAlways},
    {u"cant", u"pious platitudes/cant", kAlways},
    {u"captivity", u"captives/captivity", kAlways},
    {u"celebrated", u"famous/celebrated", kAlways},
    {u"charity", u"love/charity", kAlways},
    {u"*cometh", u"comes", kAlways},
    {u"chambering", u"lust", kAlways},
    {u"coining", u"coming", kAlways},
    {u"clearness", u"clarity", kAlways},
    {u"comely", u"beauty/fair/attractive", kAlways},
    {u"comeliness", u"beauty", kAlways},
    {u"comfortable", u"comforting/able", kAlways},
    {u"commence", u"begin", kAlways},
    {u"commenced", u"begun", kAlways},
    {u"commencement", u"beginning", kAlways},
    {u"complacency", u"complacency/satisfaction/passively", kAlways},
    {u"conjure", u"conjure/implore", kAlways},
    {u"convince", u"convict", kExtended},
    {u"convinced", u"convicted", kExtended},
    {u"count", u"consider/count/think", kAlways},
    {u"counts", u"considers/counts/thinks", kAlways},
    {u"corn", u"grain", kAlways},
    {u"deeps", u"depths/deeps", kAlways},
    {u"defense", u"defence", kAlways},
    {u"deign", u"condescend", kAlways},
    {u"deigned", u"condescended", kAlways},
    {u"deigns", u"condescends", kAlways},
    {u"delicious", u"delightful/delicious", kAlways},
    {u"devils", u"demons", kAlways},
    {u"didst", u"did", kAlways},
    {u"digged", u"dug", kAlways},
    {u"disbelieve", u"reject/doubt", kAlways},
    {u"disinterested", u"disinterested/neutral/selfless", kAlways},
    {u"disquietude", u"turmoil", kAlways},
    {u"distrust", u"doubt", kAlways},
    {u"divers", u"various", kAlways},
    {u"don’t", u"do not", kAlways},
    {u"didn’t", u"did not", kAlways},
    {u"doth", u"does", kAlways},
    {u"dost", u"do", kAlways},
    {u"doeth", u"does", kAlways},
    {u"emmet", u"ant", kAlways},
    {u"ere", u"before", kAlways},
    {u"erst", u"before", kAlways},
    {u"e’en", u"even", kAlways},
    {u"e’er", u"ever", kAlways},
    {u"elias", u"elijah", kAlways},
    {u"effectual", u"effective/effectual", kAlways},
    {u"effectually", u"effectively/effectually", kAlways},
    {u"esaias", u"isaiah", kAlways},
    {u"eshew", u"avoid", kAlways},
    {u"eliseus", u"elisha", kAlways},
    {u"entail", u"permanent/secured/entail", kAlways},
    {u"entailed", u"permanent/secured/entailed", kAlways},
    {u"everybody", u"everyone", kAlways},
    {u"exceeding", u"extremely/exceeding", kAlways},
    {u"exceedingly", u"extremely", kAlways},
    {u"excellences", u"excellencies", kAlways},
    {u"excited", u"aroused", kAlways},
    {u"experimental", u"experiential/practical", kAlways},
    {u"experimentally", u"from/by experience/practically", kAlways},
    {u"fain", u"gladly", kAlways},
    {u"fancy", u"imagine/fantasy", kAlways},
    {u"frames", u"conditions/moods/feelings/emotions", kAlways},
    {u"fraught", u"full of", kAlways},
    {u"fulfill", u"fulfil", kAlways},
    {u"foemen", u"foes", kAlways},
    {u"foeman", u"foe", kAlways},
    {u"forsooth", u"truly", kAlways},
    {u"gaol", u"jail", kAlways},
    {u"gaoler", u"jailer", kAlways},
    {u"gainsayer", u"critic", kAlways},
    {u"gainsayers", u"critics", kAlways},
    {u"gainsaying", u"opposition/hostile/gainsaying", kAlways},
    {u"ghost", u"spirit", kAlways},
    {u"giveth", u"gives", kAlways},
    {u"goodliness", u"goodness", kAlways},
    {u"graven", u"engraven/carved", kAlways},
    {u"harlot", u"prostitute", kAlways},
    {u"harlots", u"prostitutes", kAlways},
    {u"harken", u"listen", kAlways},
    {u"harkened", u"listened", kAlways},
    {u"hazards", u"costs/hazards", kAlways},
    {u"he that", u"he who", kAlways},
    {u"hearkened", u"listened", kAlways},
    {u"hark", u"listen", kAlways},
    {u"hast", u"has", kAlways},
    {u"hadst", u"had", kAlways},
    {u"hath", u"has", kAlways},
    {u"hearken", u"listen", kAlways},
    {u"hearkens", u"listens", kAlways},
    {u"heretofore.", u"before", kAlways},
    {u"heritage", u"inheritance/heritage", kAlways},
    {u"hid", u"hidden", kAlways},
    {u"hither", u"here/near", kAlways},
    {u"hitherto", u"so far", kAlways},
    {u"howbeit", u"however", kAlways},
    {u"hurt", u"hurt/harm", kAlways},
    {u"hurtful", u"harmful", kAlways},
    {u"husbandman", u"farmer/gardener", kAlways},
    {u"immanuel", u"emmanuel", kAlways},
    {u"inheritor", u"heir", kAlways},
    {u"inheritors", u"heirs", kAlways},
    {u"inmost", u"innermost", kAlways},
    {u"instance", u"example/case/instance", kAlways},
    {u"instances", u"examples/instances/cases", kAlways},
    {u"intercourse", u"communion/fellowship", kAlways},
    {u"is but", u"is only/but", kAlways},
    {u"it be", u"it is/are/be", kExtended},
    {u"jeremy", u"jeremiah", kAlways},
    {u"joyous", u"joyful", kAlways},
    {u"kinsfolk", u"relatives", kAlways},
    {u"l", u"I", kAlways},
    {u"lately", u"recently/lately", kAlways},
    {u"lieth", u"lies", kAlways},
    {u"like to", u"like to", kAlways},
    {u"likened", u"compared", kAlways},
    {u"liveth", u"lives", kAlways},
    {u"losed", u"released/losed", kAlways},
    {u"loveth", u"loves", kAlways},
    {u"manifest", u"reveal/ed/obvious", kAlways},
    {u"manifested", u"revealed", kAlways},
    {u"manifesting", u"revealing", kAlways},
    {u"manifestly", u"obviously", kAlways},
    {u"manifests", u"reveals", kAlways},
    {u"manifold", u"various", kAlways},
    {u"mark", u"notice/note/see/mark/sign/characteristic", kAlways},
    {u"marked", u"noted/seen/marked", kAlways},
    {u"mass", u"majority/mass", kAlways},
    {u"mayeth", u"may", kAlways},
    {u"mayest", u"may", kAlways},
    {u"meanest", u"lowliest", kAlways},
    {u"meanness", u"baseness", kAlways},
    {u"meat", u"food/meat", kAlways},
    {u"melchisedec", u"melchizedek", kAlways},
    {u"messias", u"messiah", kAlways},
    {u"mine", u"mine", kExtended},
    {u"ministrations", u"ministry", kAlways},
    {u"mistrust", u"doubt/suspicion", kAlways},
    {u"mouldering", u"rotting", kAlways},
    {u"nay", u"indeed/no", kAlways},
    {u"needful", u"necessary/required", kAlways},
    {u"not", u"not", kDorvek},
    {u"noisome", u" noxious", kAlways},
    {u"nobody", u"no one", kAlways},
    {u"none", u"none/not one/no", kExtended},
    {u"nought", u"nothing", kAlways},
    {u"offense", u"offence", kAlways},
    {u"ofttimes", u"often", kAlways},
    {u"oftentimes", u"often", kAlways},
    {u"on a sudden", u"suddenly", kAlways},
    {u"o’ver", u"over", kAlways},
    {u"passeth", u"passes", kAlways},
    {u"peculiar", u"particular/unique", kAlways},
    {u"peculiarly", u"particularly", kAlways},
    {u"peradventure", u"perhaps", kAlways},
    {u"persons", u"people", kExtended},
    {u"plenteous", u"plentiful", kAlways},
    {u"proved", u"proved/n", kExtended},
    {u"pshaw", u"nonsense", kAlways},
    {u"publican", u"tax collector", kAlways},
    {u"publicans", u"tax collectors", kAlways},
    {u"publish", u"proclaim", kAlways},
    {u"quietude", u"tranquillity", kAlways},
    {u"realise", u"experience/believe", kAlways},
    {u"realises", u"experienced/believed", kAlways},
    {u"realize", u"experience/believe", kAlways},
    {u"realized", u"experienced/believed", kAlways},
    {u"recollect", u"remember", kAlways},
    {u"recollects", u"remembers", kAlways},
    {u"recollected", u"remembered", kAlways},
    {u"recollection", u"memory", kAlways},
    {u"recollections", u"memories", kAlways},
    {u"reckon", u"consider/deal/count/think", kAlways},
    {u"reckoned", u"considered/dealt/counted/thought", kAlways},
    {u"recompence", u"repay/reward/punishment", kAlways},
    {u"recompense", u"repay/reward/punishment", kAlways},
    {u"recompensed", u"repaid/rewarded/punished", kAlways},
    {u"relations", u"relatives/relationships", kAlways},
    {u"reverse", u"opposite/reverse", kAlways},
    {u"round", u"around", kExtended},
    {u"sabbath", u"sunday/sabbath", kExtended},
    {u"sabaoth", u"hosts", kAlways},
    {u"saith", u"says", kAlways},
    {u"salute", u"greet", kAlways},
    {u"saluted", u"greeted", kAlways},
    {u"sayest", u"says", kAlways},
    {u"scouted", u"scorned", kAlways},
    {u"seeth", u"sees", kAlways},
    {u"sensible", u"aware/sensitive/sensible", kAlways},
    {u"insensibility", u"unconsciousness/insensitivity", kAlways},
    {u"shalt", u"shall", kAlways},
    {u"shew", u"show", kAlways},
    {u"shewed", u"showed", kAlways},
    {u"shouldest", u"should", kAlways},
    {u"signifies", u"means/indicates/signifies", kAlways},
    {u"smite", u"strike", kAlways},
    {u"smites", u"strikes", kAlways},
    {u"smitten", u"stricken", kAlways},
    {u"smote", u"struck", kAlways},
    {u"sodomite", u"homosexual", kAlways},
    {u"sodomites", u"homosexuals", kAlways},
    {u"somebody", u"someone", kAlways},
    {u"sore", u"severe/grevious/sore", kAlways},
    {u"sorely", u"severely/greviously", kAlways},
    {u"sort", u"kind", kAlways},
    {u"sorts", u"kinds", kAlways},
    {u"spake", u"spoke", kAlways},
    {u"station", u"position/station", kAlways},
    {u"stead", u"place", kAlways},
    {u"straitened", u"constrained", kAlways},
    {u"succour", u"help", kAlways},
    {u"sundry", u"various", kAlways},
    {u"that which", u"what", kAlways},
    {u"thee", u"you", kAlways},
    {u"there be", u"there is/are/be", kExtended},
    {u"thereby", u"by it", kAlways},
    {u"them that", u"those who/them that", kExtended},
    {u"those that", u"those who", kAlways},
    {u"thence", u"to there", kAlways},
    {u"therefrom", u"from it", kAlways},
    {u"therein", u"in it", kAlways},
    {u"thereof", u"of it", kAlways},
    {u"thereon", u"on it", kAlways},
    {u"thereto", u"to it", kAlways},
    {u"thereunto", u"to it", kAlways},
    {u"therewith", u"with it", kAlways},
    {u"thine", u"your/s", kAlways},
    {u"they who", u"those who", kAlways},
    {u"they that", u"those who", kAlways},
    {u"thither", u"there", kAlways},
    {u"thou", u"you", kAlways},
    {u"tile", u"the", kAlways},
    {u"timbrel", u"tambourine", kAlways},
    {u"timbrels", u"tambourines", kAlways},
    {u"token", u"sign/token", kAlways},
    {u"tokens", u"signs/tokens", kAlways},
    {u"troublous", u"troublesome", kAlways},
    {u"trow", u"think", kAlways},
    {u"thy", u"your", kAlways},
    {u"thyself", u"yourself", kAlways},
    {u"till", u"until", kAlways},
    {u"tis", u"it is", kExtended},
    {u"twas", u"it was", kExtended},
    {u"twere", u"t were", kAlways},
    {u"unto", u"to", kAlways},
    {u"unhumbled", u"proud", kAlways},
    {u"unfeignedly", u"sincerely", kAlways},
    {u"vail", u"veil", kAlways},
    {u"vainglory", u"conceit/pride", kAlways},
    {u"vainglorious", u"conceited/proud", kAlways},
    {u"vain glory", u"conceit/pride", kAlways},
    {u"verily", u"truly", kAlways},
    {u"vouchsafe", u"bestow", kAlways},
    {u"vouchsafes", u"bestows", kAlways},
    {u"vouchsafed", u"bestowed", kAlways},
    {u"want", u"lack/need/want", kAlways},
    {u"wants", u"needs/wants", kAlways},
    {u"wantonness", u"lewdness/gluttony", kAlways},
    {u"well nigh", u"almost", kAlways},
    {u"nigh", u"near", kAlways},
    {u"whence", u"from where", kAlways},
    {u"wast", u"were", kAlways},
    {u"wert", u"was", kAlways},
    {u"whereby", u"how/by which", kAlways},
    {u"wherefore", u"why/therefore/so that", kAlways},
    {u"wherein", u"in which/when/where", kAlways},
    {u"whereof", u"of which", kAlways},
    {u"whereon", u"in which", kAlways},
    {u"wherewith", u"how/by which", kAlways},
    {u"whither", u"where", kAlways},
    {u"whitherever", u"wherever", kAlways},
    {u"wilt", u"will", kAlways},
    {u"withal", u"as well/also", kAlways},
    {u"whoremonger", u"fornicator", kAlways},
    {u"whoremongers", u"fornicators", kAlways},
    {u"whoso", u"whoever", kAlways},
    {u"wont", u"accustomed", kAlways},
    {u"wouldest", u"would/wish to", kAlways},
    {u"wouldn’t", u"would not", kAlways},
    {u"wrought", u"accomplished/performed/worked/created", kAlways},
    {u"yea", u"yes", kAlways},
    {u"ye", u"you", kAlways},
    {u"yon", u"that", kAlways},
    {u"*cheth", u"ches", kAlways},
    {u"*dst", u"d", kAlways},
    {u"*ldest", u"ld", kAlways},
    {u"*ieth", u"*ies", kAlways},
    {u"*eth", u"s", kAlways},
};

// Words the endings of the table must not touch, hidden while it runs.
struct TProtected {
  const char16_t* word;
  // The word with "$" put in, which breaks up the letters a key would match. UpdateLine searches
  // for this form to restore the word, so two entries must not share one.
  const char16_t* hidden;
};
// Without this list the row "*eth" would turn "teeth" into "tes*" and "Nazareth" into "Nazars*",
// "*dst" would turn "midst" into "mid*", and "*ldest" would turn "oldest" into "old*". A new
// ending in kRows may need new entries here. "so as to" must stay in the list, since UpdateLine
// hangs another replacement on it.
const TProtected kProtected[] = {{u"teeth", u"t$$th"},       {u"Mark", u"Mar$k"},
                                 {u"Seth", u"Se$th"},        {u"midst", u"mid$t"},
                                 {u"Nazareth", u"Nazar$th"}, {u"Mephibosheth", u"Mephibosh$th"},
                                 {u"oldest", u"olde$t"},     {u"so as to", u"so as$ to"}};

// A line that holds "\=" opens a kept passage; the next line holding "\-"
// or "\+" closes it. Both lines are kept too.
class TKeptPassages {
 public:
  // Has to see each line of the note once and in order, as the answer depends on the lines before.
  bool Kept(const QString& line) {
    // A line that closes a passage is not tested for "\=", so it cannot open the next one. A
    // passage with no closing line runs to the end of the note.
    if (kept_) {
      if (line.contains(QLatin1String("\\-")) || line.contains(QLatin1String("\\+"))) kept_ = false;
      return true;
    }
    if (line.contains(QLatin1String("\\="))) {
      kept_ = true;
      return true;
    }
    return false;
  }

 private:
  bool kept_ = false;
};

// The replacement written with the case of the text it replaces.
QString InCase(const QString& original, const QString& key, const QString& replacement) {
  // Only the matched text counts, not the whole word: in "Walketh" the ending "eth" is small, so
  // the result is "Walks*".
  if (original.isEmpty() || !IsUpper(original[0])) return replacement;
  // Tested before the single capital, which would also fit: "HATH" gives "HAS*", while "Hath"
  // gives "Has*".
  if (original == key.toUpper()) return replacement.toUpper();
  QString result = replacement;
  // Only the first of several alternatives gets the capital: "Art" becomes "Are/art/skill*".
  if (!result.isEmpty()) result[0] = result[0].toUpper();
  return result;
}

// Searches a small-letter copy and edits the original at the same offsets, so the capitals outside
// a match stay as they are.
QString ApplyRow(QString s, const TRow& row) {
  QString key = QString::fromUtf16(row.key);
  const bool inside = key.startsWith(u'*');
  const bool prefix = key.size() > 1 && key.endsWith(u'*');
  if (inside) key = key.mid(1);
  if (prefix) key.chop(1);
  const qsizetype f = key.size();
  QString lower = s.toLower();
  const qsizetype g = lower.indexOf(key);
  // An empty key would match at every position, so it leaves here. g is the first match in the
  // untouched line; edits happen at or to the right of it, so it holds as the lower bound of the
  // loop.
  if (f == 0 || g < 0) return s;
  // As "*" is no letter, a changed word still has a word boundary behind it, and later rows can
  // match it.
  const QString replacement = QString::fromUtf16(row.replacement) + u'*';
  // Goes from right to left so that a replacement of another length does not shift the places
  // still to be visited, and so that a replacement holding its own key, as "art" to
  // "are/art/skill", is not matched again by the same row.
  for (qsizetype h = lower.size() - f; h >= g; --h) {
    if (QStringView(lower).mid(h, f) != key) continue;
    // IsWhiteSpace counts from 1, so h names the character just before the match and h + f + 1 the
    // one just behind it. In "and thou art" the key "thou" is at h = 4: position 4 is the blank at
    // index 3, and 4 + 4 + 1 = 9 is the blank at index 8.
    if (!inside && !IsWhiteSpace(lower, static_cast<int>(h))) continue;
    if (!prefix && !IsWhiteSpace(lower, static_cast<int>(h + f + 1))) continue;
    s.replace(h, f, InCase(s.mid(h, f), key, replacement));
    // The copy must follow the text, since the next match and its right-hand boundary are read
    // from it.
    lower = s.toLower();
  }
  return s;
}

QString UpdateLine(QString s, bool extended, bool dorvek) {
  for (const TProtected& p : kProtected) {
    // Uses the turn of this one entry to run once per line. The new word gets no "*" here, unlike
    // those from the table.
    if (QStringView(p.word) == u"so as to")
      s = ReplaceString(s, QStringLiteral("Lord’s Day"), QStringLiteral("Sunday"));
    s = ReplaceString(s, QString::fromUtf16(p.word), QString::fromUtf16(p.hidden));
  }
  for (const TRow& row : kRows) {
    if ((row.use == kExtended && !extended) || (row.use == kDorvek && !dorvek)) continue;
    s = ApplyRow(s, row);
  }
  // Takes the mark off these phrases again: "don’t" has become "do not*" and ends as "do not".
  // When the row "not" is in use, "do not" gains a mark there and loses it here, while "is not*"
  // keeps its own.
  for (const char* text : {"do not", "does not", "did not"})
    s = ReplaceString(s, QString::fromLatin1(text) + u'*', QString::fromLatin1(text));
  // Has to come after the last row; restored earlier, "teeth" would be open to "*eth" again.
  for (const TProtected& p : kProtected)
    s = ReplaceString(s, QString::fromUtf16(p.hidden), QString::fromUtf16(p.word));
  // Repairs grammar that rows for single words cannot see. "thou hast" arrives as "you* has*" and
  // becomes "you* have*"; "hast thou" arrives as "has* you*" and becomes "have you*". The first
  // two entries begin inside a word, so they fit a capital or a small first letter alike. "Holy
  // Ghost" arrives as "Holy Spirit*" and loses its mark.
  static const std::pair<const char*, const char*> after[] = {{"ou* has*", "ou* have*"},
                                                              {"as* you*", "ave you*"},
                                                              {"say* you*", "you say*"},
                                                              {"Say* you*", "You say*"},
                                                              {"Holy Spirit*", "Holy Spirit"}};
  for (const auto& [find, replacement] : after)
    s = ReplaceString(s, QString::fromLatin1(find), QString::fromLatin1(replacement));
  return s;
}

}  // namespace

bool IsWhiteSpace(const QString& text, int position) {
  // Reading a blank outside the text lets a match at the start or end of a line count as bounded,
  // with no check in ApplyRow.
  const QChar ch = position >= 1 && position <= text.size() ? text[position - 1] : QChar(u' ');
  // Digits, hyphens, "/" and "*" therefore end a word. The curved apostrophe does not, so "ye" in
  // "ye’ll" is left alone instead of becoming "you*’ll".
  return !IsAlpha(ch) && ch != QChar(0x2019);
}

bool UpdateOldEnglish(uint8_t noteType, TNotePtr module, QStringList& lines, bool extended) {
  // Copied before the hyphen clean-up, so that its changes count in the result.
  const QStringList before = lines;
  // Works on the whole list before the passages are told apart, so kept lines go through it too.
  FormatSermonixHyphens(lines, true);
  const bool dorvek = IsDorvek(noteType, module);
  TKeptPassages passages;
  for (QString& line : lines) {
    if (passages.Kept(line)) continue;
    const QString updated = UpdateLine(line, extended, dorvek);
    if (updated != line) line = updated;
  }
  return lines != before;
}
