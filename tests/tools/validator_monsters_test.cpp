// The monster checks of mv-validate on the game's own content: the built
// Monsters.dat, Uniks.dat, MonInfo.dat, Texts.dat and Monsters.bmp with their
// line maps, decoded once.  Each case breaks one rule on a real kind, unique
// or line and looks for its fault at the source line the record or line came
// from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "combat/monster_kind.h"
#include "combat/monster_tables.h"
#include "platform/surface.h"
#include "platform/text.h"
#include "support/test_game.h"
#include "validator_files.h"

namespace fs = std::filesystem;

namespace mv::validate {
namespace {

using built::ReadAll;
using built::SplitLines;
using built::All;
using built::kData;
using built::kBuilt;

// A compiled text file as lines of UTF-8 beside their line map entries.
struct TextLines {
  // The two vectors run in parallel: map[i] is the source entry of text[i]. Resolve looks a line
  // up in text and takes the answer from map by the same index, so an edit that shifts one must
  // shift the other.
  std::vector<std::string> text, map;

  // The file is decoded from CP1251 line by line, so that the Russian literals in the cases below
  // compare equal to its lines. The map is split as it stands, without decoding.
  static TextLines Read(const fs::path& path) {
    TextLines t;
    for (const std::string& l : SplitLines(ReadAll(path))) t.text.push_back(text::FromCp1251(l));
    t.map = SplitLines(ReadAll(path.string() + ".map"));
    return t;
  }
  // The index of the first line reading `line`; size() when there is none.
  std::size_t Find(const std::string& line) const {
    // Only a whole-line match counts, so "[8]" does not find "[08]". With duplicates the first
    // wins. Callers must test the result against size() before they index with it.
    return static_cast<std::size_t>(std::find(text.begin(), text.end(), line) - text.begin());
  }
  // Both vectors lose the entry, so the lines after it keep their own source entries. The index
  // must be in range, for erasing at end() is undefined.
  void Erase(std::size_t i) {
    text.erase(text.begin() + static_cast<std::ptrdiff_t>(i));
    map.erase(map.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Reverses Read: back to CP1251, with a CRLF after each line, the last included. The first test
  // compares the written file with the built one byte for byte, so a different line ending here
  // would fail it.
  std::string Bytes() const {
    std::string s;
    for (const auto& l : text) s += text::ToCp1251(l) + "\r\n";
    return s;
  }
};

// Rebuilds a map file from its entries. Maps end their lines with a bare LF, unlike the text files
// above, and the same byte comparison holds them to it.
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Cuts a file of fixed-size records into rows and decodes each one on its own.
template <class T, class Decode>
std::vector<T> Decoded(const std::string& bytes, std::size_t size, Decode decode) {
  // Starts with one blank row, so that record n sits at index n and the cases can use the numbers
  // of the sources. Three records give a vector of size 4.
  std::vector<T> rows(1);
  // The bound at + size keeps substr from handing the decoder a short record: with size 100 and
  // 250 bytes, two records are read and the last 50 bytes are left out.
  for (std::size_t at = 0; at + size <= bytes.size(); at += size) rows.push_back(decode(bytes.substr(at, size)));
  return rows;
}

// The monster content as the cases change it: the decoded records with the
// line maps they were built with, the text files line by line, the sheet.
struct Content {
  // Index 0 is the blank row from Decoded; the real records start at 1.
  std::vector<MonsterKind> kinds;
  std::vector<UniqueKind> uniques;
  // These have no blank entry in front, so record n has its entry at index n - 1, one less than
  // its place in kinds or uniques.
  std::vector<std::string> kindsMap, uniquesMap;  // an entry a record, from record 1
  TextLines texts, moninfo;
  std::string sheetBytes;
  std::map<std::string, std::string> carried;  // Items.dat and Affixes.dat with their maps, as built
  // Holds the tile number of the picture itself; Sheet() works out the mask from it.
  std::set<int> undrawn;  // pictures rubbed off the sheet
  // K and U take the record number as the sources give it and hand back a reference, so a case
  // changes the record in place. The number is not checked against the vector's size.
  MonsterKind& K(int n) { return kinds[static_cast<std::size_t>(n)]; }
  UniqueKind& U(int n) { return uniques[static_cast<std::size_t>(n)]; }
};

// Reads the build's output on the first call and keeps it for the rest of the run. It is const, so
// the cases break a copy and take this one to restore it.
const Content& Real() {
  static const Content real = [] {
    Content c;
    c.kinds = Decoded<MonsterKind>(ReadAll(kBuilt / "Monsters.dat"), kMonsterKindSize, DecodeMonsterKind);
    c.uniques = Decoded<UniqueKind>(ReadAll(kBuilt / "Uniks.dat"), kUniqueKindSize, DecodeUniqueKind);
    c.kindsMap = SplitLines(ReadAll(kBuilt / "Monsters.dat.map"));
    c.uniquesMap = SplitLines(ReadAll(kBuilt / "Uniks.dat.map"));
    c.texts = TextLines::Read(kBuilt / "Texts.dat");
    c.moninfo = TextLines::Read(kBuilt / "MonInfo.dat");
    c.sheetBytes = ReadAll(kBuilt / "Monsters.bmp");
    for (const char* name : {"Items.dat", "Items.dat.map", "Affixes.dat", "Affixes.dat.map"})
      c.carried[name] = ReadAll(kBuilt / name);
    return c;
  }();
  return real;
}

// Makes an entry that surely yields one piece of the given kind: chance 100, count from 1 to 1.
// Added to a slot whose other entries come to 30 it makes 130 %, which is how the case of chances
// above 100 % gets its total.
GearEntry Fixed(int kind) {
  GearEntry e;
  e.Chance = 100;
  e.Kind = static_cast<Integer>(kind);
  e.CountMin = e.CountMax = 1;
  return e;
}

// Where a case expects its fault: a kind's or a unique's record, a line of
// Texts.dat or MonInfo.dat, or a source as a whole.
struct Place {
  // The first four name one record or line and resolve to "source:line"; the last two resolve to a
  // path alone, for faults that no single line is to blame for.
  enum Of { kKind, kUnique, kText, kInfo, kInfoFolder, kUniquesFile } of;
  // The record number from 1, read only for kKind and kUnique.
  int n = 0;
  // The exact UTF-8 text of the line, read only for kText and kInfo.
  const char* line = "";
};
Place KindAt(int n) { return {Place::kKind, n}; }
Place UniqueAt(int u) { return {Place::kUnique, u}; }
Place TextAt(const char* line) { return {Place::kText, 0, line}; }
Place InfoAt(const char* line) { return {Place::kInfo, 0, line}; }
Place InfoFolder() { return {Place::kInfoFolder}; }
Place UniquesFile() { return {Place::kUniquesFile}; }

// Cuts at the last colon, not the first, so a drive letter survives: "C:/data/uniques.toml:12"
// gives "C:/data/uniques.toml". An entry without any colon comes back whole, since substr then
// takes everything.
std::string FileOf(const std::string& entry) { return entry.substr(0, entry.rfind(':')); }

// The line map's "source:line" (or the source alone) of a place in the
// unbroken content; "" when the place is none.
std::string Resolve(const Content& c, const Place& p) {
  // Turns an index past the end into "". This also covers record number 0, because 0 - 1 cast to
  // size_t is the largest value there is.
  const auto at = [](const std::vector<std::string>& map, std::size_t i) { return i < map.size() ? map[i] : ""; };
  switch (p.of) {
    case Place::kKind: return at(c.kindsMap, static_cast<std::size_t>(p.n - 1));
    case Place::kUnique: return at(c.uniquesMap, static_cast<std::size_t>(p.n - 1));
    // A text line is found by its content, so this must be asked of content in which the line
    // still reads as it did; a line that is not found gives an index past the end.
    case Place::kText: return at(c.texts.map, c.texts.Find(p.line));
    case Place::kInfo: return at(c.moninfo.map, c.moninfo.Find(p.line));
    // The descriptions come from several source files, so the folder is taken as the parent of the
    // file named by the first map entry. The at() throws on an empty map; SetUp checks the text,
    // not the map.
    case Place::kInfoFolder: return fs::path(FileOf(c.moninfo.map.at(0))).parent_path().string();
    case Place::kUniquesFile: return FileOf(c.uniquesMap.at(0));
  }
  return "";
}

// GoogleTest builds a new fixture for each test, so every test starts with its own temporary
// folder and an unbroken copy of the content.
struct MonsterChecks : ::testing::Test {
  test::TempDir dir;
  Content c = Real();

  // SetUp creates this folder but puts nothing in it; the files appear with the first Write(). The
  // test of absent content relies on that.
  fs::path Folder() const { return dir.path() / "content"; }

  void SetUp() override {
    // The one added is the blank row 0. These are ASSERTs because the cases index records by
    // number without a check, and a short table would be read out of bounds.
    ASSERT_EQ(c.kinds.size(), static_cast<std::size_t>(kMonsterKindCount + 1));
    ASSERT_EQ(c.uniques.size(), static_cast<std::size_t>(kUniqueCount + 1));
    ASSERT_FALSE(c.texts.text.empty());
    ASSERT_FALSE(c.moninfo.text.empty());
    ASSERT_FALSE(c.sheetBytes.empty());
    ASSERT_FALSE(c.carried["Items.dat"].empty());
    fs::create_directories(Folder());
  }

  // Writes a file of the content folder, unless it holds that already (the
  // cases change one file at a time).
  std::map<fs::path, std::string> written;
  void Put(const fs::path& path, const std::string& bytes) {
    // A path seen for the first time gets an empty string here, which equals an empty file's
    // bytes. The exists() test below is what makes such a file still get written once.
    std::string& last = written[path];
    if (last == bytes && fs::exists(path)) return;
    // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
    // before the validator opens the file. Opening it truncates what an earlier case left.
    std::ofstream(path, std::ios::binary) << bytes;
    last = bytes;
  }

  // Writes a table and its map side by side under the names the build uses, "X.dat" and
  // "X.dat.map".
  template <class T, class Encode>
  void Records(const std::string& name, const std::vector<T>& rows, const std::vector<std::string>& map,
               Encode encode) {
    std::string bytes;
    // Starts at 1 to leave out the blank row; encoding it would shift each record by one against
    // its map entry.
    for (std::size_t n = 1; n < rows.size(); ++n) bytes += encode(rows[n]);
    Put(Folder() / name, bytes);
    Put(Folder() / (name + ".map"), Joined(map));
  }

  // The sheet as built, with the masks of the undrawn pictures rubbed off.
  std::string Sheet() const {
    // Without undrawn pictures the built bytes go out untouched. The sheet then stays equal to the
    // build's own, whether or not decoding and encoding it again would give the same bytes.
    if (c.undrawn.empty()) return c.sheetBytes;
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.sheetBytes.data());
    auto s = ReadBmp(std::span<const std::uint8_t>(data, c.sheetBytes.size()));
    if (!s) return c.sheetBytes;
    for (int tile : c.undrawn) {
      // A picture's mask is the tile right after it, and the sheet has 30 tiles of 32 pixels to a
      // row. For picture 228 the mask is 229: column 229 % 30 = 19 and row 229 / 30 = 7, so the
      // square starts at x 608, y 224.
      const int mask = tile + 1;
      s->FillRect(mask % 30 * 32, mask / 30 * 32, 32, 32, 0xFFFFFF);
    }
    const std::vector<std::uint8_t> bmp = WriteBmp(*s);
    return std::string(bmp.begin(), bmp.end());
  }

  // Hands over the whole content each time and leaves it to Put to skip what has not changed.
  // After a case is restored, the next call therefore rewrites the files that case broke as well
  // as those the new case breaks.
  void Write() {
    for (const auto& [name, bytes] : c.carried) Put(Folder() / name, bytes);
    Records("Monsters.dat", c.kinds, c.kindsMap, EncodeMonsterKind);
    Records("Uniks.dat", c.uniques, c.uniquesMap, EncodeUniqueKind);
    Put(Folder() / "Texts.dat", c.texts.Bytes());
    Put(Folder() / "Texts.dat.map", Joined(c.texts.map));
    Put(Folder() / "MonInfo.dat", c.moninfo.Bytes());
    Put(Folder() / "MonInfo.dat.map", Joined(c.moninfo.map));
    Put(Folder() / "Monsters.bmp", Sheet());
  }

  std::vector<std::string> Check(bool required = true) {
    Write();
    // A new validator for each call, so the returned faults belong to the present content alone
    // and none are carried over from the case before.
    Validator v({Folder(), kData / "handlers.tsv", kData / "strings.tsv"});
    // The handlers are loaded before the monster check, which judges the TalkHandler names of the
    // kinds.
    v.LoadHandlers();
    CheckMonsters(v, required);
    return v.Errors();
  }
};

// The line `entry` ("source:line") of its source.
std::string SourceLine(const std::string& entry) {
  // Map lines count from 1 and the vector from 0: an entry ending in ":12" reads lines[11]. An
  // entry without a number after its last colon makes stoul throw.
  const std::size_t line = std::stoul(entry.substr(entry.rfind(':') + 1));
  const std::vector<std::string> lines = SplitLines(ReadAll(FileOf(entry)));
  // A line number of 0 or past the end of the source gives "", which no expected header equals, so
  // a stale map shows up as a failed comparison.
  return line >= 1 && line <= lines.size() ? lines[line - 1] : "";
}

// The ground for the cases below: unless the untouched content gives no faults, a fault found in a
// broken copy proves little.
TEST_F(MonsterChecks, TheRealContentKeepsEveryRuleAndTheGameLoadsIt) {
  // This call also writes the folder that the comparisons and the loader further down read from.
  const auto errors = Check();
  EXPECT_TRUE(errors.empty()) << All(errors);
  // The cases below work on exactly what the build made.
  for (const char* name : {"Monsters.dat", "Uniks.dat", "Texts.dat", "MonInfo.dat", "Monsters.bmp",
                           "Monsters.dat.map", "Uniks.dat.map", "Texts.dat.map", "MonInfo.dat.map"}) {
    // The records were decoded and encoded again on the way here, so equality shows that the round
    // trip loses nothing. Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary
    // files.
    EXPECT_TRUE(ReadAll(Folder() / name) == ReadAll(kBuilt / name)) << name;
  }
  // A record's line is its header in the source, so a fault lands on it.
  for (int n = 1; n <= kMonsterKindCount; ++n)
    EXPECT_EQ(SourceLine(Resolve(c, KindAt(n))), "[kind." + std::to_string(n) + "]");
  for (int u = 1; u <= kUniqueCount; ++u)
    EXPECT_EQ(SourceLine(Resolve(c, UniqueAt(u))), "[unique." + std::to_string(u) + "]");
  // Nothing the checks let through is refused by the game's loader.
  test::TestGame tg;
  // The game's loader reads from its own folder, so the two tables are copied there first. ASSERT
  // stops the test if a copy fails, since the load after it would then say nothing about the
  // content.
  ASSERT_TRUE(tg.g().folder.WriteAtomic(kMonstersFile, ReadAll(Folder() / "Monsters.dat")));
  ASSERT_TRUE(tg.g().folder.WriteAtomic(kUniquesFile, ReadAll(Folder() / "Uniks.dat")));
  EXPECT_TRUE(LoadMonsterTables(tg.g()));
  // Loading must succeed without a message box too, so a complaint that does not change the return
  // value is still caught.
  EXPECT_TRUE(tg.fe.Boxes().empty());
}

// Check() is not used here, because it would write the files first. Two validators look at the
// same empty folder and differ only in the switch.
TEST_F(MonsterChecks, WhileTheContentIsAbsentOnlyTheRequiredSwitchAsksForIt) {
  Validator quiet({Folder(), kData / "handlers.tsv", kData / "strings.tsv"});
  CheckMonsters(quiet, false);
  EXPECT_TRUE(quiet.Errors().empty()) << All(quiet.Errors());
  Validator strict({Folder(), kData / "handlers.tsv", kData / "strings.tsv"});
  CheckMonsters(strict, true);
  const std::string all = All(strict.Errors());
  // Each of the three files must be named on its own; a check that stopped at the first absent one
  // would fail here.
  for (const char* file : {"Monsters.dat: is not built", "Uniks.dat: is not built", "MonInfo.dat: is not built"})
    EXPECT_NE(all.find(file), std::string::npos) << all;
}

// Line edits of the text files.
void Edit(TextLines& t, const std::string& from, const std::string& to) {
  // Only the text changes and the map entry stays, so the fault is still expected at the source
  // line of the old text. A failed ASSERT leaves Edit alone, not the test, but it does mark the
  // test as failed.
  const std::size_t i = t.Find(from);
  ASSERT_LT(i, t.text.size()) << from;
  t.text[i] = to;
}
// The lines of a MonInfo.dat section after its header, up to its "#".
std::pair<std::size_t, std::size_t> Body(const TextLines& t, const std::string& header) {
  // The header must be present: Find would otherwise give size(), and first would lie one past the
  // end.
  std::size_t first = t.Find(header) + 1, end = first;
  while (end < t.text.size() && t.text[end] != "#") ++end;
  // The second index is that of the "#" itself, or size() when there is none. The case of a
  // description without its end erases exactly that line.
  return {first, end};
}

TEST_F(MonsterChecks, EachBrokenRuleIsReportedAtItsSourceLine) {
  // The kinds and uniques that show a rule: the goblin archer 9 (a bow, arrows,
  // armour, a sword and potions carried), the goblin warrior 24 riding a
  // wolf, the goblin shaman 21 (a fire bolt, a heal found by condition 10, a
  // curse), the goblin shaman unique 23 with his special attack.
  constexpr int kArcher = 9, kRider = 24, kShaman = 21, kSpecial = 23;
  // Where a limit depends on other fields, the broken value is worked out from the real record, so
  // the case stays on the edge when the content is retuned. For TO 10 the kind without hit points
  // gets HPBase -40, and -40 + 4 x 10 is 0. A unique's delta is found the same way from its base
  // kind: HPBase 6 and TO 5 need -26.
  const struct {
    // Goes into the failure trace, so it should tell the cases apart.
    const char* what;
    const char* source;  // the file the fault names
    // Where the fault is reported, which need not be what the case changes: several unique cases
    // alter the base kind and expect the fault at the unique.
    Place where;
    // Gets the fixture's content to change. The lambdas capture nothing; they can still use
    // kArcher and the others because these are constexpr and passed by value. A case may change
    // several records, as the whole content is put back afterwards.
    std::function<void(Content&)> breakIt;
    // A part of the message, with numbers as that message counts them: Names[4] is form 5 and
    // CondCode[1] is condition 2, but HEff[1] is effect 1 and Equipment[3] is slot 3. Attack codes
    // join two fields, so a SubTipe of 15 shows as code 115.
    const char* says;
  } cases[] = {
      // Shape.
      {"an empty name form", "20-beasts.toml", KindAt(5), [](Content& c) { c.K(5).Names[4] = ""; },
       "name form 5 is empty"},
      {"a gender past plural", "30-undead.toml", KindAt(6), [](Content& c) { c.K(6).Gender = 4; }, "Gender 4"},
      {"a kind on the player's side", "40-magic.toml", KindAt(64), [](Content& c) { c.K(64).DefaultFraction = 1; },
       "DefaultFraction 1"},
      {"an unknown talk handler", "10-folk.toml", KindAt(10), [](Content& c) { c.K(10).TalkHandler = "Boltun"; },
       "\"Boltun\""},
      {"experience past the sort's bound", "20-beasts.toml", KindAt(5), [](Content& c) { c.K(5).XPValue = 10000; },
       "XPValue 10000"},
      {"a unique's experience too", "uniques.toml", UniqueAt(3), [](Content& c) { c.U(3).XPValue = 12000; },
       "XPValue 12000"},
      // Nothing stalls or divides by 0.
      {"a free step", "30-undead.toml", KindAt(6), [](Content& c) { c.K(6).MoveEC = 0; }, "MoveEC 0"},
      {"no hit points", "30-undead.toml", KindAt(6),
       [](Content& c) { c.K(6).HPBase = static_cast<Integer>(-4 * c.K(6).Atr[4]); }, "HPBase + 4 x TO is 0"},
      {"blind", "30-undead.toml", KindAt(6), [](Content& c) { c.K(6).Atr[7] = 0; }, "PE 0"},
      {"a free attack", "30-undead.toml", KindAt(6), [](Content& c) { c.K(6).Attacks[1].Speed = 0; },
       "costs no energy"},
      // The crow unique 4 on kind 3.
      {"a free step after a unique's delta", "uniques.toml", UniqueAt(4),
       [](Content& c) { c.U(4).Deltas[7] = static_cast<Integer>(-c.K(3).MoveEC); }, "MoveEC with its delta"},
      {"no hit points after a unique's delta", "uniques.toml", UniqueAt(4),
       [](Content& c) { c.U(4).Deltas[1] = static_cast<Integer>(-c.K(3).HPBase - 4 * c.K(3).Atr[4]); },
       "HPMax delta is below 1"},
      {"blind after a unique's delta", "uniques.toml", UniqueAt(4),
       [](Content& c) { c.U(4).Deltas[12] = static_cast<Integer>(-c.K(3).Atr[7]); }, "PE with its delta"},
      {"a random group of one", "uniques.toml", UniqueAt(10), [](Content& c) { c.U(10).Deltas[11] = 1; },
       "at least 2"},
      {"a free special attack", "uniques.toml", UniqueAt(kSpecial),
       [](Content& c) { c.U(kSpecial).SpecialAttack.Speed = 0; }, "the special attack (code 602) costs no energy"},
      // Attacks.
      {"an unknown code", "20-beasts.toml", KindAt(7), [](Content& c) { c.K(7).Attacks[1].SubTipe = 15; },
       "code 115"},
      {"a summons of a group that is none", "20-beasts.toml", KindAt(16),
       [](Content& c) { c.K(16).Attacks[3].SubTipe = 5; }, "code 605"},
      {"a bolt drawn as the cursor", "10-folk.toml", KindAt(kShaman),
       [](Content& c) { c.K(kShaman).Attacks[2].DType = 2; }, "damage type 2"},
      {"a breath of no word", "20-beasts.toml", KindAt(30), [](Content& c) { c.K(30).Attacks[2].DType = 1; },
       "(code 202) flies or breathes damage type 1"},
      {"a shot without ammunition", "10-folk.toml", KindAt(kArcher),
       [](Content& c) { c.K(kArcher).Equipment[14][1].Chance = 0; }, "total 0 %"},
      {"ammunition not always there", "10-folk.toml", KindAt(kArcher),
       [](Content& c) { c.K(kArcher).Equipment[14][1].Chance = 60; }, "total 60 %"},
      {"bolts for a bow", "10-folk.toml", KindAt(kArcher),
       [](Content& c) { c.K(kArcher).Equipment[14][1].Kind = 104; }, "cannot fire"},
      {"arrows thrown by hand", "10-folk.toml", KindAt(kArcher),
       [](Content& c) { c.K(kArcher).Equipment[13][1].Chance = 50; }, "is no thrown kind"},
      {"a heal that cannot find its friend", "10-folk.toml", KindAt(kShaman),
       [](Content& c) { c.K(kShaman).Attacks[3].CondCode[0] = 11; }, "needs such a term"},
      {"a condition past the codes", "10-folk.toml", KindAt(kShaman),
       [](Content& c) { c.K(kShaman).Attacks[3].CondCode[1] = 16; }, "condition 2 has code 16"},
      {"a condition past the tests", "10-folk.toml", KindAt(kShaman),
       [](Content& c) { c.K(kShaman).Attacks[3].CondTest[2] = 4; }, "condition 3 has test 4"},
      {"an effect condition on no counter", "10-folk.toml", KindAt(kShaman),
       [](Content& c) {
         // Both fields are set, because code 5 is what makes the value count as an effect number;
         // the 12 alone would be judged by the old code's meaning.
         c.K(kShaman).Attacks[3].CondCode[1] = 5;
         c.K(kShaman).Attacks[3].CondValue[1] = 12;
       },
       "asks for effect 12"},
      {"an on-hit id a strike does not know", "20-beasts.toml", KindAt(7),
       [](Content& c) { c.K(7).Attacks[1].HEff[1] = 7; }, "on-hit effect 1 is id 7"},
      {"a self effect the monster does not know", "10-folk.toml", KindAt(kShaman),
       [](Content& c) {
         // The subtype settles whose effects the ids are checked against. With 0 here the
         // monster's own are asked about id 30, while the next case leaves attack 4 as a curse and
         // has id 16 checked against the target's.
         c.K(kShaman).Attacks[3].SubTipe = 0;
         c.K(kShaman).Attacks[3].HEff[0] = 30;
       },
       "which the monster's Effect does not know"},
      {"an effect on a foe nobody knows", "10-folk.toml", KindAt(kShaman),
       [](Content& c) { c.K(kShaman).Attacks[4].HEff[0] = 16; }, "which the target's Effect does not know"},
      // Equipment.
      {"chances above 100 %", "10-folk.toml", KindAt(kArcher),
       [](Content& c) { c.K(kArcher).Equipment[3][2] = Fixed(111); }, "slot 3 total 130 %"},
      {"a ClassCode past the table", "10-folk.toml", KindAt(kArcher),
       [](Content& c) { c.K(kArcher).Equipment[16][1].ClassCode = 25; }, "ClassCode 25"},
      {"no count", "10-folk.toml", KindAt(kArcher), [](Content& c) { c.K(kArcher).Equipment[16][1].CountMin = 0; },
       "1 <= CountMin <= CountMax"},
      {"a worn stack", "10-folk.toml", KindAt(kArcher),
       [](Content& c) { c.K(kArcher).Equipment[3][1].CountMax = 2; }, "worn slot 3: its count must be 1"},
      {"a helmet worn as armour", "10-folk.toml", KindAt(kArcher),
       [](Content& c) { c.K(kArcher).Equipment[3][1].Kind = 113; }, "which slot 3 cannot hold"},
      {"a random class with nothing in its window", "10-folk.toml", KindAt(kShaman),
       [](Content& c) {
         // Both ends move together, so the window stays in order, 200 to 210, and the only thing
         // wrong with it is that no item of the class lies inside.
         c.K(kShaman).Equipment[17][1].LevelMin = 200;
         c.K(kShaman).Equipment[17][1].LevelMax = 210;
       },
       "would take another class"},
      {"a random draw of any class into a worn slot", "10-folk.toml", KindAt(kArcher),
       [](Content& c) { c.K(kArcher).Equipment[5][1] = GearEntry{10, 0, 0, 1, 1, 1, 5, 0, 0, 0}; },
       "draws an item of any class"},
      {"a random draw that may not fit", "10-folk.toml", KindAt(kArcher),
       [](Content& c) { c.K(kArcher).Equipment[12][1] = GearEntry{10, 0, 2, 1, 1, 1, 5, 0, 0, 0}; },
       "which slot 12 cannot hold"},
      {"no such material", "10-folk.toml", KindAt(kArcher),
       [](Content& c) { c.K(kArcher).Equipment[6][1].Material = 58; }, "Material 58"},
      {"a prefix off its list", "10-folk.toml", KindAt(kArcher),
       [](Content& c) { c.K(kArcher).Equipment[6][1].Prefix = 201; }, "Prefix 201 is not on its list"},
      {"a two-handed weapon and a shield", "10-folk.toml", KindAt(kRider),
       [](Content& c) { c.K(kRider).Equipment[6][1].Kind = 73; }, "two-handed weapon while slot 7"},
      {"a unique's worn stack", "uniques.toml", UniqueAt(5), [](Content& c) { c.U(5).Items[2].CountMax = 2; },
       "worn slot 3: its count must be 1"},
      // Uniques.
      {"a base kind past the table", "uniques.toml", UniqueAt(5), [](Content& c) { c.U(5).BaseKind = 109; },
       "BaseKind 109"},
      {"a special attack replacing nothing", "uniques.toml", UniqueAt(kSpecial),
       [](Content& c) { c.U(kSpecial).ReplaceAttack = 0; }, "ReplaceAttack must name"},
      {"ReplaceAttack without an attack", "uniques.toml", UniqueAt(22), [](Content& c) { c.U(22).ReplaceAttack = 3; },
       "ReplaceAttack must be 0"},
      // The bear 26 carries its extra effect on weapon slot 0.
      {"a special attack over the extra effects", "uniques.toml", UniqueAt(26),
       [](Content& c) { c.U(26).ReplaceAttack = 1; }, "would wipe them"},
      {"a special attack past the kind's list", "uniques.toml", UniqueAt(kSpecial),
       [](Content& c) { c.U(kSpecial).ReplaceAttack = 8; }, "never used"},
      {"an extra effect a strike does not know", "uniques.toml", UniqueAt(11), [](Content& c) { c.U(11).HEff[1] = 9; },
       "extra on-hit effect 1 is id 9"},
      // The rat unique 1 and its two names.
      {"a section with too few lines", "80-uniques.txt", TextAt("[U_RAT]"),
       [](Content& c) {
         // The second name and the section's end go, so that the next header follows.
         const std::size_t at = c.texts.Find("Пискун, Пискуна, Пискуну, Пискуном");
         // Guards the erasing below. If the name line were gone from the content, at would be
         // size() and Erase would run past the end; the failed ASSERT returns from this lambda
         // first.
         ASSERT_LT(at + 1, c.texts.text.size());
         ASSERT_EQ(c.texts.text[at + 1], "#");
         // The same index is erased twice on purpose: once the name is gone, the "#" that followed
         // it has moved up to at.
         c.texts.Erase(at);
         c.texts.Erase(at);
       },
       "holds 1 name lines; unique 1 reads 2"},
      {"a name line of three forms", "80-uniques.txt", TextAt("Шмыг, Шмыга, Шмыгу, Шмыгом"),
       [](Content& c) { Edit(c.texts, "Шмыг, Шмыга, Шмыгу, Шмыгом", "Шмыг, Шмыга, Шмыгу"); }, "not 3"},
      {"a name form too long", "80-uniques.txt", TextAt("Шмыг, Шмыга, Шмыгу, Шмыгом"),
       [](Content& c) {
         // The line keeps its four forms and only the last one grows, so the rule on the number of
         // forms is not what reports it.
         Edit(c.texts, "Шмыг, Шмыга, Шмыгу, Шмыгом", "Шмыг, Шмыга, Шмыгу, Шмыгоооооооооооооооооом");
       },
       "at most 20 fit"},
      {"a name section nobody wrote", "uniques.toml", UniqueAt(6), [](Content& c) { c.U(6).SectionKey = "NOSUCH"; },
       "no section [NOSUCH]"},
      // Links.
      {"a follower past the table", "10-folk.toml", KindAt(kShaman),
       [](Content& c) { c.K(kShaman).FollowerKind = 109; }, "FollowerKind 109"},
      // The town's priest 36 on the kind of spell 53: it becomes a kind only a script makes.
      {"a summoned kind only a script makes", "40-magic.toml", KindAt(98), [](Content& c) { c.U(36).BaseKind = 98; },
       "is called by spell 53"},
      {"a scripted alternative", "10-folk.toml", KindAt(8), [](Content& c) { c.K(8).AltKind = 18; },
       "AltKind 18 is a kind only a script makes"},
      {"a rider without its picture", "10-folk.toml", KindAt(kRider),
       [](Content& c) { c.K(kRider).OverlayImage = 0; }, "rides kind 14 but has no riding picture"},
      // Pictures and descriptions.
      {"a picture on a mask", "10-folk.toml", KindAt(10), [](Content& c) { c.K(10).Image = 339; },
       "Image 339 must be an even tile"},
      {"a picture on the player's", "10-folk.toml", KindAt(10), [](Content& c) { c.K(10).Image = 228; },
       "on the player's pictures"},
      {"a riding picture on the player's", "10-folk.toml", KindAt(kRider),
       [](Content& c) { c.K(kRider).OverlayImage = 230; }, "OverlayImage 230 lies on the player's pictures"},
      {"a picture nobody drew", "uniques.toml", UniqueAt(7), [](Content& c) { c.undrawn.insert(c.U(7).Image); },
       "has no picture drawn"},
      // The hawk's description, [7].
      {"a description without its end", "20-beasts.txt", InfoAt("[7]"),
       [](Content& c) { c.moninfo.Erase(Body(c.moninfo, "[7]").second); }, "is not ended by \"#\""},
      {"an empty description", "20-beasts.txt", InfoAt("[7]"),
       [](Content& c) {
         // Each line between the header and the "#" is blanked rather than erased, so the section
         // keeps its shape and its map entries.
         const auto [first, end] = Body(c.moninfo, "[7]");
         // With an empty body the loop would change nothing and the case would test the content as
         // it was.
         ASSERT_LT(first, end);
         for (std::size_t i = first; i < end; ++i) c.moninfo.text[i] = " ";
       },
       "describes nothing"},
      {"a section of no kind", "10-folk.txt", InfoAt("[8]"), [](Content& c) { Edit(c.moninfo, "[8]", "[08]"); },
       "section [08] of MonInfo.dat names no kind"},
      {"a kind without a description", "moninfo", InfoFolder(), [](Content& c) { Edit(c.moninfo, "[8]", "[0]"); },
       "no description of kind 8"},
      // What the scripts fix.
      {"a scripted kind drawn at random", "40-magic.toml", KindAt(107), [](Content& c) { c.K(107).Frequency = 1; },
       "made only by a script"},
      // Kind 42 is the traders' (uniques 17 and 18).
      {"a person's kind below the scripted levels", "10-folk.toml", KindAt(42), [](Content& c) { c.K(42).Level = 5; },
       "made only by a script"},
      {"a scripted kind with an alternative fraction", "30-undead.toml", KindAt(81),
       [](Content& c) { c.K(81).AltFractionChance = 10; }, "made only by a script"},
      {"a goblin that does not talk", "10-folk.toml", KindAt(kRider),
       [](Content& c) { c.K(kRider).TalkHandler = "NoAns"; }, "talks through \"Chukcha\""},
      {"the villager out of the peaceful folk", "10-folk.toml", KindAt(27),
       [](Content& c) { c.K(27).DefaultFraction = 4; }, "DefaultFraction 2"},
      {"the living door in a group", "40-magic.toml", KindAt(18), [](Content& c) { c.K(18).TraitBits |= 0x1000; },
       "no group class"},
      {"the tomb's golems in a group", "30-undead.toml", KindAt(76), [](Content& c) { c.K(76).TraitBits |= 0x800; },
       "no group class"},
      {"the catacomb soldiers alone", "30-undead.toml", KindAt(11),
       [](Content& c) { c.K(11).TraitBits &= ~Long{0x1800}; }, "needs a group class"},
      {"the stinking creature without its stench", "20-beasts.toml", KindAt(106),
       [](Content& c) { c.K(106).TraitBits &= ~Long{65536}; }, "TraitBits 65536"},
      {"a devil that is no demon", "40-magic.toml", KindAt(79), [](Content& c) { c.K(79).ClassBits &= ~Long{8}; },
       "ClassBits need 8"},
      {"a devil at peace with the village", "40-magic.toml", KindAt(93),
       [](Content& c) { c.K(93).DefaultFraction = 8; }, "hostile to the player and to the village"},
      {"the camp's own goblin at peace", "10-folk.toml", KindAt(8), [](Content& c) { c.K(8).DefaultFraction = 2; },
       "must be hostile to the player"},
      {"an animal with no will", "10-folk.toml", KindAt(2), [](Content& c) { c.K(2).Atr[2] = 0; },
       "WI must be at least 1"},
      {"a placed unique drawn at random", "uniques.toml", UniqueAt(35), [](Content& c) { c.U(35).Level = 7; },
       "Level >= 200"},
      {"a placed unique with a group", "uniques.toml", UniqueAt(29), [](Content& c) { c.U(29).Deltas[11] = 4; },
       "comes alone"},
      {"a story unique of two names", "uniques.toml", UniqueAt(43), [](Content& c) { c.U(43).VariantCount = 2; },
       "one name variant"},
      {"a random unique never drawn", "uniques.toml", UniqueAt(1), [](Content& c) { c.U(1).Weight = 0; },
       "Weight above 0"},
      {"too few random uniques about a level", "uniques.toml", UniquesFile(),
       [](Content& c) {
         // Lifts the uniques of level 3 and below to 5, which leaves none about monster level 1.
         // No single record is at fault, so the message is looked for at the file as a whole.
         for (int u = 1; u <= kUniqueCount; ++u)
           if (c.U(u).Level <= 3) c.U(u).Level = 5;
       },
       "monster level 1 has 0 random uniques"},
      {"the hunter on another kind", "uniques.toml", UniqueAt(20), [](Content& c) { c.U(20).BaseKind = 64; },
       "is built on kind 32"},
      {"the necromancer's kind for another", "uniques.toml", UniqueAt(44), [](Content& c) { c.U(44).BaseKind = 81; },
       "kind 81 is another unique's own"},
      // The elder Браннус (19) on kind 43, the farmer (15) on kind 44.
      {"a villager of the wrong fraction", "uniques.toml", UniqueAt(19),
       [](Content& c) { c.K(43).DefaultFraction = 3; }, "its kind's DefaultFraction is 2"},
      {"a speaker of a misspelt name", "uniques.toml", UniqueAt(19),
       [](Content& c) {
         // Only the first of the four forms is misspelt, the one the rule compares with the
         // speaker's name; the line still has four forms and stays well formed.
         Edit(c.texts, "Браннус, Браннуса, Браннусу, Браннусом", "Бранус, Браннуса, Браннусу, Браннусом");
       },
       "reads \"Браннус\""},
      {"the trader's kind misnamed", "uniques.toml", UniqueAt(17), [](Content& c) { c.K(42).Names[0] = "купец"; },
       "named \"торговец\""},
      {"two elders in the village", "uniques.toml", UniqueAt(19), [](Content& c) { c.K(44).TalkHandler = "Starosta"; },
       "talks like unique 15"},
      {"the town's priest silent", "uniques.toml", UniqueAt(36), [](Content& c) { c.K(46).TalkHandler = "NoAns"; },
       "talks through \"Priest\""},
      {"the ghost named kind first", "uniques.toml", UniqueAt(16), [](Content& c) { c.U(16).Flags &= ~Long{1}; },
       "needs flag 1"},
      // The witch (35) on kind 50, the demon mage (29) on kind 51.
      {"the witch at peace", "uniques.toml", UniqueAt(35), [](Content& c) { c.K(50).DefaultFraction = 2; },
       "hostile to the player"},
      {"the demon mage without hands", "uniques.toml", UniqueAt(29), [](Content& c) { c.K(51).ClassBits &= ~Long{1}; },
       "ClassBits need 1"},
      {"the demon mage's amulet slot taken", "uniques.toml", UniqueAt(29),
       [](Content& c) { c.K(51).Equipment[2][1] = Fixed(202); }, "slot 2 stays free"},
      {"the demon mage's hand taken by his items", "uniques.toml", UniqueAt(29),
       [](Content& c) { c.U(29).Items[4] = Fixed(12); }, "may fill slot 6"},
  };
  // Kept apart from c, which is broken and restored in turn; real supplies both the expected
  // places and the clean copy.
  const Content& real = Real();
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    // Resolved in the unbroken content, because a case may edit or erase the very line it names:
    // once "[8]" reads "[08]", looking it up in c would find nothing.
    const std::string where = Resolve(real, cs.where);
    // An empty place means that the table no longer fits the content. The ASSERT ends the whole
    // test here, so the cases after it do not run.
    ASSERT_FALSE(where.empty());
    // For a folder or a whole file the place is a path already. Passing it through FileOf would
    // cut it at a drive letter's colon and leave just "C".
    const std::string file = cs.where.of == Place::kInfoFolder || cs.where.of == Place::kUniquesFile ? where
                                                                                                      : FileOf(where);
    // Checks the table itself: the record or line must still come from the source file the case
    // claims.
    EXPECT_EQ(fs::path(file).filename().string(), cs.source) << where;
    cs.breakIt(c);
    const auto errors = Check();
    // Restored before the expectations, so the next case starts clean whatever they find. The
    // record of written files is left as it is, for it describes the disk and not c.
    c = real;
    const auto hit = std::find_if(errors.begin(), errors.end(), [&](const std::string& e) {
      return e.find(cs.says) != std::string::npos && e.rfind(where + ": ", 0) == 0;
    });
    // Other faults beside the expected one are allowed, since one change can break several rules.
    // On failure the full list is printed, to show what was reported instead.
    EXPECT_NE(hit, errors.end()) << "at " << where << "\n" << All(errors);
  }
}

}  // namespace
}  // namespace mv::validate
