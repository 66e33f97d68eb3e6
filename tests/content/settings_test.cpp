/*
 * Checks how the game reads, repairs and writes its settings file. Most tests build the file's
 * text in memory, change or drop a few keys, put it in a fresh game's folder, load it, and compare
 * the message boxes, the values in memory and the bytes left on disk. One table of defaults feeds
 * both the generated file and the expected results, so the two sides agree on key order and
 * values. Three outcomes are told apart: a file that loads untouched, an unreadable or missing
 * value that resets everything, and a choice outside its list that costs just that value. The
 * later tests load fixture files and check that saving edits values in place, keeping the layout,
 * the encoding and the order of sections.
 */
#include "content/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ini.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

// The box text of a full reset, compared whole. The last words of its second line also serve as a
// negative check where just some choices are replaced.
const std::string kResetText =
    "Либо новая версия ужаснулась от старых настроек, либо ты сам что-то начудил в "
    "Settings.ini!\nВ любом случае, настройки сброшены в дефолт.";

// One line of the file. The value is kept as UTF-8 text, the form the parsed file is compared in;
// the conversion to CP1251 happens when the line is generated.
struct Key {
  std::string section, key, value;
};

// Every key with its default, in file order.
std::vector<Key> DefaultKeys() {
  std::vector<Key> keys;
  for (const auto& b : kKeyBindings)
    keys.push_back({"Controls", std::string(b.name), std::to_string(b.defaultCode)});
  // Keys of one section must stay next to each other here, because the generator starts a new
  // header each time the section name changes. A General key placed after the Character ones would
  // produce a second [General].
  for (Key k : std::vector<Key>{{"General", "FastMore", "0"},
                                {"General", "FlyDelay", "70"},
                                {"General", "UnikNames", "0"},
                                {"Character", "Name", "Вася"},
                                {"Character", "Race", "1"},
                                {"Character", "Class", "1"},
                                {"Character", "Gender", "0"},
                                {"Character", "Weapon", "1"},
                                {"Character", "Missile", "1"}})
    keys.push_back(k);
  return keys;
}

// A settings file as the game writes it, with some values changed
// ("Section/Key" -> value) and some keys left out (value nullopt).
std::string SettingsFile(const std::map<std::string, std::optional<std::string>>& changes = {}) {
  // The change {"General/FlyDelay", "abc"} turns the line FlyDelay=70 into FlyDelay=abc, and
  // nullopt drops the line. A change whose name matches no key is ignored without notice, so a
  // misspelt one yields the plain default file.
  std::string out, section;
  for (const Key& k : DefaultKeys()) {
    // The assignment inside the expression also remembers the current section. The header goes out
    // before the check for a left-out key, so a section keeps its header even if its first key is
    // dropped.
    if (k.section != section) out += "[" + (section = k.section) + "]\r\n";
    std::string value = k.value;
    if (auto c = changes.find(k.section + "/" + k.key); c != changes.end()) {
      if (!c->second) continue;
      value = *c->second;
    }
    // In CP1251 a Cyrillic letter takes one byte, so a name of 150 such letters is 150 bytes in
    // the file though 300 in this source.
    out += text::ToCp1251(k.key + "=" + value) + "\r\n";
  }
  return out;
}

std::string ReadFixture(const char* name) {
  // Binary mode keeps the \r\n line ends and any leading mark, which the byte comparisons depend
  // on. A fixture that cannot be opened gives an empty string, so callers assert on the content
  // before using it.
  std::ifstream in(std::string(MORVOLT_FIXTURES) + "/settings/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes a string, not a char, so that a letter of several bytes can be repeated whole.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Every setting in memory has its default.
void ExpectDefaults(Game& g) {
  // The trace names the binding, as the loop would otherwise report a mismatch without saying
  // which key it was.
  for (const auto& b : kKeyBindings) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(g.settings.KeyBinding(b.name), b.defaultCode);
  }
  EXPECT_EQ(g.settings.FastMore, 0);
  EXPECT_EQ(g.settings.FlyDelay, 70);
  EXPECT_EQ(g.settings.UnikNames, 0);
  EXPECT_EQ(g.settings.WeaponChoice, 1);
  EXPECT_EQ(g.settings.MissileChoice, 1);
  // The Character section is split in memory: name, race, class and gender live in the player,
  // while the weapon and missile choices live in the settings.
  EXPECT_EQ(g.player.Name, "Вася");
  EXPECT_EQ(g.player.Race, 1);
  EXPECT_EQ(g.player.Class, 1);
  EXPECT_EQ(g.player.Gender, 0);
}

TEST(Settings, NoFileWritesTheDefaultsInOrderWithoutABox) {
  test::TestGame t;
  Game& g = t.g();
  // Two values are moved off their defaults first, so the check at the end shows that creating the
  // file also resets what is in memory.
  g.settings.SetKeyBinding("Look", 1);
  g.settings.FlyDelay = 5;
  LoadOrCreateSettings(g);
  EXPECT_TRUE(t.fe.Boxes().empty());
  // ReadAll returns an optional, so this also fails when no file was written.
  EXPECT_EQ(g.folder.ReadAll(kSettingsFile), SettingsFile());
  ExpectDefaults(g);
}

TEST(Settings, BadValueShowsOneBoxAndResetsEverything) {
  // Each case spoils the file so that a value is missing or does not parse as a 16-bit integer:
  // 40000 is above 32767, -32769 below -32768, and 1.5 is not whole. A number that parses but is
  // no valid choice, such as race 9, leads to a full reset here just because another key is
  // unreadable.
  const std::map<std::string, std::optional<std::string>> cases[] = {
      {{"Controls/PickUp", std::nullopt}},  // key deleted
      {{"Controls/PickUp", ""}},
      {{"Controls/SelAll", "A"}},
      {{"General/FlyDelay", "abc"}},
      {{"General/FlyDelay", "40000"}},  // beyond 16 bits
      {{"General/FlyDelay", "-32769"}},
      {{"General/FastMore", "1.5"}},
      {{"General/UnikNames", std::nullopt}},
      {{"Character/Race", "70000"}},
      {{"Character/Gender", "x"}},
      {{"Character/Missile", std::nullopt}},
      // An unreadable value wins over a choice outside its list.
      {{"Character/Race", "9"}, {"Character/Class", ""}},
  };
  for (const auto& change : cases) {
    // The map is sorted, so the case with two changes is traced by Character/Class, which comes
    // before Character/Race.
    SCOPED_TRACE(change.begin()->first + "=" + change.begin()->second.value_or("(deleted)"));
    test::TestGame t;
    Game& g = t.g();
    // A binding the player changed is lost with the rest.
    auto bad = change;
    bad["Controls/Drop"] = "100";
    ASSERT_TRUE(g.folder.WriteAtomic(kSettingsFile, SettingsFile(bad)));
    LoadSettings(g);
    // This must be an ASSERT, since the lines below index the first box.
    ASSERT_EQ(t.fe.Boxes().size(), 1u);
    EXPECT_EQ(t.fe.Boxes()[0].text, kResetText);
    EXPECT_EQ(t.fe.Boxes()[0].title, "Настройки");
    EXPECT_EQ(t.fe.Boxes()[0].icon, forms::BoxIcon::Info);
    ExpectDefaults(g);
    // Every key is back at its default; a deleted key is written anew (at the
    // end of its section, the rest of the file keeping its place).
    IniFile after = IniFile::Parse(g.folder.ReadAll(kSettingsFile).value_or(""));
    for (const Key& k : DefaultKeys()) {
      SCOPED_TRACE(k.key);
      EXPECT_EQ(after.Get(k.section, k.key), k.value);
    }
  }
}

TEST(Settings, DamagedFileIsReplacedByTheDefaults) {
  // The length is passed explicitly because the text starts with a zero byte and would otherwise
  // end there. Twenty bytes are 11 up to the line end, 2 for \r\n, and 7 of the header, which
  // therefore stops at "[Contro".
  const std::string damaged[] = {
      std::string("\0\x01\xff garbage\r\n[Controls", 20),  // a header cut short
      "",
  };
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.size());
    test::TestGame t;
    Game& g = t.g();
    ASSERT_TRUE(g.folder.WriteAtomic(kSettingsFile, bytes));
    // An empty file is not treated like an absent one: loading it shows the reset box, while
    // creating a file that was not there is silent.
    LoadSettings(g);
    EXPECT_EQ(t.fe.Boxes().size(), 1u);
    ExpectDefaults(g);
    // The damaged lines stay where they were; the keys follow them.
    EXPECT_EQ(IniRead(g.folder, kSettingsFile, "General", "FlyDelay"), "70");
    EXPECT_EQ(IniRead(g.folder, kSettingsFile, "Character", "Name"), "Вася");
  }
}

TEST(Settings, ValuesThatLoadAsTheyAre) {
  // The check is a function because each case looks at a different field. FastMore, UnikNames and
  // Gender end up as the low byte of the number read: 257 is 256 + 1 and gives 1, -32768 has a low
  // byte of 0, and -1 gives 255. Long names are cut to 119 characters.
  struct Case {
    const char* key;
    std::string value;
    std::function<bool(const Game&)> check;
  } cases[] = {
      {"General/FastMore", "257", [](const Game& g) { return g.settings.FastMore == 1; }},
      {"General/FlyDelay", "0", [](const Game& g) { return g.settings.FlyDelay == 0; }},
      {"General/FlyDelay", "2000", [](const Game& g) { return g.settings.FlyDelay == 2000; }},
      // Any 16-bit delay is the player's (the settings dialog writes any
      // positive one; a negative one waits nothing).
      {"General/FlyDelay", "2500", [](const Game& g) { return g.settings.FlyDelay == 2500; }},
      {"General/FlyDelay", "32767", [](const Game& g) { return g.settings.FlyDelay == 32767; }},
      {"General/FlyDelay", "-1", [](const Game& g) { return g.settings.FlyDelay == -1; }},
      {"General/FlyDelay", "-32768", [](const Game& g) { return g.settings.FlyDelay == -32768; }},
      {"General/UnikNames", "-32768", [](const Game& g) { return g.settings.UnikNames == 0; }},
      {"Controls/Look", "+3500", [](const Game& g) { return g.settings.KeyBinding("Look") == 3500; }},
      {"Character/Gender", "-1", [](const Game& g) { return g.player.Gender == 255; }},
      {"Character/Name", "", [](const Game& g) { return g.player.Name.empty(); }},
      {"Character/Name", std::string(150, 'x'),
       [](const Game& g) { return g.player.Name == std::string(119, 'x'); }},
      {"Character/Name", Repeat("Ж", 150),  // characters, not bytes
       [](const Game& g) { return text::Length(g.player.Name) == 119; }},
      {"Character/Weapon", "5", [](const Game& g) { return g.settings.WeaponChoice == 5; }},
      // Class 1 has no second list: its missile choice indexes nothing.
      {"Character/Missile", "0", [](const Game& g) { return g.settings.MissileChoice == 0; }},
      {"Character/Missile", "200", [](const Game& g) { return g.settings.MissileChoice == 200; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value.substr(0, 10));
    test::TestGame t;
    Game& g = t.g();
    // Kept for the comparison after the load. Where memory holds a narrowed or shortened value,
    // the file must still have the original text, such as FastMore=257.
    const std::string file = SettingsFile({{c.key, c.value}});
    ASSERT_TRUE(g.folder.WriteAtomic(kSettingsFile, file));
    LoadSettings(g);
    EXPECT_TRUE(t.fe.Boxes().empty());
    EXPECT_TRUE(c.check(g));
    EXPECT_EQ(g.folder.ReadAll(kSettingsFile), file);  // loading writes nothing
  }
}

TEST(Settings, ChoiceOutsideItsListReplacesOnlyThatValue) {
  using Changes = std::map<std::string, std::optional<std::string>>;
  // Each case lists the stale choices and the keys expected to fall back to 1. A choice that is
  // listed but not replaced, like Class 6 next to Weapon 3, must survive in memory and in the
  // file.
  struct Case {
    Changes choices;
    std::vector<std::string> replaced;  // keys back at 1, in the box's order
  } cases[] = {
      {{{"Character/Race", "9"}}, {"Race"}},
      {{{"Character/Race", "0"}}, {"Race"}},
      {{{"Character/Race", "257"}}, {"Race"}},  // its low byte would pass for race 1
      {{{"Character/Class", "7"}}, {"Class"}},
      {{{"Character/Weapon", "0"}}, {"Weapon"}},
      {{{"Character/Weapon", "6"}}, {"Weapon"}},                            // class 1 offers five
      {{{"Character/Class", "6"}, {"Character/Weapon", "3"}}, {"Weapon"}},  // class 6 offers two
      {{{"Character/Class", "2"}, {"Character/Missile", "4"}}, {"Missile"}},
      {{{"Character/Class", "3"}, {"Character/Missile", "0"}}, {"Missile"}},
      {{{"Character/Class", "6"}, {"Character/Missile", "11"}}, {"Missile"}},
      // The weapon is judged by the class it ends up with: 5 fits class 1.
      {{{"Character/Race", "-3"}, {"Character/Class", "40"}, {"Character/Weapon", "5"}},
       {"Race", "Class"}},
      // Class 1 has no second list, so its missile choice stays.
      {{{"Character/Class", "0"}, {"Character/Weapon", "6"}, {"Character/Missile", "7"}},
       {"Class", "Weapon"}},
  };
  for (const Case& c : cases) {
    std::string trace;
    // Dereferencing is fine because no case in this table leaves a key out.
    for (const auto& [key, value] : c.choices) trace += key + "=" + *value + " ";
    SCOPED_TRACE(trace);
    test::TestGame t;
    Game& g = t.g();
    // The player's own bindings and options around the stale choice.
    Changes mine{{"Controls/Drop", "100"}, {"Controls/SelAll", "1065"},
                 {"General/FlyDelay", "2500"}, {"General/FastMore", "1"},
                 {"Character/Name", "Пётр"}, {"Character/Gender", "1"}};
    Changes before = mine, after = mine;
    // insert does not overwrite existing keys, which is harmless here: the player's own changes
    // contain no race, class, weapon or missile.
    before.insert(c.choices.begin(), c.choices.end());
    after.insert(c.choices.begin(), c.choices.end());
    // Subscripting does overwrite, so the expected file takes 1 in place of the stale value. For
    // Class 6 with Weapon 3 it expects Class=6 and Weapon=1.
    for (const std::string& key : c.replaced) after["Character/" + key] = "1";
    ASSERT_TRUE(g.folder.WriteAtomic(kSettingsFile, SettingsFile(before)));
    LoadSettings(g);

    ASSERT_EQ(t.fe.Boxes().size(), 1u);
    const auto& box = t.fe.Boxes()[0];
    EXPECT_EQ(box.title, "Настройки");
    EXPECT_EQ(box.icon, forms::BoxIcon::Info);
    for (const std::string& key : c.replaced)
      EXPECT_NE(box.text.find("(" + key + ")"), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find("настройки сброшены в дефолт."), std::string::npos)
        << "the box must not say that everything was reset";
    // Only the replaced lines of the file change.
    EXPECT_EQ(g.folder.ReadAll(kSettingsFile), SettingsFile(after));

    EXPECT_EQ(g.settings.KeyBinding("Drop"), 100);
    EXPECT_EQ(g.settings.KeyBinding("SelAll"), 1065);
    // PickUp is not among the player's changes, so this is the default code the generated file
    // carries.
    EXPECT_EQ(g.settings.KeyBinding("PickUp"), 188);
    EXPECT_EQ(g.settings.FlyDelay, 2500);
    EXPECT_EQ(g.settings.FastMore, 1);
    EXPECT_EQ(g.player.Name, "Пётр");
    EXPECT_EQ(g.player.Gender, 1);
    // What each choice holds now: the value read, or its default 1.
    auto value = [&](const std::string& key) {
      // A key absent from the expected changes was written with its default, which is 1 for all
      // four choices. With Race -3, Class 40 and Weapon 5 the expected values are 1, 1, 5 and 1.
      const auto it = after.find("Character/" + key);
      return it == after.end() ? 1 : std::stoi(*it->second);
    };
    EXPECT_EQ(g.player.Race, value("Race"));
    EXPECT_EQ(g.player.Class, value("Class"));
    EXPECT_EQ(g.settings.WeaponChoice, value("Weapon"));
    EXPECT_EQ(g.settings.MissileChoice, value("Missile"));

    // The file is whole again: the next start says nothing.
    test::TestGame next;
    // A second game gets the repaired bytes, so the silence comes from the file itself and not
    // from state left in the first game.
    ASSERT_TRUE(next.g().folder.WriteAtomic(kSettingsFile, *g.folder.ReadAll(kSettingsFile)));
    LoadSettings(next.g());
    EXPECT_TRUE(next.fe.Boxes().empty());
  }
}

TEST(Settings, AStaleRaceKeepsThePlayersKeys) {
  test::TestGame t;
  Game& g = t.g();
  // A fixture is used instead of the generated file, so the repair is checked against a layout
  // that does not come from the table of defaults.
  const std::string stale = ReadFixture("stale-race.ini");
  ASSERT_FALSE(stale.empty());
  ASSERT_TRUE(g.folder.WriteAtomic(kSettingsFile, stale));
  LoadSettings(g);
  ASSERT_EQ(t.fe.Boxes().size(), 1u);
  EXPECT_EQ(t.fe.Boxes()[0].text,
            "Либо в новой версии такого выбора нет, либо ты сам что-то начудил в Settings.ini!\n"
            "В любом случае, в дефолт сброшена только одна настройка: раса (Race). "
            "Остальные остались как были.");
  const struct {
    const char* name;
    Integer code;
  } keys[] = {{"PickUp", 71}, {"U", 75}, {"DR", 78}, {"Kick", 1075}, {"Drop", 68}, {"SelAll", 65}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(g.settings.KeyBinding(k.name), k.code);
  }
  EXPECT_EQ(g.settings.FlyDelay, 2500);
  EXPECT_EQ(g.player.Race, 1);
  EXPECT_EQ(g.player.Class, 2);
  EXPECT_EQ(g.settings.MissileChoice, 2);
  std::string want = stale;
  // Six is the length of "Race=9". If the fixture lost that line, find would return npos and
  // replace would throw. The rest of the file must match byte for byte.
  want.replace(want.find("Race=9"), 6, "Race=1");
  EXPECT_EQ(g.folder.ReadAll(kSettingsFile), want);
}

TEST(Settings, SeveralStaleChoicesAreNamedInOneBox) {
  test::TestGame t;
  Game& g = t.g();
  // Class 2 is valid and stays; 9 and 0 are outside its two lists. The box uses its plural wording
  // and names the weapon before the missile, the order of the keys in the file.
  ASSERT_TRUE(g.folder.WriteAtomic(
      kSettingsFile, SettingsFile({{"Character/Class", "2"},
                                   {"Character/Weapon", "9"},
                                   {"Character/Missile", "0"}})));
  LoadSettings(g);
  ASSERT_EQ(t.fe.Boxes().size(), 1u);
  EXPECT_EQ(t.fe.Boxes()[0].text,
            "Либо в новой версии такого выбора нет, либо ты сам что-то начудил в Settings.ini!\n"
            "В любом случае, в дефолт сброшены только эти настройки: оружие ближнего боя (Weapon), "
            "оружие дальнего боя или магия (Missile). Остальные остались как были.");
}

TEST(Settings, ChoicesOfTheClassesWithASecondList) {
  struct Case {
    // Some of these sit right at a limit the previous tests probe from outside: class 6 takes
    // weapon 2 and missile 10 but not 3 and 11, and class 2 takes missile 3 but not 4. For class 4
    // a missile of 0 loads without a box, though class 3 has that value replaced.
    int cls, weapon, missile;
  } cases[] = {{2, 4, 3}, {3, 1, 1}, {6, 2, 10}, {4, 3, 0}, {5, 3, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    test::TestGame t;
    Game& g = t.g();
    ASSERT_TRUE(g.folder.WriteAtomic(
        kSettingsFile, SettingsFile({{"Character/Race", "5"},
                                     {"Character/Class", std::to_string(c.cls)},
                                     {"Character/Weapon", std::to_string(c.weapon)},
                                     {"Character/Missile", std::to_string(c.missile)}})));
    LoadSettings(g);
    EXPECT_TRUE(t.fe.Boxes().empty());
    EXPECT_EQ(g.player.Race, 5);
    EXPECT_EQ(g.player.Class, c.cls);
    EXPECT_EQ(g.settings.WeaponChoice, c.weapon);
    EXPECT_EQ(g.settings.MissileChoice, c.missile);
  }
}

TEST(Settings, SaveRewritesOnlyControlsAndGeneralValues) {
  test::TestGame t;
  Game& g = t.g();
  const std::string edited = ReadFixture("edited.ini");
  ASSERT_FALSE(edited.empty());
  ASSERT_TRUE(g.folder.WriteAtomic(kSettingsFile, edited));
  LoadSettings(g);
  ASSERT_TRUE(t.fe.Boxes().empty());
  EXPECT_EQ(g.settings.KeyBinding("PickUp"), 71);
  EXPECT_EQ(g.player.Name, "Пётр Тёмный");
  EXPECT_EQ(g.player.Class, 6);
  EXPECT_EQ(g.settings.MissileChoice, 10);

  ASSERT_TRUE(g.settings.SetKeyBinding("PickUp", 1071));
  g.settings.FlyDelay = 120;
  // Changed on purpose before the save: the expected text below keeps the old name, so a writer
  // that touched the Character section would fail.
  g.player.Name = "Другой";  // not this writer's to save
  SaveSettings(g);
  std::string want = edited;
  // The spaces around the equals sign stay in the expected text, so the save must change the value
  // inside the existing line and not write the line anew. Both replaced pieces are 11 characters
  // long.
  want.replace(want.find("PickUp = 71"), 11, "PickUp = 1071");
  want.replace(want.find("FlyDelay=40"), 11, "FlyDelay=120");
  EXPECT_EQ(g.folder.ReadAll(kSettingsFile), want);
}

// The section headers of a file, top to bottom.
std::vector<std::string> Headers(const std::string& bytes) {
  // Whole lines are collected, not bare names, so stray bytes before a bracket would show up in
  // the comparison. A value containing '[' would be counted as well.
  std::vector<std::string> out;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t end = bytes.find("\r\n", i);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(i, end - i);
    if (line.find('[') != std::string::npos) out.push_back(line);
    // Skips the two bytes of \r\n. For a last line without a line end this goes past the size,
    // which ends the loop.
    i = end + 2;
  }
  return out;
}

TEST(Settings, AFileSavedAsUtf8WithItsMarkLoadsAndStaysUtf8) {
  // The expected result for both fixtures derives from this one file, so saving the doubled file
  // must also remove its second copy of the sections.
  const std::string plain = ReadFixture("utf8-bom.ini");
  ASSERT_EQ(plain.substr(0, 3), "\xEF\xBB\xBF");
  // The second file is what a reset made of the first when the mark hid its
  // [Controls]: the player's copy first, one with the defaults after it.
  for (const char* fixture : {"utf8-bom.ini", "utf8-bom-doubled.ini"}) {
    SCOPED_TRACE(fixture);
    test::TestGame t;
    Game& g = t.g();
    ASSERT_TRUE(g.folder.WriteAtomic(kSettingsFile, ReadFixture(fixture)));
    LoadSettings(g);
    EXPECT_TRUE(t.fe.Boxes().empty());
    // In the doubled file the key appears twice with different values; 71 is the player's, so the
    // first copy must win.
    EXPECT_EQ(g.settings.KeyBinding("PickUp"), 71);
    EXPECT_EQ(g.settings.KeyBinding("DR"), 78);
    EXPECT_EQ(g.settings.KeyBinding("SelAll"), 65);
    EXPECT_EQ(g.settings.UnikNames, 1);
    EXPECT_EQ(g.player.Name, "Пётр");
    EXPECT_EQ(g.player.Class, 3);
    EXPECT_EQ(g.settings.MissileChoice, 2);

    // Written back in UTF-8 behind the mark, with one [Controls].
    ASSERT_TRUE(g.settings.SetKeyBinding("PickUp", 1071));
    SaveSettings(g);
    std::string want = plain;
    want.replace(want.find("PickUp=71"), 9, "PickUp=1071");
    EXPECT_EQ(g.folder.ReadAll(kSettingsFile), want);
    // Set after the first save, so that each of the two writers is compared against its own
    // change.
    g.player.Name = "Вася";
    SaveCharacterSettings(g);
    // The length is taken from the string because it counts bytes: the four Cyrillic letters take
    // two each in UTF-8, making 13 and not 9.
    want.replace(want.find("Name=Пётр"), std::string("Name=Пётр").size(), "Name=Вася");
    EXPECT_EQ(g.folder.ReadAll(kSettingsFile), want);
  }
}

TEST(Settings, AMissingSectionIsWrittenBackInItsPlace) {
  const std::vector<std::string> inOrder{"[Controls]", "[General]", "[Character]"};
  {
    // The player deleted [General]: the reset puts it between the others.
    test::TestGame t;
    Game& g = t.g();
    ASSERT_TRUE(g.folder.WriteAtomic(kSettingsFile, ReadFixture("no-general.ini")));
    LoadSettings(g);
    EXPECT_EQ(t.fe.Boxes().size(), 1u);
    ExpectDefaults(g);
    EXPECT_EQ(Headers(*g.folder.ReadAll(kSettingsFile)), inOrder);
  }
  {
    // A section written by itself finds its place as well.
    test::TestGame t;
    Game& g = t.g();
    ASSERT_TRUE(g.folder.WriteAtomic(kSettingsFile, ReadFixture("no-general.ini")));
    // A nonzero result means the write succeeded. The file name is given here in lower case while
    // the value is read back through kSettingsFile, so both must lead to the same file.
    ASSERT_NE(WriteIni(g, "General", "FlyDelay", "80", "settings.ini"), 0);
    const std::string after = *g.folder.ReadAll(kSettingsFile);
    EXPECT_EQ(Headers(after), inOrder);
    // A single write must not reset anything: the player's binding is still there, unlike after
    // the load above.
    EXPECT_NE(after.find("PickUp=71\r\n"), std::string::npos);
    EXPECT_EQ(IniRead(g.folder, kSettingsFile, "General", "FlyDelay"), "80");
  }
}

TEST(Settings, SavedBindingsAndChoicesLoadBackByName) {
  test::TestGame t;
  Game& g = t.g();
  WriteDefaultSettings(g);
  // Each binding gets its own code, 3000 plus its index, so two swapped names cannot go unnoticed.
  // SelAll has index 32 and must come back as 3032.
  for (std::size_t i = 0; i < kKeyBindings.size(); ++i)
    g.settings.SetKeyBinding(kKeyBindings[i].name, static_cast<Integer>(3000 + i));
  g.settings.UnikNames = 1;
  g.player.Name = "Пётр";
  g.player.Class = 3;
  // Class 3 accepts missile 2. A value outside its list would be replaced on loading and raise a
  // box, breaking the checks below.
  g.settings.MissileChoice = 2;
  // Both writers are needed: this one covers Controls and General, the next one the Character
  // section.
  SaveSettings(g);
  SaveCharacterSettings(g);

  test::TestGame fresh;
  Game& h = fresh.g();
  ASSERT_TRUE(h.folder.WriteAtomic(kSettingsFile, *g.folder.ReadAll(kSettingsFile)));
  LoadSettings(h);
  EXPECT_TRUE(fresh.fe.Boxes().empty());
  EXPECT_EQ(h.settings.KeyBindings, g.settings.KeyBindings);
  EXPECT_EQ(h.settings.KeyBinding("SelAll"), 3032);
  // An unknown name reads as 0 and cannot be set, so a misspelt name shows up in the result of
  // SetKeyBinding but looks like a plain 0 when read.
  EXPECT_EQ(h.settings.KeyBinding("NoSuchKey"), 0);
  EXPECT_FALSE(h.settings.SetKeyBinding("NoSuchKey", 1));
  EXPECT_EQ(h.settings.UnikNames, 1);
  EXPECT_EQ(h.player.Name, "Пётр");
  EXPECT_EQ(h.player.Class, 3);
  EXPECT_EQ(h.settings.MissileChoice, 2);
}

}  // namespace
}  // namespace mv
