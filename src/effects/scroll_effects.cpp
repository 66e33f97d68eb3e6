// The scrolls that act without an item choice.  Each works from the scroll
// read (CurItem: its kind and blessing) and the reading level L; a blessing
// outside cursed, uncursed and blessed reads as uncursed.  The two that act
// at a target cell spend their own time; the read verb spends it for the rest.
#include <algorithm>
#include <string>

#include "combat/combat_state.h"
#include "combat/monster_ai.h"
#include "core/clock.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/inventory_open.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/points.h"
#include "core/random.h"
#include "core/spawn.h"
#include "effects/item_ops.h"
#include "effects/use_handlers.h"

namespace mv {

namespace {

constexpr int kSkillReading = 20;
constexpr int kAtrWI = 2;
constexpr int kAtrTotal = 1;
constexpr int kResUnholy = 10;
// The player's effects these scrolls start.
constexpr int kEffTeleport = 13;
constexpr int kEffHardSkin = 29;
constexpr int kEffBlessed = 30;
// The monster effect after which a summoned monster vanishes.
constexpr int kEffSummoned = 43;
constexpr Integer kBlessingScroll = 156;
// The attack object's slot the attack scrolls load.
constexpr Byte kScrollSlot = 3;
constexpr Byte kDamageMagic = 4, kDamageFire = 5, kDamageCold = 6;
// The two area scrolls set no ToHitNat, so they depend on kCannotMiss here. kShotFlags lacks it,
// which is why the fire bolt sets a to-hit value of its own.
constexpr Long kStrikeAreaFlags = StrikeFlags::kUnblockable | StrikeFlags::kCannotMiss;      // 12
constexpr Long kStrikeSelfFlags = StrikeFlags::kElementTexts | StrikeFlags::kUnblockable;    // 5
constexpr Long kShotFlags = StrikeFlags::kUnblockable;                                       // 4
constexpr Integer kBoltRange = 20;
// The save of disintegration: the target's TO against 35 halves the damage.
constexpr Byte kSaveTO = 4;
constexpr Byte kSaveAgainst = 35;
constexpr Long kSavedHalves = 1;
constexpr Integer kImageIce = 68, kImageFire = 36, kImageDisintegration = 64;
// Fractions of a summoned monster: hostile, indifferent, the player's friend.
constexpr Byte kFractionFoe = 8, kFractionOther = 9, kFractionFriend = 1;
constexpr Byte kMaxSummonedLevel = 200;  // kinds of this level or above never come
constexpr int kMonsterKinds = 108;
constexpr Byte kExplode = 2;

Single ReadingLevel(const Game& g) { return g.records.SkillTable[kSkillReading].Level; }
// Drops the fraction, so level 3.9 counts as 3. Educate alone uses the unrounded level in its
// formula.
Long WholeLevel(const Game& g) { return IntFloor(ReadingLevel(g)); }

// The scroll's blessing as its numbers read it.
Byte Blessing(const Game& g) {
  const Byte b = g.items.CurItem.Blessing;
  // Byte is unsigned, so this single upper test covers every stray value as long as kBlessed stays
  // the highest of the three.
  return b <= kBlessed ? b : kUncursed;
}

// Marks the kind of CurItem as identified. Kinds count from 1, so 0 or a kind past the table is
// skipped instead of indexing outside it. Callers leave this out on the paths where the scroll
// gives no sign of what it was.
void MarkScrollKind(Game& g) {
  const Integer k = g.items.CurItem.Kind;
  if (k >= 1 && k <= kItemKindCount) g.items.ItemKindTable[static_cast<std::size_t>(k)].Identified = 1;
}

// Each whole reading level takes 40 off the base: 1080 at level 3 costs 960. No lower limit is
// applied here, so a base of 1080 comes to 0 at level 27.
Integer CostAfterReading(const Game& g, long long base) { return IntegerOf(base - 40 * static_cast<long long>(WholeLevel(g))); }

Integer TotalWI(const Game& g) { return g.player.Atr(kAtrWI, kAtrTotal); }

// Slot 3 of the player's attack object, cleared and given the damage.
Destroyer& LoadAttack(Game& g, Long DMin, Long DMax, Byte DType) {
  Destroyer& d = g.player.Weapon;
  d.CW = kScrollSlot;
  d.Clear();
  d.SetDamage(0, IntegerOf(DMin), IntegerOf(DMax), DType);
  return d;
}

// Skill points grow with both level and blessing. At level 6.0 a cursed scroll gives floor(2.5) =
// 2, an uncursed one 4 and a blessed one 6. SP is handed the new total, with the sum made in long
// long so that it can't overflow before IntegerOf.
void Educate(Game& g) {
  const Single L = ReadingLevel(g);
  Long P = 0;
  switch (Blessing(g)) {
    case kCursed: P = IntFloor(L / 4.0f + 1.0f); break;
    case kBlessed: P = IntFloor(L / 2.0f + 3.0f); break;
    default: P = IntFloor(L / 3.0f + 2.0f); break;
  }
  ShowMessage(g, "Ты становишься более умелым.", 0);
  g.player.SP(IntegerOf(static_cast<long long>(g.player.SP()) + P));
  MarkScrollKind(g);
}

// Reading level scales a sum based on the player's level. With L = 4 and Lv = 10 a cursed scroll
// gives 1.5 x 70 = 105, an uncursed one 1.667 x 130, floored to 216, and a blessed one 2 x 240 =
// 480. The floor is taken once, after the product.
void GainExperience(Game& g) {
  ShowMessage(g, "Ты неожиданно узнаешь много нового.", 0);
  MarkScrollKind(g);
  const Long L = WholeLevel(g);
  const Long Lv = g.player.Level;
  double amount = 0;
  switch (Blessing(g)) {
    case kCursed: amount = (static_cast<double>(L) / 8.0 + 1.0) * static_cast<double>(2 * Lv + 50); break;
    case kBlessed: amount = (static_cast<double>(L) / 4.0 + 1.0) * static_cast<double>(4 * Lv + 200); break;
    default: amount = (static_cast<double>(L) / 6.0 + 1.0) * static_cast<double>(3 * Lv + 100); break;
  }
  g.player.XP(IntegerOf(IntFloor(amount)));
}

// Picks whose side the summoned monster takes. A cursed scroll never yields a friend and a blessed
// one never a foe. At level 5 the cursed foe threshold is 0.80 and the blessed friend threshold
// 0.80; an uncursed scroll gives a foe below 0.10, then makes a fresh roll that gives a friend
// below 0.25. Whatever is left over is indifferent.
Byte SummonedFraction(Game& g) {
  const Single l = static_cast<Single>(WholeLevel(g));
  const Single r = LuckRnd(g, 0);
  switch (Blessing(g)) {
    case kCursed: return r < 1.05f - 0.05f * l ? kFractionFoe : kFractionOther;
    case kBlessed: return r < 0.55f + 0.05f * l ? kFractionFriend : kFractionOther;
    default: {
      if (r < 0.35f - 0.05f * l) return kFractionFoe;
      const Single r2 = LuckRnd(g, 0);
      return r2 < 0.05f * l ? kFractionFriend : kFractionOther;
    }
  }
}

// Summons a monster of a random kind on a passable cell of the disk of radius 2 around the player.
// The side is rolled before the cells are looked at, so that roll is used up even when no cell is
// free. In that case the scroll stays unidentified.
void CreateMonster(Game& g) {
  PlayerData& p = g.player;
  const Byte F = SummonedFraction(g);
  PointArray cells;
  MakeDisk(cells, p.X, p.Y, 2);
  PassablePoints(g, cells, cells, 0, 0);
  if (cells.UBound() < 1) {
    ShowMessage(g, "Ничего не произошло...", 0);
    return;
  }
  MarkScrollKind(g);
  IntList noWeights;
  const Point at = WeightedPickPoint(g, cells, noWeights, 0);
  IntList kinds;
  const auto& table = g.content.MonsterKinds.kinds;
  // Candidates start at kind 1, since a pick of 0 is treated below as no kind at all. The second
  // bound keeps a shorter content table from being read past its end.
  for (int k = 1; k <= kMonsterKinds && k < static_cast<int>(table.size()); ++k)
    if (table[static_cast<std::size_t>(k)].Level < kMaxSummonedLevel) kinds.Append(static_cast<Integer>(k));
  const Integer kind = WeightedPick(g, kinds, noWeights, 0);
  // Only a monster made here gets the orders and the lifetime: LastMonster
  // may still name an older one when the slots are full.
  g.world.LastMonster = 0;
  if (kind == 0) return;
  GenMonsterGroup(g, static_cast<Byte>(at.X), static_cast<Byte>(at.Y), kind, F, 0);
  const Integer leader = g.world.LastMonster;
  // LastMonster still at 0 means nothing was made; the range test also protects the index below.
  if (leader < 1 || leader > kMonsterSlots) return;
  Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(leader)];
  if (m.Tip == 0) return;
  // Every summoned monster starts out wandering, and only a friend has this replaced by Follow
  // further down. The lifetime is 250 plus floor(250r), so r = 0.5 gives 375.
  m.SetAI(AIOrder::Wander, AIOValue{Integer{-1}});
  const Single r = LuckRnd(g, 0);
  m.Effect(kEffSummoned, IntegerOf(IntFloor(r * 250.0f) + 250), 0, 0);
  ShowMessage(g, "Неожиданно из ниоткуда появляется " + m.Name(1, 0) + "!", 0);
  if (F == kFractionFriend) {
    ShowMessage(g, "У тебя отличные предчувствия по поводу этого.", 0);
    m.SetAI(AIOrder::Follow, AIOValue{Integer{-1}});
  } else if (F == kFractionFoe) {
    ShowMessage(g, "У тебя ужасные предчувствия по поводу этого.", 0);
  }
}

// T is the number given to the teleport effect and P the chance of the other outcome. At level 4,
// luck 0 and r = 0.5, T is 85 cursed, 50 uncursed and 18 blessed, with P at 0.35, 0.20 and 0.50.
// The max calls keep T from falling below 50, 25 and 10 at high levels.
void Teleport(Game& g) {
  const Long l = WholeLevel(g);
  const Long luck = g.player.Luck();
  const Byte b = Blessing(g);
  const Single r = LuckRnd(g, 0);
  Long T = 0;
  Single P = 0;
  switch (b) {
    case kCursed:
      T = std::max<Long>(IntFloor(r * 70.0f) + 70 - 5 * l, 50);
      P = static_cast<Single>(35 - luck) / 100.0f;
      break;
    case kBlessed:
      T = std::max<Long>(IntFloor(r * 20.0f) + 20 - 3 * l, 10);
      P = static_cast<Single>(5 * l + luck) / 40.0f;
      break;
    default:
      T = std::max<Long>(IntFloor(r * 50.0f) + 45 - 5 * l, 25);
      P = static_cast<Single>(5 * l + luck) / 100.0f;
      break;
  }
  const Single r2 = LuckRnd(g, 0);
  // Missing P starts the effect with T. Making it starts the effect with 0 for an uncursed or
  // blessed scroll, while a cursed one turns to dust, has no effect and stays unidentified. Luck
  // therefore lowers P for a cursed scroll and raises it for the others.
  if (r2 >= P) {
    g.player.Effect(kEffTeleport, IntegerOf(T), 0, 0);
    MarkScrollKind(g);
  } else if (b != kCursed) {
    g.player.Effect(kEffTeleport, 0, 0, 0);
    MarkScrollKind(g);
  } else {
    ShowMessage(g, "Свиток обращается в пыль как только ты попытался его прочитать", 0);
  }
}

// One handler for two scroll kinds: kBlessingScroll starts kEffBlessed, any other kind
// kEffHardSkin with slightly smaller numbers. At level 3, D and S are 370 and 7 cursed, 540 and 13
// uncursed, 740 and 19 blessed.
void BlessOrStoneSkin(Game& g) {
  const Long l = WholeLevel(g);
  const Byte b = Blessing(g);
  Long D = 0, S = 0;
  switch (b) {
    case kCursed: D = (2 * l + 31) * 10, S = l + 4; break;
    case kBlessed: D = (6 * l + 56) * 10, S = 3 * l + 10; break;
    default: D = (4 * l + 42) * 10, S = 2 * l + 7; break;
  }
  int effect = kEffBlessed;
  if (g.items.CurItem.Kind != kBlessingScroll) {
    effect = kEffHardSkin;
    D -= 40;
    S -= b + 1;
  }
  const Single r = LuckRnd(g, 0);
  // Spreads D between 0.8 and 1.2 of its value as r goes from 0 to 1; r = 0.25 turns 540 into 486.
  // The hard skin's 40 is already off by now, so it is scaled too.
  D = RoundEven((0.8 + 0.4 * static_cast<double>(r)) * static_cast<double>(D));
  MarkScrollKind(g);
  g.player.Effect(effect, IntegerOf(S), 0, IntegerOf(D));
}

// Tries to curse worn items, each at most once. A blessed scroll crumbles at once, without
// touching luck or being identified. Otherwise the closing message, the luck call and the
// identification happen even if every item held out or nothing was worn.
void Curse(Game& g) {
  PlayerData& p = g.player;
  const Byte b = Blessing(g);
  if (b == kBlessed) {
    ShowMessage(g, "Свиток обратился в пыль.", 0);
    return;
  }
  IntList slots;
  for (int s = 1; s <= kEquipSlots; ++s)
    if (p.GetEquip(s).Kind > 0) slots.Append(static_cast<Integer>(s));
  // b = 0 gives two turns and b = 1 gives one. Picked slots leave the list, so a turn that finds
  // none left gets 0 and is skipped.
  for (int turn = 0; turn < 2 - b; ++turn) {
    IntList noWeights;
    const Integer slot = WeightedPick(g, slots, noWeights, 0);
    if (slot == 0) continue;
    // Never the same slot twice, also when it was the last one listed.
    DeleteInts(slots, FindInt(slots, slot), 1);
    ItemRecord& it = g.items.OtherItem;
    it = p.GetEquip(slot);
    const long long R = p.Res(kResUnholy);
    // The roll must not exceed this for the curse to take. R = 0 gives 1.0, R = 36 gives 0.5 and R
    // = 72 gives 0.2. Squaring makes a negative R protect as much as a positive one.
    const Single held = static_cast<Single>(1296.0 / (1296.0 + static_cast<double>(R * R)));
    const Single luck = LuckRnd(g, 5);
    const Single blessedLuck = LuckRnd(g, -8);
    // Taken before the blessing changes, so the message names the item as it was.
    const std::string title = ItemTitle(g, it);
    if (luck > held || (it.Blessing == kBlessed && blessedLuck < 0.2f)) {
      ShowMessage(g, title + " выдерживает проклятие!", 0);
      continue;
    }
    ShowMessage(g, "|r" + title + " окружается красным сиянием!", 0);
    it.Blessing = kCursed;
    it.Known = static_cast<Byte>(it.Known | kKnowBlessing);
    // The edits were made to the copy in OtherItem; without this the worn item would stay as it
    // was.
    p.SetEquip(slot, it);
  }
  ShowMessage(g, "|rТы чувствуешь, что тебя сглазили.", 0);
  p.Luck(static_cast<Integer>(3 - b));
  MarkScrollKind(g);
}

// Cold damage around the player. At level 5 it is 31 to 44 cursed, 45 to 66 uncursed and 64 to 103
// blessed. A cursed ring keeps radius 1; the others roll theirs, and RoundEven settles it:
// uncursed with r = 0.4 gives 1.4, so 1, and r = 0.5 gives 1.5, so 2.
void IceRing(Game& g) {
  const Long l = WholeLevel(g);
  Long DMin = 0, DMax = 0;
  Single radius = 1.0f;
  switch (Blessing(g)) {
    case kCursed: DMin = 2 * l + 21, DMax = 2 * l + 34; break;
    case kBlessed: {
      DMin = 4 * l + 44, DMax = 4 * l + 83;
      const Single r = LuckRnd(g, 0);
      radius = (0.15f * static_cast<Single>(l) + 0.1f) * r + 1.4f;
      break;
    }
    default: {
      DMin = 3 * l + 30, DMax = 3 * l + 51;
      const Single r = LuckRnd(g, 0);
      radius = (0.1f * static_cast<Single>(l) + 0.5f) * r + 1.0f;
      break;
    }
  }
  Destroyer& d = LoadAttack(g, DMin, DMax, kDamageCold);
  d.CritRate(IntegerOf(TotalWI(g) - 20));
  d.Tipe(3);
  d.SubTipe(6);
  g.core.ProjectileImage = kImageIce;
  MarkScrollKind(g);
  ShowMessage(g, "Внезапно воздух вокруг тебя резко охладился!", 0);
  d.AreaStrike(g.player.X, g.player.Y, IntegerOf(RoundEven(radius)), kStrikeAreaFlags, -1, -1);
}

// DMax is derived from DMin, so both rise together with level. At level 2 the damage is 20 to 26
// cursed, 29 to 41 uncursed and 41 to 62 blessed (61.5 rounds to the even 62), with to-hit 58, 75
// and 91.
void FireBolt(Game& g) {
  const Long l = WholeLevel(g);
  Long DMin = 0, DMax = 0, toHit = 0;
  switch (Blessing(g)) {
    case kCursed: DMin = 4 * l + 12, DMax = RoundEven(DMin * 1.3), toHit = 4 * l + 50; break;
    case kBlessed: DMin = 10 * l + 21, DMax = RoundEven(DMin * 1.5), toHit = 7 * l + 77; break;
    default: DMin = 7 * l + 15, DMax = RoundEven(DMin * 1.4), toHit = 5 * l + 65; break;
  }
  Destroyer& d = LoadAttack(g, DMin, DMax, kDamageFire);
  d.ToHitNat(IntegerOf(toHit));
  d.CritRate(IntegerOf(TotalWI(g) - 15));
  d.Tipe(1);
  d.SubTipe(5);
  g.core.ProjectileImage = kImageFire;
  MarkScrollKind(g);
  PlayerData& p = g.player;
  // With the cursor on the player's own cell there is no path to shoot along, so the attack
  // strikes the reader directly. The self flags lack kCannotMiss, hence the to-hit of 1000 in
  // place of the level-based one.
  if (g.core.CursorX == p.X && g.core.CursorY == p.Y) {
    ShowMessage(g, "Свиток взорвался у тебя в руках!", 0);
    d.ToHitNat(1000);
    d.Strike(-1, kStrikeSelfFlags);
  } else {
    ShowMessage(g, "Свиток превращается в небольшой огненный шарик.", 0);
    d.Shoot(p.X, p.Y, g.core.CursorX, g.core.CursorY, kBoltRange, kShotFlags);
  }
  PassTime(g, CostAfterReading(g, 1080));
}

// Strikes an area of radius 3 around the cursor, with no special case for the player standing in
// it. At level 2 the damage is 108 to 162 cursed, 144 to 223 uncursed and 197 to 315 blessed.
void Disintegrate(Game& g) {
  const Long l = WholeLevel(g);
  Long DMin = 0, DMax = 0;
  switch (Blessing(g)) {
    case kCursed: DMin = 9 * l + 90, DMax = RoundEven(DMin * 1.5); break;
    case kBlessed: DMin = 16 * l + 165, DMax = RoundEven(DMin * 1.6); break;
    default: DMin = 12 * l + 120, DMax = RoundEven(DMin * 1.55); break;
  }
  Destroyer& d = LoadAttack(g, DMin, DMax, kDamageMagic);
  d.Flags(kSavedHalves);
  d.SavingThrow(kSaveTO, kSaveAgainst);
  d.CritRate(IntegerOf(TotalWI(g) - 15));
  d.Tipe(3);
  d.SubTipe(4);
  g.core.ProjectileImage = kImageDisintegration;
  MarkScrollKind(g);
  d.AreaStrike(g.core.CursorX, g.core.CursorY, 3, kStrikeAreaFlags, 0, -1);
  PassTime(g, CostAfterReading(g, 2200));
}

// Blows up to Blessing + 2 random wands from the pack, stopping early when none is left. Time
// passes either way, but the scroll is identified only if a wand was found.
void ShakeWands(Game& g) {
  ItemsState& items = g.items;
  ShowMessage(g, "Твой рюкзак начинает трясти.", kMsgMoreAfter);
  int exploded = 0;
  // The bound is read from CurItem again on every round, so CurItem has to keep the scroll while
  // the wands' handlers run.
  for (int round = 0; round < Blessing(g) + 2; ++round) {
    items.AuxItemPos = g.player.Pack.GetRandInClass(g, kOnlyWands);
    if (items.AuxItemPos == 0) break;
    ++exploded;
    // The handler receives only kExplode as its argument, so the wand and its pack position are
    // put in OtherItem and AuxItemPos before the call.
    items.OtherItem = g.player.Pack.GetItem(g, items.AuxItemPos);
    // The wand's own member breaks it and takes it out of the pack; a
    // missing one is the registry's bug line, and the wand stays.
    g.effects.Ops.Call(UseHandlerName(items.Kind(items.OtherItem.Kind).UseHandler), kExplode);
  }
  if (exploded > 0)
    MarkScrollKind(g);
  else
    ShowMessage(g, "Но, ничего не произошло.", 0);
  PassTime(g, CostAfterReading(g, 1580));
}

}  // namespace

// Ties each handler name to its function. The names are lookup keys, so changing one here cuts off
// whatever still calls it by the old text. The lambdas hold g by reference and ignore the Byte
// argument, so g must stay alive and in place as long as the registry is used.
void RegisterScrollEffects(Game& g) {
  RegisterScrollChoosers(g);
  OpTypeCtrl& ops = g.effects.Ops;
  ops.Register("rEducat", [&g](Byte) { Educate(g); });
  ops.Register("rGainExp", [&g](Byte) { GainExperience(g); });
  ops.Register("rCRM", [&g](Byte) { CreateMonster(g); });
  ops.Register("rTelek", [&g](Byte) { Teleport(g); });
  ops.Register("BlessnSkin", [&g](Byte) { BlessOrStoneSkin(g); });
  ops.Register("sCurse", [&g](Byte) { Curse(g); });
  ops.Register("rIceRing", [&g](Byte) { IceRing(g); });
  ops.Register("rFireBolt", [&g](Byte) { FireBolt(g); });
  ops.Register("rDesint", [&g](Byte) { Disintegrate(g); });
  ops.Register("WandExplode", [&g](Byte) { ShakeWands(g); });
}

}  // namespace mv
