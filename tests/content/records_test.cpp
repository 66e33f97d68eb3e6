#include "content/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/archive.h"
#include "content/textdata.h"
#include "../../tools/text_compile.h"
#include "../../tools/validate/checks.h"
#include "core/game.h"
#include "platform/binio.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(MORVOLT_FIXTURES) + "/records_text/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_FALSE(ss.str().empty()) << "missing fixture " << name;
  return ss.str();
}

// The game reads Texts.dat as Windows-1251 with CR LF.
std::string AsTextFile(const std::string& utf8) {
  std::string crlf;
  for (char c : utf8) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return text::ToCp1251(crlf);
}

struct RecordsTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;

  void WriteTexts(const std::string& utf8) { ASSERT_TRUE(g.folder.WriteAtomic("Texts.dat", AsTextFile(utf8))); }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const auto& b : fe.Boxes()) out.push_back(b.text);
    return out;
  }
};

// ---- TALENTS ----

TEST_F(RecordsTest, TalentRequirementTokensGiveTheirCodes) {
  WriteTexts(Fixture("talents.txt"));
  ASSERT_TRUE(ReadTalents(g));

  struct Case {
    int talent;
    Integer code1, value1, code2, value2;
  };
  const Case cases[] = {
      {1, 0, 16, -1, 0},     // ST, then no requirement
      {2, 15, 4, 115, 2},    // Clv, a skill (Dodge)
      {3, 204, 0, 117, 3},   // a talent (Parry), a skill keyword that starts with a digit (2Wpn)
      {4, 7, 12, 122, 1},    // PE, MatLore
      {5, 0, 5, 200, 0},     // a bad attribute counts as ST; a word that is nothing gives 200
      {6, 205, 0, -1, 0},    // read on as usual after the bad record
      {14, 213, 0, 15, 10},  // the first record of the section
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("talent " + std::to_string(c.talent));
    const Talent& t = g.records.TalentTable[static_cast<std::size_t>(c.talent)];
    EXPECT_EQ(t.ReqCode1, c.code1);
    EXPECT_EQ(t.ReqValue1, c.value1);
    EXPECT_EQ(t.ReqCode2, c.code2);
    EXPECT_EQ(t.ReqValue2, c.value2);
  }
  // The unknown tokens are reported by their parsers, in one box for the
  // section: "XX" is taken for an attribute, and the one more fault is
  // "Frobnicate" taken for a talent (code 200 above), never for a skill too.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Херня какая-то вместо атрибута:\nXX\n\nВ разделе [TALENTS] "
                                                   "файла Texts.dat таких ошибок ещё: 1."}));

  const Talent& parry = g.records.TalentTable[4];
  EXPECT_EQ(parry.Name, "Отбив");
  EXPECT_EQ(parry.BaseCost, 20);
  EXPECT_EQ(parry.KeyAttribute, 3);
  EXPECT_EQ(parry.KeyWeight, 25);
  EXPECT_EQ(g.records.TalentTable[1].Name, "Удар, рубящий");
}

// ---- MATERIALS ----

// The fixture's interesting materials, then plain ones for the other numbers.
std::string MaterialsText() {
  std::string s = Fixture("materials.txt");
  for (int n = 4; n <= kMaterialCount; ++n) {
    s += std::to_string(n) + ", Материал, материальный, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1, 1\nend\n/\n";
  }
  return s;
}

TEST_F(RecordsTest, MaterialFieldsFlagsAndDamageLines) {
  WriteTexts(MaterialsText());
  ASSERT_TRUE(ReadMaterials(g));

  const Material& steel = g.records.MaterialTable[2];
  EXPECT_EQ(steel.Name, "Сталь");
  EXPECT_EQ(steel.Word, "стальной");
  EXPECT_EQ(steel.Kind, 1);
  EXPECT_EQ(steel.Level, 3);
  EXPECT_EQ(steel.Weight, 40);
  EXPECT_EQ(steel.Worse, 1);
  EXPECT_EQ(steel.Better, 3);
  EXPECT_FLOAT_EQ(steel.Extra, 0.5f);
  EXPECT_FLOAT_EQ(steel.WeaponFactor, 1.2f);
  EXPECT_FLOAT_EQ(steel.ArmourFactor, 1.1f);
  EXPECT_EQ(steel.MinChange, 1);
  EXPECT_FLOAT_EQ(steel.WeightFactor, 1.05f);
  EXPECT_FLOAT_EQ(steel.PriceFactor, 2.5f);
  EXPECT_EQ(steel.Flags, kMatRust);

  struct DamageCase {
    int material;
    int type;
    Integer value;
  };
  const DamageCase damage[] = {
      {2, 5, 3},  {2, 6, -2},  // Fire, Cold
      {2, 1, 0},               // a type without a line keeps 0
      {1, 8, 2},  {1, 9, 4},   // 2.5 and 3.5 round to the even neighbour
      {3, 1, 1},
  };
  for (const DamageCase& d : damage) {
    SCOPED_TRACE("material " + std::to_string(d.material) + " type " + std::to_string(d.type));
    EXPECT_EQ(g.records.MaterialTable[static_cast<std::size_t>(d.material)].DamageMod[static_cast<std::size_t>(d.type)],
              d.value);
  }

  EXPECT_EQ(g.records.MaterialTable[1].Flags, kMatRust | kMatPostname | kMatBurn);
  EXPECT_EQ(g.records.MaterialTable[kMaterialCount].Flags, 0);  // just "end"
  EXPECT_EQ(g.records.MaterialTable[kMaterialCount].Name, "Материал");

  // A flag word outside the list: the box, then the rest of the material as usual.
  ASSERT_EQ(fe.Boxes().size(), 1u);
  EXPECT_EQ(fe.Boxes()[0].text, "Ну и что ты за хрень написал - Wood???");
  EXPECT_EQ(fe.Boxes()[0].title, "Ты болван!");
  EXPECT_EQ(fe.Boxes()[0].icon, forms::BoxIcon::Error);
  const Material& wood = g.records.MaterialTable[3];
  EXPECT_EQ(wood.Flags, kMatRot);
  EXPECT_EQ(wood.Word, "деревянный");
  EXPECT_FLOAT_EQ(wood.PriceFactor, 0.9f);
  EXPECT_EQ(g.records.MaterialTable[4].Name, "Материал");
}

// A factor no rule can use (1e30, below 0, a price factor of 0, a number too
// large for a Single) refuses its material with the section's one box; the
// slot keeps the neutral material.  The ends of the ranges are taken.
TEST_F(RecordsTest, AMaterialNumberOutsideItsRangeRefusesTheRecord) {
  std::string s = Fixture("materials_out_of_range.txt");
  for (int n = 6; n <= kMaterialCount; ++n)
    s += std::to_string(n) + ", Материал, материальный, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1, 1\nend\n/\n";
  WriteTexts(s);
  ASSERT_TRUE(ReadMaterials(g));
  ASSERT_EQ(fe.Boxes().size(), 1u);
  EXPECT_NE(fe.Boxes()[0].text.find("запись 1: WeaponFactor = 1e+30, а бывает 0..100"), std::string::npos)
      << fe.Boxes()[0].text;
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("material " + std::to_string(n));
    const Material& m = g.records.MaterialTable[static_cast<std::size_t>(n)];
    EXPECT_TRUE(m.Name.empty());
    EXPECT_FLOAT_EQ(m.WeaponFactor, 1.0f);
    EXPECT_FLOAT_EQ(m.ArmourFactor, 1.0f);
    EXPECT_FLOAT_EQ(m.PriceFactor, 1.0f);
  }
  const Material& copper = g.records.MaterialTable[5];
  EXPECT_EQ(copper.Name, "Медь");
  EXPECT_FLOAT_EQ(copper.WeaponFactor, 100.0f);
  EXPECT_FLOAT_EQ(copper.ArmourFactor, 0.0f);
  EXPECT_FLOAT_EQ(copper.WeightFactor, 0.001f);
  EXPECT_FLOAT_EQ(copper.PriceFactor, 1000.0f);
  EXPECT_EQ(g.records.MaterialTable[6].Name, "Материал");
}

// ---- RELATIONS ----

TEST_F(RecordsTest, RelationsMatrixThenASkippedLineThenTheAlternatives) {
  WriteTexts(Fixture("relations.txt"));
  ASSERT_TRUE(ReadRelations(g));
  const auto& r = g.content.RelationTable;
  EXPECT_EQ(r[1][1], 5);
  EXPECT_EQ(r[1][2], 1);
  EXPECT_EQ(r[2][1], 1);
  EXPECT_EQ(r[9][10], 6);
  EXPECT_EQ(r[10][6], 5);
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(r[0][static_cast<std::size_t>(i)], 0);
    EXPECT_EQ(r[static_cast<std::size_t>(i)][0], 0);
  }
  // The line of nines between them is skipped whole.
  const std::array<Byte, 11> alt{0, 1, 2, 7, 2, 7, 6, 7, 8, 9, 6};
  EXPECT_EQ(g.records.AltFractionTable, alt);
  EXPECT_TRUE(fe.Boxes().empty());
}

TEST_F(RecordsTest, RelationValuesOutOfRangeAreReportedOnceAndMadeHarmless) {
  std::string s = Fixture("relations.txt");
  s.replace(s.find("5, 1, 3"), 1, "0");                // relation 0 for (1, 1)
  s.replace(s.rfind("9, 6"), 4, "99, 6");               // alternative of faction 9: no such faction
  WriteTexts(s);
  ASSERT_TRUE(ReadRelations(g));
  EXPECT_EQ(g.content.RelationTable[1][1], 3);
  EXPECT_EQ(g.records.AltFractionTable[9], 9);
  EXPECT_EQ(g.records.AltFractionTable[10], 6);
  EXPECT_EQ(fe.Boxes().size(), 1u);
}

// ---- Class and race sections ----

TEST_F(RecordsTest, ClassSectionAttributesThenSkillsUpToTheTerminator) {
  WriteTexts(Fixture("classes.txt"));
  const ClassSection warrior = ReadClassSection(g, "Воин");
  ASSERT_TRUE(warrior.Found);
  EXPECT_EQ(warrior.Attributes[0].Range, 6);
  EXPECT_EQ(warrior.Attributes[0].Base, 17);
  EXPECT_EQ(warrior.Attributes[0].Growth, 3);
  EXPECT_EQ(warrior.Attributes[7].Base, 10);
  // "Swrod" names no skill: its box, and the record is left out.
  ASSERT_EQ(warrior.Skills.size(), 2u);
  EXPECT_EQ(warrior.Skills[0].Skill, 2);
  EXPECT_EQ(warrior.Skills[0].SkillBase, 1200);
  EXPECT_FLOAT_EQ(warrior.Skills[0].Levels, 1.0f);
  EXPECT_EQ(warrior.Skills[1].Skill, 13);
  EXPECT_FLOAT_EQ(warrior.Skills[1].Levels, 1.5f);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Херня какая-то вместо навыка:\nSwrod"}));
}

TEST_F(RecordsTest, RaceSectionWithoutTerminatorStopsAtTheEndOfTheFile) {
  WriteTexts(Fixture("classes.txt"));
  const ClassSection elf = ReadClassSection(g, "Эльф");
  ASSERT_TRUE(elf.Found);
  EXPECT_EQ(elf.Attributes[0].Base, -1);
  EXPECT_EQ(elf.Attributes[4].Base, -2);
  ASSERT_EQ(elf.Skills.size(), 2u);
  EXPECT_EQ(elf.Skills[1].Skill, 3);
  EXPECT_EQ(elf.Skills[1].SkillBase, -200);
  ASSERT_EQ(fe.Boxes().size(), 1u);
  EXPECT_NE(fe.Boxes()[0].text.find("[Эльф]"), std::string::npos);

  const ClassSection none = ReadClassSection(g, "Гоблин");
  EXPECT_FALSE(none.Found);
  EXPECT_TRUE(none.Skills.empty());
  EXPECT_EQ(fe.Boxes().size(), 2u);
}

// ---- SKILLS and ABILITIES ----

TEST_F(RecordsTest, ASectionThatEndsEarlyIsReportedOnceAndKeepsWhatWasRead) {
  WriteTexts("[SKILLS]\nLight, Лёгкое, DX, 40, AG, 20, 20\nMedium, Среднее, ST, 30, DX, 30, 18\n");
  ASSERT_TRUE(ReadSkills(g));
  EXPECT_EQ(g.records.SkillTable[1].Name, "Лёгкое");
  EXPECT_EQ(g.records.SkillTable[2].Cap, 18);
  EXPECT_EQ(g.records.SkillTable[2].Attr1, 0);
  EXPECT_EQ(g.records.SkillTable[2].Attr2, 3);
  EXPECT_EQ(g.records.SkillTable[2].Weight2, 30);
  EXPECT_TRUE(g.records.SkillTable[3].Name.empty());
  ASSERT_EQ(fe.Boxes().size(), 1u);
  EXPECT_NE(fe.Boxes()[0].text.find("[SKILLS]"), std::string::npos);
  EXPECT_FALSE(g.textdata.open);
}

// Cut anywhere, every reader stops at the end of the file with one box of its
// own and no parser boxes for the fields that were never there.
TEST_F(RecordsTest, EveryReaderStopsAtACutWithOneBox) {
  const struct {
    const char* what;
    std::string text;
    std::function<void(Game&)> read;
  } cases[] = {
      {"talent cut inside a record", "[TALENTS]\nCleave, Удар, 15, ST, 20, Axe, 3\n", [](Game& g) { ReadTalents(g); }},
      {"material without \"end\"", "[MATERIALS]\n1, Железо, железный, 1, 1, 60, 0, 2, 0, 1, 1, 1, 1, 1\nRust\n",
       [](Game& g) { ReadMaterials(g); }},
      {"material without \"/\"", "[MATERIALS]\n1, Железо, железный, 1, 1, 60, 0, 2, 0, 1, 1, 1, 1, 1\nend\n3 Fire\n",
       [](Game& g) { ReadMaterials(g); }},
      {"ability cut before its skill", "[ABILITIES]\n1, Удар, 1, Bash, 30, 1, 1, Бой, 0\n", [](Game& g) { ReadAbilities(g); }},
      {"relations without alternatives", "[RELATIONS]\n" + std::string(), [](Game& g) { ReadRelations(g); }},
      {"class cut in its attributes", "[Воин]\n6, 17, 3\n4, 7, 1\n", [](Game& g) { ReadClassSection(g, "Воин"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestGame fresh;
    ASSERT_TRUE(fresh.g().folder.WriteAtomic("Texts.dat", AsTextFile(c.text)));
    c.read(fresh.g());
    std::string said;
    for (const auto& b : fresh.fe.Boxes()) said += b.text + " | ";
    ASSERT_EQ(fresh.fe.Boxes().size(), 1u) << said;
    EXPECT_EQ(fresh.fe.Boxes()[0].title, "Ошибка данных");
    EXPECT_FALSE(fresh.g().textdata.open);
  }
}

// One damaged section gives at most one box of keyword faults: the first
// fault as its parser says it, then how many more there were.  The section's
// own box (a cut, a missing terminator) may come besides it, never more.
TEST_F(RecordsTest, ADamagedSectionGivesOneKeywordBox) {
  auto repeat = [](int count, const std::function<std::string(int)>& line) {
    std::string s;
    for (int n = 1; n <= count; ++n) s += line(n);
    return s;
  };
  const std::string plainAttributes = repeat(8, [](int) { return "1, 5, 1\n"; });
  const struct {
    const char* what;
    std::string text;
    std::function<void(Game&)> read;
    std::string first;  // the first fault's text and title
    std::string title;
    int more;  // -1: ten or more, the number not checked
  } cases[] = {
      // One letter changed: "end" of material 2 written "emd", so its flag
      // list runs on into the records after it.
      {"a material without its \"end\"", Fixture("materials_flood.txt"), [](Game& g) { ReadMaterials(g); },
       "Ну и что ты за хрень написал - emd???", "Ты болван!", -1},
      {"damage lines of no type", "[MATERIALS]\n1, Железо, железный, 1, 1, 60, 0, 2, 0, 1, 1, 1, 1, 1\nend\n" +
                                      repeat(30, [](int) { return std::string("3 Fyre\n"); }) + "/\n",
       [](Game& g) { ReadMaterials(g); }, "Херня какая-то вместо типа повреждений:\nFyre", "ОШИБКА ВЫШЛА!", 29},
      {"skills with no attributes",
       "[SKILLS]\n" + repeat(kSkillCount,
                             [](int n) {
                               return std::string(kSkillKeywords[static_cast<std::size_t>(n - 1)]) +
                                      ", Навык, XX, 1, YY, 1, 10\n";
                             }),
       [](Game& g) { ReadSkills(g); }, "Херня какая-то вместо атрибута:\nXX", "ОШИБКА ВЫШЛА!", 2 * kSkillCount - 1},
      {"talents of no keyword",
       "[TALENTS]\n" + repeat(kTalentCount, [](int) { return std::string("Nope, Талант, 10, ST, 1, -1, 0, -1, 0\n"); }),
       [](Game& g) { ReadTalents(g); }, "Херня какая-то вместо таланта:\nNope", "ОШИБКА ВЫШЛА!", kTalentCount - 1},
      {"abilities of no skill",
       "[ABILITIES]\n" + repeat(kAbilityCount,
                                [](int n) {
                                  return std::to_string(n) + ", Умение, 1, zzz, 10, 0, 1, Бой, 0, Bogus\n";
                                }),
       [](Game& g) { ReadAbilities(g); }, "Херня какая-то вместо навыка:\nBogus", "ОШИБКА ВЫШЛА!", kAbilityCount - 1},
      {"a class of no skills", "[Воин]\n" + plainAttributes + repeat(150, [](int) { return std::string("Swrd, 900, 1\n"); }) + "#\n",
       [](Game& g) { ReadClassSection(g, "Воин"); }, "Херня какая-то вместо навыка:\nSwrd", "ОШИБКА ВЫШЛА!", 149},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestGame fresh;
    ASSERT_TRUE(fresh.g().folder.WriteAtomic("Texts.dat", AsTextFile(c.text)));
    c.read(fresh.g());
    std::string said;
    for (const auto& b : fresh.fe.Boxes()) said += b.title + ": " + b.text + " | ";
    int keywordBoxes = 0;
    for (const auto& b : fresh.fe.Boxes()) {
      EXPECT_EQ(b.icon, forms::BoxIcon::Error);
      if (b.title == "Ошибка данных") continue;
      ++keywordBoxes;
      EXPECT_EQ(b.title, c.title);
      const std::string count = "\n\nВ разделе [" + std::string(c.text.substr(1, c.text.find(']') - 1)) +
                                "] файла Texts.dat таких ошибок ещё: ";
      ASSERT_EQ(b.text.rfind(c.first + count, 0), 0u) << b.text;
      const int more = std::stoi(b.text.substr(c.first.size() + count.size()));
      if (c.more >= 0)
        EXPECT_EQ(more, c.more);
      else
        EXPECT_GE(more, 10);
    }
    EXPECT_EQ(keywordBoxes, 1) << said;
    EXPECT_LE(fresh.fe.Boxes().size(), 2u) << said;
    EXPECT_FALSE(fresh.g().textdata.open);
    EXPECT_EQ(fresh.g().textdata.gather, nullptr);
  }
}

TEST_F(RecordsTest, AMissingSectionIsReportedAndReadsNothing) {
  WriteTexts("[SKILS]\nLight, Лёгкое, DX, 40, AG, 20, 20\n");
  EXPECT_FALSE(ReadSkills(g));
  EXPECT_TRUE(g.records.SkillTable[1].Name.empty());
  EXPECT_EQ(fe.Boxes().size(), 1u);
}

TEST_F(RecordsTest, AnUnknownSkillKeywordSkipsItsRecordOnly) {
  std::string s = "[SKILLS]\n";
  for (int n = 1; n <= kSkillCount; ++n) {
    const std::string kw = n == 2 ? "Meduim" : std::string(kSkillKeywords[static_cast<std::size_t>(n - 1)]);
    s += kw + ", Навык " + std::to_string(n) + ", IN, " + std::to_string(n) + ", PE, 1, 10\n";
  }
  WriteTexts(s);
  ASSERT_TRUE(ReadSkills(g));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Херня какая-то вместо навыка:\nMeduim"}));
  EXPECT_TRUE(g.records.SkillTable[2].Name.empty());
  EXPECT_EQ(g.records.SkillTable[3].Name, "Навык 3");
  EXPECT_EQ(g.records.SkillTable[32].Weight1, 32);
  // The section does not touch what belongs to the character.
  EXPECT_EQ(g.records.SkillTable[3].Base, 1000);
}

std::string AbilitiesText() {
  std::string s = Fixture("abilities.txt");
  for (int n = 3; n <= kAbilityCount; ++n) s += std::to_string(n) + ", Умение, 1, zzz, 0, 0, 1, Бой, 0, 0\n";
  return s;
}

TEST_F(RecordsTest, AbilityHandlerIsCutOrPaddedAndStateStartsAtZero) {
  WriteTexts(AbilitiesText());
  g.records.AbilityTable[1].State = 2;
  g.records.AbilityTable[1].Hotkey = '5';
  ASSERT_TRUE(ReadAbilities(g));
  const Ability& bash = g.records.AbilityTable[1];
  EXPECT_EQ(bash.Name, "Удар щитом");
  EXPECT_EQ(bash.Kind, 1);
  EXPECT_EQ(bash.Handler, "ShieldStrike");
  EXPECT_EQ(bash.ReloadTime, 30);
  EXPECT_EQ(bash.TargetMode, 1);
  EXPECT_EQ(bash.Level, 1);
  EXPECT_EQ(bash.School, "Бой");
  EXPECT_EQ(bash.Skill, 13);
  EXPECT_EQ(bash.State, 0);
  EXPECT_EQ(bash.Hotkey, '5');  // not part of the file

  const Ability& spell = g.records.AbilityTable[2];
  EXPECT_EQ(spell.Handler, "AVeryLongHan");
  EXPECT_EQ(spell.School, "Огонь, пламя");
  EXPECT_EQ(spell.ManaCost, 12);
  EXPECT_EQ(spell.Skill, 0);
  EXPECT_EQ(g.records.AbilityTable[kAbilityCount].Handler, "zzz         ");
  EXPECT_TRUE(fe.Boxes().empty());
}

TEST_F(RecordsTest, ARecordNumberOutsideItsTableIsRefused) {
  std::string s = AbilitiesText();
  s.replace(s.find("\n3, "), 4, "\n75, ");
  WriteTexts(s);
  ASSERT_TRUE(ReadAbilities(g));
  EXPECT_EQ(g.records.AbilityTable[4].Name, "Умение");
  EXPECT_TRUE(g.records.AbilityTable[3].Name.empty());
  ASSERT_EQ(fe.Boxes().size(), 1u);
  EXPECT_NE(fe.Boxes()[0].text.find("75"), std::string::npos);
}

// ---- Affixes.dat ----

// An affix with a different value in every field.
Affix Distinct() {
  Affix a;
  a.Level = 7;
  a.Weight = 9;
  a.SlotMask = 0x01020304;
  a.SkillMask = -2;
  a.PriceMult = 1.5f;
  a.PriceAdd = -300;
  for (int t = 1; t <= 10; ++t) a.ResMod[static_cast<std::size_t>(t)] = static_cast<Integer>(100 + t);
  for (int t = 1; t <= 6; ++t) a.SpecialResMod[static_cast<std::size_t>(t)] = static_cast<Integer>(200 + t);
  for (int t = 0; t <= 7; ++t) a.AtrMod[static_cast<std::size_t>(t)] = static_cast<Integer>(-10 - t);
  a.DamageMult = 1.25f;
  a.DamageAdd = 3;
  a.ArmourMult = 0.75f;
  a.ExtraDMin = 4;
  a.ExtraDMax = 8;
  a.ExtraDType = 5;
  a.HPBonus = 11;
  a.ManaBonus = 12;
  a.LuckBonus = -13;
  a.AddFlags = {0, 0x10, 0x200000};
  a.SpecCode = {0, 21, 22};
  a.SpecValue = {0, 0.5f, 2.0f};
  a.SpecAdd = {0, 31, 32};
  a.HitEffect = 19;
  a.HitChance = 40;
  a.HitH1 = 1001;
  a.HitH2 = 1002;
  a.HitArg = 1003;
  a.HitPow = 1004;
  return a;
}

Integer IntegerAt(const std::string& rec, std::size_t at) {
  BinReader r(std::string_view(rec).substr(at, 2));
  return r.ReadInteger();
}

TEST(AffixRecord, FieldsLieAtTheirOffsets) {
  const std::string rec = EncodeAffix(Distinct());
  ASSERT_EQ(rec.size(), kAffixRecordSize);
  EXPECT_EQ(static_cast<Byte>(rec[0]), 7);
  EXPECT_EQ(static_cast<Byte>(rec[1]), 9);
  EXPECT_EQ(rec.substr(2, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(IntegerAt(rec, 14), -300);
  EXPECT_EQ(IntegerAt(rec, 16), 101);  // resistances from damage type 1
  EXPECT_EQ(IntegerAt(rec, 34), 110);
  EXPECT_EQ(IntegerAt(rec, 36), 201);
  EXPECT_EQ(IntegerAt(rec, 48), -10);  // attributes from ST
  EXPECT_EQ(IntegerAt(rec, 68), 3);
  EXPECT_EQ(static_cast<Byte>(rec[78]), 5);
  EXPECT_EQ(IntegerAt(rec, 83), -13);
  EXPECT_EQ(static_cast<Byte>(rec[93]), 21);
  EXPECT_EQ(IntegerAt(rec, 103), 31);
  EXPECT_EQ(static_cast<Byte>(rec[107]), 19);
  EXPECT_EQ(static_cast<Byte>(rec[108]), 40);
  // The on-hit values: argument, power, then the two further values.
  EXPECT_EQ(IntegerAt(rec, 109), 1003);
  EXPECT_EQ(IntegerAt(rec, 111), 1004);
  EXPECT_EQ(IntegerAt(rec, 113), 1001);
  EXPECT_EQ(IntegerAt(rec, 115), 1002);
  EXPECT_EQ(DecodeAffix(rec), Distinct());
}

TEST_F(RecordsTest, AffixRecordsByNumberWithEmptyForMissingOrZeroRecords) {
  Affix p1 = Distinct();
  Affix s1 = Distinct();
  s1.Level = 2;
  s1.HitPow = 77;
  std::string file = EncodeAffix(p1) + std::string(kAffixRecordSize, '\0');  // prefix 2 ends the list
  file += std::string(kAffixRecordSize * (kAffixListLength - 2), '\0');
  file += EncodeAffix(s1);
  ASSERT_TRUE(g.folder.WriteAtomic("Affixes.dat", file));
  ASSERT_TRUE(OpenAffixes(g));

  EXPECT_EQ(ReadPrefix(g, 1), p1);
  EXPECT_EQ(ReadSuffix(g, 1), s1);
  EXPECT_EQ(ReadAffixRecord(g, kAffixListLength + 1), s1);
  // A zero record, a record past the end of the file and the numbers that
  // name no record all stand for "no affix": multipliers 1.0, not 0.0.
  const struct {
    const char* what;
    Affix got;
  } empty[] = {
      {"zero record", ReadPrefix(g, 2)},     {"past the end", ReadSuffix(g, 2)},
      {"prefix 0", ReadPrefix(g, 0)},        {"suffix 201", ReadSuffix(g, kAffixListLength + 1)},
      {"record 401", ReadAffixRecord(g, 2 * kAffixListLength + 1)},
  };
  for (const auto& e : empty) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(e.got, EmptyAffix);
  }
  EXPECT_FLOAT_EQ(EmptyAffix.PriceMult, 1.0f);
  EXPECT_FLOAT_EQ(EmptyAffix.DamageMult, 1.0f);
  EXPECT_FLOAT_EQ(EmptyAffix.ArmourMult, 1.0f);

  ASSERT_TRUE(g.folder.Delete("Affixes.dat"));
  EXPECT_FALSE(OpenAffixes(g));
  EXPECT_EQ(ReadPrefix(g, 1), EmptyAffix);
}

// A damaged Affixes.dat (see tests/fixtures/records/make_affixes_damaged.py):
// prefix 1 a NaN price multiplier, 2 and 3 armour and damage multipliers of
// 1e30, 4 sound.  One box names the first and counts the others; the damaged
// records read as no affix, the sound one as it is.
TEST_F(RecordsTest, AffixRecordsWithUnusableNumbersAreRefusedInOneBox) {
  std::ifstream in(std::string(MORVOLT_FIXTURES) + "/records/affixes_damaged.dat", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  ASSERT_EQ(bytes.str().size(), 4 * kAffixRecordSize);
  ASSERT_TRUE(g.folder.WriteAtomic("Affixes.dat", bytes.str()));
  ASSERT_TRUE(OpenAffixes(g));
  ASSERT_EQ(fe.Boxes().size(), 1u);
  EXPECT_EQ(fe.Boxes()[0].title, "Ошибка данных");
  EXPECT_EQ(fe.Boxes()[0].text,
            "Файл Affixes.dat повреждён: в записи 1 PriceMult = nan, а бывает 0..100. Такая запись читается как "
            "пустая.\nТаких записей ещё: 2.");
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("prefix " + std::to_string(n));
    EXPECT_EQ(ReadPrefix(g, n), EmptyAffix);
  }
  EXPECT_EQ(ReadPrefix(g, 4).Level, 1);
  EXPECT_FLOAT_EQ(ReadPrefix(g, 4).PriceMult, 2.0f);

  // The ends of the multipliers' range are sound; just past them is not.
  const struct {
    float price, damage, armour;
    bool sound;
  } limits[] = {{0, 0, 0, true},      {100, 100, 100, true}, {-0.001f, 1, 1, false},
                {1, 100.01f, 1, false}, {1, 1, -1, false}};
  for (const auto& l : limits) {
    SCOPED_TRACE(std::to_string(l.price) + " " + std::to_string(l.damage) + " " + std::to_string(l.armour));
    Affix a = Distinct();
    a.PriceMult = l.price;
    a.DamageMult = l.damage;
    a.ArmourMult = l.armour;
    EXPECT_EQ(AffixNumberFault(a).empty(), l.sound);
  }
}

// ---- The game's own Texts.dat, as the build made it from data/ ----

// The game's content comes out of the archive the build packed, through the
// same unpacking a game start does.
struct BuiltTextsTest : RecordsTest {
  void SetUp() override { ASSERT_TRUE(UnpackDataArchive(g, MORVOLT_DATA_ARCHIVE)) << MORVOLT_DATA_ARCHIVE; }
};

TEST_F(BuiltTextsTest, EverySectionReadsWithoutAFault) {
  ASSERT_TRUE(ReadSkills(g));
  ASSERT_TRUE(ReadTalents(g));
  ASSERT_TRUE(ReadAbilities(g));
  ASSERT_TRUE(ReadRelations(g));
  for (int id : {101, 102, 103, 104, 105, 106, 121, 122, 123, 124, 125}) {
    SCOPED_TRACE(id);
    const ClassSection s = ReadClassSection(g, g.strings.Get(id));
    EXPECT_TRUE(s.Found);
    EXPECT_FALSE(s.Skills.empty());
  }
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();

  std::set<std::string> names;
  for (int n = 1; n <= kSkillCount; ++n) {
    const Skill& s = g.records.SkillTable[static_cast<std::size_t>(n)];
    EXPECT_LE(text::Length(s.Name), 24u) << s.Name;
    EXPECT_GT(s.Cap, 0) << s.Name;
    names.insert(s.Name);
  }
  for (int n = 1; n <= kTalentCount; ++n) names.insert(g.records.TalentTable[static_cast<std::size_t>(n)].Name);
  // Skill and talent names are the keys of their descriptions.
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kSkillCount + kTalentCount));
  EXPECT_EQ(names.count(""), 0u);
  for (int n = 1; n <= kAbilityCount; ++n) EXPECT_FALSE(g.records.AbilityTable[static_cast<std::size_t>(n)].Name.empty()) << n;
}

TEST_F(BuiltTextsTest, AFewRecordsFieldByField) {
  ASSERT_TRUE(ReadSkills(g));
  ASSERT_TRUE(ReadTalents(g));
  ASSERT_TRUE(ReadRelations(g));

  const Skill& lore = g.records.SkillTable[22];
  EXPECT_EQ(lore.Name, "Знание материалов");
  EXPECT_EQ(lore.Attr1, 1);  // IN
  EXPECT_EQ(lore.Weight1, 35);
  EXPECT_EQ(lore.Attr2, 7);  // PE
  EXPECT_EQ(lore.Weight2, 25);
  EXPECT_EQ(lore.Cap, 15);
  EXPECT_EQ(g.records.SkillTable[17].Name, "Бой с двух рук");

  const Talent& parry = g.records.TalentTable[4];
  EXPECT_EQ(parry.Name, "Парирование");
  EXPECT_EQ(parry.ReqCode1, kReqSkillBase + 4);  // the sword
  EXPECT_EQ(parry.ReqValue1, 4);
  EXPECT_EQ(parry.ReqCode2, 3);  // DX
  EXPECT_EQ(parry.ReqValue2, 18);
  EXPECT_EQ(g.records.TalentTable[6].ReqCode1, kReqTalentBase + 5);  // the round blow needs the strong one

  const auto& r = g.content.RelationTable;
  EXPECT_EQ(r[1][1], 5);
  // A neutral or friendly creature the player angers must turn hostile.
  for (int f = 1; f <= kFactionCount; ++f) {
    SCOPED_TRACE("faction " + std::to_string(f));
    const Byte toPlayer = r[static_cast<std::size_t>(f)][1];
    if (toPlayer == 3 || toPlayer == 4) {
      const Byte alt = g.records.AltFractionTable[static_cast<std::size_t>(f)];
      EXPECT_LT(r[alt][1], 3);
    }
  }

  const ClassSection warrior = ReadClassSection(g, "Воин");
  EXPECT_EQ(warrior.Attributes[0].Range, 6);
  EXPECT_EQ(warrior.Attributes[0].Base, 17);
  EXPECT_EQ(warrior.Attributes[0].Growth, 3);
  const ClassSection troll = ReadClassSection(g, "Тролль");
  EXPECT_EQ(troll.Attributes[1].Base, -4);  // trolls are slow of wit
  EXPECT_EQ(troll.Skills.front().Skill, 14);
  EXPECT_EQ(troll.Skills.front().SkillBase, 200);
}

// ---- The build's checks of these records ----

const std::filesystem::path kData = std::filesystem::path(MORVOLT_FIXTURES) / ".." / ".." / "data";

// Compiles data/texts with one source changed, as the build would, and runs
// the record checks on it.
std::vector<std::string> CheckedTexts(const std::string& file = "", const std::string& from = "",
                                      const std::string& to = "", std::size_t* line = nullptr) {
  std::vector<tools::TextSource> sources = tools::ReadTextFolder(kData / "texts");
  for (auto& src : sources) {
    if (file.empty() || std::filesystem::path(src.name).filename() != file) continue;
    const std::size_t at = src.bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at == std::string::npos) return {};
    if (line) *line = static_cast<std::size_t>(std::count(src.bytes.begin(), src.bytes.begin() + static_cast<long>(at), '\n')) + 1;
    src.bytes.replace(at, from.size(), to);
  }
  test::TempDir dir;
  const tools::CompiledText out = tools::CompileTexts(sources);
  std::ofstream(dir.path() / "Texts.dat", std::ios::binary) << out.bytes;
  std::ofstream(dir.path() / "Texts.dat.map", std::ios::binary) << out.map;
  validate::Validator v({dir.path(), kData / "handlers.tsv", kData / "strings.tsv"});
  validate::CheckTexts(v);
  return v.Errors();
}

// The game and the build's check must read a damage line alike: a line the
// check lets through must not be thrown away by the game with a box.
TEST(TextsChecks, DamageLinesMeanTheSameToTheGameAndToTheCheck) {
  const struct {
    const char* line;
    std::size_t type;
    Integer value;
  } cases[] = {
      {"+2 Pierce", 2, 2},   // a sign is part of a number, as in every numeric field
      {"1e1 Magic", 4, 10},  // so is an exponent
      {"-0.5 Fire", 5, 0},   // halves go to the even neighbour
      {"-3 Cold", 6, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string src = "[MATERIALS]\n";
    for (int n = 1; n <= kMaterialCount; ++n) {
      src += std::to_string(n) + ", Материал " + std::to_string(n) + ", материальный, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1, 1\nend\n";
      if (n == 1) src += std::string(c.line) + "\n";
      src += "/\n";
    }
    const tools::CompiledText out = tools::CompileTexts({{"30-materials.txt", src}});

    test::TempDir dir;
    std::ofstream(dir.path() / "Texts.dat", std::ios::binary) << out.bytes;
    std::ofstream(dir.path() / "Texts.dat.map", std::ios::binary) << out.map;
    validate::Validator v({dir.path(), kData / "handlers.tsv", kData / "strings.tsv"});
    validate::CheckTexts(v);
    EXPECT_TRUE(v.Errors().empty()) << v.Errors().front();

    test::TestGame tg;
    Game& g = tg.g();
    ASSERT_TRUE(g.folder.WriteAtomic("Texts.dat", out.bytes));
    ASSERT_TRUE(ReadMaterials(g));
    EXPECT_TRUE(tg.fe.Boxes().empty()) << tg.fe.Boxes().front().text;
    EXPECT_EQ(g.records.MaterialTable[1].DamageMod[c.type], c.value);
  }
}

TEST(TextsChecks, TheGamesOwnTextsPass) {
  const std::vector<std::string> errors = CheckedTexts();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(TextsChecks, EachFaultIsReportedAtItsSource) {
  const struct {
    const char* file;
    const char* from;
    const char* to;
    const char* fault;
    bool atTheChange;  // else the fault points at the section's header
  } cases[] = {
      {"10-skills.txt", "Liter, Грамотность, IN, 50, WI, 10, 10", "Liter, Грамотность, IN, 50, WI, 10, 40",
       "the cap: 40 is outside 1..30", true},
      {"10-skills.txt", "Herb, Травничество", "Herb, Поиск", "the skill name \"Поиск\" is given already", true},
      {"10-skills.txt", "Mind, Магия разума, IN, 35, WI, 25, 20\n",
       "Mind, Магия разума, IN, 35, WI, 25, 20\nMind, Ещё раз, IN, 35, WI, 25, 20\n", "goes on after its 32 records",
       false},
      {"20-talents.txt", "BookWorm1, 0, Liter, 6", "BookWorm1, 0, Liter, 12", "can never be learned", true},
      {"20-talents.txt", "NatureF1, Друг природы, 15, WI, 20, Clv, 3", "NatureF1, Друг природы, 15, WI, 20, NatureF2, 0",
       "ring of talents", false},
      {"20-talents.txt", "FastRun, Быстрый бег", "FastRun, Атлетика", "is a skill's name too", true},
      {"20-talents.txt", "Parry, Парирование, 20, DX, 25, Sword, 4", "Parry, Парирование, 20, DX, 25, XY, 4",
       "\"XY\" is no attribute keyword", true},
      {"50-relations.txt", "1, 3, 3, 4, 5, 6, 7, 8, 9, 6", "1, 10, 3, 4, 5, 6, 7, 8, 9, 6",
       "fraction 2 turns into 10 when the player angers it", true},
      {"50-relations.txt", "5, 3, 2, 1, 1, 1, 1, 1, 1, 3\n", "5, 3, 2, 1, 1, 1, 1, 1, 1, 3, 3\n",
       "row 1 of the relations has more than ten values", false},
      // The fraction model the scripts rely on, one rule at a time.
      {"50-relations.txt", "4, 4, 3, 3, 3, 3, 3, 3, 1, 3", "2, 4, 3, 3, 3, 3, 3, 3, 1, 3",
       "the peaceful folk (2) must be neutral or friendly to the player", true},
      {"50-relations.txt", "1, 3, 4, 2, 2, 3, 2, 3, 1, 3", "3, 3, 4, 2, 2, 3, 2, 3, 1, 3",
       "the angered folk (3) must be hostile to the player", true},
      {"50-relations.txt", "2, 3, 2, 3, 3, 3, 4, 3, 3, 3", "3, 3, 2, 3, 3, 3, 4, 3, 3, 3",
       "fraction 7 is a monsters' side", true},
      {"50-relations.txt", "3, 3, 3, 3, 3, 5, 3, 3, 3, 5", "4, 3, 3, 3, 3, 5, 3, 3, 3, 5",
       "the necromancer in hiding (10) must be neutral", true},
      {"50-relations.txt", "5, 3, 2, 1, 1, 1, 1, 1, 1, 3", "5, 3, 2, 1, 1, 3, 1, 1, 1, 3",
       "the player's side must be hostile to fraction 6", true},
      {"50-relations.txt", "5, 3, 2, 1, 1, 1, 1, 1, 1, 3", "5, 1, 2, 1, 1, 1, 1, 1, 1, 3",
       "the player's side must not be hostile to the peaceful folk", true},
      {"50-relations.txt", "1, 1, 1, 3, 3, 3, 3, 3, 5, 3", "1, 1, 3, 3, 3, 3, 3, 3, 5, 3",
       "the devils (9) must be hostile to fraction 3", true},
      {"50-relations.txt", "4, 4, 3, 3, 3, 3, 3, 3, 1, 3", "4, 4, 3, 3, 3, 3, 3, 3, 3, 3",
       "fraction 2 must be hostile to the devils", true},
      {"50-relations.txt", "1, 3, 3, 3, 3, 4, 3, 3, 3, 5", "1, 3, 3, 3, 3, 4, 3, 3, 3, 3",
       "the necromancer's servants (6) must be friendly to him", true},
      {"50-relations.txt", "1, 3, 3, 4, 5, 6, 7, 8, 9, 6", "1, 3, 3, 4, 5, 6, 7, 8, 9, 10",
       "the necromancer (10) must turn into his servants' fraction", true},
      {"50-relations.txt", "2, 3, 2, 4, 3, 3, 3, 3, 3, 3", "2, 3, 2, 2, 3, 3, 3, 3, 3, 3",
       "fraction 4 is hostile to itself", true},
      {"60-classes.txt", "Shield, 1300, 1.5", "Shield, 1300, 25", "grants more levels of Shield than its cap", false},
      {"60-classes.txt", "Shield, 1300, 1.5", "Shield, 1300, 1.5\nShield, 1300, 1", "skill Shield is given twice", false},
      {"70-races.txt", "[Эльф]\n2, -1, 0", "[Эльф]\n2, -20, 0", "Колдун + Эльф: ST starts below 1", false},
      {"70-races.txt", "Search, 50, 0\n#", "Search, 50, 0\n", "the records of [Человек] run into the next section",
       false},
      // The game reads a quoted field on to the next quote, across lines.
      {"10-skills.txt", "Herb, Травничество,", "Herb, \"Травничество,", "the quote is not closed on its line", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    std::size_t line = 0;
    const std::vector<std::string> errors = CheckedTexts(c.file, c.from, c.to, &line);
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    const auto hit = std::find_if(errors.begin(), errors.end(),
                                  [&](const std::string& e) { return e.find(c.fault) != std::string::npos; });
    ASSERT_NE(hit, errors.end()) << all;
    EXPECT_NE(hit->find(c.file), std::string::npos) << *hit;
    if (c.atTheChange) {
      EXPECT_NE(hit->find(std::string(c.file) + ":" + std::to_string(line) + ":"), std::string::npos) << *hit;
    }
  }
}

}  // namespace
}  // namespace mv
