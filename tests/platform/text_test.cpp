/*
 * Checks the text helpers for UTF-8 strings: conversion to and from Windows-1251, cutting and
 * searching by character, case changes, wildcard matching, replacement and decoding of single code
 * points. Most cases are tables of inputs with exact results, and many feed broken UTF-8, because
 * these helpers must give a defined answer for it too. Positions and lengths count characters,
 * except in DecodeUtf8, which works with byte offsets.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace mv::text {
namespace {

constexpr auto npos = std::string_view::npos;

TEST(Cp1251, EveryAssignedByteRoundTripsAsOneCharacter) {
  std::set<std::string> seen;
  for (int b = 0; b < 256; ++b) {
    // 0x98 has no character in Windows-1251 and decodes to '?', so it can't round-trip.
    if (b == 0x98) continue;
    SCOPED_TRACE(b);
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = FromCp1251(byte);
    EXPECT_EQ(Length(utf8), 1u);
    EXPECT_EQ(ToCp1251(utf8), byte);
    seen.insert(utf8);
  }
  // 256 byte values less the skipped one leave 255 distinct characters.
  EXPECT_EQ(seen.size(), 255u) << "two bytes decode to the same character";
}

TEST(Cp1251, KnownBytesDecodeToTheirCharacters) {
  const struct {
    unsigned char byte;
    const char* utf8;
  } cases[] = {
      {0x41, "A"}, {0x80, "Ђ"}, {0x85, "…"}, {0x88, "€"}, {0x96, "–"}, {0x97, "—"}, {0x99, "™"},
      {0xA0, "\u00A0"}, {0xA5, "Ґ"}, {0xA8, "Ё"}, {0xAB, "«"}, {0xB4, "ґ"}, {0xB8, "ё"}, {0xB9, "№"},
      {0xBB, "»"}, {0xC0, "А"}, {0xDF, "Я"}, {0xE0, "а"}, {0xFF, "я"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(FromCp1251(std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
}

TEST(Cp1251, UnassignedByteAndMissingCharactersBecomeQuestionMarks) {
  EXPECT_EQ(FromCp1251("a\x98z"), "a?z");
  EXPECT_EQ(ToCp1251("?"), "?");
  const struct {
    const char* utf8;
    // The literal "\x88" "5" is split because a hex escape takes in every hex digit that follows,
    // and '5' would become part of it.
    const char* cp1251;
  } cases[] = {
      {"Привет😀!", "\xCF\xF0\xE8\xE2\xE5\xF2?!"},  // one '?' per character, not per byte
      {"ä ß Ω ½", "? ? ? ?"},
      {"\u0098", "?"},            // the C1 control that shares 0x98's number
      {"€5", "\x88" "5"},
      {"\xFF", "?"},              // not UTF-8 at all
      {"a\xD0", "a?"},            // cut short at the end
      {"\xC0\x80", "??"},         // overlong
      {"\xED\xA0\x80", "???"},    // surrogate half
      {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
  };
  // A well-formed character outside the code page costs one '?', whereas each byte of a broken
  // sequence costs its own: the emoji gives one, but the four bytes F4 90 80 80 give four.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(ToCp1251(c.utf8), c.cp1251);
  }
}

TEST(TextCuts, CountCharactersNotBytes) {
  // Six characters in twelve bytes, so counting bytes by mistake shows at once.
  const std::string s = "Привет";
  EXPECT_EQ(Length(s), 6u);
  EXPECT_EQ(Length("aЖ😀b"), 4u);
  EXPECT_EQ(Length("a\xFF" "b"), 3u);  // a stray byte is one character
  EXPECT_EQ(Length("\xD0"), 1u);
  // Counts beyond the text are clamped: Left(s, 99) gives all of s and DropLast(s, 7) gives
  // nothing. PadRight sets an exact width, so it also cuts: width 3 turns "Привет" into "При". A
  // broken sequence passes through with its bytes unchanged.
  const struct {
    std::string got, want;
  } cases[] = {
      {Left(s, 3), "При"},         {Left(s, 99), s},          {Left(s, 0), ""},
      {Mid(s, 2, 2), "ив"},        {Mid(s, 4), "ет"},         {Mid(s, 6, 1), ""},
      {Mid(s, 50, 2), ""},         {Right(s, 2), "ет"},       {Right(s, 9), s},
      {DropLast(s, 3), "При"},     {DropLast(s, 6), ""},      {DropLast(s, 7), ""},
      {PadRight("Ёж", 4), "Ёж  "}, {PadRight(s, 3), "При"},   {PadRight("", 2), "  "},
      {Left("\xD0", 1), "\xD0"},   {Mid("ab\xE2\x80", 2), "\xE2\x80"},
      {TrimRight("  При вет  "), "  При вет"}, {Trim("  При вет  "), "При вет"}, {Trim("   "), ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].got, cases[i].want);
  }
}

TEST(TextCase, RussianAndLatinLettersIncludingYo) {
  // Both strings list the letters in the same order. Ё stands outside the contiguous А–Я range in
  // Unicode, so a plain range shift would miss it.
  const std::string upper = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string lower = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя abcdefghijklmnopqrstuvwxyz";
  EXPECT_EQ(Upper(lower), upper);
  EXPECT_EQ(Lower(upper), lower);
  EXPECT_EQ(Upper("123-№«»…\xFF"), "123-№«»…\xFF");  // no letters: unchanged, bad byte kept
  EXPECT_EQ(Upper("ґїєі"), "ҐЇЄІ");

  EXPECT_EQ(UpperAt("ёлка", 0), "Ёлка");
  EXPECT_EQ(UpperAt("аб", 1), "аБ");
  // Positions start at 0, so 3 is just past the end of "abc" and changes nothing.
  EXPECT_EQ(UpperAt("abc", 3), "abc");
  EXPECT_EQ(UpperAt("", 0), "");

  EXPECT_TRUE(EqualNoCase("Ёжик", "ЁЖИК"));
  EXPECT_TRUE(EqualNoCase("Save", "sAVE"));
  // Ignoring case does not make е and ё the same letter.
  EXPECT_FALSE(EqualNoCase("еж", "ёж"));
  EXPECT_FALSE(EqualNoCase("ab", "abc"));
}

TEST(TextLike, Wildcards) {
  const struct {
    const char* s;
    const char* pattern;
    // Some edge cases among these: `[]` matches no character at all, `[!]` accepts the x in "axb",
    // an unclosed `[` stands for itself, and so does a hyphen at the end of a list. Inside
    // brackets `*`, `?` and `#` lose their special meaning. The range `[а-я]` does not include ё.
    bool like;
  } cases[] = {
      {"Привет", "п*Т", true},      {"file.LEV", "*.lev", true},   {"file.lev.bak", "*.lev", false},
      {"a1", "a#", true},           {"ab", "a#", false},           {"a", "a#", false},
      {"b", "[a-c]", true},         {"B", "[a-c]", true},          {"d", "[a-c]", false},
      {"d", "[!a-c]", true},        {"b", "[!a-c]", false},        {"-", "[a-]", true},
      {"ж", "[А-Я]", true},         {"Ё", "[ё]", true},            {"ё", "[а-я]", false},
      {"", "*", true},              {"", "?", false},              {"ё", "?", true},
      {"abc", "a*b*c*", true},      {"aaa", "a*a*a*a", false},     {"mississippi", "m*iss*ppi", true},
      {"abc", "abc*d", false},      {"[x", "[x", true},            {"ab", "a[]b", true},
      {"axb", "a[!]b", true},       {"abc", "ABC", true},          {"ab", "abc", false},
      {"abc", "ab", false},         {"a*b", "a[*]b", true},        {"a?b", "a[?]b", true},
      {"axb", "a[?]b", false},      {"a#", "a[#]", true},          {"a1", "a[#]", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " Like " + c.pattern);
    EXPECT_EQ(Like(c.s, c.pattern), c.like);
  }
}

TEST(TextLike, ExactVariantKeepsCapitalsApart) {
  EXPECT_TRUE(LikeExact("дай мне задание", "*задани*"));
  EXPECT_FALSE(LikeExact("Задание", "*задани*"));
  EXPECT_TRUE(Like("Задание", "*задани*"));
  // Ranges keep capitals apart as well, unlike in Like, where "B" matches `[a-c]`.
  EXPECT_FALSE(LikeExact("B", "[a-c]"));
}

TEST(TextLike, ManyStarsOnALongTextFinishes) {
  // Naive recursive matching takes exponential time here.
  const std::string s(2000, 'a');
  // The failing match is the costly one: with no b in the text, a naive matcher would try every
  // way to share the letters among the stars before giving up.
  EXPECT_FALSE(Like(s, "*a*a*a*a*a*a*a*a*a*a*b"));
  EXPECT_TRUE(Like(s + "b", "*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(TextFind, CharacterPositions) {
  const struct {
    const char* s;
    const char* what;
    // `want` counts characters from the start of the text, not from `start`: searching "мир мир"
    // from 1 gives 4. An empty pattern is found at `start` itself up to and including the end, so
    // 6 works for "Привет" and 7 does not.
    std::size_t start, want;
  } cases[] = {
      {"мир мир", "мир", 0, 0}, {"мир мир", "мир", 1, 4}, {"Привет", "вет", 0, 3},
      {"Привет", "x", 0, npos},  {"Привет", "П", 7, npos},  {"Привет", "", 2, 2},
      {"Привет", "", 6, 6},      {"Привет", "", 7, npos},   {"", "", 0, 0},
      // the byte B8 is also the tail of "и" (D0 B8); a match inside a character does not count
      {"и\xB8", "\xB8", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " / " + c.what);
    EXPECT_EQ(Find(c.s, c.what, c.start), c.want);
  }
}

TEST(TextReplaceAll, ExactMatches) {
  EXPECT_EQ(ReplaceAll("\\1 закрыл\\а дверь.", "\\а", "а"), "\\1 закрыла дверь.");
  EXPECT_EQ(ReplaceAll("\\с \\с", "\\с", "ся"), "ся ся");
  // Matches are taken from the left without overlapping: the first two letters become b and the
  // third is left over.
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  // An empty pattern leaves the text alone.
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(ReplaceAll("Ааа", "а", "б"), "Абб");
  // Inserted text is not searched again; otherwise this replacement would never end.
  EXPECT_EQ(ReplaceAll("x", "x", "xx"), "xx");
}

}  // namespace
}  // namespace mv::text

namespace mv {
namespace {

TEST(TextDecodeUtf8, GivesTheCodePointOrRefusesBrokenBytes) {
  struct Case {
    const char* name;
    std::string s;
    // A byte offset: each letter of "жук" takes two bytes, so 2 points at "у".
    std::size_t at;
    // Bytes used by the character; 0 means refused, whether the bytes are broken or the offset is
    // at the end.
    std::size_t len;
    char32_t cp;
  };
  const Case cases[] = {
      {"ascii", "a", 0, 1, U'a'},
      {"cyrillic", "жук", 2, 2, U'у'},
      {"emoji", "\xF0\x9F\x98\x80", 0, 4, 0x1F600},
      {"overlong", "\xC0\xAF", 0, 0, 0},
      {"surrogate", "\xED\xA0\x80", 0, 0, 0},
      {"cut short", "\xD0", 0, 0, 0},
      {"past the end", "a", 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char32_t cp = 0;
    EXPECT_EQ(text::DecodeUtf8(c.s, c.at, cp), c.len);
    // The code point is checked only after success; its value after a refusal is left open.
    if (c.len != 0) {
      EXPECT_EQ(cp, c.cp);
    }
  }
}

}  // namespace
}  // namespace mv
