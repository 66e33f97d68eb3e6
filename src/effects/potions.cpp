// The potions: what each does when drunk (UseMode 1, the potion in CurItem,
// already taken from the pack) and when poured over items (UseMode 2, the
// wetted items in OtherItem, which the dip verb puts back afterwards).  The
// potion's blessing picks the column of its numbers: cursed, uncursed,
// blessed.  A blessing outside those three, which only damaged data holds,
// reads as uncursed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/events.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/random.h"
#include "effects/item_ops.h"
#include "effects/potion_ends.h"
#include "player/player.h"

namespace mv {

namespace {

constexpr Byte kDrinking = 1;
constexpr Byte kDipping = 2;

// The kinds some potions tell apart.
constexpr Integer kWeakHealing = 30;
constexpr Integer kStrongHealing = 65;
constexpr Integer kFireResistance = 146;
constexpr Integer kColdResistance = 165;
constexpr Integer kManaRegeneration = 166;
constexpr Integer kHealthRegeneration = 168;

constexpr int kDamageFire = 5;
constexpr int kDamageCold = 6;
constexpr int kSpecialParalysis = 2;
constexpr int kSpecialConfusion = 4;

// The affixes a dip brands a weapon with, and the weapons that take them:
// those of an affix group below this.
constexpr Byte kPoisonBrand = 52;
constexpr Byte kParalysisBrand = 53;
constexpr Byte kBrandableGroups = 12;

constexpr int kRaiseText = 450;  // + attribute
constexpr int kLossText = 460;   // + attribute

// ---- Shared steps -----------------------------------------------------------

// 0 cursed, 1 uncursed, 2 blessed.
std::size_t Column(Byte blessing) { return blessing <= kBlessed ? blessing : kUncursed; }
std::size_t PotionColumn(const Game& g) { return Column(g.items.CurItem.Blessing); }

// Int(r x n), the product taken in single precision.
Long IntR(Game& g, int n) { return IntFloor(g.rng.Rnd() * static_cast<Single>(n)); }

// A number of the form Int(r x spread) x step + base.
struct Drawn {
  int spread;
  int step;
  int base;
};
Long Draw(Game& g, const Drawn& d) { return IntR(g, d.spread) * d.step + d.base; }

// The player now knows the potion's kind.
void MarkKind(Game& g) {
  const Integer k = g.items.CurItem.Kind;
  if (k >= 1 && k <= kItemKindCount) g.items.ItemKindTable[static_cast<std::size_t>(k)].Identified = 1;
}
void MarkIfNoticed(Game& g) {
  if (g.core.EffectNoticed == 1) MarkKind(g);
}

void Say(Game& g, const std::string& text) { ShowMessage(g, text, 0); }

// A resistance that lasts: raised by its amount, with an event that lowers it
// again after its duration.  While one of the same kind and index is still
// running, the new potion only makes it last half its own duration longer.
struct TimedResistance {
  int amount;
  Drawn duration;
};
enum class Resisted { Damage, Special };  // Player.Res and "RemRes", Player.ResSpc and "RemResSpc"
void ApplyTimedResistance(Game& g, Resisted what, int index, const TimedResistance& t) {
  const bool special = what == Resisted::Special;
  const std::string_view name = special ? "RemResSpc" : "RemRes";
  const Long duration = Draw(g, t.duration);
  const Integer amount = IntegerOf(t.amount);
  EventQueue& q = EventQueueOf(g, kGlobalQueue);
  if (const Integer running = FindEvent(g, name, -1, 1, kGlobalQueue, static_cast<Integer>(index)); running != 0) {
    TimedEvent& e = q[running];
    e.Time = static_cast<Long>(std::min<long long>(static_cast<long long>(e.Time) + duration / 2, INT32_MAX));
    return;
  }
  const int before = q.UBound();
  AddEvent(g, name, duration, -1, static_cast<Integer>(index), amount, 0, kGlobalQueue);
  // A full queue takes no end, and a resistance without one would stay for good.
  if (q.UBound() == before) return;
  if (special)
    g.player.ResSpc(index, amount);
  else
    g.player.Res(index, amount);
}

// The chance of a dip: slope x Luck + base, in single precision.
struct Chance {
  Single slope;
  Single base;
};
Single DipChance(const Game& g, const std::array<Chance, 3>& column) {
  const Chance& c = column[PotionColumn(g)];
  return c.slope * static_cast<Single>(g.player.Luck()) + c.base;
}
constexpr std::array<Chance, 3> kPoisonChance{{{0.04f, 0.3f}, {0.04f, 0.75f}, {0.05f, 1.0f}}};
constexpr std::array<Chance, 3> kParalysisChance{{{0.04f, 0.2f}, {0.04f, 0.4f}, {0.05f, 0.6f}}};

// What a dip acts on: the wetted items, their kind and the title the dip
// verb printed for them.
ItemRecord& Wetted(Game& g) { return g.items.OtherItem; }
const ItemKind& WettedKind(const Game& g) { return g.items.Kind(g.items.OtherItem.Kind); }
const std::string& Title(const Game& g) { return g.items.DipTitle; }

// The dip of a potion that does nothing to what it wets.
void Soak(Game& g) { Say(g, Title(g) + " намокает."); }

bool Brandable(const Game& g) {
  const ItemKind& k = WettedKind(g);
  return k.ItemClass == kClassWeapon && k.Skill < kBrandableGroups;
}

// ---- Healing ------------------------------------------------------------------

// HP += Int(r x spread + base + share x HPMax), then the drain falls by drain.
struct Healing {
  Single spread;
  Single base;
  double share;
  Integer drain;
};
constexpr std::array<Healing, 3> kWeakHeal{{{7, 6, 0.05, 0}, {15, 31, 0.11, 0}, {26, 52, 0.22, -1}}};
constexpr std::array<Healing, 3> kStrongHeal{{{12, 10, 0.11, 0}, {28, 47, 0.18, -1}, {47, 84, 0.33, -2}}};
// The strong potion at full health: HPMax += Int(r x spread) + base (no draw
// for a spread of 0), then the drain falls by drain.
struct Growth {
  int spread;
  int base;
  Integer drain;
};
constexpr std::array<Growth, 3> kStrongGrowth{{{0, 1, -3}, {3, 2, -7}, {4, 5, -15}}};

void DrinkHeal(Game& g) {
  PlayerData& p = g.player;
  const Integer kind = g.items.CurItem.Kind;
  const std::size_t col = PotionColumn(g);
  const bool hurt = p.HP() < p.HPMax();
  if (kind == kWeakHealing && !hurt) {
    Say(g, "Ничего не произошло.");
    return;
  }
  MarkKind(g);
  if (kind != kWeakHealing && kind != kStrongHealing) return;
  if (hurt) {
    const Healing& h = (kind == kWeakHealing ? kWeakHeal : kStrongHeal)[col];
    const Single r = g.rng.Rnd();
    p.HP(IntegerOf(IntFloor(static_cast<double>(r * h.spread + h.base) + h.share * p.HPMax())));
    if (h.drain != 0) p.HPDrain(h.drain);
  } else {
    const Growth& m = kStrongGrowth[col];
    const Long gain = (m.spread > 0 ? IntR(g, m.spread) : 0) + m.base;
    p.HPMax(IntegerOf(gain));
    p.HPDrain(m.drain);
  }
  Say(g, kind == kWeakHealing ? "Твои раны залечиваются." : "Твоё здоровье улучшается.");
}

// Healing freshens food.
void DipHeal(Game& g) {
  if (WettedKind(g).ItemClass != kClassFood) {
    Soak(g);
    return;
  }
  Say(g, Title(g) + " выглядит гораздо свежее.");
  Wetted(g).Blessing = kBlessed;
  Wetted(g).Known |= kKnowBlessing;
}

// ---- Water ------------------------------------------------------------------------

void DrinkWater(Game& g) {
  PlayerData& p = g.player;
  switch (PotionColumn(g)) {
    case kCursed: {
      Say(g, "Гнилая вода обжигает тебе горло.");
      const Single r = g.rng.Rnd();
      if (r < 0.34f && p.Luck() >= 0) {
        p.Luck(IntegerOf(-(IntR(g, 3) + 1)));
        Say(g, "Ты чувствуешь, что что-то с тобой не так.");
      }
      break;
    }
    case kBlessed: {
      Say(g, "Невероятно чистая и прохладная вода освежает тебя.");
      const Single r = g.rng.Rnd();
      if (r < 0.34f && p.Luck() < 0) {
        p.Luck(IntegerOf(IntR(g, 3) + 1));
        Say(g, "Ты чувствуешь себя избавившимся от чего-то плохого.");
      }
      break;
    }
    default: Say(g, "Обычная вода."); break;
  }
}

// Holy and foul water bless and curse; plain water only wets.
void DipWater(Game& g) {
  const std::size_t col = PotionColumn(g);
  if (col == kUncursed) {
    Soak(g);
    return;
  }
  Say(g, Title(g) + (col == kCursed ? " окружается красным свечением." : " окружается синим свечением."));
  Wetted(g).Blessing = col == kCursed ? kCursed : kBlessed;
  Wetted(g).Known |= kKnowBlessing;
}

// ---- Poison and its cure ------------------------------------------------------------

// The missiles that soak up poison, and what they become.
struct PoisonedMissile {
  std::array<Integer, 3> plain;  // 0: no further kind
  Integer poisoned;
  const char* soaked;
};
constexpr std::array<PoisonedMissile, 3> kPoisonedMissiles{{
    {{36, 0, 0}, 244, "Дротики впитали яд."},
    {{99, 208, 209}, 246, "Стрелы впитали яд."},
    {{104, 210, 211}, 247, "Болты впитали яд."},
}};

constexpr std::array<int, 3> kCurePower{45, 90, 200};

void DrinkCurePoison(Game& g) {
  PlayerData& p = g.player;
  if (p.GetEffect(EffectId::EffPoisoned) < 1) {
    Say(g, "Ты выпил зелье, но не заметил никакого эффекта.");
    return;
  }
  MarkKind(g);
  Say(g, "Действие яда ослабевает.");
  p.Effect(EffectId::EffPoisoned, IntegerOf(-kCurePower[PotionColumn(g)]), 0, 0);
}

// A cure takes the poison out of poisoned missiles; they come back as the
// first kind of their family.
void DipCurePoison(Game& g) {
  ItemRecord& it = Wetted(g);
  for (const PoisonedMissile& m : kPoisonedMissiles) {
    if (it.Kind != m.poisoned) continue;
    if (g.rng.Rnd() < DipChance(g, kPoisonChance)) {
      Say(g, "Яд растворился.");
      it.Kind = m.plain[0];
    } else {
      Say(g, "Яд не растворился.");
    }
    return;
  }
  Soak(g);
}

constexpr std::array<Drawn, 3> kPoisonAmount{{{10, 1, 28}, {20, 1, 42}, {30, 1, 58}}};

void DrinkPoison(Game& g) {
  const Long amount = Draw(g, kPoisonAmount[PotionColumn(g)]);
  g.core.PoisonerName = FixedName("МуууМууу");
  g.player.Effect(EffectId::EffPoisoned, IntegerOf(amount), 40, 0);
  MarkIfNoticed(g);
}

void DipPoison(Game& g) {
  ItemRecord& it = Wetted(g);
  for (const PoisonedMissile& m : kPoisonedMissiles) {
    if (std::find(m.plain.begin(), m.plain.end(), it.Kind) == m.plain.end() || it.Kind == 0) continue;
    if (g.rng.Rnd() < DipChance(g, kPoisonChance)) {
      Say(g, m.soaked);
      it.Kind = m.poisoned;
    } else {
      Say(g, "Яд не впитался.");
    }
    return;
  }
  if (!Brandable(g)) {
    Soak(g);
    return;
  }
  if (g.rng.Rnd() < DipChance(g, kPoisonChance)) {
    Say(g, Title(g) + " впитывает яд.");
    it.Prefix = kPoisonBrand;
    it.Known |= kKnowAffixes;
  } else {
    Say(g, "Яд не впитался.");
  }
}

// ---- Paralysis, confusion and their wards --------------------------------------------

constexpr std::array<Drawn, 3> kParalysisTime{{{26, 5, 160}, {36, 5, 220}, {51, 5, 300}}};

void DrinkParalyze(Game& g) {
  const Long ticks = Draw(g, kParalysisTime[PotionColumn(g)]);
  g.player.Effect(EffectId::EffParalysed, IntegerOf(ticks), 0, 0);
  MarkIfNoticed(g);
}

void DipParalyze(Game& g) {
  if (!Brandable(g)) {
    Soak(g);
    return;
  }
  if (g.rng.Rnd() < DipChance(g, kParalysisChance)) {
    Say(g, Title(g) + " на пару секунд начинает искриться зелёными молниями.");
    Wetted(g).Prefix = kParalysisBrand;
    Wetted(g).Known |= kKnowAffixes;
  } else {
    Say(g, "Сверкнула зелёная молния, но больше ничего не произошло.");
  }
}

constexpr std::array<TimedResistance, 3> kConfusionWard{{{20, {41, 5, 200}}, {40, {51, 5, 350}}, {75, {61, 5, 500}}}};
constexpr std::array<TimedResistance, 3> kParalysisWard{{{50, {11, 5, 250}}, {75, {16, 5, 350}}, {100, {21, 5, 450}}}};

void DrinkCureConfusion(Game& g) {
  g.player.Effect(EffectId::EffConfused, -1, 0, 0);
  if (g.core.EffectNoticed == 1)
    MarkKind(g);
  else
    Say(g, "Ничего не происходит.");
  ApplyTimedResistance(g, Resisted::Special, kSpecialConfusion, kConfusionWard[PotionColumn(g)]);
}

void DrinkParalysisWard(Game& g) {
  Say(g, "Ты чувствуешь себя очень гибким и бодрым!");
  ApplyTimedResistance(g, Resisted::Special, kSpecialParalysis, kParalysisWard[PotionColumn(g)]);
}

// ---- Resistances and regeneration --------------------------------------------------------

constexpr std::array<TimedResistance, 3> kElementWard{{{7, {11, 5, 250}}, {14, {16, 5, 350}}, {20, {21, 5, 450}}}};

void DrinkResistance(Game& g) {
  MarkKind(g);
  int type = 0;
  switch (g.items.CurItem.Kind) {
    case kFireResistance:
      Say(g, "Ты чувствуешь себя огнеупорным!");
      type = kDamageFire;
      break;
    case kColdResistance:
      Say(g, "Ты чувствуешь себя нечувствительным к холоду!");
      type = kDamageCold;
      break;
    default: return;  // another kind names no element
  }
  ApplyTimedResistance(g, Resisted::Damage, type, kElementWard[PotionColumn(g)]);
}

constexpr std::array<int, 3> kRegenDelta{-6, 6, 12};

void DrinkRegeneration(Game& g) {
  PlayerData& p = g.player;
  MarkKind(g);
  const int delta = kRegenDelta[PotionColumn(g)];
  switch (g.items.CurItem.Kind) {
    case kHealthRegeneration:
      Say(g, delta < 0 ? "Твоя кровь начинает течь медленнее." : "Твоя кровь начинает течь быстрее.");
      p.RegenRate = IntegerOf(Long{p.RegenRate} + delta);
      break;
    case kManaRegeneration:
      Say(g, delta < 0 ? "Твои медитативные способности ухудшаются." : "Твои медитативные способности улучшаются.");
      p.ManaRate = IntegerOf(Long{p.ManaRate} + delta);
      break;
    default: break;
  }
}

// ---- Speed and blindness ----------------------------------------------------------------

// A cursed speed potion slows.
constexpr std::array<Drawn, 3> kSpeedChange{{{11, 1, -25}, {7, 1, 23}, {11, 1, 45}}};
constexpr std::array<Drawn, 3> kSpeedTime{{{24, 10, 270}, {18, 10, 200}, {19, 10, 160}}};
constexpr std::array<Drawn, 3> kBlindTime{{{100, 5, 1070}, {150, 5, 1600}, {200, 5, 2300}}};

void DrinkSpeed(Game& g) {
  const std::size_t col = PotionColumn(g);
  const Long change = Draw(g, kSpeedChange[col]);
  const Long ticks = Draw(g, kSpeedTime[col]);
  g.player.Effect(EffectId::EffSpeed, IntegerOf(change), 40, IntegerOf(ticks));
  MarkIfNoticed(g);
}

void DrinkBlindness(Game& g) {
  const Long ticks = Draw(g, kBlindTime[PotionColumn(g)]);
  g.player.Effect(EffectId::EffBlinded, IntegerOf(ticks), -1, 0);
  MarkIfNoticed(g);
}

// ---- Dispelling -------------------------------------------------------------------------

// The chances, in twentieths, that the dispel ends a helpful and a harmful effect.
struct DispelOdds {
  Integer helpful;
  Integer harmful;
};
constexpr std::array<DispelOdds, 3> kDispelOdds{{{18, 4}, {12, 12}, {3, 20}}};

void DrinkDispel(Game& g) {
  Say(g, "Вокруг тебя появляются серые искры.");
  const DispelOdds& d = kDispelOdds[PotionColumn(g)];
  g.player.Effect(EffectId::EffDispel, 0, d.helpful, d.harmful);
}

// Dispelling strips the affixes.
void DipDispel(Game& g) {
  Say(g, Title(g) + " на пару секунд искрится серой пылью.");
  Wetted(g).Prefix = 0;
  Wetted(g).Suffix = 0;
}

// ---- Attributes --------------------------------------------------------------------------

constexpr std::array<int, 3> kAttributeChange{-1, 1, 2};

void DrinkAllAttributes(Game& g) {
  MarkKind(g);
  const std::size_t col = PotionColumn(g);
  const int text = col == kCursed ? kLossText : kRaiseText;
  for (int a = 0; a < kAtrCount; ++a) {
    Say(g, g.strings.Get(text + a));
    g.player.Atr(a, kAtrBase, IntegerOf(kAttributeChange[col]));
  }
}

// Restoration gives back up to R points of one lost attribute, the one
// drawn by the size of its loss, and lowers the drain by H.
struct Restoration {
  Integer points;
  Integer drain;
};
constexpr std::array<Restoration, 3> kRestoration{{{3, 10}, {6, 20}, {10, 30}}};

void DrinkRecovery(Game& g) {
  PlayerData& p = g.player;
  const Restoration& rest = kRestoration[PotionColumn(g)];
  IntList lost, weights;
  for (int a = 0; a < kAtrCount; ++a) {
    const Integer loss = p.Atr(a, kAtrLoss);
    if (loss < 0) {
      AppendInts(lost, a);
      AppendInts(weights, -Long{loss});
    }
  }
  if (lost.UBound() == 0) {
    Say(g, "Ничего не происходит.");
  } else {
    MarkKind(g);
    const Integer a = WeightedPick(g, lost, weights, 0);
    const Integer loss = p.Atr(a, kAtrLoss);
    p.Atr(a, kAtrLoss, MinInt(rest.points, IntegerOf(-Long{loss})));
    Say(g, g.strings.Get(kRaiseText + a));
  }
  if (p.HPDrain() != 0) MarkKind(g);
  p.HPDrain(IntegerOf(-Long{rest.drain}));
}

// ---- Celery -------------------------------------------------------------------------------

// Its strength D (dice + bonus), the satiety each vomiting costs and the
// confusion's length.  Blessings 3..5 are the celery's own marks for 0..2.
struct CeleryRow {
  Integer dice;
  Integer sides;
  Integer bonus;
  Integer hungerLoss;
  Integer confusion;
};
constexpr std::array<CeleryRow, 3> kCelery{{{2, 6, 2, 330, 300}, {4, 7, 3, 460, 450}, {6, 8, 4, 670, 600}}};
constexpr int kVomitings = 3;

std::size_t CeleryColumn(Byte blessing) {
  return blessing >= 3 && blessing <= 5 ? static_cast<std::size_t>(blessing - 3) : Column(blessing);
}

void DrinkCelery(Game& g) {
  PlayerData& p = g.player;
  const CeleryRow& c = kCelery[CeleryColumn(g.items.CurItem.Blessing)];
  const Integer strength = IntegerOf(Long{RollDice(g, c.dice, c.sides)} + c.bonus);
  for (int n = 1; n <= kVomitings; ++n) {
    if (static_cast<Single>(strength) / 12.0f > g.rng.Rnd())
      AddEvent(g, "Rvota", IntR(g, 7) * 10 + 130 * n, c.hungerLoss, 34, 6, -3, kGlobalQueue);
  }
  Say(g, "По всему твоему нутру растекается что-то липкое, противное и вязкое.");
  Say(g, "Глаза застилает зелёная плёнка.");
  p.Effect(EffectId::EffConfused, c.confusion, 50, 0);
  p.HPDrain(strength);
}

// ---- The members -------------------------------------------------------------------------

struct PotionMember {
  std::string_view name;
  void (*drink)(Game&);
  void (*dip)(Game&);  // nullptr: the potion only wets
};
void DrinkNothing(Game&) {}

constexpr std::array<PotionMember, 16> kPotionMembers{{
    {"pHeal", DrinkHeal, DipHeal},
    {"qWater", DrinkWater, DipWater},
    {"pCurePoison", DrinkCurePoison, DipCurePoison},
    {"BoostSpeed", DrinkSpeed, nullptr},
    {"Poison", DrinkPoison, DipPoison},
    {"CureConfuz", DrinkCureConfusion, nullptr},
    {"Paralyze", DrinkParalyze, DipParalyze},
    {"pBlind", DrinkBlindness, nullptr},
    {"SeldPot", DrinkCelery, nullptr},
    {"ParalyzWard", DrinkParalysisWard, nullptr},
    {"IncrRes", DrinkResistance, nullptr},
    {"pDispel", DrinkDispel, DipDispel},
    {"IncrRegen", DrinkRegeneration, nullptr},
    {"pGAtr", DrinkAllAttributes, nullptr},
    {"Recovery", DrinkRecovery, nullptr},
    {"pff", DrinkNothing, nullptr},
}};
static_assert(kPotionMembers.size() == 16);

void UsePotion(Game& g, const PotionMember& m, Byte MMM) {
  if (MMM == kDrinking) {
    m.drink(g);
  } else if (MMM == kDipping) {
    if (m.dip != nullptr)
      m.dip(g);
    else
      Soak(g);
  } else {
    // The healing potion says it with one more letter.
    Say(g, m.name == "pHeal" ? "Зелья нужно пииииить!" : "Зелья нужно пиииить!");
  }
}

}  // namespace

void RegisterPotions(Game& g) {
  for (const PotionMember& m : kPotionMembers)
    g.effects.Ops.Register(m.name, [&g, &m](Byte MMM) { UsePotion(g, m, MMM); });
  RegisterPotionEnds(g);
}

}  // namespace mv
