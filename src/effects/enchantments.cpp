// Enchantments and healing: the spells that put a timed effect on a creature,
// and the ones that heal, cure, dispel or teleport it.  Both members hand
// their work to the effect operations of the player and the monsters; each
// tells its spells apart by the ability number.
#include <array>
#include <string>
#include <string_view>

#include "combat/monster.h"
#include "core/clock.h"
#include "core/answers.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/occupants.h"
#include "core/random.h"
#include "effects/ability_ops.h"
#include "player/player.h"
#include "world/ability_use.h"

namespace mv {

namespace {

using namespace EffectId;

// ---- The values of an effect call -----------------------------------------------

// Int(r x Span) x Step + Base + PerP x P + Sign x (P \ Div) + Int(Frac x P),
// formed wide; a Span of 0 draws nothing, a Div of 0 adds no quotient.
struct Term {
  Integer span = 0;
  Integer step = 1;
  Integer base = 0;
  Integer perP = 0;
  Integer div = 0;
  Integer sign = 1;
  double frac = 0;
};
constexpr Term Fixed(Integer v) { return {0, 1, v, 0, 0, 1, 0}; }
constexpr Term Quot(Integer div, Integer add) { return {0, 1, add, 0, div, 1, 0}; }
constexpr Term Steps(Integer span, Integer step, Integer base, Integer perP) {
  return {span, step, base, perP, 0, 1, 0};
}

Integer Value(Game& g, const Term& t, Integer P) {
  long long v = Long{t.base} + Long{t.perP} * P;
  if (t.div > 0) v += t.sign * (P / t.div);
  if (t.frac != 0) v += IntFloor(t.frac * P);
  if (t.span > 0) v += static_cast<long long>(IntFloor(LuckRnd(g, 0) * static_cast<Single>(t.span))) * t.step;
  return IntegerOf(v);
}

// The creature at (X, Y): -1 the player, a monster slot, 0 nobody (and
// nobody off the map); Shift picks the rider or the mount of a shared cell.
Integer TargetAt(Game& g, Integer X, Integer Y) {
  if (!g.world.OnMap(X, Y)) return 0;
  return OccupantPart(g.world.Cell(X, Y).Occupant, g.effects.AbilityShift);
}

Monster& SlotOf(Game& g, Integer s) { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }

template <class Row, std::size_t N>
const Row* RowOf(const std::array<Row, N>& rows, Integer an) {
  for (const Row& r : rows)
    if (r.an == an) return &r;
  return nullptr;
}

// ---- Buff -----------------------------------------------------------------------

constexpr Integer kBuffTime = 1150;
constexpr Integer kPlayerPractice = 22;
constexpr Integer kFairWindSpell = 13;
constexpr Integer kElementSpell = 56;

struct BuffRow {
  Integer an;
  int effect;
  Term ef, pow, arg;  // drawn in this order
};
constexpr std::array<BuffRow, 15> kBuffRows{{
    {13, EffFairWind, Steps(34, 5, 40, 5), Quot(8, 20), Quot(10, 8)},
    {16, EffHurricaneShield, Steps(21, 5, 160, 4), Quot(4, 6), Quot(8, 9)},
    {17, EffElectricSphere, {10, 1, 6, 0, 7, 1, 0}, Quot(5, 10), Quot(25, 1)},
    // The slowing: a negative speed change, for a foe and for the caster alike.
    {25, EffSpeed, {7, 1, -12, 0, 6, -1, 0}, Quot(4, 10), Steps(14, 5, 100, 4)},
    {27, EffForceField, Fixed(4400), {0, 1, 25, 0, 0, 1, 1.5}, Fixed(0)},
    {28, EffRepelField, Steps(17, 5, 190, 4), Fixed(0), Quot(2, 17)},
    {38, EffTempProtection, Steps(26, 10, 400, 7), Quot(7, 13), Fixed(0)},
    {40, EffFireAura, Steps(30, 5, 300, 6), Quot(4, 6), Fixed(0)},
    {50, EffCatGrace, Steps(30, 5, 300, 10), Quot(20, 9), Fixed(0)},
    {51, EffBearStrength, Steps(30, 5, 300, 10), Quot(20, 9), Fixed(0)},
    {55, EffWoodSkin, Steps(17, 5, 190, 4), Quot(8, 8), Fixed(0)},
    {56, EffElementProtection, Steps(31, 10, 600, 10), Quot(4, 25), Fixed(0)},  // Arg: the element asked for
    {63, EffBrightHalo, {12, 5, 50, 0, 0, 1, 2.25}, Quot(10, 8), Fixed(0)},
    {65, EffEvilProtection, Steps(26, 10, 400, 7), Quot(5, 20), Fixed(0)},
    {69, EffBlessed, Quot(5, 8), Fixed(0), Steps(21, 5, 80, 4)},
}};

// The element protection's answers and the resistances they give.
struct ElementAnswer {
  std::string_view answer;
  Integer element;
};
constexpr Integer kFire = 5;
constexpr std::array<ElementAnswer, 4> kElements{{{"1", kFire}, {"2", 6}, {"3", 7}, {"4", 8}}};

std::string_view WithoutLeadingBlanks(std::string_view s) {
  const std::size_t at = s.find_first_not_of(' ');
  return at == std::string_view::npos ? std::string_view{} : s.substr(at);
}

// Asked before the target is looked at: the question comes even when
// nobody stands there.
Integer AskElement(Game& g) {
  g.window->SetNumberInput("");
  ShowMessage(g, "Ты произносишь заклинание защиты от стихии...", kMsgMoreAfter);
  ShowMessage(g, "Защита от (1)огня, (2)холода, (3)молнии или (4)кислоты?", kMsgTyped);
  // Nothing typed when the wait had no answer: what the box held as the
  // program stopped never reaches the recording, so a replay could not
  // choose it alike.
  const std::string typed = TypedAnswerMissing(g) ? std::string() : g.window->NumberInputText();
  const std::string_view answer = WithoutLeadingBlanks(typed);
  for (const ElementAnswer& e : kElements)
    if (answer == e.answer) return e.element;
  ShowMessage(g, "Что-то непонятно ничегошеньки, пусть для порядка будет огонь.", 0);
  return kFire;
}

void Buff(Game& g, Integer& X, Integer& Y) {
  EffectsState& e = g.effects;
  const BuffRow* row = RowOf(kBuffRows, e.AN);
  if (row == nullptr) return ReportBug(g, "Buff: нет заклинания " + std::to_string(e.AN));
  const Integer P = e.Pow;

  const Integer element = row->an == kElementSpell ? AskElement(g) : 0;
  const Integer ef = Value(g, row->ef, P);
  const Integer pow = Value(g, row->pow, P);
  const Integer arg = row->an == kElementSpell ? element : Value(g, row->arg, P);
  if (row->an == kFairWindSpell) ShowMessage(g, "Ты начинаешь управлять воздухом.", 0);

  const Integer t = TargetAt(g, X, Y);
  if (t == kOccupantPlayer) {
    PlayerData& p = g.player;
    if (p.GetEffect(row->effect) >= 1) {
      ShowMessage(g, "Ничего не произошло.", 0);
    } else {
      e.Cast = kPlayerPractice;
      FinishAbility(g, e.AN, e.ItemP);
      p.Effect(row->effect, ef, pow, arg);
    }
  } else if (t > 0) {
    FinishAbility(g, e.AN, e.ItemP);
    SlotOf(g, t).Effect(row->effect, ef, pow, arg);
  }
  PassTime(g, kBuffTime);
}

// ---- Heal -----------------------------------------------------------------------

constexpr Integer kPoisonCure = 52;

// Sign x RollDice(P \ Div + Dice, Sides) x Mul + PerP x P + Add, then at
// least Floor; Sides 0 rolls nothing.
struct Roll {
  Integer div, dice, sides;
  Integer sign, mul, perP, add;
  Integer floor;
};
constexpr Integer kNoFloor = -32768;

// P \ Div + Add + Over x OneIfPositive(P - From); Div 0 adds no quotient.
struct Plain {
  Integer div, add, over, from;
};

struct HealRow {
  Integer an;
  int effect;
  Roll ef;
  Plain pow, arg;
};
constexpr Roll kNoRoll{0, 0, 0, 1, 1, 0, 0, kNoFloor};
constexpr std::array<HealRow, 5> kHealRows{{
    {23, EffDispel, kNoRoll, {6, 5, 0, 0}, {6, 5, 0, 0}},
    // The delay before the jump; 0 jumps at once.
    {30, EffTeleport, {0, 4, 8, 1, 5, -1, 16, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    // A negative poisoning: it shortens or ends the one running.
    {52, EffPoisoned, {8, 3, 6, -1, 1, 0, -4, kNoFloor}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {62, EffHeal, {25, 1, 6, 1, 1, 0, 4, kNoFloor}, {0, 0, 0, 0}, {0, 0, 2, 80}},
    {66, EffHeal, {12, 1, 8, 1, 1, 0, 10, kNoFloor}, {0, 0, 0, 0}, {8, 8, 0, 0}},
}};

Integer Rolled(Game& g, const Roll& r, Integer P) {
  long long v = Long{r.perP} * P + r.add;
  if (r.sides > 0) {
    const long long n = (r.div > 0 ? P / r.div : 0) + r.dice;
    v += Long{r.sign} * r.mul * RollDice(g, IntegerOf(n), r.sides);
  }
  return IntegerOf(std::max<long long>(v, r.floor));
}

Integer PlainValue(const Plain& v, Integer P) {
  long long out = v.add;
  if (v.div > 0) out += P / v.div;
  if (v.over != 0) out += Long{v.over} * OneIfPositive(IntegerOf(Long{P} - v.from));
  return IntegerOf(out);
}

void Heal(Game& g, Integer& X, Integer& Y) {
  EffectsState& e = g.effects;
  const HealRow* row = RowOf(kHealRows, e.AN);
  if (row == nullptr) return ReportBug(g, "Heal: нет заклинания " + std::to_string(e.AN));
  const Integer P = e.Pow;

  const Integer ef = Rolled(g, row->ef, P);
  const Integer pow = PlainValue(row->pow, P);
  const Integer arg = PlainValue(row->arg, P);
  // Said whoever stands there, even nobody.
  if (row->an == kPoisonCure) ShowMessage(g, "Ты избавляешься от яда в своём организме.", kMsgPlayerEndings);

  const Integer t = TargetAt(g, X, Y);
  if (t == kOccupantPlayer) {
    FinishAbility(g, e.AN, e.ItemP);
    g.player.Effect(row->effect, ef, pow, arg);
  } else if (t > 0) {
    FinishAbility(g, e.AN, e.ItemP);
    SlotOf(g, t).Effect(row->effect, ef, pow, arg);
  }
}

}  // namespace

void RegisterEnchantments(Game& g) {
  g.effects.Abilities.Register("Buff", [&g](Integer& X, Integer& Y) { Buff(g, X, Y); });
  g.effects.Abilities.Register("Heal", [&g](Integer& X, Integer& Y) { Heal(g, X, Y); });
}

}  // namespace mv
