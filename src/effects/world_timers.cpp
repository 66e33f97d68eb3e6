// The timers that keep the world going around the player: wandering
// monsters, the plants' growth and the settlements' restocking.
#include <cstddef>

#include "combat/combat_state.h"
#include "core/events.h"
#include "core/game.h"
#include "core/points.h"
#include "core/random.h"
#include "core/random_content.h"
#include "core/spawn.h"
#include "effects/timed_events.h"

namespace mv {

namespace {

// A cell that is no wall or solid terrain, holds no feature and nobody, and
// lies out of the player's sight.
constexpr Integer kWandererCell = 1111;
constexpr double kUniqueDivisor = 2.8;
constexpr Single kStayNearChance = 0.35f;
constexpr Byte kOrderWander = 1;
constexpr Byte kOrderStayNear = 5;
constexpr Integer kStayNearRadius = 7;

constexpr Integer kFeatureWithered = 33;
constexpr Long kGrowthPeriod = 180;
// Health bands of a plant: growing, then recovering or withering; below the
// second band a plant is dead wood, above the first it is full grown.
constexpr Integer kGrowFrom = 90;
constexpr Integer kGrowUpTo = 380;
constexpr Integer kAilingFrom = 40;

constexpr std::size_t kQuestRestock = 16;
constexpr Integer kRestockBoth = 3;  // 1 the village, 2 the town
constexpr Long kRestockPeriod = 18000;

Monster& Slot(Game& g, Integer i) { return g.combat.MonsterSlots[static_cast<std::size_t>(i)]; }

// The wanderers on cell P: a unique now and then, while one is left to
// make; else a group of the level's own kinds.  The leader's slot, or 0.
Integer Wanderers(Game& g, Point P) {
  const auto x = static_cast<Byte>(P.X);
  const auto y = static_cast<Byte>(P.Y);
  if (LuckRnd(g, 0) < static_cast<double>(g.world.UniqueChance) / kUniqueDivisor) {
    const Integer unique = RandUnique(g, g.world.MonsterLevel);
    // Once every unique walks the world the ordinary group comes instead.
    if (unique != 0) return CreateUnique(g, x, y, unique, 0);
  }
  const Integer kind = RandMonsterKind(g, kLevelPool);
  return kind == 0 ? 0 : GenMonsterGroup(g, x, y, kind, 0, 0);
}

}  // namespace

void MonGen(Game& g, Integer, Integer, Integer, Integer) {
  if (LuckRnd(g, 0) < g.world.MonGenChance) {
    // No cell out of sight and free: nobody comes this time.
    if (const auto P = RandomCell(g, kWandererCell)) {
      // Only a monster made here gets the order: LastMonster may still name
      // an older one when nothing was made.
      const Integer leader = Wanderers(g, *P);
      if (leader >= 1 && leader <= kMonsterSlots && Slot(g, leader).Tip != 0) {
        if (LuckRnd(g, 0) < kStayNearChance)
          Slot(g, leader).SetAI(kOrderStayNear, AIOListOf({P->X, P->Y, kStayNearRadius}));
        else
          Slot(g, leader).SetAI(kOrderWander, AIOValue{Integer{-1}});
      }
    }
  }
  RearmSelf(g, IntFloor(static_cast<double>(LuckRnd(g, 0) * 22.0f)) * 10 + 180);
}

void HerbGrow(Game& g, Integer, Integer, Integer, Integer) {
  WorldState& w = g.world;
  // The border rows and columns hold no plant that grows.
  for (int x = 1; x <= int{w.MapMaxX} - 1; ++x) {
    for (int y = 1; y <= int{w.MapMaxY} - 1; ++y) {
      if (!w.OnMap(x, y)) continue;
      MapCell& c = w.Cell(x, y);
      if (c.Feature != kFeaturePlant) continue;
      const Integer h = c.Param4;
      if (h >= kGrowFrom && h <= kGrowUpTo) {
        c.Param4 = static_cast<Integer>(h + IntFloor(static_cast<double>(LuckRnd(g, 0) * 9.0f)) + 4);
      } else if (h >= kAilingFrom && h < kGrowFrom) {
        const Single r = LuckRnd(g, 0);
        c.Param4 = static_cast<Integer>(IntFloor(static_cast<double>((r + 1.0f) * static_cast<Single>(h))) - 20);
        if (c.Param4 < kAilingFrom) c.Feature = kFeatureWithered;
      }
    }
  }
  RearmSelf(g, kGrowthPeriod);
}

void ShopReload(Game& g, Integer, Integer, Integer, Integer) {
  g.core.QuestState[kQuestRestock] = kRestockBoth;
  RearmSelf(g, kRestockPeriod);
}

}  // namespace mv
