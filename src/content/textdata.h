#pragma once
// The sectioned text data files (Texts.dat, SkillInfo.dat, MagInfo.dat,
// MonInfo.dat, LevelGen.dat): the section finder, the shared section stream
// with its field and line reads, and the keyword parsers that turn data
// keywords into code numbers.
//
// A section starts at a line that is exactly "[KEY]"; its content is the
// lines after it, each reader knowing how much it takes.  Readers mix two
// kinds of read on one stream:
//   - a field read skips blanks and takes one field: "quoted text" (commas
//     inside belong to it, anything after the closing quote up to the next
//     comma or line end is skipped) or text up to the next comma or line end;
//     the comma or line end is consumed;
//   - a line read takes the rest of the current line as it is.
// So a field read that stops at a comma leaves the rest of that line for a
// following line read.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace mv {

struct Game;
class BinReader;
class KeywordFaultGather;

// The one section stream every reader shares, and the readers' text buffer.
// Only one section is open at a time; a reader closes it when done.
struct TextDataState {
  // The readers' text buffer: SeekSection leaves the header line in it, most
  // readers read their fields and lines into it.
  std::string TextLine;
  // The whole open file, as UTF-8 with its line ends as they were read.
  std::string data;
  // Where the next read starts (a byte offset into data).
  std::size_t pos = 0;
  // A section stream is open.
  bool open = false;
  // A read found nothing left: it and every further read give "" (or 0).
  bool pastEnd = false;
  // A numeric field was not a number or did not fit its width (it read as 0
  // or as the nearest value that fits).
  bool badNumber = false;
  // The name of the open file, for messages.
  std::string fileName;
  // The gatherer of keyword faults in force, or none: the keyword boxes then
  // show at once.  Not part of the section: closing one keeps it.
  KeywordFaultGather* gather = nullptr;
};

// While one is alive, keyword faults (the parsers' boxes below, a reader's own
// box for a word it does not know) are held back; when it ends, the first one
// is shown with the number of the others, so that one damaged section never
// buries the player in boxes.  A single fault shows exactly as it would have.
class KeywordFaultGather {
 public:
  // `where` names the section in the count line ("[MATERIALS] файла Texts.dat").
  KeywordFaultGather(Game& g, std::string where);
  ~KeywordFaultGather();
  KeywordFaultGather(const KeywordFaultGather&) = delete;
  KeywordFaultGather& operator=(const KeywordFaultGather&) = delete;

  void Add(std::string text, std::string title);

 private:
  Game& g_;
  std::string where_;
  KeywordFaultGather* outer_;
  std::string text_;
  std::string title_;
  int more_ = 0;
};

// A keyword fault: gathered while a gatherer is alive, otherwise an error box
// with one OK button at once.
void KeywordFault(Game& g, std::string text, std::string title);

// Opens a data file of the game folder on the section stream and moves to
// the line after the header "[key]"; TextLine then holds the header.  When
// the file or the section is missing, says so in a message box, leaves the
// stream closed and returns false.  A section already open is closed first.
bool SeekSection(Game& g, std::string_view key, std::string_view fileName);
// The same without the box: the read-only views (the journal, descriptions)
// just show nothing for a missing file or section.
bool LookUpSection(Game& g, std::string_view key, std::string_view fileName);
void CloseSection(Game& g);
// The lines of a text file of the game folder (line ends dropped); none when
// it is missing.
std::vector<std::string> FileLines(const Game& g, std::string_view name);
// Nothing is left to read (or no section is open).
bool SectionEnded(const Game& g);

// One field (see above).  Past the end of the file: "" and pastEnd.
std::string ReadField(Game& g);
// One numeric field: a decimal number, "." the decimal point; a blank ends it
// as a comma does.  Converted to the width of its target, halves rounding to
// the even neighbour.  An empty field is 0.
Byte ReadByteField(Game& g);
Integer ReadIntegerField(Game& g);
Single ReadSingleField(Game& g);
// The number a numeric field's text stands for, as the numeric reads take
// it ("-2", "+3", "0.75", "1e3"); nullopt for text that is no number.  For
// readers that take a number out of a whole line.
std::optional<double> ParseDecimalText(std::string_view text);
// The rest of the current line, commas and quotes included; moves to the
// next line.  Past the end of the file: "" and pastEnd.
std::string ReadLine(Game& g);

// `count` bytes of a binary file as Windows-1251 characters; "" for a count
// of 0 or less.  A count beyond the end of the data gives "" and leaves the
// reader in its error state.
std::string ReadChars(BinReader& in, Integer count);

// Code tables of the data keywords.  The codes are stored in content tables
// and save files, so a keyword's position here is fixed for good.
// DamageType: code = position + 1 (also the index of the resistance tables).
inline constexpr std::array<std::string_view, 10> kDamageTypeKeywords{
    "Slash", "Pierce", "Crush", "Magic", "Fire", "Cold", "Electr", "Acid", "Holy", "Unholy"};
// AtrID: code = position (0 is "ST").
inline constexpr std::array<std::string_view, 8> kAttributeKeywords{"ST", "IN", "WI", "DX",
                                                                    "TO", "AG", "MA", "PE"};
// SkillCode: code = position + 1.
inline constexpr std::array<std::string_view, 32> kSkillKeywords{
    "Light",   "Medium", "Heavy",   "Sword",  "Axe",     "Spear",  "Mace",     "Staff",
    "Bow",     "CrBow",  "Sling",   "Throw",  "Shield",  "BareHand", "Dodge",  "Atlet",
    "2Wpn",    "Stealth", "Search", "Liter",  "Herb",    "MatLore", "Conc",    "Rituals",
    "Runes",   "Tempest", "Chaos",  "Pyro",   "Nature",  "Sky",    "Necro",    "Mind"};
// TalentCode: code = position + 1.
inline constexpr std::array<std::string_view, 14> kTalentKeywords{
    "Cleave",   "Thrust",   "Knock",     "Parry",    "MegaUdar",  "KrugUdar",  "VeerUdar",
    "MovTarget", "IntDodge", "FastRun",  "BookWorm1", "BookWorm2", "NatureF1", "NatureF2"};

// The keyword's code; an unknown keyword (matching is exact, letter case and
// blanks count) gives 0 after an error box naming it.  0 is no valid code
// except for attributes, where it is "ST".
Byte ParseDamageType(Game& g, std::string_view keyword);
Byte ParseAttribute(Game& g, std::string_view keyword);
// With quiet non-zero, an unknown keyword gives 0 without the box: callers ask
// whether a word is a skill at all.
Byte ParseSkill(Game& g, std::string_view keyword, Byte quiet = 0);
Byte ParseTalent(Game& g, std::string_view keyword);

}  // namespace mv
