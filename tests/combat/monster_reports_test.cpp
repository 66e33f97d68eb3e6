#include "combat/monster_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "combat/combat_state.h"
#include "combat/destroyer.h"
#include "core/formulas.h"
#include "core/game.h"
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

}  // namespace
}  // namespace mv
