#include "combat/monster_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "combat/combat_state.h"
#include "combat/destroyer.h"
#include "core/formulas.h"
#include "core/game.h"
#include "core/items.h"
#include "core/messages.h"
#include "platform/text.h"
#include "support/game_fixture.h"

namespace mv {
namespace {

struct MonsterReports : test::GameOnAMap {
  Monster* m = nullptr;
  void SetUp() override {
    GameOnAMap::SetUp();
    g.content.MonsterKinds.kinds.resize(109);
    MonsterKind& k = g.content.MonsterKinds.kinds[9];
    for (int n = 0; n < 5; ++n) k.Names[static_cast<std::size_t>(n)] = "гоблин" + std::to_string(n);
    k.XPValue = 40;
    m = &g.combat.MonsterSlots[2];
    m->Tip = 9;
    m->X = 21;
    m->Y = 15;
    g.combat.TargetSeen = 1;
  }
  // The monster's current slot attacks with code tipe × 100 + sub, damage type dt.
  void Arm(Byte tipe, Byte sub, Byte dt) {
    m->Weapon.CW = 0;
    m->Weapon.Tipe(tipe);
    m->Weapon.SubTipe(sub);
    m->Weapon.SetDamage(0, 1, 2, dt);
  }
  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }
  bool Logged(const std::string& s) { return Log().find(s) != std::string::npos; }
};

TEST_F(MonsterReports, BareHandedBlowOnThePlayerShowsTheDamageInRed) {
  Arm(1, 2, 1);
  m->Weapon.Hit(-1, 1, 2, 5, 0);
  // The verb is drawn; the attacker, out of sight, is "кто-то".
  EXPECT_EQ(g.combat.AttackerSeen, 0);
  EXPECT_EQ(Log().rfind("Кто-то ", 0), 0u) << Log();
  EXPECT_TRUE(Logged(" тебя ")) << Log();
  EXPECT_TRUE(Logged(". (|r5|q)")) << Log();
}

TEST_F(MonsterReports, ZeroDamageEndings) {
  struct Case { Long f; Byte dt; Single draw; const char* tail; };
  const Case cases[] = {
      {HitFlags::kBlocked, 1, 0.0f, ", но ты играючи блокировал атаку щитом."},
      {HitFlags::kParried, 1, 0.9f, ", но ты благополучно парировал атаку."},
      {0, 2, 0.3f, ", но ты не получил ни царапины."},
      {0, 5, 0.0f, ", но ты выдержал жгучее пламя."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    Arm(1, 2, c.dt);
    g.rng.Script({c.draw});
    m->Weapon.Hit(-1, 1, 2, 0, c.f);
    EXPECT_TRUE(Logged(c.tail)) << Log();
  }
}

TEST_F(MonsterReports, MissedFireBoltOnThePlayer) {
  Arm(3, 0, 5);
  g.player.Gender = 1;
  g.rng.Script({0.1f, 0.2f, 0.6f});  // the adverb drawn, "легко ", "уворачиваешься от "
  m->Weapon.Miss(-1, 3, 0, MissCode::kEvaded);
  EXPECT_TRUE(Logged("Ты легко уворачиваешься от огненного шара.")) << Log();
  Arm(2, 3, 5);
  m->Weapon.Miss(-1, 2, 3, MissCode::kSaved);
  EXPECT_TRUE(Logged("Ты выдержала взгляд.")) << Log();
}

TEST_F(MonsterReports, BoltAndBeamHitsOnThePlayer) {
  Arm(3, 0, 6);
  m->Weapon.Hit(-1, 3, 0, 4, 0);
  EXPECT_TRUE(Logged("Сфера ледяного воздуха попала в тебя. (|r4|q)")) << "[" << Log() << "]";
  Arm(2, 2, 5);
  g.rng.Script({0.5f});
  m->Weapon.Hit(-1, 2, 2, 9, 0);
  EXPECT_TRUE(Logged("Струя огня задевает тебя. (|r9|q)")) << Log();
}

TEST_F(MonsterReports, KillOfThePlayerRecordsCauseAndKiller) {
  struct Case { Byte tipe, sub, dt; Integer cause; int nameCase; };
  const Case cases[] = {{2, 2, 5, 18, 4}, {2, 3, 0, 21, 2}, {1, 1, 1, 25, 4}, {99, 1, 5, 15, 2}, {2, 1, 3, 20, 4}, {7, 0, 0, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    Arm(c.tipe, c.sub, c.dt);
    m->Weapon.Kill(-1, c.tipe, c.sub);
    EXPECT_EQ(g.core.DeathCause, c.cause);
    EXPECT_EQ(g.core.KillerName, FixedName(m->Name(c.nameCase, 1)));
    EXPECT_EQ(text::TrimRight(g.core.KillerName), text::TrimRight(m->Name(c.nameCase, 1)));
  }
}

TEST_F(MonsterReports, AnAllysKillRewardsThePlayerAndCounts) {
  Monster& ally = g.combat.MonsterSlots[4];
  ally.Tip = 9;
  ally.Fraction = 1;
  Arm(1, 1, 1);
  g.player.Level = 1;
  g.player.Expa = 131;
  g.player.ExpFromAlly = 0.25f;
  ally.Weapon.Kill(2, 1, 1);
  EXPECT_EQ(g.player.Expa, 121);  // 40 × 0.25
  EXPECT_EQ(g.core.KillCounts[9], 1);
  ally.Fraction = 2;
  ally.Weapon.Kill(2, 1, 1);
  EXPECT_EQ(g.player.Expa, 121);
  EXPECT_EQ(g.core.KillCounts[9], 1);
}

TEST_F(MonsterReports, PoisonRemembersThePoisoner) {
  m->Weapon.Poison(-1);
  EXPECT_EQ(g.core.PoisonerName, FixedName(m->Name(4, 1)));
}

// The words a monster's spit, breath and throw are told with: the element by
// damage type 4..10 at 410 + type, the throwing verbs at 2500..2507.
TEST_F(MonsterReports, TheWordsOfSpitsBreathsAndThrows) {
  const std::pair<int, const char*> cases[] = {
      {414, "чистой магией"}, {415, "огнём"},   {416, "холодом"},         {417, "молнией"},
      {418, "кислотой"},      {419, "святой энергией"}, {420, "чёрным дымом"},
      {2500, "метает "},      {2501, "метнул\\а "},   {2502, "кидает "},  {2503, "кинул\\а "},
      {2504, "бросает "},     {2505, "бросил\\а "},   {2506, "швыряет "}, {2507, "швырнул\\а "},
  };
  for (const auto& [id, text] : cases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(g.strings.Get(id), text);
  }
}

constexpr Integer kSword = 20;
constexpr Integer kArrow = 30;

struct MonsterWeaponReports : MonsterReports {
  void SetUp() override {
    MonsterReports::SetUp();
    for (MapCell& c : g.world.MapCells) {
      c.Terrain = 21;  // floor, so that the player sees the attacker
      c.Flags = 0;
    }
    g.content.MonsterKinds.kinds[9].Names = {"гоблин", "гоблина", "гоблину", "гоблином", "гоблине"};
    MonsterKind& lizard = g.content.MonsterKinds.kinds[10];
    lizard.Names = {"ящер", "ящера", "ящеру", "ящером", "ящере"};
    lizard.ArmourWord = 7;  // "чешую"
    victim = &g.combat.MonsterSlots[4];
    victim->Tip = 10;
    victim->X = 22;
    victim->Y = 15;
    // Hit points, so that the gear's stat changes do not count as a death.
    m->HPMax(100);
    victim->HPMax(100);
    g.player.Atr(7, 2, 32);  // perception 32: a sight radius of 8
    ItemKind& sword = g.items.ItemKindTable[kSword];
    sword.ItemClass = 0;
    sword.MessageName = "длинным мечом   ";
    ItemKind& arrow = g.items.ItemKindTable[kArrow];
    arrow.ItemClass = 9;
    arrow.Name1 = "стрела  ";
    arrow.UnidName1 = "палка";
    arrow.Flags = 0x4000;
    arrow.NounGender = 1;
    arrow.MessageName = "стрелы   ";
    (void)g.folder.Delete("Messages.log");
  }
  Monster* victim = nullptr;
};

// A blow with a wielded weapon names it, from the first two slots only; a
// critical arrow piercing a scaled hide tells both in its own order.
TEST_F(MonsterWeaponReports, HitSentencesWithWeaponsAndArrows) {
  struct Case {
    const char* name;
    Byte tipe, sub, cw;
    Integer target;
    Integer damage;
    Long f;
    std::vector<Single> draws;
    std::string line;
  };
  const Case cases[] = {
      {"sword", 1, 2, 0, -1, 5, 0, {}, "Гоблин ударил тебя длинным мечом. (|r5|q)"},
      {"sword, second slot", 1, 2, 1, -1, 5, 0, {}, "Гоблин ударил тебя длинным мечом. (|r5|q)"},
      // r 0.7: "точно" (the fourth missile adverb), "пробив " (the fourth piercing verb).
      {"critical arrow piercing", 2, 0, 2, 4, 6, HitFlags::kCritical | HitFlags::kArmourIgnored, {0.7f, 0.7f},
       "Стрела |rточно|q, |rпробив чешую|q, попала в ящера."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (void)g.folder.Delete("Messages.log");
    m->SetSlotItem(6, ItemRecord{.Kind = kSword, .Blessing = 1, .Count = 1});
    m->SetSlotItem(14, ItemRecord{.Kind = kArrow, .Blessing = 1, .Count = 5});
    Arm(c.tipe, c.sub, 1);
    m->Weapon.CW = c.cw;
    m->Weapon.Tipe(c.tipe);
    m->Weapon.SubTipe(c.sub);
    for (Single d : c.draws) g.rng.Script({d});
    m->Weapon.Hit(c.target, c.tipe, c.sub, c.damage, c.f);
    EXPECT_EQ(g.combat.AttackerSeen, 1);
    EXPECT_EQ(Log(), c.line + "\r\n");
    EXPECT_TRUE(g.rng.ScriptEmpty());
  }
  // From the third slot (the aura's, a spell's) the weapon is not named.
  (void)g.folder.Delete("Messages.log");
  Arm(1, 2, 1);
  m->Weapon.CW = 2;
  m->Weapon.Tipe(1);
  m->Weapon.SubTipe(2);
  m->Weapon.Hit(-1, 1, 2, 5, 0);
  EXPECT_EQ(Log().find("мечом"), std::string::npos) << Log();
  EXPECT_EQ(Log().rfind("Гоблин ", 0), 0u) << Log();
}

// What a shot leaves where it ended: one piece, when the 56 test against the
// ammunition's recovery passes and the piece is worth more than 7.
TEST_F(MonsterWeaponReports, AShotLeavesAPieceByTheRecoveryTestAndThePrice) {
  struct Case {
    const char* name;
    Byte sub;
    Long price;
    Byte recovery;
    std::vector<Single> draws;
    bool left;
  };
  const Case cases[] = {
      {"no recovery, first draw 0", 0, 8, 0, {0.01f, 0.5f}, true},
      {"no recovery, first draw 1", 0, 8, 0, {0.02f, 0.99f}, false},
      {"28 against 28", 4, 8, 40, {0.5f, 0.71f}, true},
      {"28 against 24", 5, 8, 40, {0.5f, 0.6f}, false},
      {"worth 7", 0, 7, 56, {0.0f, 0.99f}, false},
      {"not a shot", 1, 8, 56, {}, false},
  };
  g.piles.FloorPiles.SetCapacity(20);
  Integer x = 25;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemKind& arrow = g.items.ItemKindTable[kArrow];
    arrow.Flags = 0x4000 | 131072;  // an artefact: its price as it stands
    arrow.Price = c.price;
    arrow.RecoveryValue = c.recovery;
    m->SetSlotItem(14, ItemRecord{.Kind = kArrow, .Blessing = 1, .Count = 5});
    Arm(2, c.sub, 1);
    const auto before = g.rng.Draws();
    for (Single d : c.draws) g.rng.Script({d});
    m->Weapon.AtkEnd(x, 10);
    EXPECT_EQ(g.rng.Draws() - before, c.draws.size());
    EXPECT_EQ(g.world.Cell(x, 10).Pile != 0, c.left);
    if (c.left) {
      const PileClass& floor = g.piles.FloorPiles;
      EXPECT_EQ(floor.Slot(floor.GetFirstItem(g.world.Cell(x, 10).Pile)).Count, 1);
    }
    ++x;
  }
}

// With the target out of view, a monster target's block, withstood element,
// withstood gaze and dodge are still told of it as seen (its own ending);
// only the unharmed text follows the view.
TEST_F(MonsterWeaponReports, AnUnseenTargetsOwnSentencesAreToldAsSeen) {
  MonsterKind& k = g.content.MonsterKinds.kinds[10];
  k.Names = {"ящерица", "ящерицу", "ящерице", "ящерицей", "ящерице"};
  k.Gender = 1;
  struct Case {
    const char* name;
    bool hit;
    Byte tipe, sub, dt;
    Long flags;  // HitFlags, or the MissCode
    std::vector<Single> draws;
    std::string part;
  };
  const Case cases[] = {
      {"block", true, 1, 2, 1, HitFlags::kBlocked, {0.0f}, ", но та играючи отразила атаку щитом."},
      {"withstood fire", true, 3, 0, 5, 0, {}, ", но та выдержала жгучее пламя."},
      {"unharmed, by the view", true, 1, 2, 1, 0, {0.0f}, ", но тот остался целым и невредимым."},
      {"withstood gaze", false, 2, 3, 5, MissCode::kSaved, {0.9f}, "Ящерица выдержала взгляд."},
      {"dodged bolt", false, 3, 0, 5, MissCode::kEvaded, {0.9f, 0.0f}, "Ящерица увернулась от огненного шара."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (void)g.folder.Delete("Messages.log");
    Arm(c.tipe, c.sub, c.dt);
    g.combat.TargetSeen = 0;
    for (Single d : c.draws) g.rng.Script({d});
    if (c.hit) {
      m->Weapon.Hit(4, c.tipe, c.sub, 0, c.flags);
    } else {
      m->Weapon.Miss(4, c.tipe, c.sub, c.flags);
    }
    EXPECT_NE(Log().find(c.part), std::string::npos) << Log();
  }
}

}  // namespace
}  // namespace mv
