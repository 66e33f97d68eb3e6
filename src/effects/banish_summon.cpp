// Banishing and summoning: the spells that cut a creature's tie to this
// world, and the ones that call friendly creatures to the player's side for
// a while.  Both members tell their spells apart by the ability number.
#include <algorithm>
#include <array>
#include <string>

#include "combat/destroyer.h"
#include "combat/monster.h"
#include "combat/monster_ai.h"
#include "core/clock.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/points.h"
#include "core/random.h"
#include "core/spawn.h"
#include "effects/ability_ops.h"
#include "platform/text.h"
#include "player/player.h"
#include "world/ability_use.h"

namespace mv {

namespace {

constexpr Integer kCastTime = 1200;

// ---- Banish -----------------------------------------------------------------

constexpr Byte kTipeBanish = 16;
constexpr Byte kMagic = 4;
constexpr Byte kAlways = 200;  // on-hit chance in steps of 0.5 %
// A shield cannot stop it, it cannot miss, its death comes without damage,
// and the player hears no death text.
constexpr Long kBanishStrike =
    StrikeFlags::kUnblockable | StrikeFlags::kCannotMiss | StrikeFlags::kAlwaysAfter | StrikeFlags::kNoDeathText;
static_assert(kBanishStrike == 92);
constexpr Integer kCentreIncluded = 0;
constexpr Integer kNoWait = 0;

struct BanishRow {
  Integer an;
  Byte subTipe;
  Integer dmin, dmax;
  Long flags;       // WeaponFlags
  Integer saveAdd;  // the WI throw is Int(0.3 x P) + saveAdd
  bool area;        // a sweep of radius 1, or one strike on the occupant
};
constexpr std::array<BanishRow, 3> kBanishRows{{
    {24, 1, 0, 0, WeaponFlags::kOnlySummoned, 14, true},
    {68, 2, 42, 66,
     WeaponFlags::kSaveHalves | WeaponFlags::kNoAfterEffects | WeaponFlags::kResistHalf | WeaponFlags::kOnlyClass4, 18,
     false},
    {70, 3, 0, 0, WeaponFlags::kOnlyClass8, 18, false},
}};
static_assert(kBanishRows[1].flags == 269);

template <class Row, std::size_t N>
const Row* RowOf(const std::array<Row, N>& rows, Integer an) {
  for (const Row& r : rows)
    if (r.an == an) return &r;
  return nullptr;
}

// A saving-throw value is a byte: formed wide and held within it, so that
// more power never wraps round to less.
Byte ByteValue(long long v) { return static_cast<Byte>(std::clamp<long long>(v, 0, 255)); }

// Who stands on (X, Y); nobody off the map.
Integer OccupantOf(Game& g, Integer X, Integer Y) { return g.world.OnMap(X, Y) ? g.world.Cell(X, Y).Occupant : 0; }

void Banish(Game& g, Integer& X, Integer& Y) {
  EffectsState& e = g.effects;
  const BanishRow* row = RowOf(kBanishRows, e.AN);
  if (row == nullptr) return ReportBug(g, "Banish: нет заклинания " + std::to_string(e.AN));
  const Integer P = e.Pow;

  Destroyer& d = g.player.Weapon;
  d.CW = kWeaponSpecial;
  d.Clear();
  d.Tipe(kTipeBanish);
  d.SubTipe(row->subTipe);
  d.SetDamage(0, row->dmin, row->dmax, kMagic);
  d.Flags(row->flags);
  d.SavingThrow(static_cast<Byte>(kAtrWI), ByteValue(IntFloor(0.3 * P) + row->saveAdd));
  d.SetEffect(0, HitEffect::kInstantDeath, kAlways, 0, 0, 0, 0);

  if (row->area) {
    g.core.ProjectileImage = 0;
    ShowMessage(g, "Ты сделал\\а попытку разрушить связь меж мирами в этой точке.", kMsgPlayerEndings);
    FinishAbility(g, e.AN, e.ItemP);
    d.CW = kWeaponSpecial;
    d.AreaStrike(X, Y, 1, kBanishStrike, kCentreIncluded, kNoWait);
  } else {
    // Aimed at nobody: nothing is charged, but the attempt takes its time.
    const Integer code = OccupantOf(g, X, Y);
    if (code > 0) {
      FinishAbility(g, e.AN, e.ItemP);
      d.CW = kWeaponSpecial;
      d.Strike(code, kBanishStrike);
    }
  }
  PassTime(g, kCastTime);
}

// ---- Summon -----------------------------------------------------------------

constexpr Integer kSummonPractice = 36;
constexpr Byte kPlayerSide = 1;
constexpr Integer kSummonTimer = EffectId::EffSummonTimer;
constexpr Integer kNoCap = 32767;
constexpr Integer kNone = -32768;

// A kind's weight: MinInt(Sign x (P \ Div) + Add, Cap); Sign 0 a fixed weight.
struct Weight {
  Integer sign, div, add, cap;
};
constexpr Weight Fixed(Integer w) { return {0, 1, w, kNoCap}; }
constexpr Weight PerP(Integer div, Integer add, Integer cap = kNoCap) { return {1, div, add, cap}; }
constexpr Weight LessPerP(Integer div, Integer add) { return {-1, div, add, kNoCap}; }

struct KindWeight {
  Integer kind;
  Weight w;
};

// A drawn value: Int(r x Span [x P]) x Step + Base + PerP x P.
struct Drawn {
  Integer span;
  bool spanTimesP;
  Integer step, base, perP;
};
constexpr Drawn Draw(Integer span, Integer base, Integer perP) { return {span, false, 1, base, perP}; }

// The limit on summoned creatures: P \ Div (Div 0: none) +
// OneIfPositive(P - Over) (Over kNone: none) + Add.
struct Limit {
  Integer div, over, add;
};

struct SummonRow {
  Integer an;
  Integer pMin, pMax;  // the powers the row holds for
  std::array<KindWeight, 4> kinds;
  int kindCount;
  Drawn lifetime;
  Drawn group;  // span 0: a group of Base
  Limit limit;
};

constexpr Integer kAnyLow = -32768, kAnyHigh = 32767;

constexpr std::array<SummonRow, 8> kSummonRows{{
    {37, kAnyLow, kAnyHigh, {{{35, Fixed(31)}}}, 1, Draw(100, 200, 4), Draw(0, 1, 0), {30, kNone, 1}},
    {42, kAnyLow, kAnyHigh, {{{108, Fixed(31)}}}, 1, Draw(100, 220, 5), Draw(0, 1, 0), {0, kNone, 1}},
    {45, kAnyLow, kAnyHigh,
     {{{14, Fixed(20)}, {60, PerP(9, 12)}, {73, PerP(9, 10)}, {40, PerP(2, -15)}}}, 4,
     {6, true, 1, 70, 0}, Draw(0, 1, 0), {30, kNone, 3}},
    {47, kAnyLow, kAnyHigh, {{{22, Fixed(10)}, {77, PerP(1, -6, 15)}, {23, PerP(1, -21, 25)}}}, 3,
     Draw(110, 230, 2), Draw(0, 1, 0), {0, 70, 3}},
    {49, kAnyLow, kAnyHigh,
     {{{3, LessPerP(3, 12)}, {7, PerP(1, -5)}, {68, PerP(1, -20)}, {56, PerP(1, -60)}}}, 4,
     Draw(110, 240, 3), Draw(0, 1, 0), {0, 50, 2}},
    {53, kAnyLow, kAnyHigh, {{{54, Fixed(40)}, {98, PerP(2, -20)}}}, 2, Draw(120, 260, 4), Draw(0, 1, 0),
     {0, 50, 1}},
    // The swarm: wasps below power 60, hornets from it on, in a group that
    // is drawn before its leader's lifetime.
    {57, kAnyLow, 59, {{{38, Fixed(40)}}}, 1, Draw(120, 260, 4), Draw(3, 3, 0), {0, kNone, 2}},
    {57, 60, kAnyHigh, {{{39, Fixed(40)}}}, 1, Draw(120, 260, 4), Draw(2, 2, 0), {0, kNone, 2}},
}};

const SummonRow* SummonRowOf(Integer an, Integer P) {
  for (const SummonRow& r : kSummonRows)
    if (r.an == an && P >= r.pMin && P <= r.pMax) return &r;
  return nullptr;
}

long long WeightOf(const Weight& w, Integer P) {
  const long long v = w.sign * (P / w.div) + w.add;
  return std::min<long long>(v, w.cap);
}

// One fresh draw when the value has a span; formed wide.
long long DrawValue(Game& g, const Drawn& d, Integer P) {
  long long v = Long{d.base} + Long{d.perP} * P;
  if (d.span > 0) {
    const Single r = LuckRnd(g, 0);
    Single s = r * static_cast<Single>(d.span);
    if (d.spanTimesP) s = s * static_cast<Single>(P);
    v += static_cast<long long>(IntFloor(s)) * d.step;
  }
  return v;
}

Integer LimitOf(const Limit& l, Integer P) {
  long long m = l.add;
  if (l.div > 0) m += P / l.div;
  if (l.over != kNone) m += OneIfPositive(IntegerOf(Long{P} - l.over));
  return IntegerOf(m);
}

Monster& SlotOf(Game& g, Integer s) { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }

void Summon(Game& g, Integer& X, Integer& Y) {
  EffectsState& e = g.effects;
  const Integer P = e.Pow;
  const SummonRow* row = SummonRowOf(e.AN, P);
  if (row == nullptr) return ReportBug(g, "Summon: нет заклинания " + std::to_string(e.AN));

  // The free open cells within 2 of the point.
  PointArray disk;
  PointArray cells;
  MakeDisk(disk, X, Y, 2);
  PassablePoints(g, cells, disk, 0, 0);

  IntList kinds;
  IntList weights;
  for (int i = 0; i < row->kindCount; ++i) {
    AppendInts(kinds, row->kinds[static_cast<std::size_t>(i)].kind);
    AppendInts(weights, WeightOf(row->kinds[static_cast<std::size_t>(i)].w, P));
  }
  const long long group = DrawValue(g, row->group, P);
  // A lifetime of 0 or less would never run out: the creature would stay
  // for good and outside the limit.
  const Integer lifetime = IntegerOf(std::max<long long>(DrawValue(g, row->lifetime, P), 1));
  const Integer limit = LimitOf(row->limit, P);

  PlayerData& p = g.player;
  p.Summons = MaxInt(p.Summons, Integer{0});
  if (p.Summons >= limit) return ShowMessage(g, "Слишком много призванных существ.", 0);

  e.Cast = kSummonPractice;
  FinishAbility(g, e.AN, e.ItemP);
  if (cells.UBound() > 0) {
    IntList even;
    const Point at = WeightedPickPoint(g, cells, even, 0);
    const Integer kind = WeightedPick(g, kinds, weights, 0);
    // Only a leader made now is timed and ordered: with the monster table
    // full nobody is made, and LastMonster must not name an older monster.
    g.world.LastMonster = 0;
    const Integer leader = GenMonsterGroup(g, static_cast<Byte>(at.X), static_cast<Byte>(at.Y), kind, kPlayerSide,
                                           static_cast<Byte>(std::clamp<long long>(group, 1, 255)));
    if (leader > 0) {
      Monster& m = SlotOf(g, leader);
      m.Effect(kSummonTimer, lifetime, 0, 0);
      m.SetAI(AIOrder::Follow, AIOValue{Integer{-1}});
      const std::string name = text::TrimRight(g.content.MonsterKinds[kind].Names[1]);
      ShowMessage(g, "Ты призвал\\а " + name + ".", kMsgPlayerEndings);
    }
  }
  PassTime(g, kCastTime);
}

}  // namespace

void RegisterBanishSummon(Game& g) {
  g.effects.Abilities.Register("Banish", [&g](Integer& X, Integer& Y) { Banish(g, X, Y); });
  g.effects.Abilities.Register("Summon", [&g](Integer& X, Integer& Y) { Summon(g, X, Y); });
}

}  // namespace mv
