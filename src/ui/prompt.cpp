#include "ui/prompt.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/clock.h"
#include "core/demo_file.h"
#include "core/game.h"
#include "core/look.h"
#include "core/messages.h"
#include "ui/answer_step.h"
#include "ui/main_form.h"
#include "ui/message_views.h"
#include "ui/view.h"
#include "world/encounters.h"
#include "world/kick.h"
#include "world/melee.h"

namespace mv {

namespace {

// Record codes written here.
constexpr Byte kRecordTarget = 13;
constexpr Byte kRecordOpen = 16;
constexpr Byte kRecordShot = 19;
constexpr Byte kRecordCancel = 20;
constexpr Byte kRecordAbilityDirection = 21;

// Fixed keys of the target cursor (combined codes).
constexpr Integer kKeyCentre = 12;
constexpr Integer kKeyEnter = 13;
constexpr Integer kShiftStep = 500;
constexpr Integer kKeyPadPlus = 107;
constexpr Integer kKeyPadMinus = 109;
constexpr Integer kKeyDescribe = 691;  // Shift + slash

// Shift, Ctrl, Alt, Pause and Caps Lock alone are no answer.
constexpr Integer kFirstModifierKey = 16;
constexpr Integer kLastModifierKey = 20;

// Occupant codes: first + 160 x second for two monsters on one cell.
constexpr Integer kPairBase = 160;

// The view is centred on a cell by putting its corner 8 cells up and left.
constexpr Integer kViewHalf = 8;

// A shot flies up to 15 cells; mode 3 is the launcher's.
constexpr Integer kShotRange = 15;
constexpr Long kShotMode = 3;
// A shot costs a fifth more than one blow of the launcher slot.
constexpr double kShotCostFactor = 1.2;

constexpr const char* kStrangeDirection = "Странное направление.";

struct Direction {
  std::string_view binding;
  Integer dx;
  Integer dy;
  Byte keypad;  // the digit the ability's direction record names it by
};

// In the order the map keys test the same bindings: with two directions on
// one key the first wins in both handlers.
constexpr std::array<Direction, 8> kDirections{{
    {"UR", 1, -1, 9},
    {"DR", 1, 1, 3},
    {"DL", -1, 1, 1},
    {"UL", -1, -1, 7},
    {"L", -1, 0, 4},
    {"U", 0, -1, 8},
    {"R", 1, 0, 6},
    {"D", 0, 1, 2},
}};

std::optional<Direction> DirectionOf(const Game& g, Integer code) {
  for (const Direction& d : kDirections)
    if (g.settings.KeyBinding(d.binding) == code) return d;
  return std::nullopt;
}

void Record(Game& g, Byte code) {
  const Byte bytes[1] = {code};
  WriteDemoCommand(g, std::span<const Byte>(bytes, 1));
}

// A confirmed target: the code, the modifier mask (16 bits, low byte first)
// and the cursor cell as bytes.
void RecordTarget(Game& g, Byte code, Integer mask) {
  const auto m = static_cast<std::uint16_t>(mask);
  const Byte bytes[5] = {code, static_cast<Byte>(m & 0xFF), static_cast<Byte>(m >> 8),
                         static_cast<Byte>(g.core.CursorX), static_cast<Byte>(g.core.CursorY)};
  WriteDemoCommand(g, std::span<const Byte>(bytes, 5));
}

// The prompt lets go: the map takes the keys again.
void HandBack(Game& g) {
  g.ui.ActiveWindow = kWindowMap;
  if (g.ui.Field != nullptr) g.ui.Field->Focus();
}

void ClearCursorMark(Game& g) {
  WorldState& w = g.world;
  if (w.OnMap(g.core.CursorX, g.core.CursorY))
    w.Cell(g.core.CursorX, g.core.CursorY).Flags &= static_cast<Integer>(~kCellCursor);
}

// The monster slot on the cursor cell (the first of a pair), for the next
// target prompt to start on; a cursor off the map has nobody.
Integer TargetUnderCursor(const Game& g) {
  const WorldState& w = g.world;
  if (!w.OnMap(g.core.CursorX, g.core.CursorY)) return 0;
  return static_cast<Integer>(w.Cell(g.core.CursorX, g.core.CursorY).Occupant % kPairBase);
}

void CentreOnPlayer(Game& g) {
  DrawView(g, static_cast<Integer>(g.player.X - kViewHalf), static_cast<Integer>(g.player.Y - kViewHalf));
}

// The game is over and a key came: the window goes.  From inside a running
// question or pause that would pull the window from under the frames that
// wait; the close is queued then and taken at the outermost level.
void GameOverKey(Game& g) {
  if (WaitRunning(g)) {
    MainCloseRequest(g);
    return;
  }
  CloseMainWindow(g, CloseBy::Program);
}

void OpenKey(Game& g, Integer code) {
  const PlayerData& p = g.player;
  if (const auto d = DirectionOf(g, code)) {
    const Integer x = static_cast<Integer>(p.X + d->dx);
    const Integer y = static_cast<Integer>(p.Y + d->dy);
    g.ui.ActiveWindow = kWindowMap;
    WriteDemoCell(g, kRecordOpen, x, y);
    OpenCloseAt(g, x, y);
  } else if (code == g.settings.KeyBinding("S")) {
    // Only a container on the player's own cell can be opened from there.
    const bool onMap = g.world.OnMap(p.X, p.Y);
    if (onMap && g.world.Cell(p.X, p.Y).Feature >= 10) {
      g.ui.ActiveWindow = kWindowMap;
      WriteDemoCell(g, kRecordOpen, p.X, p.Y);
      OpenCloseAt(g, p.X, p.Y);
    } else {
      ShowMessage(g, "Перс выпустил недопустимую операцию и будет ЗАКРЫТ! :)", 0);
    }
  } else {
    ShowMessage(g, kStrangeDirection, 0);
    HandBack(g);
  }
}

void KickKey(Game& g, Integer code) {
  const PlayerData& p = g.player;
  if (const auto d = DirectionOf(g, code)) {
    KickAt(g, static_cast<Integer>(p.X + d->dx), static_cast<Integer>(p.Y + d->dy));
  } else if (code == g.settings.KeyBinding("S")) {
    ShowMessage(g, "Ты безуспешно попытался дать себе пинка.", 0);
  } else {
    ShowMessage(g, kStrangeDirection, 0);
    HandBack(g);
  }
}

void SpeakKey(Game& g, Integer code) {
  HandBack(g);
  if (const auto d = DirectionOf(g, code)) {
    TalkTo(g, static_cast<Integer>(g.player.X + d->dx), static_cast<Integer>(g.player.Y + d->dy));
  } else {
    ShowMessage(g, kStrangeDirection, 0);
  }
}

void AbilityDirectionKey(Game& g, Integer code) {
  CoreState& c = g.core;
  c.PendingAction.erase(0, 1);
  HandBack(g);
  if (const auto d = DirectionOf(g, code)) {
    const Byte bytes[2] = {kRecordAbilityDirection, d->keypad};
    WriteDemoCommand(g, std::span<const Byte>(bytes, 2));
    Integer x = static_cast<Integer>(g.player.X + d->dx);
    Integer y = static_cast<Integer>(g.player.Y + d->dy);
    g.effects.Abilities.Call(c.PendingAction, x, y);
  } else {
    ShowMessage(g, kStrangeDirection, 0);
    Record(g, kRecordCancel);
  }
}

// A target confirmed for an ability or an item effect.
void ConfirmTarget(Game& g, Integer mask) {
  CoreState& c = g.core;
  RecordTarget(g, kRecordTarget, mask);
  ClearCursorMark(g);
  if (!c.PendingAction.empty() && c.PendingAction[0] == 'Z') {
    c.PendingAction.erase(0, 1);
    HandBack(g);
    g.effects.AbilityShift = mask;
    g.effects.Abilities.Call(c.PendingAction, c.CursorX, c.CursorY);
  } else {
    HandBack(g);
    g.effects.OpShift = mask;
    g.effects.Ops.Call(c.PendingAction, 1);
    c.TargetMonster = TargetUnderCursor(g);
  }
  c.CursorX = -1;
}

// A shot of the player's launcher at the cursor cell.
void ConfirmShot(Game& g, Integer mask) {
  CoreState& c = g.core;
  PlayerData& p = g.player;
  if (c.ShotUnrecorded == 0) RecordTarget(g, kRecordShot, mask);
  g.ui.ActiveWindow = kWindowMap;
  ClearCursorMark(g);
  if (g.ui.Field != nullptr) g.ui.Field->Focus();

  ItemRecord& ammo = g.items.ShownItem;
  ammo = p.GetEquip(kEquipAmmo);
  if (ammo.Kind == 0) {
    ShowMessage(g, "Глазками у тебя успешно стрелять не получится, сколько не пробуй.", 0);
    c.CursorX = -1;
    CentreOnPlayer(g);
    HandBack(g);
    return;
  }
  const ItemKind& kind = g.items.Kind(ammo.Kind);
  if ((kind.Flags & kKindIdentifyByFiring) != 0 && (ammo.Known & kKnowKind) == 0) {
    // Firing it shows what the ammunition is.
    ammo.Known = static_cast<Byte>(ammo.Known | kKnowKind);
    p.SetEquip(kEquipAmmo, ammo);
    c.ProjectileImage = static_cast<Integer>(-kind.Tile);
  } else {
    c.ProjectileImage = static_cast<Integer>(-kind.UnidTile);
  }
  c.TargetMonster = TargetUnderCursor(g);
  p.Weapon.CW = kWeaponLauncher;
  p.Weapon.Shoot(p.X, p.Y, c.CursorX, c.CursorY, kShotRange, kShotMode);
  c.CursorX = -1;
  const Long cost = IntFloor(p.Weapon.Speed() * kShotCostFactor);
  PassTime(g, static_cast<Integer>(std::clamp<Long>(cost, INT16_MIN, INT16_MAX)));
}

// Moves the cursor to entry `to` of the visible targets.
void CursorToTarget(Game& g, Integer to) {
  g.core.Cyc = to;
  const Point& at = g.points.PointList[to];
  LookAtCell(g, at.X, at.Y);
}

void TargetKey(Game& g, Integer code, Integer mask) {
  CoreState& c = g.core;
  const Integer shoot = g.settings.KeyBinding("Shoot");
  const int last = g.points.PointList.UBound();
  if (const auto d = DirectionOf(g, code)) {
    LookAtCell(g, static_cast<Integer>(c.CursorX + d->dx), static_cast<Integer>(c.CursorY + d->dy));
  } else if (code == shoot || code == shoot + kShiftStep || code == shoot + 2 * kShiftStep || code == kKeyCentre ||
             code == kKeyEnter || code == kKeyCentre + kShiftStep || code == kKeyEnter + kShiftStep ||
             code == kKeyCentre + 2 * kShiftStep || code == kKeyEnter + 2 * kShiftStep) {
    if (c.PendingAction == "Shoot")
      ConfirmShot(g, mask);
    else
      ConfirmTarget(g, mask);
  } else if (code == kKeyPadPlus) {
    if (last > 0) CursorToTarget(g, static_cast<Integer>(c.Cyc >= last || c.Cyc < 1 ? 1 : c.Cyc + 1));
  } else if (code == kKeyPadMinus) {
    if (last > 0) CursorToTarget(g, static_cast<Integer>(c.Cyc <= 1 || c.Cyc > last ? last : c.Cyc - 1));
  } else if (code == kKeyDescribe) {
    DescribeCreature(g, c.CursorX, c.CursorY);
  } else {
    CancelTargetPrompt(g);
  }
}

}  // namespace

bool TargetPromptOpen(const Game& g) { return g.ui.ActiveWindow == kWindowPrompt && g.core.CursorX != -1; }

void CancelTargetPrompt(Game& g) {
  Record(g, kRecordCancel);
  ClearCursorMark(g);
  g.core.CursorX = -1;
  CentreOnPlayer(g);
  HandBack(g);
}

void direceiver_KeyDown(Game& g, Integer& KeyCode, Integer& Shift) {
  CoreState& c = g.core;
  if (c.InputState == kInputGameOver) {
    GameOverKey(g);
    return;
  }
  if (c.DemoMode == 2 && c.SyntheticKey == 0) return;
  // The enlarged message view is open: the key only closes it.
  if (c.InputState == kInputBigView) return CloseBigView(g);
  if (g.ui.GameRunning == 0 || (KeyCode >= kFirstModifierKey && KeyCode <= kLastModifierKey)) return;
  if (AnswerStep(g, KeyCode)) return;

  KeyCode = Wrap16(Long{KeyCode} + Long{kShiftStep} * Shift);
  // The prompt's question goes once it is answered, for a direction as for
  // a target: a replay, which never shows the question, then holds the same
  // text in the field, and the field's length decides where it pages.
  if (c.ClearMsgPending != 0) {
    if (g.ui.MsgField != nullptr) g.ui.MsgField->Clear();
    c.ClearMsgPending = 0;
  }
  const std::string& action = c.PendingAction;
  if (action == "Open") {
    OpenKey(g, KeyCode);
  } else if (action == "Kick") {
    KickKey(g, KeyCode);
  } else if (action == "Speak") {
    SpeakKey(g, KeyCode);
  } else if (!action.empty() && action[0] == 'A') {
    AbilityDirectionKey(g, KeyCode);
  } else {
    TargetKey(g, KeyCode, Shift);
  }
}

}  // namespace mv
