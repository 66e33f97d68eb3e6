#include "player/player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/occupants.h"

namespace mv {

namespace {

void SetCaption(forms::Label* label, const std::string& text) {
  if (label != nullptr) label->SetCaption(text);
}

// Sums the rules do not let wrap are formed wide and kept in the type's range.
Integer ClampInteger(long long v) { return static_cast<Integer>(std::clamp<long long>(v, -32768, 32767)); }

// By class (rows 1..6) and race (columns 1..5).
constexpr Integer kPlayerImages[6][5] = {
    {228, 258, 306, 214, 226}, {232, 230, 308, 234, 268}, {238, 260, 310, 236, 274},
    {242, 244, 212, 264, 270}, {4, 240, 210, 266, 272},   {292, 276, 316, 278, 294},
};

}  // namespace

PlayerData::PlayerData(Game& game) : Weapon(game), Pack(&game.piles.InvMask), game_(&game) {
  Weapon.Weapons(kPlayerWeaponSlots);
  Weapon.Miss = [this](Integer i, Byte Tip, Byte SubTip, Long Flags) { Weapon_Miss(i, Tip, SubTip, Flags); };
  Weapon.Hit = [this](Integer i, Byte Tip, Byte SubTip, Integer Damage, Long f) { Weapon_Hit(i, Tip, SubTip, Damage, f); };
  Weapon.Kill = [this](Integer i, Byte Tip, Byte SubTip) { Weapon_Kill(i, Tip, SubTip); };
  Weapon.AtkEnd = [this](Integer X, Integer Y) { Weapon_AtkEnd(X, Y); };
  // Dead once the game is over (a loss of all hit points or a sudden death).
  Weapon.OwnerAlive = [this] { return game_->core.InputState != kInputGameOver; };
  Pack.Adding = [this](Integer ItAdr, Long Quantity) { Pack_Adding(ItAdr, Quantity); };
  Pack.Removing = [this](Integer ItAdr, Long Quantity) { Pack_Removing(ItAdr, Quantity); };
}

void PlayerData::Place(Integer NewX, Integer NewY) {
  Game& g = *game_;
  WorldState& w = g.world;
  if (w.OnMap(X, Y)) {
    MapCell& old = w.Cell(X, Y);
    old.SeenOccupant = -1;
    // On a level just built or loaded the player stands on no cell yet:
    // there is nothing to take off, and no fault to report.
    if (old.Occupant <= kOccupantPlayer) old.Occupant = RemoveOccupant(g, old.Occupant, kOccupantPlayer);
  }
  X = NewX;
  Y = NewY;
  if (!w.OnMap(X, Y)) return;
  MapCell& cell = w.Cell(X, Y);
  cell.Occupant = AddOccupant(g, cell.Occupant, kOccupantPlayer);
  UpdateFOV(g, X, Y, LOS());
  if (g.window) g.window->DrawView(static_cast<Integer>(X - 8), static_cast<Integer>(Y - 8));
}

void PlayerData::Money(Long Delta) {
  const long long sum = static_cast<long long>(MoneyValue) + Delta;
  MoneyValue = static_cast<Long>(
      std::clamp<long long>(sum, std::numeric_limits<Long>::min(), std::numeric_limits<Long>::max()));
  SetCaption(game_->ui.MoneyText, std::to_string(MoneyValue) + "$");
}

void PlayerData::ShowHP() {
  SetCaption(game_->ui.HPText, std::to_string(HPValue) + "(" + std::to_string(HPMaxValue) + ")");
}

void PlayerData::ShowPP() {
  SetCaption(game_->ui.PPText, std::to_string(PPValue) + "(" + std::to_string(PPMaxValue) + ")");
}

void PlayerData::ShowHPDrain() {
  SetCaption(game_->ui.HPDrainText, "{ " + std::to_string(Long{HPMaxValue} + HPDrainValue) + " }");
}

void PlayerData::ShowPPDrain() {
  SetCaption(game_->ui.PPDrainText, "{ " + std::to_string(Long{PPMaxValue} + PPDrainValue) + " }");
}

void PlayerData::HP(Integer Delta) {
  if (Delta == 0) {
    ShowHP();
    return;
  }
  long long d = Delta;
  if (d < 0) {
    WasHit = true;
    d = std::min<long long>(d + IN_Reduction, 0);  // absorbs a loss, never turns it into a gain
  }
  HPLost = ClampInteger(std::max<long long>(HPLost - d, 0));
  HPValue = ClampInteger(HPValue + d);
  // Capped first: a maximum of 0 or less leaves no hit points to live on.
  if (HPValue > HPMaxValue) HPValue = HPMaxValue;
  if (HPValue <= 0) {
    Game& g = *game_;
    ShowHP();
    ShowMessage(g, Gender == 0 ? "Ты умер!..." : "Ты умерла!...", kMsgMoreBefore | kMsgMoreAfter | kMsgBeep);
    g.core.InputState = kInputGameOver;
  }
  ShowHP();
}

void PlayerData::PP(Integer Delta) {
  if (Delta != 0) {
    const long long v = std::min<long long>(Long{PPValue} + Delta, PPMaxValue);
    PPValue = ClampInteger(std::max<long long>(v, 0));
  }
  ShowPP();
}

namespace {

// The change of the current value that keeps its proportion to a maximum
// going from Old (at least 1) to New.
long long ProportionalChange(Integer value, Integer Old, Integer New) {
  const Single f = static_cast<Single>(New) / static_cast<Single>(Old);
  const Single v = static_cast<Single>(value) * f - static_cast<Single>(value) + 1.0f;
  return static_cast<long long>(std::floor(static_cast<double>(v)));
}

}  // namespace

void PlayerData::HPMax(Integer Delta) {
  if (Delta != 0) {
    const Integer Old = HPMaxValue;
    const Integer New = ClampInteger(Long{Old} + Delta);
    HPMaxValue = New;
    HP(Old < 1 ? New : ClampInteger(ProportionalChange(HPValue, Old, New)));
  } else {
    ShowHP();
  }
  ShowHPDrain();
}

void PlayerData::PPMax(Integer Delta) {
  if (Delta != 0) {
    const Integer Old = PPMaxValue;
    const Integer New = ClampInteger(Long{Old} + Delta);
    PPMaxValue = New;
    PP(Old < 1 ? New : ClampInteger(ProportionalChange(PPValue, Old, New)));
  } else {
    ShowPP();
  }
  ShowPPDrain();
}

double PlayerData::DrainFactor() const {
  return std::max((100 - Long{ResSpc(kResSpcDrain)}) * 0.01, 0.0);
}

namespace {

// The drain steps both maxima share: the resisted part, and no more
// restored than was drained.
Integer DrainChange(Integer Delta, double factor, Integer drained) {
  long long d = Delta;
  if (d > 0) d = static_cast<long long>(std::floor(factor * static_cast<double>(d)));
  if (drained + d < 0) d = -drained;
  return ClampInteger(d);
}

}  // namespace

void PlayerData::HPDrain(Integer Delta) {
  Game& g = *game_;
  if (Delta != 0) {
    Integer d = DrainChange(Delta, DrainFactor(), HPDrainValue);
    // A drain leaves at least one point of the maximum, so the character
    // never lives on at a maximum of 0.
    if (d > 0) d = static_cast<Integer>(std::min<Long>(d, std::max<Long>(Long{HPMaxValue} - 1, 0)));
    HPDrainValue = ClampInteger(Long{HPDrainValue} + d);
    HPMax(static_cast<Integer>(-d));
    if (d > 0) ShowMessage(g, "|pТвоя жизненная сила высасывается.", 0);
    else if (d < 0) ShowMessage(g, "|yТвоя жизненная сила восстанавливается.", 0);
  } else {
    ShowHPDrain();
  }
  if (g.ui.HPDrainText != nullptr) g.ui.HPDrainText->SetVisible(HPDrainValue != 0);
}

void PlayerData::PPDrain(Integer Delta) {
  Game& g = *game_;
  if (Delta != 0) {
    const Integer d = DrainChange(Delta, DrainFactor(), PPDrainValue);
    PPDrainValue = ClampInteger(Long{PPDrainValue} + d);
    PPMax(static_cast<Integer>(-d));
    if (d > 0) ShowMessage(g, "|pТвоя магическая энергия высасывается.", 0);
    else if (d < 0) ShowMessage(g, "|yТвоя магическая энергия восстанавливается.", 0);
  } else {
    ShowPPDrain();
  }
  if (g.ui.PPDrainText != nullptr) g.ui.PPDrainText->SetVisible(PPDrainValue != 0);
}

Integer PlayerImageFor(int playerClass, int race) {
  if (playerClass < 1 || playerClass > 6 || race < 1 || race > 5) return 0;
  return kPlayerImages[playerClass - 1][race - 1];
}

Integer PlayerData::LOS() const {
  constexpr int kEffBlind = 22;
  if (GetEffect(kEffBlind) > 0) return 2;
  if (game_->world.OnWorldMap()) return 3;
  return SightBase;
}

}  // namespace mv
