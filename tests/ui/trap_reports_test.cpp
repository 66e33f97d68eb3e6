/*
 * Reports trap hits, misses, kills and poisonings through g.ui.Trap and checks what the player is
 * told and what changes in the game. Sentences are looked up in Messages.log; the other results
 * are read from game fields such as DeathCause and Expa. The first argument of a report names the
 * victim: -1 is the player, the other numbers here are monster slots.
 */
#include "ui/trap_reports.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/combat_state.h"
#include "combat/destroyer.h"
#include "core/game.h"
#include "platform/text.h"
#include "support/game_fixture.h"

namespace mv {
namespace {

struct TrapReports : test::GameOnAMap {
  void SetUp() override {
    GameOnAMap::SetUp();
    g.content.MonsterKinds.kinds.resize(109);
    MakeTrap(g);
  }
  // A log that does not exist yet reads as empty, so a search in it finds nothing. Its
  // Windows-1251 bytes are converted to match the literals here.
  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }
  bool Logged(const std::string& s) { return Log().find(s) != std::string::npos; }
};

TEST_F(TrapReports, PlayerHitSentences) {
  struct Case { Byte tip, sub; Integer dmg; Long f; Byte gender; const char* text; };
  const Case cases[] = {
      {1, 0, 0, HitFlags::kBlocked, 1, "Тебе на голову грохнулся булыжник, но ты вовремя успела прикрыться щитом."},
      {19, 0, 0, 0, 0, "Тебе на голову грохнулся булыжник, но ты оказался настолько твердолобым, что даже не почувствовал это."},
      {1, 0, 0, 0, 1, "Тебе на голову грохнулся булыжник, но ты оказалась настолько твердолобой, что даже не почувствовала это."},
      {1, 0, 0, 0, 2, "Тебе на голову грохнулся булыжник. (|r0|q)"},
      {19, 0, 4, 0, 0, "Тебе на голову грохнулся булыжник. (|r4|q)"},
      {20, 0, 7, HitFlags::kArmourIgnored, 0, "Тебе в уязвимое место попал дротик. (|r7|q)"},
      {20, 0, 0, 0, 0, "В тебя попал дротик, но отскочил от брони."},
      {18, 0, 0, 0, 0, "Из пола с лязгом вылезают копья и протыкают тебя! К счастью, твоя броня оказалась крепка."},
      {18, 0, 3, 0, 0, "Из пола с лязгом вылезают копья и протыкают тебя! (|r3|q)"},
      {2, 5, 0, 0, 0, "Ты окружен языками жаркого пламени!"},
      {2, 5, 0, 0, 0, "Ты выдержал жгучее пламя."},
      {16, 0, 2, 0, 1, "Ты наступила на грабли и получил удар по лбу!"},
      {21, 0, 1, 0, 0, "Тебя обволакивает ядовитое облако!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    g.player.Gender = c.gender;
    // The log is not cleared between rows, so a sentence written by an earlier row would count as
    // well; the rows need distinct texts.
    g.ui.Trap->Hit(-1, c.tip, c.sub, c.dmg, c.f);
    EXPECT_TRUE(Logged(c.text)) << Log();
  }
}

TEST_F(TrapReports, PlayerMissesAndTheImpossibleDodge) {
  g.player.Gender = 1;
  g.ui.Trap->Miss(-1, 16, 0, MissCode::kSaved);
  g.ui.Trap->Miss(-1, 17, 7, 0);
  g.ui.Trap->Miss(-1, 22, 0, 0);
  EXPECT_TRUE(Logged("Ты вовремя успела заметить замаскированные грабли и не наступила на них."));
  EXPECT_TRUE(Logged("ГЛЮК! ОТ ЭТОЙ АТАКИ НЕЛЬЗЯ УВЕРНУТЬСЯ!"));
  EXPECT_TRUE(Logged("Ты не дала затянуть себя какому-то странному сиянию."));
  EXPECT_FALSE(g.ui.Trap->AtkEnd);
}

TEST_F(TrapReports, UnseenMonstersAreHeardOnly) {
  g.combat.TargetSeen = 0;
  g.ui.Trap->Hit(5, 18, 0, 3, 0);
  g.ui.Trap->Miss(5, 1, 0, 0);
  g.ui.Trap->Hit(5, 20, 0, 3, 0);
  EXPECT_TRUE(Logged("Ты слышишь лязг металла и чей-то вопль."));
  EXPECT_TRUE(Logged("Ты слышишь глухой стук."));
  // Kind 20 is the dart: a hit on an unseen monster must not name it.
  EXPECT_FALSE(Logged("дротик"));
}

TEST_F(TrapReports, DeathCauseByKind) {
  const std::pair<Byte, Integer> cases[] = {{1, 5}, {19, 5}, {2, 6}, {3, 7}, {16, 8}, {17, 9}, {18, 11}, {20, 12}};
  for (auto [tip, cause] : cases) {
    SCOPED_TRACE(tip);
    // Kinds 1 and 19 share cause 5; without the reset the second could pass on the value left by
    // the first.
    g.core.DeathCause = 0;
    g.ui.Trap->Kill(-1, tip, 5);
    EXPECT_EQ(g.core.DeathCause, cause);
  }
  // Cause 3 is none of the values expected above, so finding it again shows that kind 21 leaves
  // the cause alone.
  g.core.DeathCause = 3;
  g.ui.Trap->Kill(-1, 21, 0);
  EXPECT_EQ(g.core.DeathCause, 3);
}

TEST_F(TrapReports, MonsterKilledInViewGivesItsValuePlusFive) {
  g.content.MonsterKinds.kinds[7].XPValue = 20;
  Monster& m = g.combat.MonsterSlots[3];
  m.Tip = 7;
  g.player.Level = 1;
  g.player.Expa = 131;  // what is still needed for the next level
  const Integer before = g.player.Expa;
  g.combat.TargetSeen = 0;
  g.ui.Trap->Kill(3, 18, 0);
  EXPECT_EQ(g.player.Expa, before);
  g.combat.TargetSeen = 1;
  g.ui.Trap->Kill(3, 18, 0);
  // 20 for the kind plus 5 is 25: Expa counts down from 131 to 106.
  EXPECT_EQ(g.player.Expa, before - 25);
}

TEST_F(TrapReports, PoisonerIsTheCodeWordOfTheEpitaph) {
  g.ui.Trap->Poison(-1);
  EXPECT_EQ(text::TrimRight(g.core.PoisonerName), "АБЫРВАЛГ");
  // Eight letters and 42 characters of padding make 50; size() counts bytes, so in UTF-8 the
  // letters take 16 and the total is 58.
  EXPECT_EQ(g.core.PoisonerName.size(), std::string("АБЫРВАЛГ").size() + 42);
}

}  // namespace
}  // namespace mv
