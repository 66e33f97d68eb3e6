#include "core/formulas.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/game.h"

namespace mv {

namespace {

// LuckRnd(0): the plain generator draw, unbent by luck.
Single PlainDraw(Game& g) { return g.rng.Rnd(); }

Integer ClampToInteger(Long v) { return static_cast<Integer>(std::clamp<Long>(v, -32768, 32767)); }

}  // namespace

Integer ArmourReduce(Long d, Integer Armour) {
  Long result;
  if (Armour < 0) {
    // Each point of negative armour adds 2.5 % damage.
    result = RoundEven((1.0 + 0.025 * std::abs(Long{Armour})) * d);
  } else if (Armour <= RoundEven(0.4 * d)) {
    // Armour absorbs fully up to 40 % of the roll.
    result = d - Armour;
  } else {
    // Beyond that it counts half against the remaining 60 %, and what is left
    // beyond half of the remainder counts a quarter against the last 30 %.
    Long c = RoundEven((Armour - 0.4 * d) / 2.0);
    Long r = RoundEven(0.6 * d);
    if (2 * c > r) {
      const Long m = RoundEven(r / 2.0);
      c = RoundEven((c - m) / 2.0);
      r = m;
    }
    result = r - c;
  }
  return ClampToInteger(std::max<Long>(result, 0));
}

Integer RollDamage(Game& g, Integer DMin, Integer DMax, Integer Armour) {
  Long d = DMin;
  if (DMax != DMin) {
    const Single r = PlainDraw(g);
    d = DMin + IntFloor(r * static_cast<Single>(Long{DMax} - DMin + 1));
  }
  return ArmourReduce(d, Armour);
}

void CriticalMod(Game& g, Byte DType, Single& Mult, Integer& Armour, Long& HitFlags) {
  HitFlags |= kHitCritical;
  switch (DType) {
    case kDamagePierce: {
      const Single r = PlainDraw(g);
      if (r < 0.5f) {  // a weak spot: armour ignored
        Mult += 0.5f;
        HitFlags |= kHitArmourIgnored;
        Armour = 0;
      } else {
        Mult += 0.9f;
      }
      break;
    }
    case kDamageSlash: {
      const Single r = PlainDraw(g);
      if (r < 0.3f) {
        Mult += 0.5f;
        HitFlags |= kHitArmourIgnored;
        Armour = 0;
      } else {
        Mult += 1.0f;
      }
      break;
    }
    case kDamageCrush:
      Mult += 1.25f;
      break;
    default:
      Mult += 1.0f;
      break;
  }
}

namespace {

// One wording: the text before the target and the text after it.
struct VerbForm {
  const char* before;
  const char* after;
};

// A natural attack's wording.  With chance > 0 one draw below `chance` takes
// `first`, otherwise `second`; with chance 0 `first` is taken without a draw.
struct AttackWording {
  float chance;
  VerbForm first;
  VerbForm second;
};

constexpr std::array<AttackWording, 15> kAttackWordings{{
    {0.75f, {"ударил\\а ", ""}, {"стукнул\\а ", ""}},
    {0.0f, {"укусил\\а ", ""}, {}},
    {0.6f, {"поцарапал\\а ", ""}, {"ударил\\а ", " когтями"}},
    {0.5f, {"укусил\\а ", ""}, {"ударил\\а ", " когтями"}},
    {0.5f, {"ударил\\а ", " хвостом"}, {"хлестнул\\а ", " хвостом"}},
    {0.0f, {"ужалил\\а ", ""}, {}},
    {0.0f, {"коснул\\с ", ""}, {}},
    {0.0f, {"ударил\\а ", " клешнёй"}, {}},
    {0.5f, {"ударил\\а ", " щупальцем"}, {"хлестнул\\а ", " щупальцем"}},
    {0.0f, {"пнул\\а ", ""}, {}},
    {0.5f, {"ударил\\а ", " рогами"}, {"боднул\\а ", ""}},
    {0.0f, {"схватил\\а ", " "}, {}},
    {0.0f, {"укусил\\а ", " жвалами"}, {}},
    {0.5f, {"уколол\\а ", " веткой"}, {"хлестнул\\а ", " веткой"}},
    {0.5f, {"ударил\\а ", " бивнями"}, {"боднул\\а ", " бивнями"}},
}};
static_assert(kAttackWordings.size() == 15, "natural attack types are 0..14");

}  // namespace

std::string AttackVerb(Game& g, const std::string& Target, Integer AttackType) {
  if (AttackType < 0 || AttackType >= static_cast<Integer>(kAttackWordings.size())) {
    return "пукнул\\а в " + Target + " |r(ОШИБКА!!!)";
  }
  const AttackWording& w = kAttackWordings[static_cast<std::size_t>(AttackType)];
  const VerbForm* form = &w.first;
  if (w.chance > 0.0f) {
    const Single r = PlainDraw(g);
    if (!(r < w.chance)) form = &w.second;
  }
  return std::string(form->before) + Target + form->after;
}

Single SkillRate(const SkillLearning& rec, Integer A1, Integer A2, Byte Skill) {
  const Integer s = Wrap16((Long{A1} - 30) * rec.Weight1 + (Long{A2} - 30) * rec.Weight2);
  Long v = rec.Base + IntFloor(s * 0.1);
  if (v < 800) v = (v + 800) / 2;  // low values are pulled halfway toward 800
  // The divisor steps up every fourth whole level.
  const Long quarters = IntFloor(static_cast<double>(rec.Level) * 0.25);
  double rate = static_cast<double>(v) / ((static_cast<double>(quarters) + 1.0) * 5000.0);
  rate = static_cast<double>(RoundEven(rate * 10000.0)) / 10000.0;
  if (IntFloor(rec.Level) < 2 && Skill >= kFirstMagicSkill && Skill <= kLastMagicSkill) rate *= 0.75;
  return static_cast<Single>(rate);
}

Single SkillRate(Game& g, const SkillLearning& rec, Byte Skill) {
  constexpr int kTotal = 1;
  return SkillRate(rec, g.player.Atr(rec.Attr1, kTotal), g.player.Atr(rec.Attr2, kTotal), Skill);
}

Single SkillRate(Game& g, Integer Skill) {
  if (Skill < 1 || Skill > kSkillCount) return 0.0f;
  const mv::Skill& s = g.records.SkillTable[static_cast<std::size_t>(Skill)];
  const SkillLearning rec{s.Attr1, s.Weight1, s.Attr2, s.Weight2, s.Base, s.Level};
  return SkillRate(g, rec, static_cast<Byte>(Skill));
}

}  // namespace mv
