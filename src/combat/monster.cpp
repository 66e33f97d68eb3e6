/*
 * Runs a monster slot through its life: set up once with its index, given orders, moved over the
 * map, and cleared for reuse. A nonzero Tip marks the slot as occupied, so Move tests it again
 * after the thrust and after the trap, either of which may have killed the monster. A mounted pair
 * shares one map cell that names the rider, while each partner's Ride refers to the other. Move
 * and Destroy keep that cell, the coordinates and the links in step.
 */
#include "combat/monster.h"
#include "combat/monster_reports.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "combat/monster_ai.h"
#include "combat/player_link.h"
#include "core/events.h"
#include "core/game.h"
#include "core/occupants.h"
#include "platform/text.h"
#include "world/traps.h"

namespace mv {

namespace {
constexpr Long kTraitNoTraps = 4;
constexpr int kTalentThrust = 2;
constexpr Byte kSkillSpear = 6;
constexpr Integer kZoneRemoves = -1;
constexpr Integer kFeatureHiddenTrap = -3;
constexpr int kEffRoots = 39;
constexpr int kEffSummonTime = 43;

bool IsTrapFeature(Integer f) { return f == kFeatureHiddenTrap || (f >= 16 && f <= 30); }
}  // namespace

// Each value is stored as the Integer alternative, and the list keeps its defaults: tagged, with
// lower bound 0.
AIOValue AIOListOf(std::initializer_list<Integer> values) {
  AIOList list;
  for (Integer v : values) list.Items.emplace_back(v);
  return list;
}

Monster::Monster(Game& game, Integer ind) : Ind(ind), Weapon(game), game_(&game) {
  Weapon.Weapons(kMonsterWeaponSlots);
  UniqueNames.fill(std::string(20, ' '));
  BindMonsterReports(game, *this);
}

const MonsterKind& Monster::Kind() const { return game_->content.MonsterKinds[Tip]; }

void Monster::SetAI(Byte NewOrder, AIOValue Way) {
  AI = NewOrder;
  AIO = std::move(Way);
  RouteStep = 0;
}

void Monster::Destroy() {
  if (Tip == 0) return;
  Game& g = *game_;
  Weapon.Weapons(kMonsterWeaponSlots);
  Tip = 0;
  // (0, 0) is where a monster off the map stands; its cell is not touched.
  const bool onMap = (X != 0 || Y != 0) && g.world.OnMap(X, Y);
  // The sign of Ride gives the role and its size the slot, so 7 and -7 both lead to slot 7. An
  // index past the table yields no partner, and the monster is then removed as if unmounted.
  Monster* partner = (Ride != 0 && std::abs(Ride) <= kMonsterSlots)
                         ? &g.combat.MonsterSlots[static_cast<std::size_t>(std::abs(Ride))]
                         : nullptr;
  if (Ride == 0 || partner == nullptr) {
    if (onMap) g.world.Cell(X, Y).Occupant = RemoveOccupant(g, g.world.Cell(X, Y).Occupant, Ind);
  } else if (Ride > 0) {
    // The mount takes the rider's place.
    partner->Ride = 0;
    if (onMap) {
      MapCell& c = g.world.Cell(X, Y);
      c.Occupant = AddOccupant(g, RemoveOccupant(g, c.Occupant, Ind), partner->Ind);
    }
  } else {
    // The cell already names the rider.
    partner->Ride = 0;
  }
  Ride = 0;
  HPNow = 0;
  HPMaxValue = 0;
  if (g.world.MonsterCount > 0) --g.world.MonsterCount;
  ShieldEV = 0;
  // The coordinates are cleared only now, because the occupant update above needs them to find the
  // cell.
  X = 0;
  Y = 0;
  UniqueNames.fill(std::string(20, ' '));
  Slots.fill(ItemRecord{});
  Atrs.fill(0);
  Resist.fill(0);
  ResistSpc.fill(0);
  EffectCounters.fill(0);
  UnikTip = 0;
  Blinker = 0;
  // A reused slot inherits nothing of the monster before it.
  IN_Notele = 0;
  IN_Vampir = 0;
  SpeedBonus = 0;
  EvasionBonus = 0;
  ToHitBonus = 0;
  AttackCooldowns.fill(0);
  ArmourMoveCost.fill(0);
  zHP = 0;
  wX = 0;
  wY = 0;
  wI = 0;
  wP = 0;
  Energy = 0;
  Fraction = 0;
  AI = 0;
  AIState = 0;
  AIO = AIOValue{};
  RouteStep = 0;
  // Nor the timers that would change the next monster of the slot.
  for (const char* name : {"PutEffect", "RemSpeed"}) {
    // After a removal the search resumes from the same index, and it ends when no positive index
    // comes back.
    for (Integer i = FindEvent(g, name, Ind, 1, kLevelQueue, kAnyEventArg); i > 0;
         i = FindEvent(g, name, Ind, i, kLevelQueue, kAnyEventArg))
      RemoveEvent(g, i, kLevelQueue);
  }
  // Nor does anyone go on following or hunting it.
  ForgetSlot(g, Ind);
}

void Monster::Move(Integer NewX, Integer NewY, Byte Tele) {
  Game& g = *game_;
  // A rider is carried by its mount and takes no step itself; zero energy leaves it nothing to act
  // with this turn.
  if (Ride > 0) {
    Energy = 0;
    return;
  }
  // An attempt to move while rooted weakens the roots by 1 and costs a flat 1000 energy, and the
  // monster stays where it is.
  if (GetEffect(kEffRoots) > 0) {
    Effect(kEffRoots, -1, 0, 0);
    Energy -= 1000;
    return;
  }
  const Integer x0 = X;
  const Integer y0 = Y;
  Long cost = MoveEC;
  // A diagonal step costs 1.41 times as much, rounded down: MoveEC 500 gives 705. A jump pays the
  // plain cost whatever its direction.
  if (x0 != NewX && y0 != NewY && Tele == 0) cost = static_cast<Long>(std::floor(MoveEC * 1.41));
  Energy -= cost;

  // The rider stands for the pair in the grid.
  const Integer rider = Ride < 0 ? static_cast<Integer>(-Ride) : Integer{0};
  // A mount in slot 7 with Ride -12 moves id 12 in the grid, while its own X and Y are updated
  // below.
  const Integer id = rider > 0 ? rider : Ind;
  if (g.world.OnMap(NewX, NewY)) g.world.Cell(NewX, NewY).Occupant = AddOccupant(g, g.world.Cell(NewX, NewY).Occupant, id);
  if (g.world.OnMap(x0, y0)) g.world.Cell(x0, y0).Occupant = RemoveOccupant(g, g.world.Cell(x0, y0).Occupant, id);
  X = NewX;
  Y = NewY;

  // A spearman standing his ground thrusts at whoever comes next to him.
  const PlayerData& p = g.player;
  if (std::abs(NewX - p.X) < 2 && std::abs(NewY - p.Y) < 2 && g.content.Relation(Fraction, 1) < 3 &&
      PlayerHasTalent(g, kTalentThrust) && p.MoveType == 0) {
    const Single r = g.rng.Rnd();
    const ItemRecord weapon = PlayerEquip(g, 6);
    const ItemKind& wk = g.items.Kind(weapon.Kind);
    // TechniqueValue is a percentage: at 30 the thrust comes when the draw is below 0.30.
    if (weapon.Kind > 0 && wk.Skill == kSkillSpear && static_cast<Single>(wk.TechniqueValue) / 100.0f > r)
      PlayerStrike(g, 0, Ind, 1);
  }

  // The rider goes along, even when the thrust killed its mount.
  if (rider > 0 && rider <= kMonsterSlots) {
    Monster& r = g.combat.MonsterSlots[static_cast<std::size_t>(rider)];
    r.X = NewX;
    r.Y = NewY;
  }
  if (Tip == 0 || !g.world.OnMap(NewX, NewY)) return;  // killed by the thrust: no trap, no second removal

  const MapCell& cell = g.world.Cell(NewX, NewY);
  if (IsTrapFeature(cell.Feature)) {
    // The number is drawn before the trait is tested, so a monster immune to traps uses up a draw
    // as well.
    const Single r = g.rng.Rnd();
    if (0.75f > r && (Kind().TraitBits & kTraitNoTraps) == 0) SpringTrap(g, NewX, NewY);
  }
  if (Tip == 0) return;
  const auto& zones = g.world.Zones;
  if (cell.ZoneNo < zones.size() && zones[cell.ZoneNo].ZoneType == kZoneRemoves) {
    // A summoned ally leaving the level counts as lost, as at its death.
    if (GetEffect(kEffSummonTime) != 0 && Fraction == 1) --g.player.Summons;
    // This must follow the summon count, since Destroy clears the effect counters and Fraction
    // tested above.
    Destroy();
  }
}

// Index counts from 1 while the name arrays count from 0; an index outside 1..4 gives an empty
// base name. A unique shows its own name alone unless ShowAll or the setting asks for both, and
// the flag bit then decides between "unique, kind" and "kind unique". A rider's mount is appended
// last.
std::string Monster::Name(int Index, Integer ShowAll) const {
  if (Tip == 0) return {};
  const Game& g = *game_;
  const MonsterKind& kind = Kind();
  std::string name = (Index >= 1 && Index <= 4) ? text::TrimRight(kind.Names[static_cast<std::size_t>(Index - 1)]) : std::string();
  if (UnikTip > 0) {
    const std::string k = std::move(name);  // both branches give name anew
    const std::string u = (Index >= 1 && Index <= 4) ? text::TrimRight(UniqueNames[static_cast<std::size_t>(Index - 1)]) : std::string();
    if (ShowAll != 0 || g.settings.UnikNames != 0)
      name = (g.content.Uniques[UnikTip].Flags & 1) != 0 ? u + ", " + k : k + " " + u;
    else
      name = u;
  }
  if (Ride > 0 && Ride <= kMonsterSlots) {
    // The mount's name uses the fifth form, Names[4], which Index cannot select.
    const Monster& mount = g.combat.MonsterSlots[static_cast<std::size_t>(Ride)];
    name += " верхом на " + text::TrimRight(g.content.MonsterKinds[mount.Tip].Names[4]);
  }
  return name;
}

Integer Monster::GetEffect(int id) const {
  if (id < kFirstEffect || id > kLastEffect) return 0;
  return EffectCounters[static_cast<std::size_t>(id)];
}

// Despite its name this overload adds Delta to the counter. The sum is made in Long and then
// wrapped to 16 bits; it runs none of the effect's rules.
void Monster::GetEffect(int id, Integer Delta) {
  if (id < kFirstEffect || id > kLastEffect) return;
  auto& v = EffectCounters[static_cast<std::size_t>(id)];
  v = Wrap16(Long{v} + Delta);
}

void Monster::CoolDown(Integer m) {
  for (std::size_t i = 1; i < AttackCooldowns.size(); ++i) {
    auto& c = AttackCooldowns[i];
    // A cooldown of 5 lowered by 8 becomes -3 and then stays there, as only values above 0 are
    // reduced.
    if (c > 0) c = static_cast<Integer>(std::max<Long>(Long{c} - m, INT16_MIN));
  }
}

Integer Monster::AttackCooldown(int attack) const {
  if (attack < 1 || attack > 8) return 0;
  return AttackCooldowns[static_cast<std::size_t>(attack)];
}

void Monster::SetAttackCooldown(int attack, Integer v) {
  if (attack >= 1 && attack <= 8) AttackCooldowns[static_cast<std::size_t>(attack)] = v;
}

}  // namespace mv
