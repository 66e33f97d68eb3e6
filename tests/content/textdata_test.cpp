/*
 * Checks how the game reads its sectioned text files and turns their fields and keywords into
 * values. Most tests write a small file into a fresh test game's folder, seek a section, and then
 * consume it through field, number and line readers that advance one shared position. The open
 * section, the last header line and the flags for bad numbers and for reading past the end live in
 * `g.textdata`, so the order of reads matters within a test. `CloseSection` ends a reading before
 * another starts. The counted reader and the keyword parsers need no section: the first works on
 * bytes in memory, the others report unknown words through message boxes.
 */
#include "content/textdata.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/binio.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

// Writes a data file the way the game finds it: Windows-1251, CR LF.
void WriteDataFile(test::TestGame& t, const std::string& name,
                   const std::vector<std::string>& lines) {
  std::string bytes;
  // The last line gets its CR LF too. The readers must not take that final line end for one more,
  // empty line.
  for (const std::string& l : lines) bytes += text::ToCp1251(l) + "\r\n";
  // A failed assertion here leaves only this helper; the calling test runs on without the file.
  ASSERT_TRUE(t.g().folder.WriteAtomic(name, bytes));
}

// Each near miss stands before the real header and is followed by a line naming its fault, so a
// lookup that is too lenient shows in the first `ReadLine` which rule it broke.
TEST(SeekSection, OnlyAnExactHeaderStartsTheSectionAndTheFirstOneWins) {
  test::TestGame t;
  WriteDataFile(t, "Texts.dat",
                {"[SKILLS] ", "wrong: blank after the bracket", " [SKILLS]", "wrong: blank before",
                 "[skills]", "wrong: lower case", "[SKILLS]", "first", "[SKILLS]", "second",
                 "[Воин]", "класс"});
  Game& g = t.g();
  // The file was written as "Texts.dat": case is ignored in the file name, though not in the
  // section key.
  ASSERT_TRUE(SeekSection(g, "SKILLS", "texts.DAT"));
  EXPECT_EQ(g.textdata.TextLine, "[SKILLS]");
  EXPECT_EQ(ReadLine(g), "first");
  CloseSection(g);

  // A Russian key (a class name) in a Windows-1251 file.
  ASSERT_TRUE(SeekSection(g, "Воин", "Texts.dat"));
  EXPECT_EQ(ReadLine(g), "класс");
  CloseSection(g);
  EXPECT_TRUE(t.fe.Boxes().empty());
}

TEST(SeekSection, MissingFileOrSectionIsReportedNotSearchedForever) {
  struct Case {
    const char* key;
    const char* file;
    const char* text;
  } cases[] = {
      {"NOPE", "Texts.dat", "В файле Texts.dat нет раздела [NOPE]."},
      {"SKILLS", "MagInfo.dat", "Не найден файл данных MagInfo.dat."},
  };
  // A new game for each case, so the count of exactly one box cannot include one left by the case
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::TestGame t;
    WriteDataFile(t, "Texts.dat", {"[SKILLS]", "1"});
    Game& g = t.g();
    EXPECT_FALSE(SeekSection(g, c.key, c.file));
    ASSERT_EQ(t.fe.Boxes().size(), 1u);
    EXPECT_EQ(t.fe.Boxes()[0].text, c.text);
    EXPECT_EQ(t.fe.Boxes()[0].icon, forms::BoxIcon::Error);
    // Nothing is open: reads end at once instead of reading on.
    EXPECT_TRUE(SectionEnded(g));
    EXPECT_EQ(ReadLine(g), "");
    EXPECT_EQ(ReadField(g), "");
    EXPECT_TRUE(g.textdata.pastEnd);
  }
}

TEST(SectionReads, FieldsAndLinesShareOneStream) {
  test::TestGame t;
  WriteDataFile(t, "Texts.dat",
                {"[R]", "  \"Меч, длинный\"  хвост, 12 , 3.5,-7", "after",
                 "a", "b,c", "\"x\" y", "12 34,255", "", "tail"});
  Game& g = t.g();
  ASSERT_TRUE(SeekSection(g, "R", "Texts.dat"));
  EXPECT_EQ(ReadField(g), "Меч, длинный");  // quotes dropped, text after them skipped
  // The blanks on both sides of " 12 " do not spoil the number.
  EXPECT_EQ(ReadIntegerField(g), 12);
  EXPECT_FLOAT_EQ(ReadSingleField(g), 3.5f);
  EXPECT_EQ(ReadIntegerField(g), -7);
  // Reading -7 also consumed its line end, otherwise this would return the empty rest of that
  // line.
  EXPECT_EQ(ReadLine(g), "after");
  // Consecutive fields on consecutive lines.
  EXPECT_EQ(ReadField(g), "a");
  EXPECT_EQ(ReadField(g), "b");
  EXPECT_EQ(ReadField(g), "c");
  // After a quoted field the rest up to the line end is dropped, line end included.
  EXPECT_EQ(ReadField(g), "x");
  // A blank ends a number, so two numbers may share one field.
  EXPECT_EQ(ReadByteField(g), 12);
  // For "12 34,255" the first read stops at the blank, the second at the comma and the third at
  // the line end.
  EXPECT_EQ(ReadByteField(g), 34);
  EXPECT_EQ(ReadByteField(g), 255);
  EXPECT_EQ(ReadField(g), "");  // an empty line is one empty field
  EXPECT_EQ(ReadLine(g), "tail");
  // Reading exactly up to the last line does not count as going past the end.
  EXPECT_FALSE(g.textdata.pastEnd);
  EXPECT_FALSE(g.textdata.badNumber);
  CloseSection(g);
}

TEST(SectionReads, JournalFirstLineWithACommaShowsInTwoPieces) {
  test::TestGame t;
  WriteDataFile(t, "Texts.dat", {"[Q_ЯБЛОКО]", "Яблоки, груши", "Вторая строка", "#"});
  Game& g = t.g();
  ASSERT_TRUE(SeekSection(g, "Q_ЯБЛОКО", "Texts.dat"));
  // A field stops at the comma and swallows it, so the next `ReadLine` returns the rest of the
  // same line with its leading blank kept.
  std::vector<std::string> shown{ReadField(g)};
  while (!SectionEnded(g)) {
    std::string line = ReadLine(g);
    if (line == "#") break;
    shown.push_back(line);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Яблоки", " груши", "Вторая строка"}));
  CloseSection(g);
}

TEST(SectionReads, NumbersAreConvertedToTheirWidth) {
  struct Case {
    const char* field;
    // Returns double so that the integer, byte and single readers fit one table; a double holds
    // each of their results exactly.
    std::function<double(Game&)> read;
    double want;
    bool bad;
  } cases[] = {
      {"2.5", [](Game& g) { return ReadIntegerField(g); }, 2, false},  // halves to even
      {"3.5", [](Game& g) { return ReadIntegerField(g); }, 4, false},
      {"-32768", [](Game& g) { return ReadIntegerField(g); }, -32768, false},
      {"40000", [](Game& g) { return ReadIntegerField(g); }, 32767, true},
      {"300", [](Game& g) { return ReadByteField(g); }, 255, true},
      {"-1", [](Game& g) { return ReadByteField(g); }, 0, true},
      {"", [](Game& g) { return ReadByteField(g); }, 0, false},
      {"abc", [](Game& g) { return ReadIntegerField(g); }, 0, true},
      {"1,5", [](Game& g) { return ReadSingleField(g); }, 1, false},  // "." is the decimal point
      {"\"7\"", [](Game& g) { return ReadByteField(g); }, 7, false},
      {"0.25", [](Game& g) { return ReadSingleField(g); }, 0.25, false},
      {"1e3", [](Game& g) { return ReadSingleField(g); }, 1000, false},
      {"inf", [](Game& g) { return ReadSingleField(g); }, 0, true},
      {"1e-999", [](Game& g) { return ReadSingleField(g); }, 0, false},
      {"1e99", [](Game& g) { return ReadSingleField(g); }, 3.4028234663852886e38, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    test::TestGame t;
    WriteDataFile(t, "Texts.dat", {"[N]", c.field});
    Game& g = t.g();
    ASSERT_TRUE(SeekSection(g, "N", "Texts.dat"));
    EXPECT_FLOAT_EQ(static_cast<float>(c.read(g)), static_cast<float>(c.want));
    // The flag marks values out of range, which are clamped (300 becomes 255, -1 becomes 0), and
    // text that is no finite number, which gives 0. Rounding, an empty field and underflow to zero
    // leave it clear.
    EXPECT_EQ(g.textdata.badNumber, c.bad);
  }
}

TEST(SectionReads, ReadingPastTheEndYieldsEmptyFieldsAndEnds) {
  test::TestGame t;
  // A journal section whose "#" was forgotten: the reader must still stop.
  WriteDataFile(t, "Texts.dat", {"[Q]", "одна строка"});
  Game& g = t.g();
  ASSERT_TRUE(SeekSection(g, "Q", "Texts.dat"));
  int lines = 0;
  while (!SectionEnded(g) && ReadLine(g) != "#") ++lines;
  EXPECT_EQ(lines, 1);
  // The loop asks `SectionEnded` first, so after the one line `ReadLine` is not called again and
  // the flag stays clear.
  EXPECT_FALSE(g.textdata.pastEnd);
  // Counted readers that ask for more than is there get empty fields.
  EXPECT_EQ(ReadField(g), "");
  EXPECT_EQ(ReadIntegerField(g), 0);
  EXPECT_EQ(ReadLine(g), "");
  EXPECT_TRUE(g.textdata.pastEnd);
  CloseSection(g);
  // Closing clears the flag, so it does not carry over into the next section.
  EXPECT_FALSE(g.textdata.pastEnd);
}

TEST(ReadChars, ReadsCountedCharactersAndAdvances) {
  const std::string bytes = "abc" + text::ToCp1251("Да") + "xyz";
  BinReader in(bytes);
  EXPECT_EQ(ReadChars(in, 3), "abc");
  EXPECT_EQ(in.Tell(), 3u);
  EXPECT_EQ(ReadChars(in, 0), "");
  // A zero or negative count gives an empty string and leaves the position at 3.
  EXPECT_EQ(ReadChars(in, -5), "");
  EXPECT_EQ(in.Tell(), 3u);
  EXPECT_EQ(ReadChars(in, 2), "Да");  // one byte a character
  EXPECT_EQ(ReadChars(in, 4), "");    // only three are left
  EXPECT_FALSE(in.Ok());
}

// Numbers written out at length (tests/fixtures/textdata/long_numbers.txt,
// one a line): whether one is too large or too small for a double is judged by
// its magnitude, not by whether it has a negative exponent.
TEST(SectionReads, LongNumbersAreJudgedByTheirMagnitude) {
  std::ifstream in(std::string(MORVOLT_FIXTURES) + "/textdata/long_numbers.txt", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr float kMax = std::numeric_limits<float>::max();
  const struct {
    const char* what;
    // 1 with 400 zeros and e-1 is 10^399, beyond a double, hence infinity; with e-398 it is 10^2,
    // hence 100.
    double value;  // ParseDecimalText
    float single;  // ReadSingleField
    bool bad;
  } cases[] = {
      {"1, 400 zeros, e-1", kInf, kMax, true},
      {"0., 400 zeros, 1", 0, 0, false},
      {"1, 400 zeros, e-398", 100, 100, false},
      {"0., 400 zeros, 1e+402", 10, 10, false},
      {"-1, 400 zeros", -kInf, -kMax, true},
      {"0., 400 zeros", 0, 0, false},
      {"400 zeros, 5", 5, 5, false},
      {"an exponent of -10^23", 0, 0, false},
      {"an exponent of 10^20", kInf, kMax, true},
      {"-0., 400 zeros, 1e10^20", -kInf, -kMax, true},
  };
  // The extra line is the "[N]" header, so case i is on line i + 1. The check also stops the test
  // before that index could run off a missing or short fixture.
  ASSERT_EQ(lines.size(), std::size(cases) + 1);
  test::TestGame t;
  WriteDataFile(t, "Texts.dat", lines);
  Game& g = t.g();
  ASSERT_TRUE(SeekSection(g, "N", "Texts.dat"));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.what);
    const auto parsed = ParseDecimalText(lines[i + 1]);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, c.value);
    // All cases share one open section, so the flag is cleared to show only the coming read.
    g.textdata.badNumber = false;
    // Infinity from the parser becomes the largest float of the same sign here, with the flag
    // raised. Each call takes the next line, so the cases must keep the fixture's order.
    EXPECT_EQ(ReadSingleField(g), c.single);
    EXPECT_EQ(g.textdata.badNumber, c.bad);
  }
  CloseSection(g);
}

TEST(KeywordParsers, CodesAndErrorBoxes) {
  enum Parser { kDamage, kAttribute, kSkill, kSkillQuiet, kTalent };
  struct Case {
    Parser parser;
    const char* keyword;
    // 0 is returned for an unknown word but is also the code of "ST", so only the box tells the
    // two apart.
    Byte code;
    const char* box;  // first line of the box, nullptr for none
  } cases[] = {
      {kDamage, "Slash", 1, nullptr},
      {kDamage, "Electr", 7, nullptr},
      {kDamage, "Unholy", 10, nullptr},
      {kDamage, "slash", 0, "Херня какая-то вместо типа повреждений:"},
      {kAttribute, "ST", 0, nullptr},
      {kAttribute, "PE", 7, nullptr},
      {kAttribute, "XX", 0, "Херня какая-то вместо атрибута:"},
      {kSkill, "Light", 1, nullptr},
      {kSkill, "2Wpn", 17, nullptr},
      {kSkill, "Mind", 32, nullptr},
      {kSkillQuiet, "Mind", 32, nullptr},
      {kSkillQuiet, "Cleave", 0, nullptr},
      {kSkill, "Cleave", 0, "Херня какая-то вместо навыка:"},
      {kSkill, "Sword ", 0, "Херня какая-то вместо навыка:"},  // blanks count
      {kTalent, "Cleave", 1, nullptr},
      {kTalent, "MovTarget", 8, nullptr},
      {kTalent, "NatureF2", 14, nullptr},
      {kTalent, "Mind", 0, "Херня какая-то вместо таланта:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    test::TestGame t;
    Game& g = t.g();
    Byte got = 0;
    switch (c.parser) {
      case kDamage: got = ParseDamageType(g, c.keyword); break;
      case kAttribute: got = ParseAttribute(g, c.keyword); break;
      case kSkill: got = ParseSkill(g, c.keyword, 0); break;
      // The last argument 1 suppresses the box: "Cleave" gives 0 either way, but is reported only
      // with 0.
      case kSkillQuiet: got = ParseSkill(g, c.keyword, 1); break;
      case kTalent: got = ParseTalent(g, c.keyword); break;
    }
    EXPECT_EQ(got, c.code);
    if (!c.box) {
      EXPECT_TRUE(t.fe.Boxes().empty());
      continue;
    }
    ASSERT_EQ(t.fe.Boxes().size(), 1u);
    const auto& box = t.fe.Boxes()[0];
    // The box repeats the keyword unchanged on its second line, trailing blank included.
    EXPECT_EQ(box.text, std::string(c.box) + "\n" + c.keyword);
    EXPECT_EQ(box.title, "ОШИБКА ВЫШЛА!");
    EXPECT_EQ(box.icon, forms::BoxIcon::Error);
    EXPECT_EQ(box.buttons, forms::BoxButtons::Ok);
  }
}

}  // namespace
}  // namespace mv
