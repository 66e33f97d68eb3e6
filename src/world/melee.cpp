#include "world/melee.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "combat/combat_state.h"
#include "combat/destroyer.h"
#include "core/clock.h"
#include "core/formulas.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/inventory_open.h"
#include "core/messages.h"
#include "core/random.h"
#include "world/movement.h"

namespace mv {

namespace {

constexpr int kSkillSearch = 19;
constexpr Integer kFeatureSecretDoor = -1;
constexpr Integer kFeatureHiddenCache = -2;
constexpr Integer kFeatureHiddenTrap = -3;
constexpr Integer kFeatureCache = 10;
constexpr Integer kFeatureChest = 11;
constexpr Integer kFirstTrapFeature = 16;
constexpr Integer kLastTrapFeature = 30;
constexpr Integer kMoveBlocked = 500;
constexpr Integer kMoveOpen = 503;

void FocusMap(Game& g) {
  if (g.ui.Field != nullptr) g.ui.Field->Focus();
}

// The chance that one hidden thing beside the player is noticed.
double FindChance(Integer S, Integer PE, bool active) {
  if (!active) {
    if (S == 0) return PE * 0.0005;
    double p = S * 0.03 + PE * 0.00075;
    if (S > 14) p += S * 0.01 - 0.14;
    return p;
  }
  if (S == 0) return PE * 0.0006 + 0.075;
  return S * 0.038 + PE * 0.0011 + 0.07;
}

// The floor terrain of the style of a cell's zone; the first floor style for
// a style the level does not list.
Byte ZoneFloor(const WorldState& w, Integer X, Integer Y) {
  const Byte style = w.Zones[ZoneAt(w, X, Y)].Style;
  Integer t = 0;
  if (style >= 1 && style <= w.FloorStyles.UBound()) {
    t = w.FloorStyles[style];
  } else if (w.FloorStyles.UBound() >= 1) {
    t = w.FloorStyles[1];
  }
  return TerrainKinds::Has(t) ? static_cast<Byte>(t) : kTerrainStoneFloor;
}

// A container's contents pile, or 0 when its number names no pile.
Integer ContentsPile(const Game& g, const MapCell& c) {
  return g.piles.FloorPiles.CalcItems(c.Param2) > 0 ? c.Param2 : 0;
}

}  // namespace

void PlayerMelee(Game& g, Integer X, Integer Y, Integer Mode) {
  if (!g.world.OnMap(X, Y)) return;
  const Integer c = g.world.Cell(X, Y).Occupant;
  const Integer target = Mode == 2 && c > 160 ? static_cast<Integer>(c / 160) : static_cast<Integer>(c % 160);
  if (target <= 0) return;
  Destroyer& d = g.player.Weapon;
  d.CW = kWeaponRightHand;
  d.Strike(target, 1);
  long speed = d.Speed();
  if (g.player.TwoWeapons()) {
    // The left hand strikes too, even at a target the right one has killed.
    d.CW = kWeaponLeftHand;
    d.Strike(target, 1);
    speed += d.Speed();
  }
  // Int(sum × 1.2), in whole numbers so that no rounding of 1.2 takes a unit off.
  PassTime(g, IntegerOf(speed * 6 / 5));
}

void SearchAround(Game& g, Integer Active) {
  PlayerData& p = g.player;
  WorldState& w = g.world;
  PointArray disk;
  MakeDisk(disk, static_cast<Integer>(p.X), static_cast<Integer>(p.Y), 1);
  const Integer S = static_cast<Integer>(g.records.SkillTable[kSkillSearch].Level);
  const Integer PE = p.Atr(kAtrPE, kAtrTotal);
  const double chance = FindChance(S, PE, Active != 0);
  for (int i = 1; i <= disk.UBound(); ++i) {
    const Point pt = disk[i];
    if (!w.OnMap(pt.X, pt.Y)) break;
    MapCell& c = w.Cell(pt.X, pt.Y);
    if (c.Feature != kFeatureSecretDoor && c.Feature != kFeatureHiddenCache && c.Feature != kFeatureHiddenTrap) continue;
    if (!(LuckRnd(g, -6) < chance)) continue;
    constexpr Long kFound = kMsgPlayerEndings | kMsgMoreAfter;
    if (c.Feature == kFeatureHiddenTrap) {
      ShowMessage(g, "Ты обнаружил\\а ловушку!", kFound);
      // A kind that names no trap stays hidden, and springs as the unknown
      // trap it is.
      if (c.Param1 >= kFirstTrapFeature && c.Param1 <= kLastTrapFeature) c.Feature = c.Param1;
    } else if (c.Feature == kFeatureHiddenCache) {
      ShowMessage(g, "Ты обнаружил\\а тайник в стене!", kFound);
      c.Feature = kFeatureCache;
    } else {
      ShowMessage(g, "Ты обнаружил\\а секретную дверь!", kFound);
      c.Feature = kFeatureClosedDoor;
      c.Terrain = ZoneFloor(w, pt.X, pt.Y);
    }
    p.ChSkill(kSkillSearch, SkillRate(g, kSkillSearch) * 0.5f);
  }
}

void OpenCloseAt(Game& g, Integer X, Integer Y) {
  WorldState& w = g.world;
  PlayerData& p = g.player;
  if (!w.OnMap(X, Y)) {
    ShowMessage(g, "Нет тут никакой двери!", 0);
  } else if (MapCell& c = w.Cell(X, Y); c.Occupant >= 1) {
    const Integer slot = static_cast<Integer>(c.Occupant % 160);
    const std::string name =
        slot >= 1 && slot <= kMonsterSlots ? g.combat.MonsterSlots[static_cast<std::size_t>(slot)].Name(1, 0) : "";
    ShowMessage(g, name + " выполнил недопустимую операцию и будет |rЗАКРЫТ|q :)", 0);
  } else if (c.Feature == kFeatureClosedDoor) {
    if (c.Param1 == 1) {
      ShowMessage(g, "Эта дверь заперта!", 0);
    } else if (c.Param1 == 0) {
      ShowMessage(g, "Ты открыл дверь.", 0);
      c.Feature = kFeatureOpenDoor;
      if (w.MoveGrid.Contains(X, Y)) w.MoveGrid(X, Y) = static_cast<Integer>(kMoveOpen - w.TerrainOf(c).Solidity);
      FadeDisk(g, p.X, p.Y, p.LOS());
    } else {
      ShowMessage(g, "Нет тут никакой двери!", 0);
    }
  } else if (c.Feature == kFeatureOpenDoor) {
    if (c.Pile != 0) {
      ShowMessage(g, "Какой-то хлам мешает закрыть дверь.", 0);
    } else {
      ShowMessage(g, "Ты закрыл дверь.", 0);
      c.Feature = kFeatureClosedDoor;
      if (w.MoveGrid.Contains(X, Y)) w.MoveGrid(X, Y) = kMoveBlocked;
      FadeDisk(g, p.X, p.Y, p.LOS());
    }
  } else if ((c.Feature == kFeatureCache || c.Feature == kFeatureChest) && ContentsPile(g, c) != 0) {
    // The contents are marked in the inventory window, which keeps the keys.
    InvOpening o;
    o.Prompt = "Взять предмет";
    o.Mode = kInvPile;
    o.Mask = 0;
    o.Floor = true;
    o.Start = c.Param2;
    o.SelectMode = 2;
    o.Action = "PickUp";
    OpenInventory(g, o);
    g.ui.ActiveWindow = kWindowInventory;
    PassTime(g, 1000);
    return;
  } else if (c.Feature == kFeatureCache) {
    ShowMessage(g, "В этом тайнике нет ничего кроме паутины и плесени.", 0);
  } else if (c.Feature == kFeatureChest) {
    ShowMessage(g, "Сундук пуст, за исключением дохлого клопа в углу.", 0);
  } else {
    ShowMessage(g, "Нет тут никакой двери!", 0);
  }
  FocusMap(g);
  PassTime(g, 1000);
}

void FireAuraStrike(Game& g, Integer Owner, Integer Attacker, Integer Power) {
  Destroyer* d = nullptr;
  if (Owner == -1) {
    d = &g.player.Weapon;
    d->CW = kWeaponSpecial;
  } else if (Owner >= 1 && Owner <= kMonsterSlots) {
    d = &g.combat.MonsterSlots[static_cast<std::size_t>(Owner)].Weapon;
    d->CW = 2;
  } else {
    return;
  }
  d->Clear();
  // With power 1 the range is 3..2, as the rule gives it.  A strong aura
  // burns at most as hard as a damage value can say, never wrapping round.
  auto capped = [](long long v) { return static_cast<Integer>(std::clamp<long long>(v, INT16_MIN, INT16_MAX)); };
  d->SetDamage(0, capped(Power + 2LL), capped(Power * 2LL), 5);
  d->Flags(48);
  d->CritRate(15);
  d->Tipe(99);
  d->SubTipe(1);
  d->Strike(Attacker, 12);
}

}  // namespace mv
