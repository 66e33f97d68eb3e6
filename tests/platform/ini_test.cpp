/*
 * Checks how INI text is parsed, looked up, edited and written back, first on bytes in memory and
 * then on files in a folder. In memory, Parse takes raw bytes, Get and Set work with UTF-8 text,
 * and Bytes gives the file back, so a byte that an edit should have left alone shows up in the
 * comparison. The folder cases build a temporary directory and go through IniRead, IniWrite and
 * IniWriteAll, then compare what is on disk.
 */
#include "platform/ini.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

// A hand-edited file: comments, odd blanks, a lone-LF line, a key before any
// section, a repeated section and a repeated key, Cyrillic in Windows-1251.
std::string EditedFile() {
  // The last line has no line end, so a byte-for-byte comparison also notices one being added.
  return text::ToCp1251(
      "orphan=1\r\n"
      "; comment=2\r\n"
      "  [ Main ]  \r\n"
      "Alpha = 10 \r\n"
      "alpha=11\r\n"
      "Quoted=\"  spaced  \"\r\n"
      "Имя=Вася\n"
      "Empty=\r\n"
      "\r\n"
      "[Other]\r\n"
      "Beta=20\r\n"
      "[main]\r\n"
      "Gamma=30\r\n"
      "Tail=без конца строки");
}

TEST(IniFile, GetFindsKeysAsIniFilesDo) {
  const IniFile ini = IniFile::Parse(EditedFile());
  struct Case {
    const char* section;
    const char* key;
    // nullopt means that no such key was found; `Empty=` is found and gives an empty string.
    std::optional<std::string> want;
  } cases[] = {
      {"Main", "Alpha", "10"},          // blanks around the value dropped
      {"MAIN", "ALPHA", "10"},          // names without regard to case; the first key wins
      {"Main", "Quoted", "  spaced  "}, // one pair of quotes dropped, blanks inside kept
      {"main", "имя", "Вася"},          // Russian case folding, LF-only line
      {"Main", "Empty", ""},
      {"Other", "Beta", "20"},
      {"Main", "Beta", std::nullopt},   // a key of another section
      {"Main", "Gamma", std::nullopt},  // only the first section of a name counts
      {"Main", "orphan", std::nullopt}, // before any section
      {"Main", "; comment", std::nullopt},
      {"Missing", "Alpha", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.Get(c.section, c.key), c.want);
  }
}

TEST(IniFile, UntouchedFileKeepsEveryByte) {
  const std::string bytes = EditedFile();
  EXPECT_EQ(IniFile::Parse(bytes).Bytes(), bytes);
  EXPECT_EQ(IniFile::Parse("").Bytes(), "");
}

TEST(IniFile, SettingAValueChangesOnlyItsLine) {
  const std::string before = EditedFile();
  IniFile ini = IniFile::Parse(before);
  // Lookup ignores case and takes the first match, so this changes `Alpha = 10 ` and leaves the
  // later `alpha=11` as it was.
  ASSERT_TRUE(ini.Set("MAIN", "alpha", "99"));
  ASSERT_TRUE(ini.Set("main", "ИМЯ", "Пётр"));
  std::string want = before;
  // The 11 bytes `Alpha = 10 ` become the 10 bytes `Alpha = 99`: the file's spelling of the name
  // and the blanks around '=' stay, while the blank after the old value goes.
  want.replace(want.find("Alpha = 10 "), 11, "Alpha = 99");
  // `want` holds Windows-1251 bytes, so both the search text and its length must be taken after
  // conversion. The lone LF lies outside the replaced part and must survive.
  want.replace(want.find(text::ToCp1251("Имя=Вася")), text::ToCp1251("Имя=Вася").size(),
               text::ToCp1251("Имя=Пётр"));
  EXPECT_EQ(ini.Bytes(), want);
  EXPECT_EQ(ini.Get("Main", "Имя"), "Пётр");
}

TEST(IniFile, NewKeysAndSectionsGoWhereTheyBelong) {
  IniFile ini = IniFile::Parse("[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\ny=2");
  ASSERT_TRUE(ini.Set("a", "z", "3"));  // after the section's last key, before its blank line
  ASSERT_TRUE(ini.Set("B", "w", "4"));  // the last line gets its line end first
  // A section that the file lacks is added at the end, header first.
  ASSERT_TRUE(ini.Set("C", "v", "5"));
  EXPECT_EQ(ini.Bytes(),
            "[A]\r\nx=1\r\nz=3\r\n\r\n; about B\r\n[B]\r\ny=2\r\nw=4\r\n[C]\r\nv=5\r\n");

  IniFile empty;
  ASSERT_TRUE(empty.Set("Character", "Name", "Вася"));
  // Without a UTF-8 mark the new file is written in Windows-1251.
  EXPECT_EQ(empty.Bytes(), "[Character]\r\nName=" + text::ToCp1251("Вася") + "\r\n");
}

TEST(IniFile, RefusesWhatCannotStandInALine) {
  struct Case {
    const char* what;
    // These are std::string because a C string would stop at the NUL of the last case; the
    // explicit length 3 keeps "a\0b" whole.
    std::string section, key, value;
  } cases[] = {
      {"empty key", "S", "", "1"},
      {"'=' in key", "S", "a=b", "1"},
      {"line break in value", "S", "k", "1\r\n[Evil]"},
      {"line break in key", "S", "k\nx", "1"},
      {"']' in section", "S]x", "k", "1"},
      {"key read as a comment", "S", ";k", "1"},
      {"NUL in value", "S", "k", std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IniFile ini = IniFile::Parse("[S]\r\nk=0\r\n");
    EXPECT_FALSE(ini.Set(c.section, c.key, c.value));
    // A refused Set must leave the content as it was, not half edited.
    EXPECT_EQ(ini.Bytes(), "[S]\r\nk=0\r\n");
  }
}

TEST(IniFile, AFileWithTheUtf8MarkIsUtf8) {
  const std::string bom = "\xEF\xBB\xBF";
  // FF can't occur in UTF-8, and D0 needs a continuation byte that 'z' is not. Get shows each as
  // '?', but the file keeps both bytes through later edits of other lines.
  const std::string bytes = bom + "[Главное]\r\nИмя=Пётр\r\nСломано=a\xFF\xD0z\r\n";
  IniFile ini = IniFile::Parse(bytes);
  EXPECT_EQ(ini.Bytes(), bytes);
  EXPECT_EQ(ini.Get("главное", "имя"), "Пётр");
  EXPECT_EQ(ini.Get("Главное", "Сломано"), "a??z");  // never broken UTF-8 in memory
  ASSERT_TRUE(ini.Set("Главное", "Имя", "Вася"));
  ASSERT_TRUE(ini.Set("Другое", "Ключ", "ё"));
  EXPECT_EQ(ini.Bytes(), bom + "[Главное]\r\nИмя=Вася\r\nСломано=a\xFF\xD0z\r\n[Другое]\r\nКлюч=ё\r\n");

  // The mark counts only at the start; elsewhere it is a byte like any.
  EXPECT_EQ(IniFile::Parse("[A]\r\n" + bom + "[B]\r\nk=1\r\n").Get("B", "k"), std::nullopt);
  EXPECT_EQ(IniFile::Parse(bom).Bytes(), bom);
}

TEST(IniFile, ArrangeLeavesOneCopyOfEachSectionInOrder) {
  const std::string_view order[] = {"A", "B", "C"};
  const struct {
    const char* name;
    std::string before, after;
  } cases[] = {
      {"in order already: every byte stays", "; top\r\n[a]\r\nx = 1 \r\n\r\n[B]\nb=2\r\n[Own]\r\no=3",
       "; top\r\n[a]\r\nx = 1 \r\n\r\n[B]\nb=2\r\n[Own]\r\no=3"},
      {"out of order, other sections after", "[C]\r\nc=1\r\n[Own]\r\no=1\r\n[A]\r\na=1",
       "[A]\r\na=1\r\n[C]\r\nc=1\r\n[Own]\r\no=1\r\n"},
      {"a later copy gives only its new keys", "[A]\r\na=1\r\n\r\n[B]\r\nb=1\r\n[a]\r\nA=2\r\nz=9\r\n; old\r\n",
       "[A]\r\na=1\r\nz=9\r\n\r\n[B]\r\nb=1\r\n"},
      {"three copies", "[B]\r\n[B]\r\nb=1\r\n[B]\r\nb=2\r\nc=3\r\n", "[B]\r\nb=1\r\nc=3\r\n"},
      {"no sections", "k=1\r\n", "k=1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IniFile ini = IniFile::Parse(c.before);
    // In the third case the second [a] repeats `A`, so only `z=9` moves up, placed before the
    // first copy's blank line; the rest of that copy, comment included, goes. In the second case
    // the absent B gets no empty section, and `a=1` gains a line end because text now follows it.
    ini.Arrange(order);
    EXPECT_EQ(ini.Bytes(), c.after);
  }
}

TEST(IniFolder, WritesCreateThenUpdateTheFile) {
  test::TempDir dir;
  GameFolder folder(dir.path());
  // Reading from a file that does not exist yet is a plain miss.
  EXPECT_EQ(IniRead(folder, "Settings.ini", "General", "FlyDelay"), std::nullopt);
  ASSERT_TRUE(IniWrite(folder, "Settings.ini", "General", "FlyDelay", "70"));
  // The file name is matched without regard to case, so this updates the file made above.
  ASSERT_TRUE(IniWriteAll(folder, "settings.INI",
                          {{"General", "FlyDelay", "80"}, {"General", "FastMore", "1"}}));
  EXPECT_EQ(folder.ReadAll("Settings.ini"), "[General]\r\nFlyDelay=80\r\nFastMore=1\r\n");
  EXPECT_EQ(IniRead(folder, "SETTINGS.ini", "general", "flydelay"), "80");
}

TEST(IniFolder, AnEntryThatCannotBeWrittenWritesNothing) {
  test::TempDir dir;
  GameFolder folder(dir.path());
  ASSERT_TRUE(IniWrite(folder, "Settings.ini", "General", "FlyDelay", "70"));
  // The first entry is valid but the second has an empty key, so FlyDelay must stay 70 on disk.
  EXPECT_FALSE(IniWriteAll(folder, "Settings.ini",
                           {{"General", "FlyDelay", "90"}, {"General", "", "1"}}));
  EXPECT_EQ(folder.ReadAll("Settings.ini"), "[General]\r\nFlyDelay=70\r\n");
}

}  // namespace
}  // namespace mv
