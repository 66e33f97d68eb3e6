// Putting an item on and taking it off again leaves the player as before:
// every worn kind of the game's own content, and fixture kinds for what the
// content lacks, in every blessing, known and unknown.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/item_kinds.h"
#include "content/records.h"
#include "core/game.h"
#include "core/items.h"
#include "player/player.h"
#include "player_internals.h"
#include "support/growth_fixture.h"
#include "support/own_content.h"

namespace mv {
namespace {

constexpr Integer kGladius = 12;
constexpr Integer kBow = 96;
constexpr Integer kArrows = 99;
constexpr Integer kArmour = 20;
constexpr Integer kHelmet = 113;
constexpr Integer kAnyMaterial = 199;  // any material of the kind's sort, levels 1..99

struct EquipRoundTrip : ::testing::Test, test::GrowthWorld {
  void SetUp() override {
    ASSERT_TRUE(test::LoadOwnItems(g));
    DrawAppearances(g);
    g.core.QuietProgress = 1;
    for (int a = 0; a < kAtrCount; ++a) SetTotal(a, 22);
    p.HPMax(150);
    p.PPMax(40);
    p.APMod = 0.75f;
    p.ArmorPenalty(0);  // the armour factor of no penalty, as a new character has it
    // Trained enough for every skill part to count, and the talents that
    // put on-hit entries on axes and maces.
    for (int s = 1; s <= 17; ++s) p.ChSkill(s, 4.5f);
    for (int t : {1, 3, 4}) g.records.TalentTable[static_cast<std::size_t>(t)].Learned = 1;
    // Every weapon slot as a taken-off item leaves it.
    for (int slot : {6, 7, 13, 14}) p.SetEquip(slot, Plain(slot == 13 ? kBow : slot == 14 ? kArrows : kGladius));
    for (int slot : {13, 14, 7, 6}) p.SetEquip(slot, ItemRecord{});
  }

  ItemRecord Plain(Integer kind) const {
    ItemRecord it;
    it.Kind = kind;
    it.Count = 1;
    it.Blessing = 1;
    it.Material = g.items.Kind(kind).DefaultMaterial;
    it.Known = 0xFF;
    return it;
  }

  // One round trip; false (with the differences) when it left a trace.
  ::testing::AssertionResult RoundTrip(int slot, const ItemRecord& it, bool& changed) {
    const test::PlayerFields before = test::PlayerInternals::Read(g);
    p.SetEquip(slot, it);
    const test::PlayerFields worn = test::PlayerInternals::Read(g);
    changed = !test::SameFields(before, worn);
    p.SetEquip(slot, ItemRecord{});
    return test::SameFields(before, test::PlayerInternals::Read(g));
  }

  // Every blessing and state of knowledge of one kind, rolled and with affixes.
  void EveryVariant(Integer kind, int slot, int& cases, int& changed) {
    const ItemKind& k = g.items.Kind(kind);
    for (Byte blessing : {Byte{0}, Byte{1}, Byte{2}}) {
      for (Byte known : {Byte{0}, kKnowKind, Byte{kKnowKind | kKnowBlessing}, Byte{0xFF}}) {
        for (int affixed = 0; affixed < 2; ++affixed) {
          ItemRecord it = GenItem(g, kind, blessing, 1, kAnyMaterial, known, 0, kRolledAffix, kRolledAffix, 0);
          if (affixed) {
            it.Prefix = static_cast<Byte>(1 + kind % 53);
            it.Suffix = static_cast<Byte>(1 + kind % 54);
          }
          it.Count = k.Slot == 14 ? 20 : 1;
          SCOPED_TRACE(testing::Message() << "kind " << kind << " in slot " << slot << " blessing " << int(blessing)
                                          << " known " << int(known) << " material " << int(it.Material)
                                          << " affixes " << int(it.Prefix) << "/" << int(it.Suffix));
          bool moved = false;
          EXPECT_TRUE(RoundTrip(slot, it, moved));
          ++cases;
          changed += moved ? 1 : 0;
        }
      }
    }
  }
};

TEST_F(EquipRoundTrip, EveryWornKindOfTheContentComesOffWithoutATrace) {
  g.rng.Seed(14);
  int cases = 0, changed = 0, disguised = 0;
  for (Integer kind = 1; kind <= kItemKindCount; ++kind) {
    const ItemKind& k = g.items.Kind(kind);
    if (k.Slot < 1 || k.Slot > kEquipSlots) continue;
    disguised += k.DisguiseKind > 0 ? 1 : 0;
    EveryVariant(kind, k.Slot, cases, changed);
    // A hand weapon in the left hand as well.
    if (k.Slot == kEquipRightHand && k.ItemClass == kClassWeapon) EveryVariant(kind, kEquipLeftHand, cases, changed);
  }
  EXPECT_GT(cases, 1000);
  EXPECT_GT(disguised, 0) << "the content has disguised kinds";
  // Nearly every item changes something while worn: the test compares real work.
  EXPECT_GT(changed, cases * 9 / 10);
}

// What the content does not hold: an inverted blessing, attribute bonuses
// that make up a shortfall of the same item, every worn property bit.
TEST_F(EquipRoundTrip, FixtureKindsComeOffWithoutATrace) {
  const struct {
    const char* what;
    Integer kind;
    int slot;
    std::function<void(ItemKind&)> make;
  } cases[] = {
      {"armour whose toughness bonus makes up its own requirement", kArmour, 3,
       [](ItemKind& k) {
         k.AtrBonus[kAtrTO] = 4;
         k.ReqAttr1 = 25;
       }},
      {"a sword whose dexterity and strength bonuses make up its own requirements", kGladius, 6,
       [](ItemKind& k) {
         k.AtrBonus[kAtrDX] = 5;
         k.AtrBonus[kAtrST] = 3;
         k.ReqAttr1 = 24;
         k.ReqAttr2 = 25;
       }},
      {"the same sword in the left hand", kGladius, 7,
       [](ItemKind& k) {
         k.AtrBonus[kAtrDX] = 5;
         k.ReqAttr2 = 25;
       }},
      {"a bow with a dexterity bonus and an inverted blessing", kBow, 13,
       [](ItemKind& k) {
         k.AtrBonus[kAtrDX] = 2;
         k.ReqAttr2 = 23;
         k.Flags |= kKindInvertedBlessing | kKindCritBonus;
         k.HitEffect = 4;
         k.HitChance = 40;
       }},
      {"arrows with extra damage and a strength penalty", kArrows, 14,
       [](ItemKind& k) {
         k.AtrBonus[kAtrST] = -3;
         k.DType[1] = 5;
         k.DMin[1] = 2;
         k.DMax[1] = 7;
         k.Flags |= kKindInvertedBlessing;
       }},
      {"a helmet of every property bit, inverted", kHelmet, 1,
       [](ItemKind& k) {
         k.Flags |= 0x10 | 0x20 | 0x80 | 0x100 | 0x200 | 0x400 | 0x1000 | 0x8000 | 0x10000 | 0x40000 | 0x80000 |
                    0x100000 | 0x200000;
         k.AtrBonus = {2, -1, 3, 4, 5, -2, 1, 6};
         k.LuckBonus = 2;
         k.HPBonus = 11;
         k.ManaBonus = -7;
         k.SpecCode[1] = 4;
         k.SpecValue[1] = 0.35f;
         k.SpecAdd[1] = 3;
         k.SpecCode[2] = 45;  // no such creature class: skipped
         k.SpecValue[2] = 1.0f;
         k.EvasionPenalty = 6;
         k.Speed = -9;
         k.DMin[1] = 3;
       }},
  };
  int count = 0, changed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ItemKind kept = g.items.ItemKindTable[c.kind];
    c.make(g.items.ItemKindTable[c.kind]);
    EveryVariant(c.kind, c.slot, count, changed);
    g.items.ItemKindTable[c.kind] = kept;
  }
  EXPECT_EQ(changed, count);
}

// Two round trips in a row with the same item: the first leaves nothing for
// the second to build on (a shortfall made up by the item's own bonus used
// to lower the move cost on every cycle).
TEST_F(EquipRoundTrip, RepeatedCyclesDoNotDrift) {
  ItemKind& k = g.items.ItemKindTable[kArmour];
  k.AtrBonus[kAtrTO] = 2;
  k.ReqAttr1 = 25;
  const Integer moveEC = p.MoveEC;
  const ItemRecord it = Plain(kArmour);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    p.SetEquip(3, it);
    EXPECT_EQ(p.MoveEC, moveEC + 20) << "TO 22 + 2 is one short of 25";
    p.SetEquip(3, ItemRecord{});
    EXPECT_EQ(p.MoveEC, moveEC);
  }
  EXPECT_EQ(p.MoveEC, moveEC);
}

}  // namespace
}  // namespace mv
