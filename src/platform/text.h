#pragma once
// Text helpers.  Text is UTF-8 in memory; files the game calls text are
// Windows-1251.  Every length, cut and pad here counts characters (code points),
// never bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace mv::text {

// UTF-8 -> Windows-1251.  A character the code page lacks becomes '?'.
// Invalid UTF-8 sequences become '?' too.
std::string ToCp1251(std::string_view utf8);
// Windows-1251 -> UTF-8.  Byte 0x98 (unassigned) becomes '?'.
std::string FromCp1251(std::string_view cp1251);

// The code point that starts at byte i of s and its length in bytes; 0 when
// the bytes there are not UTF-8 (overlong forms and surrogates included).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp);

// Number of characters.
std::size_t Length(std::string_view s);
// The first n characters (all of them when n is larger).
std::string Left(std::string_view s, std::size_t n);
// n characters from character position start (0-based).
std::string Mid(std::string_view s, std::size_t start, std::size_t n = std::string_view::npos);
// The last n characters.
std::string Right(std::string_view s, std::size_t n);
// The text without its last n characters (empty when n >= length).
std::string DropLast(std::string_view s, std::size_t n);
// Cut to at most n characters, or pad with blanks to exactly n.
std::string PadRight(std::string_view s, std::size_t n);
// Trailing blanks removed / leading and trailing blanks removed.
std::string TrimRight(std::string_view s);
std::string Trim(std::string_view s);

// Upper and lower case for Latin and Russian letters (Ё/ё included, and the
// other Cyrillic letters of Windows-1251); other characters are left alone.
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
// The same text with character position i (0-based) upper-cased.
std::string UpperAt(std::string_view s, std::size_t i);
// Compare without regard to case (Latin and Russian).
bool EqualNoCase(std::string_view a, std::string_view b);

// Wildcard match without regard to case: '*' any run, '?' one character,
// '#' one digit, "[abc]" / "[!abc]" / "[a-z]" a character set.
bool Like(std::string_view s, std::string_view pattern);
// The same wildcards, with capitals and small letters different (the
// conversations' keyword patterns compare letters exactly).
bool LikeExact(std::string_view s, std::string_view pattern);

// Find `what` in s from character position start (0-based); npos when absent.
std::size_t Find(std::string_view s, std::string_view what, std::size_t start = 0);
// Every occurrence of `from` replaced by `to` (exact, case-sensitive match).
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

}  // namespace mv::text
