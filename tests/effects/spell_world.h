#pragma once
// The map world for the spells that act on creatures: every spell of the
// table costs 5 mana and reloads for longer than any test runs, so a test sees whether it was
// charged; a spell is cast by calling its member as the driver would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/records.h"
#include "core/core_state.h"
#include "core/game.h"
#include "platform/text.h"
#include "world/map_actions.h"

namespace mv::test {

struct SpellWorld : MapWorld {
  static constexpr Integer kMana = 50;
  static constexpr Integer kCost = 5;
  static constexpr Byte kSkill = 33;
  static constexpr Integer kSpeed = 5000;

  struct Missed {
    Integer i;
    Long flags;
    bool operator==(const Missed&) const = default;
  };
  std::vector<Missed> misses;

  SpellWorld() {
    for (Integer n = 1; n <= kAbilityCount; ++n) {
      Ability& a = g.records.AbilityTable[static_cast<std::size_t>(n)];
      a.Name = "Заклинание";
      a.Kind = kAbilityKindSpell;
      a.ManaCost = kCost;
      a.ReloadTime = 20000;
      a.Skill = kSkill;
      a.Level = 1;
      a.State = 2;
    }
    // So quick that a cast passes in one tick: the timers a spell starts
    // are read back one tick down.
    p.Speed(static_cast<Integer>(kSpeed - p.Speed()));
    p.PPMax(100);
    p.PP(static_cast<Integer>(kMana - p.PP()));
    p.Weapon.Miss = [this](Integer i, Byte, Byte, Long flags) { misses.push_back({i, flags}); };
    Fresh();
  }

  // Casts spell `an` of power `pow` from memory through member `member` at
  // (x, y), with the modifier mask `shift` of the key that chose the cell.
  void Cast(const char* member, Integer an, Integer pow, Integer x, Integer y, Integer shift = 0) {
    EffectsState& e = g.effects;
    e.AN = an;
    e.Pow = pow;
    e.ItemP = 0;
    e.Cast = 0;
    e.AbilityShift = shift;
    ASSERT_TRUE(e.Abilities.Call(member, x, y));
  }
  // Mana spent and the reload started: FinishAbility ran.
  bool Charged(Integer an) const {
    return p.PP() == kMana - kCost && g.records.AbilityTable[static_cast<std::size_t>(an)].State == 1;
  }
  bool Untouched(Integer an) const {
    return p.PP() == kMana && g.records.AbilityTable[static_cast<std::size_t>(an)].State == 2;
  }
  // The first event of the queue with this name, or null.
  static const TimedEvent* Find(const EventQueue& q, const std::string& name) {
    for (int i = 1; i <= q.UBound(); ++i)
      if (text::EqualNoCase(text::TrimRight(q.items[static_cast<std::size_t>(i)].Name), name))
        return &q.items[static_cast<std::size_t>(i)];
    return nullptr;
  }
  const TimedEvent* Global(const std::string& name) const { return Find(g.core.GlobalEvents, name); }
  const TimedEvent* Level(const std::string& name) const { return Find(g.core.LevelEvents, name); }
  bool Bug() { return Says("BUG"); }
  void Wall(Integer x, Integer y) {
    w.Cell(x, y).Terrain = kTerrainStoneWall;
    RebuildMoveGrids(w);
  }
};

}  // namespace mv::test
