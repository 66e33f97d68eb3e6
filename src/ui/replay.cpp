#include "ui/replay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "content/pile.h"
#include "content/records.h"
#include "core/answers.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "core/look.h"
#include "core/messages.h"
#include "core/window_link.h"
#include "ui/console.h"
#include "ui/floor_actions.h"
#include "ui/inventory_screen.h"
#include "ui/prompt.h"
#include "world/ability_use.h"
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
constexpr Byte kLastDigit = 9;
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

// ---- The inventory window's records: each field checked before the
// window acts on it. ----

bool Row(Integer row) { return row >= 1 && row <= kEquipRows; }

// The names a one-item choice may complete: the item commands and the
// item-choosing abilities ("1" and the handler).
bool ChoosableAction(const Game& g, const std::string& name) {
  if (g.effects.Ops.Has(name)) return true;
  return name.size() > 1 && name[0] == '1' && g.effects.Abilities.Has(std::string_view(name).substr(1));
}

// A pile start as recorded: none, or an item of the store listed.
bool PileStart(const PileClass& pile, Integer start) {
  return start == 0 || (start >= 1 && start <= pile.Capacity() && pile.Slot(start).Kind != 0);
}

// Enter fed to the inventory window as the replay's own key.
void FeedInventory(Game& g, int key) {
  g.core.SyntheticKey = -1;
  InvscreenKeyDown(g, key, 0);
  g.core.SyntheticKey = 0;
}

// The pause before the window's Enter; false when the viewer stopped the
// replay meanwhile.
bool Wait(Game& g, double ms) {
  Delay(g, ReplayPause(g.core.DemoSpeed, ms));
  return g.core.DemoMode == 2 && !g.frontend.Quitting();
}

// 7: the equipment view shows the row, then Enter takes its item off.
Outcome TakeOff(Pass& s) {
  Game& g = s.g;
  CoreState& c = g.core;
  Integer row = 0;
  if (!s.Int(row)) return Outcome::End;
  if (!Row(row)) return Outcome::Damaged;
  s.pace = 500;
  SetInvscreenTitle(g, "Снять вещь");
  HighlightInvRow(g, c.SelectedRow, false);
  c.InvMode = kInvEquipment;
  g.piles.InvMask = c.SavedInvMask;
  c.InvSelectMode = 0;
  c.ViewedPile = &g.player.Pack;
  c.PendingAction = "None";
  ShowInvscreen(g);
  c.SelectedRow = row;
  c.InvPileStart = g.player.Pack.FIP;
  ViewPile(g, c.InvPileStart);
  HighlightInvRow(g, row, true);
  if (Wait(g, 1000.0)) FeedInventory(g, kKeyEnter);
  return Outcome::Done;
}

// 8: Esc to the window while it is up.
Outcome InventoryEsc(Pass& s) {
  if (!InvscreenVisible(s.g)) {
    s.pace = 0;
    return Outcome::Done;
  }
  s.pace = 500;
  FeedInventory(s.g, kKeyEsc);
  return Outcome::Done;
}

// The title a one-item choice is shown under.
std::string ChoiceTitle(const std::string& action) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kTitles{{{"PutOn", "Надеть вещь"},
                                                                                        {"Read", "Прочитать"},
                                                                                        {"Zap", "Активировать жезл"},
                                                                                        {"Drink", "Выпить"},
                                                                                        {"Eat", "Съесть"},
                                                                                        {"Dip", "Облить зельем"}}};
  for (const auto& [name, title] : kTitles)
    if (action == name) return std::string(title);
  return {};
}

// 9: the pack listed as it was when the item was chosen, then Enter.
Outcome ChosenItem(Pass& s) {
  Game& g = s.g;
  CoreState& c = g.core;
  Integer n = 0;
  if (!s.Int(n)) return Outcome::End;
  if (n < 0 || static_cast<std::size_t>(n) > s.in.Left()) return Outcome::Damaged;
  std::string action;
  if (!s.in.ReadText(static_cast<std::size_t>(n), action)) return Outcome::End;
  Integer mode = 0, start = 0, slot = 0, row = 0;
  Long mask = 0;
  if (!s.Int(mode) || !s.Lng(mask) || !s.Int(start) || !s.Int(slot) || !s.Int(row)) return Outcome::End;
  // The name is called once the item is chosen: only the names the game
  // offers may come from a file.
  const bool ok = ChoosableAction(g, action) && (mode == kInvPack || mode == kInvPile || mode == kInvEquipment) &&
                  PileStart(g.player.Pack, start) && slot >= 0 && slot <= kEquipRows && Row(row);
  if (!ok) return Outcome::Damaged;
  s.pace = 500;
  if (g.ui.Invscreen) g.ui.Invscreen->JobDone = false;
  c.PendingAction = action;
  c.InvMode = mode;
  g.piles.InvMask = mask;
  c.InvPileStart = start;
  c.PutOnSlot = slot;
  c.SelectedRow = row;
  if (const std::string title = ChoiceTitle(action); !title.empty()) SetInvscreenTitle(g, title);
  c.ViewedPile = &g.player.Pack;
  c.InvSelectMode = 1;
  ShowInvscreen(g);
  ViewPile(g, c.InvPileStart);
  if (Wait(g, 1200.0)) FeedInventory(g, kKeyEnter);
  return Outcome::Done;
}

// 22: the marks on the window the replayed command opened, then Enter.
Outcome MarkedItems(Pass& s) {
  Game& g = s.g;
  CoreState& c = g.core;
  Integer start = 0, n = 0;
  Long mask = 0;
  if (!s.Int(start) || !s.Lng(mask) || !s.Int(n)) return Outcome::End;
  if (n < 0 || static_cast<std::size_t>(n) * 2 > s.in.Left()) return Outcome::Damaged;
  // Only a several-item choice on the screen takes marks.
  const PileClass& pile = c.ViewedPile != nullptr ? *c.ViewedPile : g.player.Pack;
  bool ok = InvscreenVisible(g) && c.InvSelectMode == 2 && PileStart(pile, start);
  IdList marks;
  for (Integer i = 0; i < n; ++i) {
    Integer slot = 0;
    if (!s.Int(slot)) return Outcome::End;
    ok = ok && slot >= 1 && PileStart(pile, slot);
    marks.Append(slot);
  }
  if (!ok) return Outcome::Damaged;
  s.pace = 500;
  c.InvPileStart = start;
  g.piles.InvMask = mask;
  c.MarkedItems = marks;
  ViewPile(g, c.InvPileStart);
  if (Wait(g, 60.0 * std::min<Integer>(n, 20) + 1100.0)) FeedInventory(g, kKeyEnter);
  return Outcome::Done;
}

// ---- The skills screen's records, reached through the window link ----

// A key for the skills screen, fed as the replay's own.
void FeedSkills(Game& g, Integer key) {
  g.core.SyntheticKey = -1;
  g.window->SkillsKey(key);
  g.core.SyntheticKey = 0;
}

// 23: the screen shown (when it is not), the recorded row selected, Enter.
Outcome SkillChoice(Pass& s) {
  Game& g = s.g;
  Integer mode = 0, id = 0;
  if (!s.Int(mode) || !s.Int(id)) return Outcome::End;
  if (mode != 0 && mode != 1) return Outcome::Damaged;
  if (mode == 0 && (id < 1 || id > kSkillCount)) return Outcome::Damaged;
  if (!g.window) return Outcome::Unknown;
  WindowLink& w = *g.window;
  s.pace = 300;
  if (!w.SkillsVisible()) {
    w.ShowSkills();
    if (!Wait(g, 700.0)) return Outcome::Done;
  } else {
    // Open while play went on, the list was made afresh when the player came
    // back to the window; the recorded position is one of that list.
    w.RefreshSkillsTalents();
  }
  if (mode == 1 && (id < 1 || id > w.SkillsTalentCount())) return Outcome::Damaged;
  w.ChooseSkillsRow(mode, id);
  FeedSkills(g, kKeyEnter);
  return Outcome::Done;
}

// 24: Esc in the screen, when it is up.
Outcome SkillsEsc(Pass& s) {
  Game& g = s.g;
  s.pace = 0;
  if (!g.window || !g.window->SkillsVisible()) return Outcome::Done;
  if (!Wait(g, 700.0)) return Outcome::Done;
  s.pace = 500;
  FeedSkills(g, kKeyEsc);
  return Outcome::Done;
}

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

// 10: an ability used, from memory (item 0) or from the book in a pack slot.
Outcome UseAbilityStep(Pass& s) {
  Integer ability = 0, item = 0;
  if (!s.Int(ability) || !s.Int(item)) return Outcome::End;
  if (ability < 1 || ability > kAbilityCount || item < 0 || item > s.g.player.Pack.Capacity())
    return Outcome::Damaged;
  s.pace = 250;
  // Cast from the cast menu or a book page in play, it found the console
  // put away by its letter.
  if (con::Visible(s.g)) con::PutAwayForCast(s.g);
  UseAbility(s.g, ability, item);
  return Outcome::Done;
}

// 28: a digit bound to an ability on the cast menu.
Outcome BindHotkeyStep(Pass& s) {
  Byte digit = 0;
  Integer ability = 0;
  if (!s.Byte1(digit) || !s.Int(ability)) return Outcome::End;
  if (digit > kLastDigit || ability < 1 || ability > kAbilityCount) return Outcome::Damaged;
  s.pace = 0;
  BindHotkey(s.g, digit, ability);
  return Outcome::Done;
}

// An answer where no question waits answers one only play showed (a
// refusal's more-prompt, the Save or Quit key's question): it leaves
// nothing pending, and the map is brought up to date as that question's
// wait did in play, since the map's memory of what was seen is the game's.
Outcome PlayOnlyAnswer(Game& g) {
  g.core.InputState = kInputIdle;
  ShowMapForAnswer(g);
  return Outcome::Done;
}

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
    case 4: return PlayOnlyAnswer(g);
    case 5:
      if (const Outcome o = NearCell(s, false, x, y); o != Outcome::Done) return o;
      TalkTo(g, x, y);
      return Outcome::Done;
    case 7: return TakeOff(s);
    case 8: return InventoryEsc(s);
    case 24: return SkillsEsc(s);
    case 9: return ChosenItem(s);
    case 10: return UseAbilityStep(s);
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
      // An ability's direction prompt records its refusal with this code
      // too; it never had a cursor, and one put on the player's cell here
      // would stay there, a mark play never made.
      if (g.ui.ActiveWindow == kWindowPrompt && !c.PendingAction.empty() && c.PendingAction[0] == 'A') {
        FeedPrompt(g, kKeyEsc, 0);
        return Outcome::Done;
      }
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
    case 22: return MarkedItems(s);
    case 23: return SkillChoice(s);
    case 25: return ConsoleLetter(s);
    case 26: return ConsoleEsc(s);
    case 27:
      s.pace = 0;
      g.items.OtherItem = ItemRecord{};
      return Outcome::Done;
    case 28: return BindHotkeyStep(s);
    case 254: return Outcome::End;
    default: return Outcome::Unknown;  // 0, 6 (a typed answer outside a question), 29..253, 255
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
