// The combat techniques of the ability list: the shield bash, the aimed
// shot, the power blow, the two sweeps and the leap behind the foe.  Each
// works through one slot of the player's attack object, puts back what it
// changed for the one action, spends its own time and starts its reload.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "combat/destroyer.h"
#include "core/clock.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/points.h"
#include "effects/ability_ops.h"
#include "effects/technique_targets.h"
#include "world/ability_use.h"

namespace mv {

namespace {

constexpr int kShieldSkill = 13;
// The player's attack handlers name a slot of this type and subtype a
// shield bash, and a hand slot of the second subtype a power blow.
constexpr Byte kSpecialTipe = 253;
constexpr Byte kShieldBashSubTipe = 11;
constexpr Byte kPowerBlowSubTipe = 117;
constexpr Byte kCrush = 3;
// Every technique strike names the resistances of each damage component.
constexpr Long kTechniqueStrike = StrikeFlags::kElementTexts;

// CellFits masks: a cell a bashed foe can be pushed onto (no wall, no
// solid feature, nobody), and one the leaping player lands on (nothing a
// projectile stops at, and nobody: an occupied cell makes the leap an
// exchange of places, never a player standing on a creature).
constexpr Integer kPushCell = 1 + 4 + 16;
constexpr Integer kLeapCell = 71 + 16;

constexpr Long kBashEnergy = 1000;
constexpr Long kLeapEnergy = 1600;
constexpr Long kExchangeEnergy = 1000;
constexpr Integer kAimedShotCost = 1350;
constexpr Integer kKeyEnter = 13;
constexpr Integer kPairBase = 160;  // occupant codes above it are two monsters
constexpr int kSweepCells = 8;
constexpr int kSwingCells = 3;

// Where the player waits while a foe steps onto the player's cell: far
// enough that the step is beside nobody.
constexpr Integer kOffMap = -1000;

Integer Sgn(Integer v) { return static_cast<Integer>((v > 0) - (v < 0)); }

// A time cost worked out wide: never free, never past what the clock takes.
Integer Cost(long long v) { return static_cast<Integer>(std::clamp<long long>(v, 1, INT16_MAX)); }
Integer Clamped(long long v) { return static_cast<Integer>(std::clamp<long long>(v, INT16_MIN, INT16_MAX)); }

Single MaterialWeight(const Game& g, Byte m) {
  return m >= 1 && m <= kMaterialCount ? g.records.MaterialTable[m].WeightFactor : 1.0f;
}

// One strike from slot `slot`; true when it got past the evasion.
bool StrikeFrom(Game& g, Byte slot, Integer code) {
  Destroyer& d = g.player.Weapon;
  d.CW = slot;
  g.combat.StrikeConnected = 0;
  d.Strike(code, kTechniqueStrike);
  d.CW = slot;
  return g.combat.StrikeConnected == 1;
}

// A hand slot's damage multiplier, changed for one action and put back.
// The slot may be rebuilt meanwhile (a skill raised by a blow re-applies
// the weapon): the rebuilt value is then the one to work from and to keep.
class KeptDmgMod {
 public:
  // The action's multiplier: `fixed` when given, else the saved one times `scale`.
  KeptDmgMod(Destroyer& d, Byte slot, std::optional<Single> fixed, Single scale)
      : d_(d), slot_(slot), fixed_(fixed), scale_(scale) {
    d_.CW = slot_;
    saved_ = d_.DmgMod();
    Apply();
  }
  // One connected strike weakens the next ones by `factor`.
  void Weaken(Single factor) {
    Sync();
    ++hits_;
    factor_ = factor;
    d_.CW = slot_;
    d_.DmgMod(d_.DmgMod() * factor_);
    left_ = d_.DmgMod();
  }
  void Restore() {
    d_.CW = slot_;
    if (d_.DmgMod() == left_) d_.DmgMod(saved_);
  }

 private:
  // A rebuilt slot becomes the new saved value, with this action's change
  // made again on top of it.
  void Sync() {
    d_.CW = slot_;
    if (d_.DmgMod() == left_) return;
    saved_ = d_.DmgMod();
    Apply();
  }
  void Apply() {
    d_.DmgMod(fixed_ ? *fixed_ : saved_ * scale_);
    for (int i = 0; i < hits_; ++i) d_.DmgMod(d_.DmgMod() * factor_);
    left_ = d_.DmgMod();
  }

  Destroyer& d_;
  Byte slot_;
  std::optional<Single> fixed_;
  Single scale_;
  Single saved_ = 0.0f;
  Single left_ = 0.0f;
  Single factor_ = 1.0f;
  int hits_ = 0;
};

// Moves the bashed foe onto (X, Y); a rider goes with its mount.
void Push(Game& g, Monster& m, Integer X, Integer Y) {
  if (m.Ride < 1) return m.Move(X, Y, 0);
  if (Monster* mount = MountOf(g, m)) mount->Move(X, Y, 0);
}

void ShieldStrike(Game& g, Integer X, Integer Y) {
  PlayerData& p = g.player;
  Destroyer& d = p.Weapon;
  const Integer kx = Clamped(X + Sgn(static_cast<Integer>(X - p.X)));
  const Integer ky = Clamped(Y + Sgn(static_cast<Integer>(Y - p.Y)));
  const TechniqueTarget t = TechniqueTargetAt(g, X, Y);

  ItemRecord& shield = g.items.CurItem;
  shield = p.GetEquip(p.ShieldHand());
  const Single weighed = static_cast<Single>(g.items.Kind(shield.Kind).Weight) * MaterialWeight(g, shield.Material);
  const auto H = static_cast<Single>(static_cast<double>(weighed) * 0.007);
  const auto L = static_cast<double>(g.records.SkillTable[kShieldSkill].Level);
  const auto IL = static_cast<long long>(std::floor(L));
  const long long ST = p.Atr(kAtrST, kAtrTotal);
  const long long DX = p.Atr(kAtrDX, kAtrTotal);
  const auto DMin = static_cast<long long>(std::floor((L * 0.02 + 1) * static_cast<double>(ST) * H));
  const auto DMax = static_cast<long long>(std::floor((L * 0.05 + 1.2) * static_cast<double>(ST) * H));

  d.CW = kWeaponRightHand;
  const Integer natural = d.ToHitNat();
  d.CW = kWeaponSpecial;
  d.Clear();
  d.SetDamage(0, Clamped(DMin), Clamped(DMax), kCrush);
  d.ToHitNat(Clamped(IL * 3 + natural + 3));
  d.CritRate(Clamped(IL * 3 + DX));
  d.SetEffect(0, 23, 80, -1, Clamped(IL * 4 + 66), 40, 80);  // confusion
  d.SetEffect(1, 19, 200, 0, Clamped(ST / 2 + 5), 2, 4);     // knocked down
  d.Tipe(kSpecialTipe);
  d.SubTipe(kShieldBashSubTipe);

  if (t.code == 0) {
    ShowMessage(g, "Ты треснул\\а щитом по пустому месту.", kMsgPlayerEndings);
  } else {
    Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(t.slot)];
    m.Energy -= kBashEnergy;
    const bool connected = StrikeFrom(g, kWeaponSpecial, t.code);
    if (CellFits(g, kx, ky, kPushCell) && connected && m.Tip > 0) Push(g, m, kx, ky);
  }
  PassTime(g, Cost(1150 - 29 * IL));
  FinishAbility(g, g.effects.AN, g.effects.ItemP);
}

void HeadShot(Game& g) {
  PlayerData& p = g.player;
  Destroyer& d = p.Weapon;
  d.CW = kWeaponLauncher;
  const Integer B = Clamped(p.Atr(kAtrPE, kAtrTotal) + 33LL);
  // Each change is undone by putting the saved value back; a field that
  // changed meanwhile keeps what changed it: the cost, which a rebuilt slot
  // assigns anew, as it is; the rate and the to-hit multiplier, which others
  // change by steps, with only this shot's step taken out.
  const Integer savedCrit = d.CritRate();
  d.CritRate(B);
  const Integer leftCrit = d.CritRate();
  const Single savedMod = d.ToHitMod();
  d.ToHitMod(1.5f);
  const Single leftMod = d.ToHitMod();
  const Integer savedCost = d.Slot(kWeaponLauncher).AttackCost;
  d.Speed(Clamped(Long{d.Speed()} + kAimedShotCost));
  const Integer leftCost = d.Slot(kWeaponLauncher).AttackCost;

  ShowMessage(g, "Ты тщательно прицелил\\с и выстрелил\\а.", kMsgKeep | kMsgPlayerEndings);
  g.core.PendingAction = "Shoot";
  // The ability's own records replay this shot; a shot record would fire it twice.
  g.core.ShotUnrecorded = 1;
  if (g.window) g.window->PromptKey(kKeyEnter, 0);
  g.core.ShotUnrecorded = 0;

  d.CW = kWeaponLauncher;
  if (d.Slot(kWeaponLauncher).AttackCost == leftCost) d.Speed(savedCost);
  d.CritRate(d.CritRate() == leftCrit ? static_cast<Integer>(savedCrit - leftCrit) : static_cast<Integer>(-B));
  if (d.ToHitMod() == leftMod)
    d.RestoreToHitMod(savedMod);
  else
    d.ToHitMod(2.0f / 3.0f);
  FinishAbility(g, g.effects.AN, g.effects.ItemP);
}

void MegaStrike(Game& g, Integer X, Integer Y) {
  Destroyer& d = g.player.Weapon;
  const TechniqueTarget t = TechniqueTargetAt(g, X, Y);
  KeptDmgMod mod(d, kWeaponRightHand, std::nullopt, 2.0f);
  d.CW = kWeaponRightHand;
  const Byte savedSub = d.SubTipe();
  d.SubTipe(kPowerBlowSubTipe);
  if (t.code == 0)
    ShowMessage(g, "Ты от всей души саданул по пустому месту.", 0);
  else
    StrikeFrom(g, kWeaponRightHand, t.code);
  mod.Restore();
  d.CW = kWeaponRightHand;
  if (d.SubTipe() == kPowerBlowSubTipe) d.SubTipe(savedSub);
  PassTime(g, Cost(static_cast<long long>(std::floor((d.Speed() + 1000.0) * 1.2))));
  FinishAbility(g, g.effects.AN, g.effects.ItemP);
}

// Strikes `cells` cells from (X, Y) on, each step turning by `dir` around
// (CX, CY); each connected strike weakens the slot's next ones by `factor`.
void Sweep(Game& g, KeptDmgMod& mod, Byte slot, Integer X, Integer Y, Integer CX, Integer CY, int cells, Integer dir,
           Single factor) {
  Integer x = X, y = Y;
  for (int i = 0; i < cells; ++i) {
    const TechniqueTarget t = TechniqueTargetAt(g, x, y);
    if (t.code != 0 && StrikeFrom(g, slot, t.code)) mod.Weaken(factor);
    Integer nx = x, ny = y;
    SideStep(CX, CY, x, y, dir, nx, ny);
    x = nx;
    y = ny;
  }
}

void RoundStrike(Game& g, Integer X, Integer Y) {
  PlayerData& p = g.player;
  KeptDmgMod mod(p.Weapon, kWeaponRightHand, std::nullopt, 1.0f);
  ShowMessage(g, "Ты от всей души размахнулся, задевая всё вокруг.", 0);
  Sweep(g, mod, kWeaponRightHand, X, static_cast<Integer>(Y - 1), X, Y, kSweepCells, 1, 0.85f);
  mod.Restore();
  PassTime(g, 1750);
  PassTime(g, Cost(1860 - 7LL * p.Atr(kAtrST, kAtrTotal)));
  FinishAbility(g, g.effects.AN, g.effects.ItemP);
}

// The leap's exchange: the foe steps onto the player's cell P while the
// player is off the map, and the player lands on the foe's cell.  Where the
// foe's cell is still taken afterwards (it could not step, or its mount
// stays), the player goes back to P.  True when the player moved.
bool Exchange(Game& g, const TechniqueTarget& t, Integer X, Integer Y) {
  PlayerData& p = g.player;
  WorldState& w = g.world;
  const Integer px = p.X, py = p.Y;
  Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(t.slot)];
  p.Place(kOffMap, kOffMap);
  if (m.Tip > 0) {
    if (m.Ride < 1)
      m.Move(px, py, 0);
    else if (Monster* mount = MountOf(g, m))
      mount->Move(px, py, 0);
    m.Energy -= kExchangeEnergy;
  }
  FadeDisk(g, px, py, p.LOS());
  const bool free = w.OnMap(X, Y) && w.Cell(X, Y).Occupant == 0;
  if (free) {
    p.Place(X, Y);
    return true;
  }
  p.Place(px, py);
  return false;
}

void Podvipodvert(Game& g, Integer X, Integer Y) {
  PlayerData& p = g.player;
  Destroyer& d = p.Weapon;
  const Integer kx = Clamped(X + Sgn(static_cast<Integer>(X - p.X)));
  const Integer ky = Clamped(Y + Sgn(static_cast<Integer>(Y - p.Y)));
  const TechniqueTarget t = TechniqueTargetAt(g, X, Y);
  if (t.code == 0) return ShowMessage(g, "Некого атаковать.", 0);

  if (StrikeFrom(g, kWeaponRightHand, t.code)) {
    Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(t.slot)];
    bool moved = false;
    if (CellFits(g, kx, ky, kLeapCell)) {
      p.Place(kx, ky);
      m.Energy -= kLeapEnergy;
      moved = true;
    } else if (!g.world.OnMap(X, Y) || g.world.Cell(X, Y).Occupant <= kPairBase) {
      // Two creatures on the foe's cell leave no room to change places.
      moved = Exchange(g, t, X, Y);
    }
    if (moved && m.Tip > 0) {
      ShowMessage(g, ExpandActorText(g, "Пользуясь замешательством \\2, ты быстро перескочил \\у за спину.", m, -1), 0);
      StrikeFrom(g, kWeaponRightHand, t.code);
    }
  }
  d.CW = kWeaponRightHand;
  PassTime(g, Cost(static_cast<long long>(std::floor(d.Speed() * 1.2))));
  d.CW = kWeaponRightHand;
  PassTime(g, Cost(static_cast<long long>(std::floor(d.Speed() * 1.2))));
  FinishAbility(g, g.effects.AN, g.effects.ItemP);
}

void RoundStrike2(Game& g, Integer X, Integer Y) {
  PlayerData& p = g.player;
  ShowMessage(g, "Ты от всей души размахнулся, задевая всё вокруг.", 0);
  // The right hand swings clockwise, the left hand back, both from the chosen cell.
  for (const auto& [slot, dir] : {std::pair<Byte, Integer>{kWeaponRightHand, 1}, {kWeaponLeftHand, -1}}) {
    KeptDmgMod mod(p.Weapon, slot, 1.0f, 1.0f);
    Sweep(g, mod, slot, X, Y, p.X, p.Y, kSwingCells, dir, 0.7f);
    mod.Restore();
  }
  PassTime(g, Cost(1866 - 7LL * p.Atr(kAtrST, kAtrTotal)));
  FinishAbility(g, g.effects.AN, g.effects.ItemP);
}

}  // namespace

void RegisterTechniques(Game& g) {
  AbilityControl& a = g.effects.Abilities;
  a.Register("ShieldStrike", [&g](Integer& X, Integer& Y) { ShieldStrike(g, X, Y); });
  a.Register("HeadShot", [&g](Integer&, Integer&) { HeadShot(g); });
  a.Register("MegaStrike", [&g](Integer& X, Integer& Y) { MegaStrike(g, X, Y); });
  a.Register("RoundStrike", [&g](Integer& X, Integer& Y) { RoundStrike(g, X, Y); });
  a.Register("Podvipodvert", [&g](Integer& X, Integer& Y) { Podvipodvert(g, X, Y); });
  a.Register("RoundStrike2", [&g](Integer& X, Integer& Y) { RoundStrike2(g, X, Y); });
}

}  // namespace mv
