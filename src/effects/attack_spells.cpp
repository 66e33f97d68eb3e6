// The damaging spells: bolts, straight rays, blasts and bouncing rays, and
// the touch, the fan of flame and the ring of cold.  Each builds its attack
// afresh in the player's spare weapon slot 3, scaled by the spell power,
// charges the spell (FinishAbility) before the attack lands, so a blast that
// kills its caster has been paid for, and then spends its own time.  None
// writes Cast: the practice comes from the hits (the player's spell reports).
//
// A member knows only its own ability numbers; any other gets the red bug
// line and spends nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "combat/destroyer.h"
#include "core/clock.h"
#include "core/events.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/occupants.h"
#include "core/points.h"
#include "core/random.h"
#include "effects/ability_ops.h"
#include "player/player.h"
#include "world/ability_use.h"

namespace mv {

namespace {

// Strike flags of the deliveries.
constexpr Long kBoltFlags = StrikeFlags::kMissile | StrikeFlags::kUnblockable;
constexpr Long kRayFlags = StrikeFlags::kRay | StrikeFlags::kUnblockable;
constexpr Long kAreaFlags = StrikeFlags::kUnblockable | StrikeFlags::kCannotMiss;
constexpr Long kTouchFlags = StrikeFlags::kElementTexts | StrikeFlags::kUnblockable;
// Aimed at the caster's own cell: it cannot miss nor be blocked.
constexpr Long kOwnCellFlags = StrikeFlags::kElementTexts | StrikeFlags::kUnblockable | StrikeFlags::kCannotMiss;
static_assert(kBoltFlags == 6 && kRayFlags == 36 && kAreaFlags == 12 && kTouchFlags == 5 && kOwnCellFlags == 13);

constexpr Integer kCentreIncluded = 0;
constexpr Integer kCentreLeftOut = 1;
constexpr Integer kWaitOnArea = 1;

// Attack families: how the player's reports word the hits.
constexpr Byte kTipeTouch = 11;
constexpr Byte kTipeBolt = 12;
constexpr Byte kTipeFan = 13;  // the fan and the straight rays
constexpr Byte kTipeBlast = 14;
constexpr Byte kTipeBouncing = 15;

// On-hit effects.
constexpr Byte kParalysis = 18;
constexpr Byte kKnockDown = 19;
constexpr Byte kBlinding = 22;

// The ray colours: red in the low byte, then green, then blue.
constexpr Long kMagenta = 255 + 255 * 65536;
constexpr Long kYellow = 255 + 255 * 256;
constexpr Long kNoColour = -1;

constexpr Long kFanPause = 60;
constexpr Long kTouchPause = 30;

// A number of the spell power P: Int(Mul x P) + Add, or P \ Div + Add when
// Div is not 0.  Formed in Long, so nothing wraps before it is cut to fit.
struct Term {
  double Mul = 0.0;
  Integer Div = 0;
  Integer Add = 0;
  Long Of(Integer P) const {
    if (Div != 0) return Long{P} / Div + Add;
    return static_cast<Long>(std::floor(Mul * P)) + Add;
  }
};
constexpr Term Fixed(Integer v) { return {0.0, 0, v}; }
constexpr Term Times(double mul, Integer add) { return {mul, 0, add}; }
constexpr Term Over(Integer div, Integer add) { return {0.0, div, add}; }

// Chances and saving throws are bytes: kept within 0..255 rather than wrapped,
// so that more power never means less chance.
Byte ByteOf(Long v) { return static_cast<Byte>(std::clamp<Long>(v, 0, 255)); }

struct SaveRow {
  Byte Atr = 0;  // 0 with Value 0: no saving throw
  Term Value;
  Integer Cap = 0;  // the value's upper bound; 0 none
};

struct HitRow {
  Byte Effect = 0;  // 0: no entry
  Term Chance;
  Integer Arg = 0;
  Term Pow, H1, H2;
};

// One spell of the four table families.
struct SpellRow {
  Integer AN;
  Integer Picture;
  Long Colour;  // RayColor; kNoColour leaves it
  Byte Element;  // SubTipe and the damage type
  Term DMin, DMax, ToHit;
  Term Reach;  // range or radius
  Integer Time;
  Long Flags;
  SaveRow Save;
  std::array<HitRow, 2> Hits;
  Term Bonus;  // the bouncing ray's own resistance bonus (1 when positive)
  const char* Message;
};

// Marks the full-size blasts, whose radius grows with P: 2 up to P 35, 3 up
// to 92, 4 above.
constexpr Integer kGrowingRadius = -1;
constexpr Term kBlastRadius = Fixed(kGrowingRadius);

constexpr SaveRow kNoSave{};
constexpr std::array<HitRow, 2> kNoHits{};
constexpr Term kNoBonus{};

constexpr Byte kTO = kAtrTO;
constexpr Byte kAG = kAtrAG;

constexpr std::array<SpellRow, 10> kBolts{{
    {11, 138, kNoColour, 3, Times(0.3, 16), Times(0.35, 24), Over(3, 50), Fixed(12), 1100,
     WeaponFlags::kSaveHalves | WeaponFlags::kNoAfterEffects, {kTO, Over(10, 22), 0},
     {{{kKnockDown, Times(1.0, 38), 0, Over(6, 17), Fixed(2), Fixed(4)}, {}}}, kNoBonus,
     "Ты создал\\а воздушную волну."},
    {12, 38, kNoColour, 6, Times(0.35, 21), Times(0.4, 33), Times(0.4, 75), Fixed(15), 1000, 0, kNoSave, kNoHits,
     kNoBonus, "Ты бросил\\а небольшой ледяной шарик."},
    {14, 40, kNoColour, 7, Times(0.6, 48), Times(0.8, 86), Times(0.5, 85), Fixed(15), 1000, 0, kNoSave, kNoHits,
     kNoBonus, "Ты бросил\\а шаровую молнию."},
    {21, 34, kNoColour, 4, Over(7, 3), Over(6, 7), Over(3, 55), Fixed(10), 1000, 0, kNoSave, kNoHits, kNoBonus,
     "Ты бросил\\а клубок магической энергии."},
    {29, 64, kNoColour, 4, Times(2.5, 100), Times(3.2, 140), Over(3, 78), Fixed(25), 1500,
     WeaponFlags::kSaveHalves | WeaponFlags::kSaveQuarters, {kTO, Over(4, 32), 0},
     {{{HitEffect::kInstantDeath, Fixed(8), 0, {}, {}, {}}, {}}}, kNoBonus,
     "Ты создал\\а ужасающий сгусток антиматерии."},
    {35, 36, kNoColour, 5, Times(0.3, 9), Over(3, 16), Times(0.4, 65), Fixed(15), 1000, 0, kNoSave, kNoHits,
     kNoBonus, "Ты бросил\\а небольшой огненный шарик."},
    {46, -674, kNoColour, 2, Over(4, 4), Over(4, 9), Times(0.4, 55), Fixed(10), 1000, 0, kNoSave,
     {{{HitEffect::kArmour, Times(2.0, 0), 0, {}, {}, {}},
       {HitEffect::kPoison, Fixed(200), 0, {}, Over(3, 24), Times(0.4, 32)}}},
     kNoBonus, "Ты бросил\\а острый ядовитый шип."},
    {48, 42, kNoColour, 8, Times(0.35, 23), Times(0.4, 35), Times(0.4, 69), Fixed(15), 1000, 0, kNoSave, kNoHits,
     kNoBonus, "Ты бросил\\а кислотный пузырь."},
    {59, -674, kNoColour, 2, Over(4, 14), Over(4, 23), Times(0.5, 60), Fixed(10), 1000, 0, kNoSave,
     {{{HitEffect::kArmour, Times(2.0, 0), 0, {}, {}, {}},
       {kParalysis, Fixed(200), 0, {}, Over(2, 10), Times(0.75, 30)}}},
     kNoBonus, "Ты бросил\\а острый ядовитый шип."},
    {64, 44, kNoColour, 9, Times(0.35, 19), Times(0.4, 32), Times(0.4, 75), Fixed(15), 1000, 0, kNoSave, kNoHits,
     kNoBonus, "Ты бросил\\а светящийся шар."},
}};

constexpr std::array<SpellRow, 2> kBreaths{{
    {18, 70, kNoColour, 7, Times(0.55, 35), Times(1.0, 80), Over(2, 172), Over(50, 7), 1100, 0, kNoSave, kNoHits,
     kNoBonus, "С твоей руки сорвалась огромная молния."},
    {39, 66, kNoColour, 5, Times(0.4, 30), Times(0.5, 52), Over(2, 145), Over(50, 5), 1100, 0, kNoSave, kNoHits,
     kNoBonus, "Из твоей руки вылетела струя пламени"},
}};

constexpr Integer kFieryWhirl = 43;
constexpr std::array<SpellRow, 4> kBlasts{{
    {19, 68, kNoColour, 6, Times(0.85, 85), Times(1.3, 125), {}, kBlastRadius, 1300, WeaponFlags::kSaveHalves,
     {kAG, Over(4, 38), 53}, {{{kKnockDown, Fixed(200), 1, Over(6, 29), Fixed(4), Fixed(12)}, {}}}, kNoBonus,
     "Жестокий ледяной ураган и штормовой ветер обрушились на указанное тобой место."},
    {32, 64, kNoColour, 4, Times(2.5, 92), Times(3.2, 120), {}, kBlastRadius, 1300, WeaponFlags::kSaveHalves,
     {kTO, Over(4, 38), 0}, kNoHits, kNoBonus, "Всё вокруг центра взрыва погружается во тьму."},
    {41, 66, kNoColour, 5, Times(0.55, 52), Times(0.75, 78), {}, Fixed(1), 1150, 0, kNoSave, kNoHits, kNoBonus,
     "Из-под земли поднимается столб пламени!"},
    {kFieryWhirl, 66, kNoColour, 5, Times(1.2, 96), Times(1.7, 130), {}, kBlastRadius, 1300,
     WeaponFlags::kSaveHalves, {kAG, Over(4, 38), 53}, kNoHits, kNoBonus,
     "Жестокий огненный вихрь обрушился на указанное тобой место."},
}};

constexpr std::array<SpellRow, 2> kBouncingRays{{
    {26, 34, kMagenta, 4, Times(0.35, 24), Times(0.45, 40), Fixed(300), Over(5, 16), 1100, 0, kNoSave, kNoHits,
     Times(1.0, -15), "Твоя рука излучает мигающий фиолетовый луч."},
    {72, 44, kYellow, 9, Times(1.0, 49), Times(1.4, 82), Fixed(300), Over(4, 23), 1100, 0, kNoSave,
     {{{kBlinding, Over(2, 4), 0, Fixed(30), Fixed(70), Fixed(200)}, {}}}, Times(2.0, -20),
     "С твоей руки сорвался ослепительно яркий луч."},
}};

// The burning cloud of the fire whirl: its fire per pulse.
constexpr Integer kHazeFire = 6;

const SpellRow* Find(std::span<const SpellRow> rows, Integer an) {
  for (const SpellRow& r : rows)
    if (r.AN == an) return &r;
  return nullptr;
}

Integer Int16(Long v) { return IntegerOf(v); }

// A time cost: at least 1, so that no spell is free.
Integer Cost(Long v) { return static_cast<Integer>(std::clamp<Long>(v, 1, 32767)); }

Destroyer& FreshSlot(Game& g, Byte tipe) {
  Destroyer& d = g.player.Weapon;
  d.CW = kWeaponSpecial;
  d.Clear();
  d.Tipe(tipe);
  return d;
}

// Steps 1 and 2 of the four table families: the slot, the picture and the
// row's numbers.
void Load(Game& g, const SpellRow& r, Byte tipe, Integer P) {
  Destroyer& d = FreshSlot(g, tipe);
  g.core.ProjectileImage = r.Picture;
  if (r.Colour != kNoColour) g.ui.RayColor = r.Colour;
  d.SubTipe(r.Element);
  d.SetDamage(0, Int16(r.DMin.Of(P)), Int16(r.DMax.Of(P)), r.Element);
  d.ToHitNat(Int16(r.ToHit.Of(P)));
  d.CritRate(Int16(Long{P} / 18 + 6));
  if (r.Flags != 0) d.Flags(r.Flags);
  if (r.Save.Atr != 0) {
    Long v = r.Save.Value.Of(P);
    if (r.Save.Cap != 0) v = std::min<Long>(v, r.Save.Cap);
    d.SavingThrow(r.Save.Atr, ByteOf(v));
  }
  for (std::size_t i = 0; i < r.Hits.size(); ++i) {
    const HitRow& h = r.Hits[i];
    if (h.Effect == 0) continue;
    d.SetEffect(static_cast<Byte>(i), h.Effect, ByteOf(h.Chance.Of(P)), h.Arg, Int16(h.Pow.Of(P)), Int16(h.H1.Of(P)),
                Int16(h.H2.Of(P)));
  }
}

bool OwnCell(const Game& g, Integer X, Integer Y) { return X == g.player.X && Y == g.player.Y; }

// The slot again before the attack: the charge's messages may have let
// something else use it.
Destroyer& Slot3(Game& g) {
  Destroyer& d = g.player.Weapon;
  d.CW = kWeaponSpecial;
  return d;
}

const SpellRow* RowOrBug(Game& g, std::span<const SpellRow> rows, const char* member) {
  const Integer an = g.effects.AN;
  const SpellRow* r = Find(rows, an);
  if (!r) ReportBug(g, std::string(member) + ": нет заклинания " + std::to_string(an));
  return r;
}

void Finish(Game& g) { FinishAbility(g, g.effects.AN, g.effects.ItemP); }

Integer OccupantAt(Game& g, Integer x, Integer y) {
  return g.world.OnMap(x, y) ? g.world.Cell(x, y).Occupant : Integer{0};
}

void SetOverlay(Game& g, Integer x, Integer y, Integer image) {
  if (g.world.OnMap(x, y)) g.world.Cell(x, y).Overlay = image;
}

// The 17 x 17 view around the player.
void Redraw(Game& g) {
  if (g.window) g.window->DrawView(static_cast<Integer>(g.player.X - 8), static_cast<Integer>(g.player.Y - 8));
}

// ---- The members ---------------------------------------------------------------

void PlayBall(Game& g, Integer& X, Integer& Y) {
  const SpellRow* r = RowOrBug(g, kBolts, "PlayBall");
  if (!r) return;
  const Integer P = g.effects.Pow;
  Load(g, *r, kTipeBolt, P);
  ShowMessage(g, r->Message, kMsgPlayerEndings);
  Finish(g);
  PlayerData& p = g.player;
  if (OwnCell(g, X, Y))
    Slot3(g).Strike(kOccupantPlayer, kOwnCellFlags);
  else
    Slot3(g).Shoot(p.X, p.Y, X, Y, Int16(r->Reach.Of(P)), kBoltFlags);
  PassTime(g, Cost(r->Time));
}

void Breath(Game& g, Integer& X, Integer& Y) {
  const SpellRow* r = RowOrBug(g, kBreaths, "Breath");
  if (!r) return;
  const Integer P = g.effects.Pow;
  Load(g, *r, kTipeFan, P);
  ShowMessage(g, r->Message, 0);
  Finish(g);
  PlayerData& p = g.player;
  if (OwnCell(g, X, Y))
    Slot3(g).Strike(kOccupantPlayer, kOwnCellFlags);
  else
    Slot3(g).Ray(p.X, p.Y, X, Y, Int16(r->Reach.Of(P)), kRayFlags);
  PassTime(g, Cost(r->Time));
}

void Explosion(Game& g, Integer& X, Integer& Y) {
  const SpellRow* r = RowOrBug(g, kBlasts, "Explosion");
  if (!r) return;
  const Integer P = g.effects.Pow;
  Load(g, *r, kTipeBlast, P);
  const Integer R = r->Reach.Add == kGrowingRadius
                        ? static_cast<Integer>(OneIfPositive(Int16(Long{P} - 92)) + OneIfPositive(Int16(Long{P} - 35)) + 2)
                        : Int16(r->Reach.Of(P));
  ShowMessage(g, r->Message, 0);
  const bool whirl = r->AN == kFieryWhirl;
  if (whirl) {
    const Long pulses = static_cast<Long>(std::floor(LuckRnd(g, 0) * 7.0)) + 3 + P / 5;
    AddEvent(g, "FieryHaze", 1, Int16(pulses), R, Int16(100 * Long{X} + Y), kHazeFire, kLevelQueue);
  }
  Finish(g);
  Slot3(g).AreaStrike(X, Y, R, kAreaFlags, kCentreIncluded, kWaitOnArea);
  if (whirl) ShowMessage(g, "Воздух загорелся.", 0);
  PassTime(g, Cost(r->Time));
}

void CrazyRay(Game& g, Integer& X, Integer& Y) {
  const SpellRow* r = RowOrBug(g, kBouncingRays, "CrazyRay");
  if (!r) return;
  const Integer P = g.effects.Pow;
  Load(g, *r, kTipeBouncing, P);
  ShowMessage(g, r->Message, 0);
  Finish(g);
  // The ray may bounce back through its caster: its own element is borne a
  // little better for the flight.
  PlayerData& p = g.player;
  const int element = r->Element;
  const auto bonus = static_cast<Integer>(OneIfPositive(Int16(r->Bonus.Of(P))));
  p.Res(element, bonus);
  if (OwnCell(g, X, Y))
    Slot3(g).Strike(kOccupantPlayer, kOwnCellFlags);
  else
    Slot3(g).Ray2(p.X, p.Y, X, Y, Int16(r->Reach.Of(P)), kRayFlags);
  p.Res(element, static_cast<Integer>(-bonus));
  PassTime(g, Cost(r->Time));
}

constexpr Integer kElTouch = 9;
constexpr Integer kFireHands = 10;
constexpr Integer kIceRing = 15;

// The three single-spell members: the one number each answers.
bool Answers(Game& g, Integer an, const char* member) {
  if (g.effects.AN == an) return true;
  ReportBug(g, std::string(member) + ": нет заклинания " + std::to_string(g.effects.AN));
  return false;
}

void ElTouch(Game& g, Integer& X, Integer& Y) {
  if (!Answers(g, kElTouch, "ElTouch")) return;
  const Integer P = g.effects.Pow;
  Destroyer& d = g.player.Weapon;
  d.CW = kWeaponRightHand;
  const Integer T0 = d.ToHitNat();
  FreshSlot(g, kTipeTouch);
  g.core.ProjectileImage = 40;
  d.SubTipe(7);
  d.SetDamage(0, 1, Int16(static_cast<Long>(std::floor(0.44 * P)) + 19), 7);
  d.ToHitNat(Int16(2 * (Long{P} / 4) + T0 + 24));
  d.CritRate(Int16(Long{P} / 10 + 4));
  const Integer time = Cost(1030 - 3 * Long{P});

  SetOverlay(g, X, Y, 40);
  Redraw(g);
  Delay(g, Long{g.settings.FlyDelay} + kTouchPause);
  SetOverlay(g, X, Y, 0);

  Finish(g);
  const Integer who = OccupantAt(g, X, Y);
  if (who < 1)
    ShowMessage(g, "Ты шарахнул\\а током по пустому месту.", kMsgPlayerEndings);
  else
    Slot3(g).Strike(who, kTouchFlags);
  PassTime(g, time);
}

void FireHands(Game& g, Integer& X, Integer& Y) {
  if (!Answers(g, kFireHands, "FireHands")) return;
  const Integer P = g.effects.Pow;
  Destroyer& d = FreshSlot(g, kTipeFan);
  g.core.ProjectileImage = 36;
  d.SubTipe(5);
  d.SetDamage(0, Int16(Long{P} / 5 + 6), Int16(Long{P} / 5 + 13), 5);
  d.ToHitNat(Int16(Long{P} / 3 + 66));
  d.CritRate(Int16(Long{P} / 10 + 5));
  Finish(g);

  const PlayerData& p = g.player;
  Point cw, ccw;
  SideStep(p.X, p.Y, X, Y, 1, cw.X, cw.Y);
  SideStep(p.X, p.Y, X, Y, -1, ccw.X, ccw.Y);
  const std::array<Point, 3> arc{ccw, Point{X, Y}, cw};  // the order of the strikes
  ShowMessage(g, "Ты распустил\\а перед собой пламя.", kMsgPlayerEndings);
  for (const Point& c : arc) SetOverlay(g, c.X, c.Y, 36);
  Redraw(g);
  Delay(g, Long{g.settings.FlyDelay} + kFanPause);
  for (const Point& c : arc) {
    // Read each cell as the strike comes: the one before may have killed
    // or moved whoever stood there.
    const Integer who = OccupantAt(g, c.X, c.Y);
    if (who > 0) Slot3(g).Strike(who, kTouchFlags);
  }
  for (const Point& c : arc) SetOverlay(g, c.X, c.Y, 0);
  PassTime(g, 1060);
}

void IceRing(Game& g, Integer& /*X*/, Integer& /*Y*/) {
  if (!Answers(g, kIceRing, "IceRing")) return;
  const Integer P = g.effects.Pow;
  Destroyer& d = FreshSlot(g, kTipeBlast);
  g.core.ProjectileImage = 68;
  d.SubTipe(6);
  d.SetDamage(0, Int16(static_cast<Long>(std::floor(0.35 * P)) + 31), Int16(static_cast<Long>(std::floor(0.5 * P)) + 47),
              6);
  d.CritRate(Int16(Long{P} / 18 + 6));
  Finish(g);
  ShowMessage(g, "Ты охладил\\а воздух вокруг себя.", kMsgPlayerEndings);
  const PlayerData& p = g.player;
  Slot3(g).AreaStrike(p.X, p.Y, 1, kAreaFlags, kCentreLeftOut, kWaitOnArea);
  PassTime(g, 1150);
}

}  // namespace

void RegisterAttackSpells(Game& g) {
  struct Entry {
    const char* name;
    void (*member)(Game&, Integer&, Integer&);
  };
  static constexpr Entry kMembers[] = {{"PlayBall", PlayBall},   {"Breath", Breath},   {"Explosion", Explosion},
                                       {"CrazyRay", CrazyRay},   {"ElTouch", ElTouch}, {"FireHands", FireHands},
                                       {"IceRing", IceRing}};
  for (const Entry& e : kMembers)
    g.effects.Abilities.Register(e.name, [&g, m = e.member](Integer& X, Integer& Y) { m(g, X, Y); });
}

}  // namespace mv
