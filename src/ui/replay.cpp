#include "ui/replay.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/answers.h"
#include "core/game.h"
#include "core/look.h"
#include "core/messages.h"
#include "ui/console.h"
#include "ui/floor_actions.h"
#include "ui/prompt.h"
#include "world/encounters.h"
#include "world/kick.h"
#include "world/melee.h"
#include "world/movement.h"

namespace mv {

namespace {

constexpr Integer kKeyEnter = 13;
constexpr Integer kKeyEsc = 27;
constexpr Integer kShiftStep = 500;
constexpr Integer kRestTurns = 50;
constexpr int kDefaultPace = 200;
constexpr int kEquipRows = 15;
constexpr Integer kAbilityCount = 74;
constexpr Integer kMaxMask = 7;
// Enter with Shift or Ctrl still confirms a target; with more modifiers it
// would be a cancel.
constexpr Integer kEnterMasks = 2;

// What one record came to.
enum class Outcome {
  Done,     // carried out; the pause follows
  End,      // the end record, or the recording ran out
  Damaged,  // a field out of range: the replay stops
  Unknown,  // a code the replay does not carry out: it stops the same way
};

// The digits of a numeric keypad and the direction bindings they name.
constexpr std::array<std::string_view, 10> kDigitBindings{"", "DL", "D", "DR", "L", "", "R", "UL", "U", "UR"};

struct Pass {
  Game& g;
  DemoReader& in;
  int pace = kDefaultPace;

  // Each read says false once the recording has run out.
  bool Byte1(Byte& b) { return in.ReadByte(b); }
  bool Int(Integer& v) { return in.ReadInt(v); }
  bool Lng(Long& v) { return in.ReadLong(v); }
};

// The player's coordinate a recorded byte names when it is at most one step
// from p: a step off the map's edge was recorded as its byte (-1 as 255)
// and stays off the map here, where it does nothing, as it did in play.
bool NearCoordinate(Byte b, Integer p, Integer& out) {
  const int d = static_cast<std::int8_t>(static_cast<Byte>(b - static_cast<Byte>(p)));
  if (d < -1 || d > 1) return false;
  out = static_cast<Integer>(p + d);
  return true;
}

// A cell record of a step's reach: B x, B y next to the player, or on its
// own cell where `own` allows it.
Outcome NearCell(Pass& s, bool own, Integer& x, Integer& y) {
  Byte bx = 0, by = 0;
  if (!s.Byte1(bx) || !s.Byte1(by)) return Outcome::End;
  const PlayerData& p = s.g.player;
  if (!NearCoordinate(bx, p.X, x) || !NearCoordinate(by, p.Y, y)) return Outcome::Damaged;
  if (!own && x == p.X && y == p.Y) return Outcome::Damaged;
  return Outcome::Done;
}

// A target record: I modifier mask, B x, B y on the map.
Outcome TargetCell(Pass& s, Integer& mask, Integer& x, Integer& y) {
  Byte bx = 0, by = 0;
  if (!s.Int(mask) || !s.Byte1(bx) || !s.Byte1(by)) return Outcome::End;
  if (mask < 0 || mask > kMaxMask || !s.g.world.OnMap(bx, by)) return Outcome::Damaged;
  x = bx;
  y = by;
  return Outcome::Done;
}

// A key for the prompt, fed as the replay's own.
void FeedPrompt(Game& g, Integer key, Integer shift) {
  g.core.SyntheticKey = -1;
  direceiver_KeyDown(g, key, shift);
  g.core.SyntheticKey = 0;
}

void Floor(Game& g, std::string_view binding) { SomeActions(g, g.settings.KeyBinding(binding)); }

// The names a one-item choice may complete: the item commands, the
// item-choosing abilities ("1" and the handler) and the browsing names.
bool ChoosableAction(const Game& g, const std::string& name) {
  if (name == "None" || name == "Bibibi") return true;
  if (g.effects.Ops.Has(name)) return true;
  return name.size() > 1 && name[0] == '1' && g.effects.Abilities.Has(std::string_view(name).substr(1));
}

// ---- The records whose windows are still to come: their fields are read
// and checked; then the replay stops as at a code it does not know. ----

bool Row(Integer row) { return row >= 1 && row <= kEquipRows; }

Outcome TakeOff(Pass& s) {
  Integer row = 0;
  if (!s.Int(row)) return Outcome::End;
  return Row(row) ? Outcome::Done : Outcome::Damaged;
}

Outcome ChosenItem(Pass& s) {
  Integer n = 0;
  if (!s.Int(n)) return Outcome::End;
  if (n < 0) return Outcome::Damaged;
  std::string action;
  if (!s.in.ReadText(static_cast<std::size_t>(n), action)) return Outcome::End;
  Integer mode = 0, start = 0, slot = 0, row = 0;
  Long mask = 0;
  if (!s.Int(mode) || !s.Lng(mask) || !s.Int(start) || !s.Int(slot) || !s.Int(row)) return Outcome::End;
  // The name is called by name once the item is chosen: only the names the
  // game offers may come from a file.
  const bool ok = ChoosableAction(s.g, action) && start >= 0 && Row(row);
  return ok ? Outcome::Done : Outcome::Damaged;
}

Outcome Ability(Pass& s) {
  Integer ability = 0, item = 0;
  if (!s.Int(ability) || !s.Int(item)) return Outcome::End;
  return ability >= 1 && ability <= kAbilityCount && item >= 0 ? Outcome::Done : Outcome::Damaged;
}

Outcome MarkedItems(Pass& s) {
  Integer start = 0, n = 0;
  Long mask = 0;
  if (!s.Int(start) || !s.Lng(mask) || !s.Int(n)) return Outcome::End;
  if (start < 0 || n < 0) return Outcome::Damaged;
  bool ok = true;
  for (Integer i = 0; i < n; ++i) {
    Integer slot = 0;
    if (!s.Int(slot)) return Outcome::End;
    ok = ok && slot >= 1;
  }
  return ok ? Outcome::Done : Outcome::Damaged;
}

Outcome SkillChoice(Pass& s) {
  Integer mode = 0, id = 0;
  if (!s.Int(mode) || !s.Int(id)) return Outcome::End;
  return (mode == 0 || mode == 1) && id >= 0 ? Outcome::Done : Outcome::Damaged;
}

// A record read whole and sound whose window does not exist yet.
Outcome NotYet(Outcome read) { return read == Outcome::Done ? Outcome::Unknown : read; }

// ---- The console's records ----

// A key for the console, fed as the replay's own.
void FeedConsole(Game& g, Integer key) {
  g.core.SyntheticKey = -1;
  con::UserControl_KeyDown(g, key, 0);
  g.core.SyntheticKey = 0;
}

// 25: a letter chosen on a spell book's page for learning (rows A..S).
Outcome ConsoleLetter(Pass& s) {
  Integer key = 0;
  if (!s.Int(key)) return Outcome::End;
  if (key < 'A' || key > 'S') return Outcome::Damaged;
  s.pace = 300;
  FeedConsole(s.g, key);
  return Outcome::Done;
}

// 26: Esc in the console, when it is up.
Outcome ConsoleEsc(Pass& s) {
  Game& g = s.g;
  s.pace = 0;
  if (!con::Visible(g)) return Outcome::Done;
  Delay(g, ReplayPause(g.core.DemoSpeed, 300.0));
  if (g.core.DemoMode != 2 || g.frontend.Quitting()) return Outcome::Done;
  s.pace = 500;
  FeedConsole(g, kKeyEsc);
  return Outcome::Done;
}

// ---- The records the replay carries out ----

Outcome Perform(Pass& s, Byte code) {
  Game& g = s.g;
  CoreState& c = g.core;
  Integer x = 0, y = 0, mask = 0;
  switch (code) {
    case 1:
      if (const Outcome o = NearCell(s, true, x, y); o != Outcome::Done) return o;
      MovePlayer(g, x, y, -1);
      return Outcome::Done;
    case 2:
      s.pace = 350;
      RestTurns(g, kRestTurns);
      return Outcome::Done;
    case 3:
    case 4:
      // An answer where no question waits is the answer to a prompt only
      // play showed (a refusal's more-prompt): it leaves nothing pending.
      c.InputState = kInputIdle;
      return Outcome::Done;
    case 5:
      if (const Outcome o = NearCell(s, false, x, y); o != Outcome::Done) return o;
      TalkTo(g, x, y);
      return Outcome::Done;
    case 7: return NotYet(TakeOff(s));
    case 8:
    case 24:
      // Their windows are never open during a replay yet: nothing to close.
      s.pace = 0;
      return Outcome::Done;
    case 9: return NotYet(ChosenItem(s));
    case 10: return NotYet(Ability(s));
    case 11:
      s.pace = 440;
      Floor(g, "PickUp");
      return Outcome::Done;
    case 12:
      s.pace = 440;
      Floor(g, "Drop");
      return Outcome::Done;
    case 13: {
      if (const Outcome o = TargetCell(s, mask, x, y); o != Outcome::Done) return o;
      s.pace = 250;
      LookAtCell(g, x, y);
      Delay(g, ReplayPause(c.DemoSpeed, 500.0));
      if (c.DemoMode != 2 || g.frontend.Quitting()) return Outcome::Done;
      // A Shoot binding with modifiers confirmed with a mask that Enter
      // cannot carry: the key is made so that it combines to a plain Enter.
      const Integer key = mask <= kEnterMasks ? kKeyEnter : static_cast<Integer>(kKeyEnter - kShiftStep * mask);
      FeedPrompt(g, key, mask);
      return Outcome::Done;
    }
    case 14:
      if (const Outcome o = NearCell(s, false, x, y); o != Outcome::Done) return o;
      PlayerMelee(g, x, y, 2);
      return Outcome::Done;
    case 15:
      s.pace = 700;
      Floor(g, "GoDown");
      return Outcome::Done;
    case 16:
      if (const Outcome o = NearCell(s, true, x, y); o != Outcome::Done) return o;
      OpenCloseAt(g, x, y);
      return Outcome::Done;
    case 17:
      if (const Outcome o = NearCell(s, false, x, y); o != Outcome::Done) return o;
      s.pace = 500;
      KickAt(g, x, y);
      return Outcome::Done;
    case 18:
      s.pace = 400;
      Floor(g, "Search");
      return Outcome::Done;
    case 19:
      // The shot never uses the mask: it is read and set aside.
      if (const Outcome o = TargetCell(s, mask, x, y); o != Outcome::Done) return o;
      s.pace = 250;
      c.PendingAction = "Shoot";
      LookAtCell(g, x, y);
      Delay(g, ReplayPause(c.DemoSpeed, 500.0));
      if (c.DemoMode != 2 || g.frontend.Quitting()) return Outcome::Done;
      FeedPrompt(g, kKeyEnter, 0);
      return Outcome::Done;
    case 20:
      s.pace = 250;
      // The target prompt's opening is not recorded: without an open prompt
      // the cancel is the shot's, as for a recorded shot.
      if (g.ui.ActiveWindow != kWindowPrompt) c.PendingAction = "Shoot";
      LookAtCell(g, g.player.X, g.player.Y);
      FeedPrompt(g, kKeyEsc, 0);
      return Outcome::Done;
    case 21: {
      Byte digit = 0;
      if (!s.Byte1(digit)) return Outcome::End;
      if (digit >= kDigitBindings.size() || kDigitBindings[digit].empty()) return Outcome::Damaged;
      s.pace = 250;
      FeedPrompt(g, g.settings.KeyBinding(kDigitBindings[digit]), 0);
      return Outcome::Done;
    }
    case 22: return NotYet(MarkedItems(s));
    case 23: return NotYet(SkillChoice(s));
    case 25: return ConsoleLetter(s);
    case 26: return ConsoleEsc(s);
    case 27:
      s.pace = 0;
      g.items.OtherItem = ItemRecord{};
      return Outcome::Done;
    case 254: return Outcome::End;
    default: return Outcome::Unknown;  // 0, 6 (a typed answer outside a question), 28..253, 255
  }
}

// Holds DemoPlaying for one loop.
struct Running {
  explicit Running(Game& g) : ui(g.ui) { ui.DemoPlaying = true; }
  ~Running() { ui.DemoPlaying = false; }
  UiState& ui;
};

}  // namespace

void PlayDemo(Game& g) {
  if (g.ui.DemoPlaying) return;
  const Running running(g);
  CoreState& c = g.core;
  // Each pass reads at least its code byte, so the recording's length bounds the loop.
  while (c.DemoMode == 2 && !g.frontend.Quitting() && !g.ui.Unloaded) {
    forms::RichTextBox* field = g.ui.MsgField;
    if (c.InputState == kInputIdle && field != nullptr) field->Clear();
    Pass s{g, c.DemoIn};
    Byte code = 0;
    if (!s.Byte1(code)) return EndReplay(g, kReplayEnded);
    const Outcome o = Perform(s, code);
    if (o == Outcome::End) return EndReplay(g, kReplayEnded);
    if (o != Outcome::Done) return EndReplay(g, kReplayDamaged + std::to_string(code));
    // The viewer stopped the replay inside the command (a question's pause).
    if (c.DemoMode != 2 || g.frontend.Quitting()) return;

    field = g.ui.MsgField;
    const std::size_t shown = field != nullptr ? field->Length() : 0;
    if (shown > 0 && s.pace > 0) {
      Delay(g, ReplayPause(c.DemoSpeed, 7.0 * static_cast<double>(shown) + s.pace + 60.0));
    } else {
      Delay(g, ReplayPause(c.DemoSpeed, s.pace));
    }
    if (c.DemoPause != 0) return;
  }
}

void ShowDemoSpeed(Game& g) {
  if (g.ui.Kabzda == nullptr) return;
  // Two decimals, halves away from zero; the speed is kept within 1/64..64.
  const double percent = 100.0 / static_cast<double>(g.core.DemoSpeed);
  const long long hundredths = std::llround(percent * 100.0);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld.%02lld%%", hundredths / 100, hundredths % 100);
  g.ui.Kabzda->SetCaption(std::string("Скорость: ") + buf);
}

}  // namespace mv
