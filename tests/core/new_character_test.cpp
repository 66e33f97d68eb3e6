// A new character out of the game's own archive: the kit of every class and
// choice, the race variants, the money and artefact ranges, and the order of
// the attribute draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/archive.h"
#include "content/item_kinds.h"
#include "content/records.h"
#include "core/game.h"
#include "core/new_character.h"
#include "core/start_kit.h"
#include "content/pile.h"
#include "player/player.h"
#include "platform/headless/headless_frontend.h"
#include "support/own_content.h"
#include "support/test_game.h"
#include "support/unpacked_content.h"

namespace mv {
namespace {

struct Made {
  std::map<int, std::pair<int, int>> equip;   // slot -> kind, material
  std::vector<std::pair<int, int>> pack;      // kind, material, in pile order
  std::map<int, long> equipCount;             // slot -> count
  std::map<int, long> packCount;              // kind -> count, summed
};

// A fresh game with the content tables a new character reads, the pack
// made as the start of a game makes it, and the start choices set.
class NewCharacter {
 public:
  NewCharacter(int cls, int race, Byte weapon, Byte missile, Long seed = 1)
      : game_(std::make_unique<Game>(fe, GameFolder(test::UnpackedContent()), StringTable::Builtin())) {
    Game& g = *game_;
    ok = test::ReadyNewCharacter(g, cls, race, weapon, missile, seed);
  }
  void Make() {
    CreateCharacter(g());
    GiveStartKit(g());
  }
  Made Kit() {
    Game& g = *game_;
    Made m;
    for (int s = 1; s <= kEquipSlots; ++s) {
      const ItemRecord it = g.player.GetEquip(s);
      if (it.Kind == 0) continue;
      m.equip[s] = {it.Kind, it.Material};
      m.equipCount[s] = it.Count;
    }
    Integer i = g.player.Pack.FIP;
    for (int steps = 0; i != 0 && steps < kPackCapacity; ++steps, i = g.player.Pack.NextLink(i)) {
      const ItemRecord& it = g.player.Pack.Slot(i);
      m.pack.emplace_back(it.Kind, it.Material);
      m.packCount[it.Kind] += it.Count;
    }
    return m;
  }
  Game& g() { return *game_; }

  headless::Frontend fe;
  bool ok = false;

 private:
  std::unique_ptr<Game> game_;
};

constexpr int kAny = -1;  // a material the level decides

// One expected kit: the worn items by slot, and the pack's kinds (with the
// material where the kit names one) in the order they were added.
struct KitCase {
  int cls, weapon, missile, race;
  std::map<int, std::pair<int, int>> equip;
  std::vector<std::pair<int, int>> pack;
};

std::vector<KitCase> KitCases() {
  std::vector<KitCase> c;
  const std::pair<int, int> food{28, kAny};
  // The warrior: weapon and shield, then body armour and helmet.
  const std::pair<int, int> warriorHands[5][2] = {
      {{72, 3}, {125, 11}}, {{18, 3}, {25, 11}}, {{60, 3}, {125, 11}}, {{85, 1}, {25, 11}}, {{7, 16}, {25, 11}}};
  for (int w = 1; w <= 5; ++w)
    c.push_back({1, w, 1, 1, {{6, warriorHands[w - 1][0]}, {7, warriorHands[w - 1][1]}, {3, {20, 3}}, {1, {113, 1}}},
                 {food}});
  // The archer and the wanderer: a weapon, a launcher with its ammunition.
  const std::pair<int, int> archerWeapon[4] = {{12, 1}, {68, 2}, {58, 1}, {4, 9}};
  const std::pair<int, int> wandererWeapon[4] = {{32, 1}, {68, 1}, {58, 1}, {4, 11}};
  struct Launch {
    std::pair<int, int> launcher, ammo;
    std::vector<std::pair<int, int>> pack;
  };
  const Launch archerLaunch[3] = {{{96, 9}, {99, 3}, {{99, 1}}}, {{101, 1}, {104, 3}, {{104, 1}}},
                                  {{109, 5}, {191, 3}, {}}};
  const Launch wandererLaunch[3] = {{{94, 9}, {99, 1}, {{98, 9}}}, {{100, 1}, {104, 1}, {{104, 2}}},
                                    {{109, 5}, {188, 16}, {}}};
  for (int w = 1; w <= 4; ++w)
    for (int m = 1; m <= 3; ++m) {
      const Launch& a = archerLaunch[m - 1];
      std::vector<std::pair<int, int>> pack = a.pack;
      pack.push_back(food);
      c.push_back({2, w, m, 1,
                   {{6, archerWeapon[w - 1]}, {13, a.launcher}, {14, a.ammo}, {3, {111, 5}}, {1, {129, 5}}},
                   pack});
      const Launch& b = wandererLaunch[m - 1];
      pack = b.pack;
      for (const int k : {49, 30, 1, 78}) pack.emplace_back(k, kAny);
      pack.push_back(food);
      c.push_back({3, w, m, 1,
                   {{6, wandererWeapon[w - 1]},
                    {13, b.launcher},
                    {14, b.ammo},
                    {3, {141, 5}},
                    {1, {129, 5}},
                    {12, {3, 12}}},
                   pack});
    }
  // The barbarian: a two-handed weapon, armour, throwing things and food.
  const std::pair<int, int> barbarianWeapon[3] = {{73, 1}, {69, 1}, {201, 16}};
  for (int w = 1; w <= 3; ++w)
    c.push_back({4, w, 1, 1, {{6, barbarianWeapon[w - 1]}, {3, {234, 18}}, {14, {190, 1}}}, {{164, kAny}, food}});
  // The samurai: one blade, or one in each hand.
  c.push_back({5, 1, 1, 1, {{6, {212, 3}}, {3, {233, 7}}, {4, {232, 8}}}, {food}});
  c.push_back({5, 2, 1, 1, {{6, {214, 3}}, {3, {233, 7}}, {4, {232, 8}}}, {food}});
  c.push_back({5, 3, 1, 1, {{6, {226, 53}}, {7, {226, 53}}, {3, {233, 7}}, {4, {232, 8}}}, {food}});
  // The sorcerer: staff or dagger, robe, a ring, and the books of his pair.
  const int pairs[10][2] = {{26, 27}, {26, 28}, {26, 29}, {26, 30}, {27, 28},
                            {27, 29}, {27, 30}, {28, 29}, {28, 30}, {29, 30}};
  for (int w = 1; w <= 2; ++w)
    for (int m = 1; m <= 10; ++m)
      c.push_back({6, w, m, 1,
                   {{6, w == 1 ? std::pair{21, 11} : std::pair{75, 20}}, {3, {242, 36}}, {8, {0, kAny}}},
                   {{264 + 2 * (pairs[m - 1][0] - 26), kAny}, {264 + 2 * (pairs[m - 1][1] - 26), kAny}, food}});
  // The race variants.
  c.push_back({1, 2, 1, 5, {{6, {11, 16}}, {7, {25, 11}}, {3, {20, 3}}, {1, {113, 1}}}, {{54, kAny}, {53, kAny}}});
  c.push_back({1, 1, 1, 2, {{6, {72, 3}}, {7, {125, 11}}, {3, {122, 13}}, {1, {113, 1}}}, {food}});
  c.push_back({2, 1, 1, 3, {{6, {67, 2}}, {13, {96, 9}}, {14, {99, 3}}, {3, {111, 5}}, {1, {129, 5}}},
               {{99, 1}, {54, kAny}}});
  c.push_back({3, 1, 3, 3, {{6, {67, 1}}, {13, {109, 5}}, {14, {188, 16}}, {3, {141, 5}}, {1, {129, 5}}, {12, {3, 12}}},
               {{49, kAny}, {30, kAny}, {1, kAny}, {78, kAny}, {54, kAny}}});
  c.push_back({4, 1, 1, 4, {{6, {73, 1}}, {3, {234, 18}}, {14, {190, 1}}}, {{164, kAny}, food}});
  return c;
}

TEST(NewCharacterTest, EveryClassAndChoiceGetsItsKit) {
  for (const KitCase& k : KitCases()) {
    SCOPED_TRACE("class " + std::to_string(k.cls) + " weapon " + std::to_string(k.weapon) + " second " +
                 std::to_string(k.missile) + " race " + std::to_string(k.race));
    NewCharacter nc(k.cls, k.race, static_cast<Byte>(k.weapon), static_cast<Byte>(k.missile));
    ASSERT_TRUE(nc.ok);
    nc.Make();
    EXPECT_TRUE(nc.fe.Boxes().empty()) << nc.fe.Boxes().front().text;
    const Made m = nc.Kit();
    ASSERT_EQ(m.equip.size(), k.equip.size());
    for (const auto& [slot, want] : k.equip) {
      SCOPED_TRACE("slot " + std::to_string(slot));
      ASSERT_EQ(m.equip.count(slot), 1u);
      const auto [kind, material] = m.equip.at(slot);
      if (k.cls == 6 && slot == 8) {
        EXPECT_GE(kind, 174);
        EXPECT_LE(kind, 177);
        EXPECT_EQ(nc.g().items.Kind(kind).Identified, 1);
        continue;
      }
      EXPECT_EQ(kind, want.first);
      if (want.second != kAny) {
        EXPECT_EQ(material, want.second);
      }
    }
    ASSERT_EQ(m.pack.size(), k.pack.size());
    for (std::size_t i = 0; i < k.pack.size(); ++i) {
      EXPECT_EQ(m.pack[i].first, k.pack[i].first) << "pack item " << i;
      if (k.pack[i].second != kAny) {
        EXPECT_EQ(m.pack[i].second, k.pack[i].second) << "pack item " << i;
      }
    }
  }
}

// Counts drawn by the rows, over many seeds: each stays within its range and
// reaches both ends.
TEST(NewCharacterTest, DrawnCountsAndMoneyStayInTheirRanges) {
  struct Range {
    int cls, weapon, missile;
    bool inPack;
    int slotOrKind;
    long lo, hi;
  };
  const Range ranges[] = {
      {1, 1, 1, false, 0, 95, 129},    {2, 1, 1, false, 0, 105, 144},  {3, 1, 1, false, 0, 195, 261},
      {4, 1, 1, false, 0, 53, 80},     {5, 1, 1, false, 0, 38, 59},    {6, 1, 1, false, 0, 107, 146},
      {2, 1, 1, false, 14, 45, 74},    {2, 1, 1, true, 99, 35, 59},    {2, 1, 2, false, 14, 35, 50},
      {2, 1, 2, true, 104, 35, 56},    {2, 1, 3, false, 14, 22, 35},   {3, 1, 1, false, 14, 30, 49},
      {3, 1, 1, true, 98, 30, 49},     {3, 1, 2, false, 14, 20, 33},   {3, 1, 2, true, 104, 32, 51},
      {3, 1, 3, false, 14, 17, 28},    {3, 1, 1, true, 49, 2, 4},      {3, 1, 1, true, 1, 3, 6},
      {4, 1, 1, true, 164, 6, 10},     {4, 1, 1, false, 14, 5, 8},
  };
  constexpr int kSeeds = 60;
  // Each choice's characters are made once, for every range that reads them.
  struct Drawn {
    Made kit;
    long money = 0;
  };
  std::map<std::tuple<int, int, int>, std::vector<Drawn>> made;
  for (const Range& r : ranges) {
    SCOPED_TRACE("class " + std::to_string(r.cls) + " second " + std::to_string(r.missile) + " at " +
                 std::to_string(r.slotOrKind) + (r.inPack ? " in the pack" : ""));
    std::vector<Drawn>& drawn = made[{r.cls, r.weapon, r.missile}];
    for (int seed = static_cast<int>(drawn.size()) + 1; seed <= kSeeds; ++seed) {
      NewCharacter nc(r.cls, 1, static_cast<Byte>(r.weapon), static_cast<Byte>(r.missile), seed);
      ASSERT_TRUE(nc.ok);
      nc.Make();
      drawn.push_back({nc.Kit(), static_cast<long>(nc.g().player.Money())});
    }
    long lo = 1L << 30, hi = -1;
    for (const Drawn& d : drawn) {
      const Made& m = d.kit;
      long v = 0;
      if (r.slotOrKind == 0) {
        v = d.money;
      } else if (r.inPack) {
        v = m.packCount.at(r.slotOrKind);
      } else {
        v = m.equipCount.at(r.slotOrKind);
      }
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // Within the range, and spread over it.
    EXPECT_GE(lo, r.lo);
    EXPECT_LE(hi, r.hi);
    EXPECT_LE(lo, r.lo + (r.hi - r.lo) / 4);
    EXPECT_GE(hi, r.hi - (r.hi - r.lo) / 4);
  }
}

TEST(NewCharacterTest, ArtefactComesFromTheRaceList) {
  const std::set<int> lists[6] = {{},
                                  {205, 206, 82, 207},
                                  {205, 206, 82},
                                  {205, 206, 82, 207},
                                  {205, 206, 207},
                                  {205, 206, 82, 207}};
  for (int race = 1; race <= 5; ++race) {
    SCOPED_TRACE("race " + std::to_string(race));
    std::set<int> seen;
    for (int seed = 1; seed <= 60; ++seed) {
      NewCharacter nc(1 + seed % 6, race, 1, 1, seed);
      ASSERT_TRUE(nc.ok);
      nc.Make();
      seen.insert(nc.g().core.QuestState[13]);
    }
    EXPECT_EQ(seen, lists[race]);
  }
}

TEST(NewCharacterTest, TrollBarbarianEatsSlowerThanATrollButMoreThanABarbarian) {
  NewCharacter troll(4, 5, 1, 1);
  NewCharacter dwarf(4, 4, 1, 1);
  ASSERT_TRUE(troll.ok && dwarf.ok);
  troll.Make();
  dwarf.Make();
  EXPECT_FLOAT_EQ(troll.g().player.HungerRate, 0.85f + 0.8f);
  EXPECT_FLOAT_EQ(dwarf.g().player.HungerRate, 0.85f);
  // One point of satiety more than any other barbarian.
  EXPECT_EQ(troll.g().player.Hunger(), dwarf.g().player.Hunger() + 1);
  const Made m = troll.Kit();
  EXPECT_EQ(m.packCount.at(54), 2);
  EXPECT_EQ(m.packCount.at(53), 1);
}

// A stored choice beyond its list takes the list's first entry.
TEST(NewCharacterTest, ChoiceBeyondItsListSelectsTheFirstEntry) {
  struct Case {
    int cls;
    Byte weapon, missile;
    int slot, kind;
  };
  const Case cases[] = {{2, 1, 4, 13, 96}, {3, 1, 0, 13, 94}, {3, 1, 200, 14, 99}, {4, 9, 1, 6, 73}};
  for (const Case& c : cases) {
    SCOPED_TRACE("class " + std::to_string(c.cls) + " choices " + std::to_string(c.weapon) + "/" +
                 std::to_string(c.missile));
    NewCharacter nc(c.cls, 1, c.weapon, c.missile);
    ASSERT_TRUE(nc.ok);
    nc.Make();
    const Made m = nc.Kit();
    ASSERT_EQ(m.equip.count(c.slot), 1u);
    EXPECT_EQ(m.equip.at(c.slot).first, c.kind);
  }
  // A sorcerer with pair 11 gets the first pair's books and schools.
  NewCharacter nc(6, 1, 1, 11);
  ASSERT_TRUE(nc.ok);
  nc.Make();
  const Made m = nc.Kit();
  ASSERT_GE(m.pack.size(), 2u);
  EXPECT_EQ(m.pack[0].first, 264);
  EXPECT_EQ(m.pack[1].first, 266);
  EXPECT_GE(nc.g().records.SkillTable[26].Level, 1.5f);
  EXPECT_GE(nc.g().records.SkillTable[27].Level, 1.5f);
}

// The class section's eight attribute draws come first, in attribute order,
// then the race section's; a base below 20 goes halfway up to 20.
TEST(NewCharacterTest, AttributeDrawsComeInAttributeOrderClassFirst) {
  for (const auto& [cls, race] : {std::pair{1, 1}, std::pair{6, 2}, std::pair{3, 5}}) {
    SCOPED_TRACE("class " + std::to_string(cls) + " race " + std::to_string(race));
    NewCharacter nc(cls, race, 1, 1, 777);
    ASSERT_TRUE(nc.ok);
    Game& g = nc.g();
    const ClassSection cs = ReadClassSection(g, g.strings.Get(100 + cls));
    const ClassSection rs = ReadClassSection(g, g.strings.Get(120 + race));
    ASSERT_TRUE(cs.Found && rs.Found);
    g.rng.Seed(777);
    std::vector<double> draws;
    for (int i = 0; i < 16; ++i) draws.push_back(g.rng.Rnd());
    g.rng.Seed(777);
    nc.Make();
    for (int a = 0; a < 8; ++a) {
      SCOPED_TRACE("attribute " + std::to_string(a));
      const auto& c = cs.Attributes[static_cast<std::size_t>(a)];
      const auto& r = rs.Attributes[static_cast<std::size_t>(a)];
      int base = static_cast<int>(std::floor(draws[static_cast<std::size_t>(a)] * c.Range)) + c.Base +
                 static_cast<int>(std::floor(draws[static_cast<std::size_t>(8 + a)] * r.Range)) + r.Base;
      if (base < 20) base = static_cast<int>(std::floor((base + 20) / 2.0));
      EXPECT_EQ(g.player.Atr(a, 2), base);
      EXPECT_EQ(g.player.Atr(a, 6), base);
      EXPECT_EQ(g.core.AttributeGrowth[static_cast<std::size_t>(a)], static_cast<Byte>(c.Growth + r.Growth));
    }
  }
}

// The start values the rules fix: experience to the second level by race,
// the start events, and the skill bases raised halfway to 600.
TEST(NewCharacterTest, StartValuesByRace) {
  const int expa[6] = {0, 118, 157, 131, 144, 196};
  for (int race = 1; race <= 5; ++race) {
    SCOPED_TRACE("race " + std::to_string(race));
    NewCharacter nc(2, race, 1, 1);
    ASSERT_TRUE(nc.ok);
    nc.Make();
    Game& g = nc.g();
    EXPECT_EQ(g.player.Expa, expa[race]);
    EXPECT_EQ(g.player.Image, PlayerImageFor(2, race));
    EXPECT_EQ(g.core.QuietProgress, 0);
    EXPECT_EQ(g.core.QuestState[16], 3);
    for (int s = 1; s <= kSkillCount; ++s) EXPECT_GE(g.records.SkillTable[static_cast<std::size_t>(s)].Base, 300);
  }
}

// What the class rules add, seen against the same class with another choice.
TEST(NewCharacterTest, ClassRulesFollowTheChoices) {
  auto level = [](int cls, Byte weapon, Byte missile, int skill) {
    NewCharacter nc(cls, 1, weapon, missile);
    EXPECT_TRUE(nc.ok);
    nc.Make();
    return nc.g().records.SkillTable[static_cast<std::size_t>(skill)].Level;
  };
  // A raise of 1.5 levels from b: the part past the next whole level
  // counts half.
  auto raised = [](Single b) {
    const Single next = std::floor(b) + 1;
    return next - b < 1.5f ? next + 0.75f : b + 1.5f;
  };
  // "Огонь и Природа" raises fire and nature, and no other school.
  EXPECT_FLOAT_EQ(level(6, 1, 8, 28), raised(level(6, 1, 1, 28)));
  EXPECT_FLOAT_EQ(level(6, 1, 8, 29), raised(level(6, 1, 1, 29)));
  EXPECT_FLOAT_EQ(level(6, 1, 8, 26), level(6, 1, 10, 26));
  // "2 Меча-Гарпуна" raises the two-weapon skill by 1.5.
  EXPECT_FLOAT_EQ(level(5, 3, 1, 17), raised(level(5, 1, 1, 17)));

  // The wanderer's blessed kind 49, and his kinds known from the start.
  NewCharacter nc(3, 1, 1, 1);
  ASSERT_TRUE(nc.ok);
  nc.Make();
  Game& g = nc.g();
  for (const int kind : {49, 30, 78}) EXPECT_EQ(g.items.Kind(kind).Identified, 1) << "kind " << kind;
  const Integer blessed = g.player.Pack.FindItem(49);
  ASSERT_NE(blessed, 0);
  EXPECT_EQ(g.player.Pack.Slot(blessed).Blessing, kBlessed);
  EXPECT_EQ(g.records.AbilityTable[3].State, 2);
  EXPECT_EQ(g.records.TalentTable[13].Learned, 1);
}

// An untrained skill has the values of level 0 from the start, and training
// it to level 1 never makes the character fight worse.  Athletics adds its
// hit points only for levels it has.
TEST(NewCharacterTest, UntrainedSkillsHoldTheirLevelZeroValues) {
  const struct {
    int first, last;
    Integer derived1;
  } levelZero[] = {{1, 3, -6}, {4, 8, 0}, {9, 12, -5}, {13, 13, -20}, {15, 15, 0}, {17, 17, 150}, {23, 23, 0}};
  for (const int cls : {1, 2, 6}) {
    NewCharacter nc(cls, 1, 1, 1);
    ASSERT_TRUE(nc.ok);
    nc.Make();
    Game& g = nc.g();
    int untrained = 0;
    for (const auto& group : levelZero)
      for (int s = group.first; s <= group.last; ++s) {
        Skill& skill = g.records.SkillTable[static_cast<std::size_t>(s)];
        if (std::floor(skill.Level) != 0.0f) continue;
        SCOPED_TRACE("class " + std::to_string(cls) + " skill " + std::to_string(s));
        ++untrained;
        EXPECT_EQ(skill.Derived1, group.derived1);
        EXPECT_EQ(skill.Derived2, 0);
        const Integer d1 = skill.Derived1, d2 = skill.Derived2;
        g.player.ChSkill(s, 1.0f);
        EXPECT_GE(skill.Derived1, d1);
        EXPECT_GE(skill.Derived2, d2);
      }
    EXPECT_GT(untrained, 5) << "class " << cls;
  }
}

}  // namespace
}  // namespace mv
