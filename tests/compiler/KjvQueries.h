#pragma once
// The queries that the King James search test checks against a plain scan of
// the text and that the search benchmark times.

namespace KjvQueries {

// What a query is timed as: single words and Strong's numbers, phrases and
// boolean combinations, wildcards, and queries of the words too common to
// keep a verse list.
enum class TKind { Word, Strongs, Phrase, Boolean, Wildcard, StopWord };

struct TQuery {
  const char* text;
  bool phrase;
  const char* range;  // a search range text; empty for the whole Bible
  TKind kind;
};

inline constexpr TQuery kQueries[] = {
    {"charity", false, "", TKind::Word},
    {"Melchizedek", false, "", TKind::Word},
    {"Selah", false, "", TKind::Word},
    {"LORD", false, "", TKind::Word},
    {"GOD", false, "", TKind::Word},
    {"LORD*", false, "", TKind::Wildcard},
    {"LORD's", false, "", TKind::Boolean},
    {"the LORD thy God", true, "", TKind::Phrase},
    {"the", false, "", TKind::StopWord},
    {"faith & the", false, "", TKind::StopWord},
    {"faith ~ the", false, "", TKind::StopWord},
    {"the | faith", false, "", TKind::StopWord},
    {"~ and", false, "Psalms", TKind::StopWord},
    {"faith", false, "new", TKind::Word},
    {"love", false, "1 John", TKind::Word},
    {"alpha omega", false, "", TKind::Boolean},
    {"faith & hope", false, "", TKind::Boolean},
    {"david & goliath", false, "", TKind::Boolean},
    {"charity ~ faith", false, "", TKind::Boolean},
    {"shepherd ~ sheep", false, "", TKind::Boolean},
    {"adam @2 eve", false, "", TKind::Boolean},
    {"jonas @1 whale", false, "", TKind::Boolean},
    {"love & hate | wrath", false, "", TKind::Boolean},
    {"~ god", false, "Esther", TKind::Boolean},
    {"the word of the lord", true, "", TKind::Phrase},
    {"in the beginning was the word", true, "", TKind::Phrase},
    {"god so loved the world", true, "", TKind::Phrase},
    {"jesus wept", true, "", TKind::Phrase},
    {"brother\u2019s keeper", true, "", TKind::Phrase},
    {"faith ... charity", true, "", TKind::Phrase},
    {"0430", false, "", TKind::Strongs},
    {"25", false, "", TKind::Strongs},
    {"26 charity", false, "", TKind::Boolean},
    {"03068 @1 0430", false, "", TKind::Boolean},
    {"begat*", false, "", TKind::Wildcard},
    {"*ness", false, "", TKind::Wildcard},
    {"*salem*", false, "", TKind::Wildcard},
    {"l?ve", false, "", TKind::Wildcard},
    {"*eth", false, "old", TKind::Wildcard},
};

}  // namespace KjvQueries
