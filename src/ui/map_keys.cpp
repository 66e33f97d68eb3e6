#include "ui/map_keys.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "content/pile.h"
#include "core/demo_file.h"
#include "core/answers.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/inventory_open.h"
#include "core/items.h"
#include "core/look.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/random_content.h"
#include "core/spawn.h"
#include "core/target_prompt.h"
#include "ui/answer_step.h"
#include "ui/char_sheet.h"
#include "ui/console.h"
#include "ui/floor_actions.h"
#include "ui/main_form.h"
#include "ui/message_views.h"
#include "ui/minimap.h"
#include "ui/replay.h"
#include "ui/skills_screen.h"
#include "ui/view.h"
#include "world/ability_use.h"
#include "world/encounters.h"
#include "world/melee.h"
#include "world/movement.h"

namespace mv {

namespace {

constexpr Integer kShiftCode = 500;
constexpr Integer kCtrlCode = 1000;
constexpr Integer kKeyClear = 12;
constexpr Integer kKeyEsc = 27;
constexpr Integer kKeyV = 86;
constexpr Integer kKeyDigit0 = 48;
constexpr Integer kKeyDigit9 = 57;
constexpr Integer kScrollFirst = 533;
constexpr Integer kScrollLast = 540;
constexpr Integer kRestTurns = 50;
constexpr Integer kDeathQuit = 1;
constexpr Byte kRecordEnd = 254;

constexpr int kSkillReading = 20;
constexpr Long kFullHunger = 6500;
constexpr Integer kChestFeature = 10;
constexpr Integer kGoldKind = 117;
constexpr Byte kAnyClass = 60;
constexpr Byte kPotionClass = 4;
constexpr Byte kEverythingKnown = 31;

// The view's corner moves by six cells for each scrolling key, 533..540.
struct Shift6 {
  Integer dx, dy;
};
constexpr std::array<Shift6, 8> kScroll{{{6, -6}, {6, 6}, {-6, 6}, {-6, -6}, {-6, 0}, {0, -6}, {6, 0}, {0, 6}}};

// The direction bindings in the order they are matched; S is the own cell.
struct Direction {
  std::string_view binding;
  Integer dx, dy;
};
constexpr std::array<Direction, 9> kDirections{{{"UR", 1, -1},
                                                {"DR", 1, 1},
                                                {"DL", -1, 1},
                                                {"UL", -1, -1},
                                                {"L", -1, 0},
                                                {"U", 0, -1},
                                                {"R", 1, 0},
                                                {"D", 0, 1},
                                                {"S", 0, 0}}};

// What one key is about to do: the combined code and where the player stood.
struct Press {
  Game& g;
  Integer code;
  Integer X, Y;
};

void Record(Game& g, Byte code) {
  const Byte bytes[1] = {code};
  WriteDemoCommand(g, std::span<const Byte>(bytes, 1));
}

void Say(Game& g, const std::string& text, Long flags) { ShowMessage(g, text, flags); }

constexpr const char* kNotNow = "Ты не можешь это делать в таком состоянии!";

bool Confused(const Game& g) { return g.player.GetEffect(EffectId::EffConfused) > 0; }
bool Blinded(const Game& g) { return g.player.GetEffect(EffectId::EffBlinded) > 0; }

void OpenTargetPrompt(Press& k) { mv::OpenTargetPrompt(k.g, k.X, k.Y, "Shoot"); }

// The item choosers: each refusal in its order, else the inventory screen
// on the pack, with its title, view, class mask, choice and command.
void Choose(Game& g, const char* prompt, Integer mode, Long mask, Byte select, const char* action) {
  InvOpening o;
  o.Prompt = prompt;
  o.Mode = mode;
  o.Mask = mask;
  o.SelectMode = select;
  o.Action = action;
  OpenInventory(g, o);
}
// The equipment view; a paused replay's only browses.
void OpenEquipment(Game& g, const char* action) {
  Choose(g, "Экипировка", kInvEquipment, g.core.SavedInvMask, 0, action);
}
void Equip(Press& k) { OpenEquipment(k.g, "None"); }
void Read(Press& k) {
  Game& g = k.g;
  if (g.records.SkillTable[kSkillReading].Level < 1) return Say(g, "Сначала научись читать!", 0);
  if (Blinded(g) || Confused(g)) return Say(g, kNotNow, kMsgMoreAfter);
  Choose(g, "Прочитать", kInvPack, kOnlyScrollsAndBooks, 1, "Read");
}
void Drink(Press& k) { Choose(k.g, "Выпить", kInvPack, kOnlyPotions, 1, "Drink"); }
void Dip(Press& k) {
  Game& g = k.g;
  if (Confused(g)) return Say(g, kNotNow, kMsgMoreAfter);
  g.items.OtherItem = ItemRecord{};
  Record(g, 27);
  Choose(g, "Какой предмет обливать?", kInvPack, g.core.SavedInvMask, 0, "Dip");
}
void Eat(Press& k) {
  if (k.g.player.Hunger() > kFullHunger) return Say(k.g, "Ты больше не можешь ничего есть!", 0);
  Choose(k.g, "Сожрать", kInvPack, kOnlyFood, 1, "Eat");
}
void Zap(Press& k) {
  if (Confused(k.g)) return Say(k.g, kNotNow, kMsgMoreAfter);
  Choose(k.g, "Активировать жезл", kInvPack, kOnlyWands, 1, "Zap");
}

void Hotkey(Press& k) {
  const Integer ability = k.g.core.Hotkeys[static_cast<std::size_t>(k.code - kKeyDigit0)];
  if (ability != 0) UseAbility(k.g, ability, 0);
}

void Open(Press& k) {
  if (Confused(k.g)) return Say(k.g, kNotNow, kMsgMoreAfter);
  AskDirection(k.g, "Open");
}
void Kick(Press& k) { AskDirection(k.g, "Kick"); }
void Chat(Press& k) {
  if (Confused(k.g)) return Say(k.g, kNotNow, kMsgMoreAfter);
  AskDirection(k.g, "Speak");
}

void FloorAction(Press& k, Byte record, std::string_view binding) {
  Record(k.g, record);
  SomeActions(k.g, k.g.settings.KeyBinding(binding));
}

// The yes of a question is the asker's to take back: later keys are not
// swallowed when the command goes no further.
Reply Ask(Game& g, const std::string& question) {
  const Reply r = AskYesNo(g, question);
  if (g.core.InputState == kInputYes) g.core.InputState = kInputIdle;
  return r;
}

void SaveAndQuit(Press& k) {
  Game& g = k.g;
  if (Ask(g, "Сохранить и выйти?") != Reply::Yes) return;
  const bool recording = g.core.DemoMode == 1;
  if (recording) {
    Record(g, kRecordEnd);
    g.core.DemoMode = 0;
  }
  if (SaveRunningGame(g) != SaveResult::Saved) {
    // The game goes on, and so does its recording, without the end code.
    if (recording) {
      UnwriteDemoCommand(g, 1);
      g.core.DemoMode = 1;
    }
    return;
  }
  CloseMainWindow(g, CloseBy::Program);
}

void Quit(Press& k) {
  Game& g = k.g;
  if (Ask(g, "Действительно выйти?") != Reply::Yes) return;
  Record(g, kRecordEnd);  // the recording itself stays on
  g.core.DeathCause = kDeathQuit;
  CloseMainWindow(g, CloseBy::Program);
}

// ---- Debug commands ----

Byte LevelBound(long v) { return static_cast<Byte>(std::clamp<long>(v, 0, 255)); }

// A random item of the levels and class asked, of a weighted blessing and a
// random count, with the knowledge bits given.
ItemRecord DebugItem(Game& g, Byte lo, Byte hi, Byte cls, Byte known) {
  const Integer kind = RandItemKind(g, lo, hi, cls, 0, 0, 0, g.items.BookClassWeight);
  return GenItem(g, kind, kRollBlessing, -1, 0, known, 0, kRolledAffix, kRolledAffix, 0);
}

Byte HalfKnown(Game& g) { return LuckRnd(g, 0) < 0.5f ? 0 : kEverythingKnown; }

ItemRecord DebugGold(Game& g, Long count) {
  return GenItem(g, kGoldKind, kUncursed, count, 0, kEverythingKnown, 0, kRolledAffix, kRolledAffix, 0);
}

void ToPack(Game& g, const ItemRecord& it) {
  if (it.Kind != 0) g.player.Pack.AddItem(g, it, kMainPile);
}

void DebugFloorItem(Press& k) {
  Game& g = k.g;
  const Integer kind = RandItemKind(g, 1, 20, kAnyClass, 0, 0, 0, g.items.BookClassWeight);
  const Byte known = HalfKnown(g);
  const ItemRecord it = GenItem(g, kind, kRollBlessing, -1, 0, known, 0, kRolledAffix, kRolledAffix, 0);
  if (it.Kind != 0) PutItemAt(g, static_cast<Byte>(k.X), static_cast<Byte>(k.Y), it, 0);
}

void DebugPotion(Press& k) {
  Game& g = k.g;
  const Integer kind = RandItemKind(g, 1, 20, kPotionClass, 0, 0, 0, g.items.BookClassWeight);
  const Byte known = HalfKnown(g);
  ToPack(g, GenItem(g, kind, kRollBlessing, -1, 0, known, 0, kRolledAffix, kRolledAffix, 0));
}

// The kit of kinds to try things with.
void DebugKit(Press& k) {
  Game& g = k.g;
  for (Integer kind : {202, 207, 135, 136, 206, 205, 82, 143, 203, 181, 182, 255})
    ToPack(g, GenItem(g, kind, kRollBlessing, -1, 0, kEverythingKnown, 0, kRolledAffix, kRolledAffix, 0));
  ToPack(g, GenItem(g, 16, kUncursed, 85, 0, kEverythingKnown, 0, kRolledAffix, kRolledAffix, 0));
  ToPack(g, GenItem(g, 17, kRollBlessing, -1, 0, kEverythingKnown, 0, kRolledAffix, kRolledAffix, 0));
}

// A filled chest above the player.  On the top row there is no cell above.
void DebugChest(Press& k) {
  Game& g = k.g;
  if (k.Y <= 0 || !g.world.OnMap(k.X, k.Y - 1)) return;
  const Byte x = static_cast<Byte>(k.X);
  const Byte y = static_cast<Byte>(k.Y - 1);
  g.world.Cell(x, y).Feature = kChestFeature;
  const long lo = g.world.ItemLevelMin;
  const long hi = g.world.ItemLevelMax;
  auto put = [&](const ItemRecord& it) {
    if (it.Kind != 0) PutItemAt(g, x, y, it, 1);
  };
  const int rounds = 2 + static_cast<int>(LuckRnd(g, 0) * 3.5f);
  for (int i = 0; i < rounds; ++i) {
    if (LuckRnd(g, 0) < 0.08f) {
      put(DebugGold(g, static_cast<Long>((hi * 12 + 40) * LuckRnd(g, 0)) + lo * 8));
    } else {
      put(DebugItem(g, LevelBound(lo), LevelBound(hi), kAnyClass, kEverythingKnown));
    }
    if (LuckRnd(g, 0) < 0.2f) {
      put(DebugItem(g, LevelBound(lo / 2), LevelBound(hi / 2), kAnyClass, kEverythingKnown));
    } else if (LuckRnd(g, 0) < 0.1f) {
      put(DebugItem(g, LevelBound(lo - 1), LevelBound(hi - 2), kAnyClass, kEverythingKnown));
    }
  }
  if (LuckRnd(g, 0) < 0.35f) put(DebugGold(g, static_cast<Long>((hi * 13 + 25) * LuckRnd(g, 0)) + lo * 9 + 15));
}

// The fixed keys at the end of the table: Esc, and the debug codes.
void FixedKeys(Press& k) {
  Game& g = k.g;
  PlayerData& p = g.player;
  if (k.code == kKeyEsc) {
    DrawView(g, static_cast<Integer>(k.X - 8), static_cast<Integer>(k.Y - 8));
    return;
  }
  if (g.core.DebugMode == 0) return;
  switch (k.code) {
    case 2071: DebugKit(k); break;
    case 187:
      p.HP(10);
      p.PP(30);
      break;
    case 189: p.HP(-10); break;
    case 687: p.HPMax(5); break;
    case 689: p.HPMax(-5); break;
    case 1187: p.XP(100); break;
    case 2187: p.Money(100); break;
    case 191: DebugChest(k); break;
    default: break;
  }
}

// One row of the dispatch: the codes it takes and what it does.  Rows are
// tried in order and the first that takes the code wins, so a binding equal
// to an earlier row's code never fires.
struct Row {
  Integer lo = 0, hi = -1;
  void (*run)(Press&) = nullptr;
};

void Move(Press& k, Integer dx, Integer dy) {
  const Integer x = static_cast<Integer>(k.X + dx);
  const Integer y = static_cast<Integer>(k.Y + dy);
  WriteDemoCell(k.g, 1, x, y);
  MovePlayer(k.g, x, y, -1);
}
void Melee(Press& k, Integer dx, Integer dy) {
  const Integer x = static_cast<Integer>(k.X + dx);
  const Integer y = static_cast<Integer>(k.Y + dy);
  WriteDemoCell(k.g, 14, x, y);
  PlayerMelee(k.g, x, y, 2);
}

template <std::size_t I>
void MoveTo(Press& k) {
  Move(k, kDirections[I].dx, kDirections[I].dy);
}
template <std::size_t I>
void AttackTo(Press& k) {
  Melee(k, kDirections[I].dx, kDirections[I].dy);
}

void Rest(Press& k) {
  Record(k.g, 2);
  RestTurns(k.g, kRestTurns);
}
void Scroll(Press& k) {
  const Shift6 s = kScroll[static_cast<std::size_t>(k.code - kScrollFirst)];
  DrawView(k.g, static_cast<Integer>(k.g.ui.ViewLeft + s.dx), static_cast<Integer>(k.g.ui.ViewTop + s.dy));
}
void PickUp(Press& k) { FloorAction(k, 11, "PickUp"); }
void Drop(Press& k) { FloorAction(k, 12, "Drop"); }
void GoDown(Press& k) { FloorAction(k, 15, "GoDown"); }
void Search(Press& k) { FloorAction(k, 18, "Search"); }
void Cast(Press& k) { con::OpenCastMenu(k.g); }
void Info(Press& k) { ShowCharSheet(k.g); }
void Skills(Press& k) { ShowSkills(k.g); }
void Look(Press& k) { ShowMessageHistory(k.g); }
void Notes(Press& k) { ShowJournal(k.g); }
void Map(Press& k) { DrawMinimap(k.g); }
void Nothing(Press&) {}

template <std::size_t... I>
constexpr std::array<void (*)(Press&), sizeof...(I)> Movers(std::index_sequence<I...>) {
  return {&MoveTo<I>...};
}
template <std::size_t... I>
constexpr std::array<void (*)(Press&), sizeof...(I)> Attackers(std::index_sequence<I...>) {
  return {&AttackTo<I>...};
}

constexpr std::size_t kRowCount = 9 + 8 + 1 + 1 + 1 + 2 + 6 + 1 + 1 + 9 + 2 + 2 + 1 + 1 + 1;

// The whole table for the bindings as they stand.
std::array<Row, kRowCount> Table(const Game& g) {
  const SettingsState& s = g.settings;
  auto bound = [&s](std::string_view name, void (*run)(Press&), Integer plus = 0) {
    const Integer c = static_cast<Integer>(s.KeyBinding(name) + plus);
    return Row{c, c, run};
  };
  std::array<Row, kRowCount> t{};
  std::size_t n = 0;
  static constexpr auto kMovers = Movers(std::make_index_sequence<9>{});
  static constexpr auto kAttackers = Attackers(std::make_index_sequence<8>{});
  for (std::size_t i = 0; i < 9; ++i) t[n++] = bound(kDirections[i].binding, kMovers[i]);
  for (std::size_t i = 0; i < 8; ++i) t[n++] = bound(kDirections[i].binding, kAttackers[i], kCtrlCode);
  t[n++] = bound("S", Rest, kShiftCode);
  t[n++] = Row{kScrollFirst, kScrollLast, Scroll};
  t[n++] = bound("Shoot", OpenTargetPrompt);
  t[n++] = bound("PickUp", PickUp);
  t[n++] = bound("Drop", Drop);
  t[n++] = bound("Equip", Equip);
  t[n++] = bound("Read", Read);
  t[n++] = bound("Drink", Drink);
  t[n++] = bound("Dip", Dip);
  t[n++] = bound("Eat", Eat);
  t[n++] = bound("Zap", Zap);
  t[n++] = bound("Cast", Cast);
  t[n++] = Row{kKeyDigit0, kKeyDigit9, Hotkey};
  t[n++] = bound("Open", Open);
  t[n++] = bound("Info", Info);
  t[n++] = bound("Kick", Kick);
  t[n++] = bound("Chat", Chat);
  t[n++] = bound("GoDown", GoDown);
  t[n++] = bound("Skills", Skills);
  t[n++] = bound("Search", Search);
  t[n++] = bound("Look", Look);
  t[n++] = bound("Notes", Notes);
  t[n++] = bound("Save", SaveAndQuit);
  t[n++] = Row{kKeyV, kKeyV, Nothing};
  // The two debug items are taken only in debug mode; otherwise the codes
  // go on down the table like any other.
  t[n++] = g.core.DebugMode != 0 ? Row{1073, 1073, DebugFloorItem} : Row{};
  t[n++] = g.core.DebugMode != 0 ? Row{1071, 1071, DebugPotion} : Row{};
  t[n++] = bound("Quit", Quit);
  t[n++] = bound("Map", Map);
  t[n++] = Row{-32768, 32767, FixedKeys};
  return t;
}

// The game is over: the next key ends the program.  Inside a pause the
// window's queued close does it once the waiting frames have returned.
void GameOverKey(Game& g) {
  if (g.ui.Timer1 != nullptr && g.ui.Timer1->Enabled()) {
    g.ui.ClosePending = true;
    g.ui.Timer1->SetEnabled(false);
    return;
  }
  g.core.InputState = kInputIdle;
  CloseMainWindow(g, CloseBy::Program);
}

}  // namespace

// While a recording is replayed the real keys only steer the replay: stop,
// pause and run, the speed, and while paused a look at the windows.
void ReplayKey(Game& g, Integer code) {
  CoreState& c = g.core;
  constexpr Integer kEnter = 13;
  constexpr Integer kSpace = 32;
  // The speed factor's bounds: the caption divides by it, the pauses multiply by it.
  constexpr Single kFastest = 1.0f / 64.0f;
  constexpr Single kSlowest = 64.0f;
  const auto key = [&g](std::string_view name) { return g.settings.KeyBinding(name); };
  if (code == kEnter || code == kKeyEsc) {
    Say(g, "Демка прекращена.", 0);
    c.DemoMode = 3;
    c.DemoIn.Close();
  } else if (code == kSpace) {
    c.DemoPause = c.DemoPause == 0 ? Integer{-1} : Integer{0};
    // Inside a running loop's pause the loop itself goes on.
    if (c.DemoPause == 0) PlayDemo(g);
  } else if (code == 107 || code == 187 || code == 607 || code == 687) {
    c.DemoSpeed = std::max(c.DemoSpeed / 2.0f, kFastest);
    ShowDemoSpeed(g);
  } else if (code == 109 || code == 189 || code == 609 || code == 689) {
    c.DemoSpeed = std::min(c.DemoSpeed * 2.0f, kSlowest);
    ShowDemoSpeed(g);
  } else if (c.DemoPause != 0) {
    Press k{g, code, g.player.X, g.player.Y};
    if (code == key("Equip")) {
      OpenEquipment(g, "Bibibi");
    } else if (code == key("Info")) {
      Info(k);
    } else if (code == key("Skills")) {
      Skills(k);
    } else if (code == key("Look")) {
      Look(k);
    }
  }
}

void Field_KeyDown(Game& g, Integer& KeyCode, Integer& Shift) {
  const Integer plain = KeyCode;
  KeyCode = static_cast<Integer>(KeyCode + kShiftCode * Shift);
  CoreState& c = g.core;
  if (g.ui.Unloaded) return;
  if (g.ui.GameRunning == 0) {
    // No game, no commands.  A question put outside a game (a tool, a test)
    // still takes its answer.
    if (c.InputState == kInputWaiting && (plain < 16 || plain > 20)) AnswerStep(g, plain);
    return;
  }
  if (c.InputState == kInputGameOver) return GameOverKey(g);
  if (c.InputState == kInputBigView) return CloseBigView(g);
  if (c.DemoMode == 2) return ReplayKey(g, KeyCode);
  if (plain >= 16 && plain <= 20) return;
  if (AnswerStep(g, plain)) return;

  Press k{g, KeyCode, g.player.X, g.player.Y};
  if (g.ui.Animator != nullptr) g.ui.Animator->SetEnabled(true);
  if ((k.code > 32 || k.code == kKeyClear) && c.ClearMsgPending == -1) {
    if (g.ui.MsgField != nullptr) g.ui.MsgField->Clear();
    c.ClearMsgPending = 0;
  }
  for (const Row& r : Table(g)) {
    if (r.run != nullptr && k.code >= r.lo && k.code <= r.hi) {
      r.run(k);
      return;
    }
  }
}

}  // namespace mv
