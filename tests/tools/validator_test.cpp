/*
 * Each test builds a small content folder in a temporary directory, runs one or more of the
 * validator's checks on it and compares the faults found. Sources are compiled into a text file
 * and a line map, and a Validator made over the folder reads them back, so a fault can name the
 * source line. Files have to be written before a check asks for them. Faults pile up in the
 * Validator in the order they are found, and most comparisons here depend on that order and on the
 * exact wording.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../../tools/text_compile.h"
#include "../../tools/validate/checks.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace mv::validate {
namespace {

// A content folder of compiled files, a string table and a handler list of
// one test's own.
struct Content {
  // Holds the files that the Validator only knows by path, so a Content has to outlive the
  // Validator it made.
  test::TempDir dir;
  fs::path Folder() const { return dir.path() / "content"; }

  // Opening a stream does not create folders, so this one must exist before the first Write.
  Content() { fs::create_directories(Folder()); }

  // Takes a full path, since the two .tsv files lie beside the content folder and not in it.
  // Binary mode keeps line ends as given.
  void Write(const fs::path& p, std::string_view text) const { std::ofstream(p, std::ios::binary) << text; }
  // Compiles sources into a text file with its line map, as the build does.
  void Texts(const std::string& name, const std::vector<tools::TextSource>& sources) const {
    // Text and map are written together: a text file without its map is itself a fault.
    const tools::CompiledText out = tools::CompileTexts(sources);
    Write(Folder() / name, out.bytes);
    Write(Folder() / (name + ".map"), out.map);
  }
  // The paths may name files that were never written; a test leaves out what its checks do not
  // need.
  Validator Make() const {
    return Validator({Folder(), dir.path() / "handlers.tsv", dir.path() / "strings.tsv"});
  }
};

// Rows of a number, a tab and a name: the classes from 101 and the races from 121.
constexpr const char* kStrings =
    "# classes and races\n101\tВоин\n102\tЛучник\n103\tСтранник\n104\tВарвар\n105\tСамурай\n106\tКолдун\n"
    "121\tЧеловек\n122\tЭльф\n123\tОрк\n124\tГном\n125\tТролль\n";

// Sections for every class and race of kStrings.
std::string PeopleSections() {
  // The names have to match kStrings letter for letter, since a string is the key of its section.
  // The sections can be empty because only their headers are looked for.
  std::string s;
  for (const char* name : {"Воин", "Лучник", "Странник", "Варвар", "Самурай", "Колдун", "Человек", "Эльф", "Орк",
                           "Гном", "Тролль"}) {
    s += "[" + std::string(name) + "]\n#\n";
  }
  return s;
}

TEST(Validator, FindsTheSectionsTheGameLooksFor) {
  {
    Content c;
    c.Write(c.dir.path() / "strings.tsv", kStrings);
    c.Texts("Texts.dat", {{"/d/texts/10.txt", "[SKILLS]\n#\n[TALENTS]\n[ABILITIES]\n[RELATIONS]\n[MATERIALS]\n"},
                          {"/d/texts/60.txt", PeopleSections()}});
    Validator v = c.Make();
    CheckRequiredSections(v);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(v.Errors().empty()) << v.Errors().front();
  }
  {
    Content c;
    // String 104 is missing; ABILITIES and the elves' section too, and a
    // header with a blank after it is no header.
    std::string strings = kStrings;
    // Takes the line end out too, so no blank row stays behind.
    strings.replace(strings.find("104\tВарвар\n"), std::string("104\tВарвар\n").size(), "");
    c.Write(c.dir.path() / "strings.tsv", strings);
    std::string people = PeopleSections();
    const std::string elves = "[Эльф]";
    // The blank goes after the closing bracket: "[Эльф] " is read as an ordinary line.
    people.replace(people.find(elves), elves.size(), elves + " ");
    c.Texts("Texts.dat", {{"/d/texts/10.txt", "[SKILLS]\n[TALENTS]\n[RELATIONS]\n[MATERIALS]\n"}, {"/d/texts/60.txt", people}});
    Validator v = c.Make();
    CheckRequiredSections(v);
    const std::string strings_path = (c.dir.path() / "strings.tsv").string();
    // The barbarians' section is still there but gives no second fault, for without string 104
    // there is no name to look up. A missing section has no source line, so its fault names the
    // folder of the sources.
    EXPECT_EQ(v.Errors(),
              (std::vector<std::string>{
                  strings_path + ": string 104 (a class name, the key of its section in Texts.dat) is missing",
                  "/d/texts: Texts.dat has no section [ABILITIES] (the abilities); the game looks for it at every start",
                  "/d/texts: Texts.dat has no section [Эльф] (the race of string 122); the game looks for it at every "
                  "start",
              }));
  }
}

TEST(Validator, FaultsPointAtTheSourceLineThroughTheLineMap) {
  Content c;
  c.Write(c.dir.path() / "strings.tsv", kStrings);
  std::string skills = "%% note\n%% note\n[SKILLS]\nLight, Лёгкое оружие, DX, 40, AG, 20, 20\n";
  // A record spread over lines (a line end ends a field as a comma does); the
  // name is one character too long.
  skills += "Medium\n\"Среднее, но очень длинное\", ST, 30\nDX, 30, 20\n";
  // A sound record after the faulty one shows that the reader kept its place: Medium has seven
  // fields like the others, the comma inside its quotes not counted.
  skills += "Heavy, Тяжёлое, ST, 50, TO, 20, 20\n#\n";
  c.Texts("Texts.dat", {{"/d/texts/10.txt", skills},
                        {"/d/texts/20.txt", "%% x\n[TALENTS]\n[ABILITIES]\n[RELATIONS]\n\n[TALENTS]\n[MATERIALS]\n"},
                        {"/d/texts/60.txt", PeopleSections()}});
  Validator v = c.Make();
  ASSERT_NE(v.Text("Texts.dat"), nullptr);
  // The order of these calls is the order of the faults below. The second call adds none, as every
  // section it needs is there.
  CheckDuplicateSections(v, *v.Text("Texts.dat"));
  CheckRequiredSections(v);
  CheckSkillNameWidths(v);
  EXPECT_EQ(v.Errors(),
            (std::vector<std::string>{
                "/d/texts/20.txt:6: section [TALENTS] of Texts.dat begins already at /d/texts/20.txt:2; the game "
                "reads only the first",
                "/d/texts/10.txt:6: the skill name \"Среднее, но очень длинное\" has 25 characters; at most 24 fit",
            }));
}

TEST(Validator, SectionReaderReadsFieldsAndLinesAsTheGameDoes) {
  const TextFile f("T.dat", {{"  a , \"b, c\" junk, d", {"s.txt", 1}},
                             {"1.5 ,-2", {"s.txt", 3}},
                             {"rest, of it", {"s.txt", 4}},
                             {"x", {"s.txt", 5}}});
  SectionReader r(f, 0);
  // Blanks before a field are dropped, but those between it and the comma stay.
  EXPECT_EQ(r.Field(), "a ");
  // Quotes keep the comma as part of the field, and what follows the closing quote is dropped up
  // to the next comma.
  EXPECT_EQ(r.Field(), "b, c");
  EXPECT_EQ(r.Field(), "d");
  // Unlike Field, this gives the number without the blank that follows it.
  EXPECT_EQ(r.NumberField(), "1.5");
  EXPECT_EQ(r.Where().Text(), "s.txt:3");
  EXPECT_EQ(r.NumberField(), "-2");
  EXPECT_EQ(r.Field(), "rest");
  // Takes everything after the last comma read, with its leading blank and without splitting at
  // further commas.
  EXPECT_EQ(r.RestOfLine(), " of it");
  EXPECT_EQ(r.Where().Text(), "s.txt:4");
  EXPECT_EQ(r.RestOfLine(), "x");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.Field(), "");

  EXPECT_EQ(ParseNumber("-2"), -2.0);
  EXPECT_EQ(ParseNumber("0.75"), 0.75);
  EXPECT_EQ(ParseNumber(""), std::nullopt);
  // The whole text has to be a number; one at the front is not enough.
  EXPECT_EQ(ParseNumber("3 Fire"), std::nullopt);
}

TEST(Validator, HandlerNamesAreCheckedAgainstTheList) {
  Content c;
  c.Write(c.dir.path() / "handlers.tsv",
          "# list\n\nevent\tRegen\nability\tFireBolt\nop\tDrinkHeal\ntalk\tShopKeeper\n");
  Validator v = c.Make();
  const Location at{"/d/texts/40.txt", 12};
  const struct {
    const char* component;
    const char* name;
    const char* fault;  // "" when the name is fine
  } cases[] = {
      {"ability", "FireBolt", ""},
      {"ability", " firebolt  ", ""},  // trimmed, any case, as the registry looks it up
      {"event", "REGEN", ""},
      {"ability", "Regen", "/d/texts/40.txt:12: \"Regen\" is no ability handler of handlers.tsv"},
      {"op", "DrinkHeel", "/d/texts/40.txt:12: \"DrinkHeel\" is no op handler of handlers.tsv"},
      {"talk", "ShopKeeperXYZ",
       "/d/texts/40.txt:12: the talk handler \"ShopKeeperXYZ\" has 13 characters; at most 12 fit"},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    // One validator serves all cases and keeps its faults, so each case looks only at what was
    // added after this count.
    const std::size_t before = v.Errors().size();
    CheckHandler(v, at, cs.component, cs.name);
    if (*cs.fault == '\0') {
      EXPECT_EQ(v.Errors().size(), before);
    } else {
      ASSERT_GT(v.Errors().size(), before);
      // Only the first new fault is compared; a name may earn more than one.
      EXPECT_EQ(v.Errors()[before], cs.fault);
    }
  }

  // Without the list nothing can be checked, and that is a fault too.
  Content none;
  Validator w = none.Make();
  CheckHandler(w, at, "ability", "FireBolt");
  ASSERT_EQ(w.Errors().size(), 1u);
  EXPECT_NE(w.Errors()[0].find("handlers.tsv is missing"), std::string::npos);
}

TEST(Validator, TheHandlerListItselfIsChecked) {
  Content c;
  c.Write(c.dir.path() / "handlers.tsv",
          "event\tRegen\nevent regen\nspell\tFireBolt\nevent\tREGEN\nop\tAVeryLongOperation\nop\t \n");
  Validator v = c.Make();
  v.LoadHandlers();
  const std::string list = (c.dir.path() / "handlers.tsv").string();
  EXPECT_EQ(v.Errors(), (std::vector<std::string>{
                            list + ":2: expected a component, a tab and a handler name",
                            list + ":3: unknown component \"spell\" (event, op, ability or talk)",
                            list + ":4: the event handler \"REGEN\" is listed twice",
                            list + ":5: the op handler \"AVeryLongOperation\" is longer than 12 characters; its "
                                   "fixed field would cut it",
                            list + ":6: the handler name is empty",
                        }));
}

TEST(Validator, AFileThatDisagreesWithItsLineMapIsReported) {
  Content c;
  c.Write(c.Folder() / "MonInfo.dat", "[A]\r\nb\r\n");
  c.Write(c.Folder() / "MonInfo.dat.map", "x.txt:1\n");
  c.Write(c.Folder() / "LevelGen.dat", "[A]\r\n");
  Validator v = c.Make();
  // Null stands for a file that cannot be used as well as for one that is not there; only the
  // error list tells them apart.
  EXPECT_EQ(v.Text("MonInfo.dat"), nullptr);
  EXPECT_EQ(v.Text("LevelGen.dat"), nullptr);
  EXPECT_EQ(v.Text("Texts.dat"), nullptr);  // not built: no fault
  EXPECT_EQ(v.Errors(), (std::vector<std::string>{
                            (c.Folder() / "MonInfo.dat").string() + ": it has 2 lines, its line map 1",
                            (c.Folder() / "LevelGen.dat").string() + ": its line map LevelGen.dat.map is missing",
                        }));
}

}  // namespace
}  // namespace mv::validate
