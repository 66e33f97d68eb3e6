/*
 * Resolves one attempted step of the player and charges its time. MovePlayer enters Move, which
 * works through the obstacles in a fixed order (prone, stagger, wall, entanglement, feature,
 * creature) and may call itself when confusion bends the direction. Step then sets the new
 * position and calls PlayerEntersCell, which runs the zone change, reports what lies there,
 * springs traps and searches the surroundings. Because zone scripts and traps can alter the game
 * midway, the code rereads the position and the cell between these stages.
 */
#include "world/movement.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "combat/combat_state.h"
#include "core/answers.h"
#include "core/clock.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/formulas.h"
#include "platform/text.h"
#include "world/encounters.h"
#include "world/melee.h"
#include "world/transitions.h"
#include "world/traps.h"

namespace mv {

namespace {

constexpr int kSkillHerb = 21;
constexpr Integer kFeatureTreeFirst = 3;
constexpr Integer kFeatureTreeLast = 6;
constexpr Integer kFeatureEdgeExit = -4;
constexpr Integer kFeatureEntrance = -5;
constexpr Integer kFeatureSign = -6;
constexpr Integer kFeatureHiddenTrap = -3;
constexpr Integer kFeatureTrapFirst = 16;
constexpr Integer kFeatureTrapLast = 30;
constexpr Integer kFeaturePlant = 32;
constexpr Integer kFeatureWitheredPlant = 33;
constexpr Integer kPlantKnown = 30;
constexpr Integer kDeathByWall = 16;
constexpr Single kStaggerChance = 0.42f;
// A stagger lands on another stagger's draw only with a chance of 0.42 a
// time; past this many in a row the last one stands, so no run of draws can
// nest the calls without end.
constexpr int kMaxStaggers = 32;

void Say(Game& g, const std::string& text) { ShowMessage(g, text, 0); }

// The rounded-down Int of a value, kept within the Integer range (a huge
// move cost then costs the most a cost can be).
Integer IntOf(double v) { return IntegerOf(static_cast<long long>(std::floor(v))); }

// -1, 0 or 1.
int Sign(int v) { return (v > 0) - (v < 0); }

// Param3 remembers the skill of the last failed attempt, or kPlantKnown once the herb is
// identified. A new attempt is made only when the skill has risen above it, so walking back and
// forth gives no free retries.
void PlantRules(Game& g, MapCell& c) {
  const Integer kind = c.Param1;
  if (kind < 1 || kind > kItemKindCount) {
    // A plant naming no herb is nothing the player could identify.
    Say(g, "Здесь растёт какое-то растение.");
    return;
  }
  const std::string name = text::TrimRight(g.items.Kind(kind).Name1);
  const Integer skill = static_cast<Integer>(g.records.SkillTable[kSkillHerb].Level);
  if (skill > c.Param3) {
    Say(g, "Здесь растёт какое-то растение.");
    const Integer need = IntOf(static_cast<double>(LuckRnd(g, -5)) * 4.0);
    // A draw of 0.6 gives a need of 2. Against a Param2 of 7, skill 8 scores 8 - 7 + 1 = 2 and
    // succeeds, while skill 7 scores 1 and fails.
    if (static_cast<long>(skill) - c.Param2 + 1 >= need) {
      c.Param3 = kPlantKnown;
      Say(g, "Ты определил, что это на самом деле |l" + name + "|q.");
      g.player.ChSkill(kSkillHerb, SkillRate(g, kSkillHerb) * 0.4f);
    } else {
      c.Param3 = skill;
      Say(g, "|tТы не смог определить, что это такое.");
    }
    return;
  }
  if (c.Param3 == kPlantKnown) {
    Say(g, "Здесь растёт |l" + name + "|q.");
    if (c.Param4 <= 39) {
      Say(g, "Растение полностью завяло.");
    } else if (c.Param4 <= 100) {
      Say(g, "Растение завядает.");
    } else if (c.Param4 > 250) {
      Say(g, "Растение в прекрасном состоянии.");
    } else {
      Say(g, "Растение в нормальном состоянии.");
    }
    return;
  }
  Say(g, "Здесь растёт какое-то растение.");
}

void ReportPile(Game& g, const MapCell& c) {
  if (c.Pile == 0) return;
  // A pile number whose count is zero prints nothing.
  const Integer n = g.piles.FloorPiles.CalcItems(c.Pile);
  if (n == 1) {
    Say(g, "Здесь лежит |l" + g.piles.FloorPiles.ItemName(c.Pile) + "|q.");
  } else if (n >= 2 && n <= 5) {
    Say(g, "Здесь лежат |lнесколько вещей|q.");
  } else if (n >= 6) {
    Say(g, "Здесь лежит |lмного вещей|q.");
  }
}

// The step proper, after every check let it through.
void Step(Game& g, Integer X, Integer Y, Integer SpendTime) {
  PlayerData& p = g.player;
  WorldState& w = g.world;
  const Integer oldX = p.X;
  const Integer oldY = p.Y;
  // The old zone has to be read before Place, because PlayerEntersCell detects a zone change by
  // comparing with it.
  const Byte oldZone = ZoneAt(w, oldX, oldY);
  FadeDisk(g, oldX, oldY, p.LOS());
  p.Place(X, Y);
  PlayerEntersCell(g, oldZone);
  p.MoveType = 1;

  const bool ownCell = X == oldX && Y == oldY;
  if (ownCell) p.MoveType = 0;
  // Zero alone makes a step free; the -1 that a stagger passes still pays in full.
  if (SpendTime == 0) return;
  if (w.OnWorldMap()) {
    // A world map step costs 32000 in total, whatever the direction or MoveEC.
    PassTime(g, 22000);
    PassTime(g, 10000);
    return;
  }
  if (X != oldX && Y != oldY) {
    // A diagonal step costs 1.41 times as much, rounded down: a MoveEC of 1000 becomes 1410.
    PassTime(g, IntOf(static_cast<double>(p.MoveEC) * 1.41));
  } else {
    PassTime(g, p.MoveEC);
  }
}

// Checks run from the player's own state to the target cell, and the first that applies ends the
// attempt. An unconfused player walking into a wall or tree loses no time, while a confused one
// pays 1000 for the collision.
void Move(Game& g, Integer X, Integer Y, Integer SpendTime, int staggers) {
  PlayerData& p = g.player;
  WorldState& w = g.world;
  if (!w.OnMap(X, Y)) return;

  // Any attempted direction is spent on the prone effect: 1200 time passes and the player stays
  // where he is.
  if (p.GetEffect(EffectId::EffProne) != 0) {
    p.Effect(EffectId::EffProne, -1, 0, 0);
    PassTime(g, 1200);
    return;
  }

  // Drawn on every attempt that gets here, confused or not, so confusion does not shift this draw.
  const Single stagger = g.rng.Rnd();
  const bool confused = p.GetEffect(EffectId::EffConfused) > 0;
  if (stagger < kStaggerChance && confused && staggers < kMaxStaggers) {
    Say(g, "Тебя шатает из стороны в сторону.");
    // Truncation turns the draw into -1, 0 or 1: 0.2 gives -1, 0.5 gives 0 and 0.9 gives 1.
    const Integer dx = static_cast<Integer>(g.rng.Rnd() * 3.0f) - 1;
    const Integer dy = static_cast<Integer>(g.rng.Rnd() * 3.0f) - 1;
    int nx = X + dx;
    int ny = Y + dy;
    // The block is drawn around the cell aimed at, so it can reach two cells
    // off; the player then lurches only as far as the neighbour toward it,
    // never past a wall or a door in between.
    if (std::abs(nx - p.X) > 1 || std::abs(ny - p.Y) > 1) {
      // A player at (10, 10) aiming at (11, 10) with dx = 1 would reach for (12, 10); this brings
      // him back to (11, 10).
      nx = p.X + Sign(nx - p.X);
      ny = p.Y + Sign(ny - p.Y);
    }
    // The new cell goes through all the checks again, so a stagger can end in a wall, a door or a
    // creature.
    Move(g, static_cast<Integer>(nx), static_cast<Integer>(ny), -1, staggers + 1);
    return;
  }

  MapCell& c = w.Cell(X, Y);
  const bool creature = c.Occupant >= 1;

  // A creature takes precedence over solid terrain, so one standing in a wall can still be struck.
  if (w.TerrainOf(c).Solidity > 0 && !creature) {
    if (!confused) {
      Say(g, "Ты не можешь туда идти!");
      return;
    }
    Say(g, "Ты стукнулся об стену.");
    // Set before the hit points drop, so that a death from this 1 to 3 point loss already has its
    // cause.
    g.core.DeathCause = kDeathByWall;
    const Integer loss = static_cast<Integer>(g.rng.Rnd() * 3.0f) + 1;
    p.HP(static_cast<Integer>(-loss));
    PassTime(g, 1000);
    return;
  }

  if (!creature) {
    // Tested only when no creature is in the way: an entangled player can still strike a
    // neighbour.
    if (p.GetEffect(EffectId::EffEntangled) > 0) {
      p.Effect(EffectId::EffEntangled, -1, 0, 0);
      p.MoveType = 0;
      PassTime(g, 1000);
      return;
    }
    if (w.FeatureOf(c).Solidity == 0) {
      const bool ownCell = X == p.X && Y == p.Y;
      // Overburdened players may still step onto their own cell, which changes no position.
      if (p.BurdenValue == 2 && !ownCell) {
        Say(g, "|rТы не в состоянии сделать даже шаг!");
        return;
      }
      Step(g, X, Y, SpendTime);
      return;
    }
    const Integer f = c.Feature;
    if (f == kFeatureClosedDoor) {
      if (!confused) {
        // OpenCloseAt charges its own 1000, so no time is added here.
        OpenCloseAt(g, X, Y);
      } else {
        Say(g, "Ты врезался в дверь.");
        PassTime(g, 1000);
      }
    } else if (f >= kFeatureTreeFirst && f <= kFeatureTreeLast) {
      if (!confused) {
        Say(g, "Ты не смог забраться на |gдерево|q.");
      } else {
        Say(g, "Ты впечатался в дерево.");
        PassTime(g, 1000);
      }
    } else if (f == kFeatureEdgeExit) {
      // Copied out before the question and the level change, so nothing is read from the cell
      // afterwards. A target of 1002 means branch 10, depth 2, and an arrival of 2911 means cell
      // (29, 11).
      const Integer target = c.Param1;
      const Integer arrival = c.Param3;
      const Integer entry = c.Param2;
      if (AskYesNo(g, "Покинуть это место?") == Reply::Yes) {
        ChangeLevel(g, static_cast<Integer>(target / 100), static_cast<Integer>(target % 100),
                    static_cast<Integer>(arrival / 100), static_cast<Integer>(arrival % 100),
                    static_cast<Byte>(entry));
      }
      // A finished game keeps its state: only a question answered is reset.
      if (g.core.InputState != kInputGameOver) g.core.InputState = kInputIdle;
    } else if (!confused) {
      Say(g, "Ты не можешь туда идти!");
    } else {
      Say(g, "Ты стукнулся о препятствие.");
      PassTime(g, 1000);
    }
    return;
  }

  const Integer code = c.Occupant;
  // Two monsters share a cell as second * 160 + first: code 325 holds slots 5 and 2. The remainder
  // picks the first, and a remainder of 0 is reported as a bug.
  const Integer slot = static_cast<Integer>(code % 160);
  if (slot < 1 || slot > kMonsterSlots) {
    ReportBug(g, "На клетке (" + std::to_string(X) + ", " + std::to_string(Y) + ") записан несуществующий монстр " +
                     std::to_string(code) + ".");
    return;
  }
  const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(slot)];
  // A relation of 2 or less is attacked without asking.
  if (g.content.Relation(m.Fraction, 1) <= 2) {
    PlayerMelee(g, X, Y, 1);
    return;
  }
  // With two friendly creatures on the cell there is no stepping in, so the only choice offered is
  // a blow. A single friendly one falls through to Step below.
  if (code > 160) {
    if (AskYesNo(g, "Ты действительно ударишь " + m.Name(2, 0) + "?") == Reply::Yes) {
      g.core.InputState = kInputIdle;
      PlayerMelee(g, X, Y, 1);
    }
    return;
  }
  Step(g, X, Y, SpendTime);
}

}  // namespace

Byte ZoneAt(const WorldState& w, Integer X, Integer Y) {
  if (!w.OnMap(X, Y)) return 0;
  const Byte z = w.Cell(X, Y).ZoneNo;
  return z < w.Zones.size() ? z : Byte{0};
}

// LeftZone must be the zone of the cell the player came from, taken before he was placed.
void PlayerEntersCell(Game& g, Byte LeftZone) {
  PlayerData& p = g.player;
  WorldState& w = g.world;
  const Integer X = p.X;
  const Integer Y = p.Y;
  if (!w.OnMap(X, Y)) return;
  const Byte zone = ZoneAt(w, X, Y);
  if (zone != LeftZone) EnterZone(g, zone, X, Y);
  // A zone's script that moved the player (to another level, say) leaves
  // nothing of this cell to report.
  if (p.X != X || p.Y != Y || !w.OnMap(X, Y)) return;

  {
    MapCell& c = w.Cell(X, Y);
    if (c.Feature == kFeaturePlant || c.Feature == kFeatureWitheredPlant) {
      PlantRules(g, c);
    } else if ((c.Feature == kFeatureEntrance || c.Feature == kFeatureSign) && c.Param4 >= 1) {
      Say(g, g.strings.Get(c.Param4));
    }
  }
  ReportPile(g, w.Cell(X, Y));

  // Kept as a copy so both tests below see the feature as it was on arrival; a trap changed by
  // springing cannot spring twice. A visible trap may be sidestepped by luck, a hidden one may
  // not.
  const Integer f = w.Cell(X, Y).Feature;
  if (f >= kFeatureTrapFirst && f <= kFeatureTrapLast) {
    if (LuckRnd(g, -12) < 0.5f) {
      Say(g, "Ты аккуратно обошёл ловушку.");
    } else {
      SpringTrap(g, X, Y);
    }
  }
  if (f == kFeatureHiddenTrap) SpringTrap(g, X, Y);
  // Comes last, so a hidden trap underfoot has sprung before the passive search could notice it.
  SearchAround(g, 0);
}

void MovePlayer(Game& g, Integer X, Integer Y, Integer SpendTime) { Move(g, X, Y, SpendTime, 0); }

}  // namespace mv
