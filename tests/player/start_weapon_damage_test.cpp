// The melee damage a new character starts with, as the sheet shows it and as
// the attack object deals it: every class's kit is fully known, so the two
// agree, and a wielded weapon never comes to less than 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/archive.h"
#include "content/item_kinds.h"
#include "content/pile.h"
#include "content/records.h"
#include "core/game.h"
#include "core/new_character.h"
#include "core/start_kit.h"
#include "player/player.h"
#include "platform/headless/headless_frontend.h"
#include "support/own_content.h"
#include "support/test_game.h"
#include "support/unpacked_content.h"
#include "ui/char_sheet.h"

namespace mv {
namespace {

// A new character of the class, race and weapon choice, made with the kit.
struct StartedGame {
  headless::Frontend fe;
  std::unique_ptr<Game> game;
  bool ok = false;

  StartedGame(int cls, int race, Byte weapon, Long seed)
      : game(std::make_unique<Game>(fe, GameFolder(test::UnpackedContent()), StringTable::Builtin())) {
    Game& g = *game;
    ok = test::ReadyNewCharacter(g, cls, race, weapon, 1, seed);
    if (!ok) return;
    CreateCharacter(g);
    GiveStartKit(g);
  }
};

struct Range {
  Integer min = 0, max = 0;
  Byte type = 0;
};

Range Shown(PlayerData& p, Byte slot) {
  Range r;
  p.Weapon.CW = slot;
  p.FakeDamage(0, r.min, r.max, r.type);
  return r;
}
Range Dealt(PlayerData& p, Byte slot) {
  Range r;
  p.Weapon.CW = slot;
  p.Weapon.Damage(0, r.min, r.max, r.type);
  return r;
}

constexpr Integer kAnyDamage = 0;  // only the bounds of every weapon checked

// Seed 1 gives the warrior and the samurai a strength below 30: the strength
// part of the maximum (the weapon's maximum over its minimum times a negative
// bonus) takes a copper weapon's whole damage, so it ends on the floor of 1-1.
// The copper broad sword: kind 1-6 after the material, strength bonus -1, no
// skill part: minimum 1 - 1 = 0, maximum 6 - 6 x 1 = 0.
TEST(StartWeaponDamageTest, KnownStartWeaponShowsWhatItDeals) {
  const struct {
    int cls, weapon;
    Integer min, max;  // kAnyDamage: the bounds only
  } cases[] = {
      {1, 1, 1, 1},                    // copper broad sword
      {1, 2, 1, 1},                    // copper sword of the second choice
      {1, 3, 1, 1},                    // copper spear
      {1, 4, kAnyDamage, kAnyDamage},  // iron mace
      {1, 5, 1, 1},
      {2, 1, kAnyDamage, kAnyDamage},
      {3, 1, kAnyDamage, kAnyDamage},
      {4, 1, kAnyDamage, kAnyDamage},
      {5, 1, 1, 1},                    // copper katana
      {6, 1, kAnyDamage, kAnyDamage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("class " + std::to_string(c.cls) + " weapon " + std::to_string(c.weapon));
    StartedGame s(c.cls, 1, static_cast<Byte>(c.weapon), 1);
    ASSERT_TRUE(s.ok);
    Game& g = *s.game;
    PlayerData& p = g.player;
    const ItemRecord sword = p.GetEquip(kEquipRightHand);
    ASSERT_NE(sword.Kind, 0);
    const Range shown = Shown(p, kWeaponRightHand);
    const Range dealt = Dealt(p, kWeaponRightHand);
    // Everything in the kit is known: the sheet's numbers are the true ones.
    EXPECT_EQ(shown.type, g.items.Kind(sword.Kind).DType[0]);
    EXPECT_EQ(shown.type, dealt.type);
    EXPECT_EQ(shown.min, dealt.min);
    EXPECT_EQ(shown.max, dealt.max);
    EXPECT_GE(shown.min, 1);
    EXPECT_GE(shown.max, shown.min);
    if (c.min != kAnyDamage) {
      EXPECT_EQ(shown.min, c.min);
      EXPECT_EQ(shown.max, c.max);
    }
  }
}

// Two weapons at once scale a hand's main damage by its multiplier; the
// sheet shows that range once scaled, as the blow deals it, not scaled twice.
TEST(StartWeaponDamageTest, TheSheetShowsAScaledHandAsItStrikes) {
  for (int cls = 1; cls <= 6; ++cls) {
    SCOPED_TRACE("class " + std::to_string(cls));
    StartedGame s(cls, 1, 1, 1);
    ASSERT_TRUE(s.ok);
    Game& g = *s.game;
    PlayerData& p = g.player;
    if (p.GetEquip(kEquipRightHand).Kind == 0) continue;
    p.Weapon.CW = kWeaponRightHand;
    p.Weapon.DmgMod(0.5f);
    const Range shown = Shown(p, kWeaponRightHand);
    const Range dealt = Dealt(p, kWeaponRightHand);
    ASSERT_EQ(shown.min, dealt.min);
    ASSERT_EQ(shown.max, dealt.max);
    p.Weapon.CW = kWeaponRightHand;
    ShowCharSheet(g);
    const CharInfoForm& sheet = *g.ui.CharInfo;
    EXPECT_EQ(sheet.DmgText[0]->Caption(), std::to_string(shown.min) + "-" + std::to_string(shown.max));
  }
}

}  // namespace
}  // namespace mv
