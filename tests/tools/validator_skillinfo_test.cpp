// The SkillInfo.dat rules of mv-validate on the game's own content: the built
// Texts.dat and SkillInfo.dat with their line maps.  The sound content passes;
// then each case breaks one rule and looks for its fault at the source line
// the broken line came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/test_game.h"
#include "validator_files.h"

namespace fs = std::filesystem;

namespace mv::validate {
namespace {

using built::ReadAll;
using built::SplitLines;
using built::kBuilt;

// SkillInfo.dat as lines of UTF-8 beside their line map entries; an inserted
// line takes the entry of the line it stands after.
struct Info {
  // Parallel lists: map[i] tells where text[i] came from, so whatever adds or removes a line must
  // do it in both.
  std::vector<std::string> text, map;

  // Compares whole lines and returns the first match. A missing line fails the test and gives
  // text.size(), which is no valid index.
  std::size_t Find(const std::string& line) const {
    const auto it = std::find(text.begin(), text.end(), line);
    EXPECT_NE(it, text.end()) << line;
    return static_cast<std::size_t>(it - text.begin());
  }
  // The line after `header` that closes its section.
  std::size_t End(const std::string& header) const {
    // Stops at the first "#" from the header on, or at text.size() if none follows. In a section
    // that lost its own "#" it would find the end of the next one.
    std::size_t i = Find(header);
    while (i < text.size() && text[i] != "#") ++i;
    return i;
  }
  // Needs at >= 1, because the new line borrows the map entry before it. The map grows first,
  // while `at` means the same place in both lists.
  void Insert(std::size_t at, const std::string& line) {
    map.insert(map.begin() + static_cast<std::ptrdiff_t>(at), map[at - 1]);
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), line);
  }
  // Removes the lines from `from` up to but not including `to`; callers add 1 to End() to take the
  // "#" away too.
  void Erase(std::size_t from, std::size_t to) {
    text.erase(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(to));
    map.erase(map.begin() + static_cast<std::ptrdiff_t>(from), map.begin() + static_cast<std::ptrdiff_t>(to));
  }
  // Back to the form of the built file: CP1251 with CR LF after each line, the last one included.
  std::string Bytes() const {
    std::string s;
    for (const auto& l : text) s += text::ToCp1251(l) + "\r\n";
    return s;
  }
  std::string Map() const {
    std::string s;
    for (const auto& l : map) s += l + "\n";
    return s;
  }
};

// Repeats a string and not a char, because a Cyrillic letter takes two bytes in UTF-8.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Read once and shared by all cases, hence const: a case changes a copy of its own.
const Info& Real() {
  static const Info real = [] {
    Info i;
    for (const std::string& l : SplitLines(ReadAll(kBuilt / "SkillInfo.dat"))) i.text.push_back(text::FromCp1251(l));
    i.map = SplitLines(ReadAll(kBuilt / "SkillInfo.dat.map"));
    return i;
  }();
  return real;
}

struct SkillInfoChecks : ::testing::Test {
  test::TempDir dir;

  void SetUp() override {
    // Checked before anything else: the cases index text and map with the same numbers and take
    // the first map entry.
    ASSERT_FALSE(Real().text.empty());
    ASSERT_EQ(Real().text.size(), Real().map.size());
    fs::create_directories(dir.path() / "content");
    for (const char* name : {"Texts.dat", "Texts.dat.map"})
      fs::copy_file(kBuilt / name, dir.path() / "content" / name);
  }

  // The faults of the SkillInfo.dat rules, the sections given twice among them.
  std::vector<std::string> Check(const Info* info) {
    const fs::path out = dir.path() / "content" / "SkillInfo.dat";
    // The folder serves many calls of one test, so the file of the call before must go. With a
    // null `info` nothing replaces it, which stands for a file that was not built.
    fs::remove(out);
    if (info) {
      // Each stream is a temporary that closes at the end of its statement, so the bytes are on
      // disk before the validator reads them.
      std::ofstream(out, std::ios::binary) << info->Bytes();
      std::ofstream(out.string() + ".map", std::ios::binary) << info->Map();
    }
    // A new validator for each call, so no faults carry over from the last one. The two .tsv paths
    // name files this fixture does not write; the rules tested here do without them.
    Validator v({dir.path() / "content", dir.path() / "handlers.tsv", dir.path() / "strings.tsv"});
    CheckSkillInfo(v);
    // Text gives null when the file is not there, and then there are no sections to compare.
    if (const TextFile* f = v.Text("SkillInfo.dat")) CheckDuplicateSections(v, *f);
    return v.Errors();
  }
};

TEST_F(SkillInfoChecks, TheGamesDescriptionsKeepEveryRule) { EXPECT_EQ(Check(&Real()), std::vector<std::string>{}); }

TEST_F(SkillInfoChecks, EveryRuleBrokenOnceIsNamedAtItsLine) {
  const Info& real = Real();
  // A map entry is a path, a colon and a line number, so the text before the last colon is the
  // path: "/d/texts/60.txt:1" gives "/d/texts". A missing section has no line of its own, and its
  // fault names this folder.
  const std::string folder = fs::path(real.map.at(0).substr(0, real.map.at(0).rfind(':'))).parent_path().string();
  // Where a line of the sound file came from.
  const auto at = [&](const std::string& line) { return real.map[real.Find(line)] + ": "; };
  // For faults in the text of a section, which are reported at the line itself and not at its
  // header.
  const auto firstLine = [&](const std::string& header) { return real.map[real.Find(header) + 1] + ": "; };

  const struct {
    const char* name;
    std::function<void(Info&)> change;
    std::vector<std::string> faults;
  } cases[] = {
      {"a skill without its section",
       [](Info& i) { i.Erase(i.Find("[Мечи]"), i.End("[Мечи]") + 1); },
       {folder + ": SkillInfo.dat has no description of skill \"Мечи\""}},
      {"a talent without its section and a section no name finds",
       [](Info& i) { i.text[i.Find("[Вожак стаи]")] = "[Вожак Стаи]"; },
       {at("[Вожак стаи]") + "section [Вожак Стаи] of SkillInfo.dat names no skill or talent of Texts.dat: the "
                             "skills screen never shows it",
        folder + ": SkillInfo.dat has no description of talent \"Вожак стаи\""}},
      {"a section given twice",
       [](Info& i) {
         // Both bounds are taken before the loop, since the list grows while it is copied. The
         // copied lines keep their map entries, so the fault gives the same source line for the
         // second header as for the first.
         const std::size_t from = i.Find("[Поиск]"), to = i.End("[Поиск]") + 1;
         for (std::size_t k = from; k < to; ++k) {
           i.text.push_back(i.text[k]);
           i.map.push_back(i.map[k]);
         }
       },
       {at("[Поиск]") + "section [Поиск] of SkillInfo.dat begins already at " + real.map[real.Find("[Поиск]")] +
        "; the game reads only the first"}},
      {"the next header before the end",
       [](Info& i) { i.Erase(i.End("[Щиты]"), i.End("[Щиты]") + 1); },
       {at("[Щиты]") + "section [Щиты] is not ended by \"#\": the skills screen would print on into what follows"}},
      {"no end at the end of the file",
       [](Info& i) { i.Erase(i.End("[Вожак стаи]"), i.text.size()); },
       {at("[Вожак стаи]") +
        "section [Вожак стаи] is not ended by \"#\": the skills screen would print on into what follows"}},
      {"a section of blank lines",
       [](Info& i) {
         // The lines stay in place and only lose their text, so the section still has its length
         // and its "#" but nothing to show.
         const std::size_t from = i.Find("[Посохи]") + 1, to = i.End("[Посохи]");
         for (std::size_t k = from; k < to; ++k) i.text[k] = "  ";
       },
       {at("[Посохи]") + "section [Посохи] describes nothing"}},
      {"one line only",
       [](Info& i) { i.Erase(i.Find("[Руны]") + 2, i.End("[Руны]")); },
       {at("[Руны]") + "section [Руны] has 1 line; a description takes 2 to 8"}},
      {"nine lines",
       [](Info& i) {
         // Taken once, as the index of the "#". Each insertion there pushes the "#" one down, so
         // the new lines stay inside the section. The loop counts the lines between header and
         // "#": a "#" ten places after its header means nine lines.
         const std::size_t end = i.End("[Скрытность]");
         while (i.End("[Скрытность]") - i.Find("[Скрытность]") - 1 < 9) i.Insert(end, "Ещё строка.");
       },
       {at("[Скрытность]") + "section [Скрытность] has 9 lines; a description takes 2 to 8"}},
      {"a line too wide for the box",
       [](Info& i) { i.text[i.Find("[Атлетика]") + 1] = "|y" + Repeat("щ", 45) + "|q"; },
       {firstLine("[Атлетика]") + "the line shows 45 characters; the description box holds 44"}},
      {"markup the box does not know",
       [](Info& i) { i.text[i.Find("[Уклонение]") + 1] = "Уклонение |zот ударов."; },
       {firstLine("[Уклонение]") + "\"|z\" is no colour code"}},
      {"a pipe at the end of a line",
       [](Info& i) { i.text[i.Find("[Поиск]") + 1] = "Поиск|"; },
       {firstLine("[Поиск]") + "\"|\" is no colour code"}},
      {"a font switch",
       [](Info& i) { i.text[i.Find("[Парирование]") + 1] = "|%Парирование|q мечом."; },
       {firstLine("[Парирование]") + "\"|%\" switches the font, and the box keeps it for the next description"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so no two broken rules add up.
    Info broken = real;
    c.change(broken);
    std::vector<std::string> faults = Check(&broken);
    // Both lists are sorted because only the set of faults matters, not the order in which the
    // checks find them. Comparing them whole also fails a case that causes a fault it does not
    // list.
    std::sort(faults.begin(), faults.end());
    std::vector<std::string> want = c.faults;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(faults, want);
  }

  // At the limits a description is still sound: 44 shown characters with
  // their colour codes, 8 lines.
  Info edge = real;
  // 22 Cyrillic and 22 Latin letters show 44 characters, though the line takes 70 bytes with its
  // two colour codes. It passes only if the check counts characters and leaves out the codes.
  edge.text[edge.Find("[Атлетика]") + 1] = "|y" + Repeat("ж", 22) + "|q" + Repeat("x", 22);
  const std::size_t end = edge.End("[Скрытность]");
  while (edge.End("[Скрытность]") - edge.Find("[Скрытность]") - 1 < 8) edge.Insert(end, "Ещё строка.");
  EXPECT_EQ(Check(&edge), std::vector<std::string>{});

  // With no file there is this one fault, not one more for each skill and talent.
  EXPECT_EQ(Check(nullptr), std::vector<std::string>{"SkillInfo.dat: is not built: the skills screen reads every "
                                                     "skill's and talent's description from it"});
}

}  // namespace
}  // namespace mv::validate
