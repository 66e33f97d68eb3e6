// Making a monster from its kind, and a unique from a monster of its base kind.
#include <cmath>

#include "combat/monster.h"
#include "content/item_kinds.h"
#include "content/textdata.h"
#include "core/game.h"
#include "core/random.h"
#include "core/random_content.h"
#include "platform/text.h"

namespace mv {

namespace {
constexpr Long kTraitBlinker = 1024;
constexpr Long kTraitFireAura = 131072;
constexpr Long kClassArcher = 1;  // ammunition must fit the launcher carried
constexpr int kEffFireAura = 27;
constexpr int kAmmoSlot = 14;
constexpr int kLauncherSlot = 13;
constexpr int kPackSlot = 20;  // what is worn nowhere is carried
constexpr Long kUniqueFirstEffects = 4;  // both extra effects on the first attack
constexpr Long kUniqueBlinker = 2;
constexpr std::size_t kUniqueNameWidth = 20;
constexpr const char* kUniqueNamesFile = "Texts.dat";

// What RandItemKind is asked for one equipment ClassCode.
struct ItemRequest {
  Byte ClassCode = 0;
  Byte Key1 = 0;
  Byte Key2 = 0;
};
constexpr ItemRequest kAnyClass{60, 0, 0};

// Codes 0..24: any class; classes 0..9; weapons of skill 1..11; rings,
// amulets and the third ring slot.
constexpr std::array<ItemRequest, 25> kGearRequests = [] {
  std::array<ItemRequest, 25> t{};
  t[0] = kAnyClass;
  for (int c = 1; c <= 10; ++c) t[static_cast<std::size_t>(c)] = {static_cast<Byte>(c - 1), 0, 0};
  for (int c = 11; c <= 21; ++c) t[static_cast<std::size_t>(c)] = {0, 0, static_cast<Byte>(c - 10)};
  t[22] = {3, 8, 0};
  t[23] = {3, 2, 0};
  t[24] = {3, 10, 0};
  return t;
}();
static_assert(kGearRequests.size() == 25);

// The player's book weight is not known to monsters' gear: books come only
// from the fixed kinds of a monster's equipment.
constexpr Byte kGearBookWeight = 0;

// A roll of Min..Max from one draw already made.
Long RollFrom(Single r, Long min, Long max) {
  return IntFloor(static_cast<double>(r * static_cast<Single>(max - min + 1))) + min;
}

}  // namespace

// The item kind of a gear entry: its own, or a random one by its ClassCode;
// 0 when there is none.
static Integer GearKind(Game& g, const GearEntry& e) {
  if (e.Kind != 0) return e.Kind;
  if (e.ClassCode >= kGearRequests.size()) return 0;
  const ItemRequest& q = kGearRequests[e.ClassCode];
  return RandItemKind(g, e.LevelMin, e.LevelMax, q.ClassCode, q.Key1, q.Key2, 0, kGearBookWeight);
}

static ItemRecord GearItem(Game& g, const GearEntry& e, Integer kind, Long count) {
  return GenItem(g, kind, kRollBlessing, count, e.Material, 0, 0, e.Prefix, e.Suffix, 0);
}

bool Monster::Create(Integer NewTip, Integer NewX, Integer NewY) {
  Game& g = *game_;
  if (NewTip < 1 || NewTip > kMonsterKindCount ||
      static_cast<std::size_t>(NewTip) >= g.content.MonsterKinds.kinds.size()) {
    g.frontend.MessageBox("Ну что за безобразие!", "Морвольт", forms::BoxButtons::Ok, forms::BoxIcon::Warning);
    return false;
  }
  const MonsterKind& K = g.content.MonsterKinds[NewTip];
  Energy = 0;
  Ride = 0;
  AIState = 2;
  SetAI(2, AIOListOf({255, 255}));
  Tip = NewTip;
  Image = K.Image;
  X = NewX;
  Y = NewY;
  Blocks = 75;
  ShieldEV = 0;
  for (int a = 0; a <= 7; ++a) Atr(a, K.Atr[static_cast<std::size_t>(a)]);
  for (int i = 1; i <= 10; ++i) Res(i, K.Res[static_cast<std::size_t>(i)]);
  for (int i = 1; i <= 6; ++i) ResSpc(i, K.ResSpc[static_cast<std::size_t>(i)]);

  // The stored attributes, not clamped at 0.
  const double DX = Atrs[3];
  const double TO = Atrs[4];
  const double AG = Atrs[5];
  const double PE = Atrs[7];
  ToHitBase = Wrap16(RoundEven((DX * 0.125) * (DX * 0.125) + DX * 0.67 + 8));
  Single r = g.rng.Rnd();
  const Long hp = RollFrom(r, 0, K.HPRandom) + IntFloor(TO * 4) + K.HPBase;
  if (hp <= 0) {
    // A kind without hit points would die half made; the slot stays free.
    // Its cell is written only once creation has worked, so freeing the slot
    // must not take it off a cell it never stood on.
    X = 0;
    Y = 0;
    Destroy();
    return false;
  }
  HPMax(Wrap16(hp));
  r = g.rng.Rnd();
  const double ag = (AG + 120) / 27;
  EvasionBase = Wrap16(RoundEven(ag * ag + AG * 0.35 - 9) + RollFrom(r, 0, K.EvasionRandom) + K.EvasionBase + 8);
  r = g.rng.Rnd();
  SpeedBase = Wrap16(RollFrom(r, 0, K.SpeedRandom) + IntFloor(AG * 0.3 + 92) + K.SpeedBase);
  // A negative perception sees nothing rather than a square root of it.
  Elk = PE > 0 ? static_cast<Integer>(RoundEven(2 * std::sqrt(PE * 0.5))) : Integer{0};
  RegenRate = K.RegenRate;
  MoveEC = K.MoveEC;
  CritEV = K.CritEV;
  r = g.rng.Rnd();
  ToHitBonus = Wrap16(Long{ToHitBonus} + RollFrom(r, 0, K.ToHitRandom) + K.ToHitBase);

  SetAttack(K.Attacks[1], 0);
  if ((K.TraitBits & kTraitBlinker) != 0) Blinker = 1;
  if ((K.TraitBits & kTraitFireAura) != 0) EffectCounters[kEffFireAura] = 10;
  if (K.Attacks[2].Tipe > 0) SetAttack(K.Attacks[2], 1);

  for (int s = 1; s <= kGearSlots; ++s) {
    const auto& alts = K.Equipment[static_cast<std::size_t>(s)];
    IntList choices;
    IntList chances;
    for (int a = 1; a <= kGearAlternatives; ++a) {
      const GearEntry& e = alts[static_cast<std::size_t>(a)];
      if (e.Chance == 0) continue;
      if (s == kAmmoSlot && (K.ClassBits & kClassArcher) != 0 && !AmmoMatch(g, e.Kind, Slots[kLauncherSlot].Kind))
        continue;
      AppendInts(choices, a);
      AppendInts(chances, e.Chance);
    }
    const Integer a = PercentPick(g, choices, chances);
    if (a < 1 || a > kGearAlternatives) continue;
    const GearEntry& e = alts[static_cast<std::size_t>(a)];
    const Integer kind = GearKind(g, e);
    r = g.rng.Rnd();  // the count's draw, made even when no kind fits
    if (kind <= 0) continue;
    const Long count = RollFrom(r, e.CountMin, e.CountMax);
    SetSlotItem(s, GearItem(g, e, kind, count));
  }
  return true;
}

void Monster::Unique(Integer NewTip) {
  Game& g = *game_;
  if (Tip == 0 || NewTip < 1 || NewTip > kUniqueCount) return;
  const UniqueKind& U = g.content.Uniques[NewTip];
  const auto& D = U.Deltas;
  UnikTip = NewTip;
  Image = U.Image;
  HPMax(D[1]);
  if (Tip == 0) return;  // the change killed it: nothing is left to change
  Evasion(D[2]);
  Weapon.CW = 0;
  Weapon.ToHit(D[3]);
  Weapon.ExtraDmg(D[8]);
  Weapon.CW = 1;
  Weapon.ToHit(D[10]);
  Weapon.ExtraDmg(D[9]);
  Speed(D[4]);
  RegenRate = Wrap16(Long{RegenRate} + D[6]);
  CritEV = Wrap16(Long{CritEV} + D[5]);
  MoveEC = Wrap16(Long{MoveEC} + D[7]);
  Atr(7, D[12]);
  for (int i = 1; i <= 10; ++i) Res(i, U.Res[static_cast<std::size_t>(i)]);
  for (int i = 1; i <= 6; ++i) ResSpc(i, U.ResSpc[static_cast<std::size_t>(i)]);

  auto extra = [&](Byte slot, Byte entry, int e) {
    Weapon.CW = slot;
    const auto k = static_cast<std::size_t>(e);
    Weapon.SetEffect(entry, U.HEff[k], U.HCh[k], U.HArg[k], U.HPow[k], U.H1[k], U.H2[k]);
  };
  if ((U.Flags & kUniqueFirstEffects) != 0) {
    extra(0, 1, 0);
    extra(0, 2, 1);
  } else {
    extra(0, 2, 0);
    extra(1, 2, 1);
  }

  // Each item is a chance of its own.
  for (int j = 1; j <= 10; ++j) {
    const GearEntry& e = U.Items[static_cast<std::size_t>(j)];
    const Single r = g.rng.Rnd();
    if (!(static_cast<Single>(e.Chance) / 100.0f > r)) continue;
    const Single r2 = g.rng.Rnd();
    const Long count = RollFrom(r2, e.CountMin, e.CountMax);
    const Integer kind = GearKind(g, e);
    if (kind <= 0) continue;
    const ItemKind& ik = g.items.Kind(kind);
    int slot = ik.Slot;
    if (slot == 0)
      slot = kPackSlot;
    else if (slot == 6 || slot == 7)
      slot = ik.ItemClass == 1 ? 7 : 6;
    SetSlotItem(slot, GearItem(g, e, kind, count));
  }

  if (U.ReplaceAttack >= 1 && U.ReplaceAttack < 3 && U.SpecialAttack.Tipe > 0)
    SetAttack(U.SpecialAttack, static_cast<Byte>(U.ReplaceAttack - 1));
  if ((U.Flags & kUniqueBlinker) != 0) Blinker = 1;

  // The four name forms of one variant from the unique's section.
  if (!SeekSection(g, text::TrimRight(U.SectionKey), kUniqueNamesFile)) return;
  const Single r = g.rng.Rnd();
  const Long variant = IntFloor(static_cast<double>(r * static_cast<Single>(U.VariantCount))) + U.FirstVariant;
  g.core.UniqueNameVariant[static_cast<std::size_t>(NewTip)] = static_cast<Byte>(variant);
  for (Long i = 1; i < variant && !SectionEnded(g); ++i) ReadLine(g);
  for (auto& name : UniqueNames) name = text::PadRight(ReadField(g), kUniqueNameWidth);
  CloseSection(g);
}

}  // namespace mv
