// The character dump: a fixture character's whole file byte for byte, the
// groups that come and go, the message log's tail and the file on disk.
#include "content/character_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ended_game.h"
#include "content/final_record.h"
#include "content/pile.h"
#include "core/items.h"
#include "platform/text.h"

namespace mv {
namespace {

constexpr Integer kKnife = 2;
constexpr Integer kGladius = 12;
constexpr Integer kShortBow = 94;
constexpr Integer kRoundShield = 25;

std::string Log(int lines) {
  std::string s;
  for (int i = 1; i <= lines; ++i) s += "Сообщение номер " + std::to_string(i) + "\r\n";
  return text::ToCp1251(s);
}

// The lines between a heading and the next empty line.
std::vector<std::string> Group(const DumpResult& d, std::string_view heading) {
  std::vector<std::string> out;
  auto it = std::find(d.lines.begin(), d.lines.end(), heading);
  if (it == d.lines.end()) return {"<no heading>"};
  for (++it; it != d.lines.end() && !it->empty(); ++it) out.push_back(*it);
  return out;
}

bool Has(const DumpResult& d, std::string_view line) {
  return std::find(d.lines.begin(), d.lines.end(), line) != d.lines.end();
}

struct DumpedGame : ::testing::Test {
  test::EndedGame eg{1, 3, 1, "Дампа"};
  Game& g = eg.g();
  Integer unique = 0;
  Integer once = 0;

  ItemRecord Item(Integer kind) {
    return GenItem(g, kind, kUncursed, 1, g.items.Kind(kind).DefaultMaterial, 0, 0, 0, 0, 0);
  }

  // Two weapons, a bow without arrows, a shield in the pack, a drained
  // body, one learned talent and one ability, a long log, a unique of name
  // variant 3, a kind killed once and one killed often, a death in the ant hill.
  void SetUp() override {
    ASSERT_TRUE(eg.ok);
    PlayerData& p = g.player;
    p.SetEquip(kEquipRightHand, Item(kKnife));
    p.SetEquip(kEquipLeftHand, Item(kGladius));
    p.SetEquip(kEquipLauncher, Item(kShortBow));
    p.SetEquip(kEquipAmmo, ItemRecord{});
    p.Pack.AddItem(g, Item(kRoundShield), kMainPile);
    p.Money(1234 - p.Money());
    p.HPDrain(3);
    p.Level = 4;
    g.records.TalentTable[4].Learned = 1;
    g.records.AbilityTable[static_cast<std::size_t>(g.core.AbilityOrder[1])].State = 1;
    ASSERT_TRUE(g.folder.WriteAtomic("Messages.log", Log(400)));
    for (int i = 1; i <= g.core.UniquesByXP.UBound() && unique == 0; ++i) {
      const Integer u = g.core.UniquesByXP[i];
      if (g.content.Uniques[u].VariantCount >= 3) unique = u;
    }
    ASSERT_NE(unique, 0);
    g.core.UniqueStatus[static_cast<std::size_t>(unique)] = 2;
    g.core.UniqueNameVariant[static_cast<std::size_t>(unique)] = 3;
    once = g.core.MonsterKindsByXP[3];
    g.core.KillCounts[static_cast<std::size_t>(once)] = 1;
    g.core.KillCounts[static_cast<std::size_t>(g.core.MonsterKindsByXP[10])] = 12;
    g.core.DeathCause = 15;
    g.core.KillerName = FixedName("Огненный жук");
    g.world.CurBranch = 4;
    g.world.CurDepth = 12;
  }
};

TEST_F(DumpedGame, TheWholeFileMatchesItsGoldenCopy) {
  WriteFinalRecord(g);
  const auto written = g.folder.ReadAll("Дампа.txt");
  ASSERT_TRUE(written);
  const std::string name = "dump/Дампа.txt";
  if (test::RegenerateGolden()) {
    test::WriteFixture(name, *written);
    FAIL() << name << " written anew: check and commit it";
  }
  const auto golden = test::ReadFixture(name);
  ASSERT_TRUE(golden) << name << " is missing; MORVOLT_REGENERATE_GOLDEN=1 writes it";
  EXPECT_EQ(text::FromCp1251(*written), text::FromCp1251(*golden));
  EXPECT_EQ(*written, *golden);
}

TEST_F(DumpedGame, TheGroupsShowWhatTheCharacterHas) {
  const DumpResult d = CharacterDump(g);
  // Both hands are headed; the bow without arrows has no damage lines.
  EXPECT_TRUE(Has(d, "Оружие в правой руке:"));
  EXPECT_TRUE(Has(d, "Оружие в левой руке:"));
  const auto ranged = std::find(d.lines.begin(), d.lines.end(), "Дальний бой: ");
  ASSERT_NE(ranged, d.lines.end());
  EXPECT_EQ(*(ranged + 1), "");
  // A shield in the pack shields nothing.
  EXPECT_FALSE(std::any_of(d.lines.begin(), d.lines.end(), [](const std::string& l) { return l.rfind("Щит: ", 0) == 0; }));
  EXPECT_EQ(d.lines[1], HeadLine(g) + ".");
  EXPECT_EQ(d.lines[4], "HP : " + std::to_string(g.player.HP()) + "/" + std::to_string(g.player.HPMax()) + "  {" +
                            std::to_string(g.player.HPMax() + g.player.HPDrain()) + "}");
  EXPECT_GT(g.player.HPDrain(), 0);
  // Skills below level 1 are left out, and the names stand right-aligned.
  for (const std::string& l : Group(d, "=============== Навыки =================")) {
    SCOPED_TRACE(l);
    EXPECT_GE(text::Length(l), 27u);
    EXPECT_EQ(l.back() == '0' && l[l.size() - 2] == ' ', false);
  }
  // The log's last 15 lines.
  std::vector<std::string> tail;
  for (int i = 386; i <= 400; ++i) tail.push_back("Сообщение номер " + std::to_string(i));
  EXPECT_EQ(Group(d, "========= Последние сообщения =========="), tail);
  // The unique by the first field of the third line of its section.
  const std::string texts = text::FromCp1251(g.folder.ReadAll("Texts.dat").value_or(""));
  std::size_t at = texts.find("[" + text::TrimRight(g.content.Uniques[unique].SectionKey) + "]\r\n");
  ASSERT_NE(at, std::string::npos);
  for (int line = 0; line < 3; ++line) at = texts.find('\n', at) + 1;
  const std::string third = texts.substr(at, texts.find_first_of(",\r", at) - at);
  EXPECT_EQ(Group(d, "============= Убитые уники ============="),
            std::vector<std::string>{"     " + g.content.MonsterKinds[g.content.Uniques[unique].BaseKind].Names[0] + " " +
                                     text::Trim(third)});
  // The kind killed once: its name in a 30-character field, three blanks, 1.
  const std::vector<std::string> kills = Group(d, "============= Убитые монстры ===========");
  ASSERT_EQ(kills.size(), 2u);
  EXPECT_EQ(kills[0], text::PadRight(g.content.MonsterKinds[once].Names[0], 30) + "   1");
}

TEST_F(DumpedGame, ShortOrMissingLogsAndAShieldInHand) {
  struct Case {
    const char* what;
    int lines;  // -1: no log
  };
  for (const Case c : {Case{"10 lines", 10}, Case{"15 lines", 15}, Case{"16 lines", 16}, Case{"no log", -1}}) {
    SCOPED_TRACE(c.what);
    if (c.lines < 0) {
      ASSERT_TRUE(g.folder.Delete("Messages.log"));
    } else {
      ASSERT_TRUE(g.folder.WriteAtomic("Messages.log", Log(c.lines)));
    }
    std::vector<std::string> want;
    for (int i = std::max(1, c.lines - 14); i <= c.lines; ++i) want.push_back("Сообщение номер " + std::to_string(i));
    EXPECT_EQ(Group(CharacterDump(g), "========= Последние сообщения =========="), want);
  }
  PlayerData& p = g.player;
  p.SetEquip(kEquipLeftHand, Item(kRoundShield));
  ASSERT_GT(p.Shield(), 0);
  const DumpResult d = CharacterDump(g);
  EXPECT_TRUE(Has(d, "Щит: " + std::to_string(p.Shield())));
  EXPECT_FALSE(Has(d, "Оружие в правой руке:"));
  EXPECT_FALSE(Has(d, "Оружие в левой руке:"));
  EXPECT_TRUE(Has(d, "   Левая Рука: " + ItemTitle(g, [&] {
                       ItemRecord it = p.GetEquip(kEquipLeftHand);
                       it.Known = 31;
                       return it;
                     }())));
}

TEST_F(DumpedGame, AUniqueWithoutItsSectionIsNamedByItsKindAlone) {
  // Texts.dat without the unique's section (the file is read as the dump runs).
  const std::string key = text::TrimRight(g.content.Uniques[unique].SectionKey);
  std::string texts = text::FromCp1251(g.folder.ReadAll("Texts.dat").value_or(""));
  const std::size_t at = texts.find("[" + key + "]");
  ASSERT_NE(at, std::string::npos);
  texts.replace(at + 1, key.size(), "NOSUCH" + key);
  ASSERT_TRUE(g.folder.WriteAtomic("Texts.dat", text::ToCp1251(texts)));
  const std::size_t shown = eg.tg.fe.Boxes().size();
  const std::vector<std::string> uniques = Group(CharacterDump(g), "============= Убитые уники =============");
  ASSERT_EQ(uniques.size(), 1u);
  EXPECT_EQ(uniques[0], "     " + g.content.MonsterKinds[g.content.Uniques[unique].BaseKind].Names[0]);
  EXPECT_EQ(eg.tg.fe.Boxes().size(), shown);
}

TEST_F(DumpedGame, TheMountainPassEndsWithOneFullStop) {
  g.world.CurBranch = 10;
  g.world.CurDepth = 3;
  const DumpResult d = CharacterDump(g);
  EXPECT_EQ(d.lines[1].substr(d.lines[1].size() - std::string(" горного перевала.").size()), " горного перевала.");
  EXPECT_EQ(d.lines[1], HeadLine(g));
}

}  // namespace
}  // namespace mv
