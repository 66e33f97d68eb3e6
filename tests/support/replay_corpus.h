#pragma once
// Recorded games for the replay's property tests and its benchmark: a run of
// the program in a game folder (the start screen, the window's keys), a
// seeded player who presses keys as a person might, the fixture save of a
// furnished level, and the digest both sides are compared by.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/pile.h"
#include "content/save_file.h"
#include "core/game.h"
#include "core/items.h"
#include "core/points.h"
#include "core/random_content.h"
#include "core/spawn.h"
#include "effects/quest_words.h"
#include "platform/headless/headless_frontend.h"
#include "platform/text.h"
#include "ui/char_sheet.h"
#include "ui/console.h"
#include "ui/game_start.h"
#include "ui/inventory_screen.h"
#include "ui/main_form.h"
#include "ui/main_window.h"
#include "ui/skills_screen.h"
#include "ui/start_form.h"
#include "world/map.h"
#include "world/transitions.h"

namespace mv::test {

namespace corpus_keys {
inline constexpr int kEnter = 13, kEsc = 27, kSpace = 32, kY = 89, kN = 78, kClear = 12;
inline constexpr int kShift = 500, kCtrl = 1000;
}  // namespace corpus_keys

// The save image with its recording byte read as 0: a recorded game and its
// replay differ only there.  "" when the image cannot be made.
inline std::string ReplayDigestImage(Game& g) {
  const Byte mode = g.core.DemoMode;
  g.core.DemoMode = 0;
  auto image = SaveImage(g);
  g.core.DemoMode = mode;
  return image.value_or("");
}

// One run of the program in a game folder.
struct ProgramRun {
  explicit ProgramRun(const std::filesystem::path& folder, Long seed = 20261219)
      : game(std::make_unique<Game>(fe, GameFolder(folder))) {
    game->ui.DataArchivePath = MORVOLT_DATA_ARCHIVE;
    MainFormLoad(*game);
    game->rng.Seed(seed);
  }
  // A replay runs on its pauses alone, far past the hour of virtual time
  // the front end otherwise allows a wait without events.
  void Unhurried() { fe.SetIdleLimitMs(std::int64_t{1} << 50); }
  Game& g() { return *game; }
  // Runs the window's events queued so far, never pumping an empty queue
  // (which would end the program); a close asked for inside a wait is
  // taken once the wait is over, as the window's own loop takes it.
  void Pump() {
    while (!game->ui.Unloaded && !fe.Quitting()) {
      if (game->ui.ClosePending && !WaitRunning(*game)) {
        game->ui.ClosePending = false;
        CloseMainWindow(*game, CloseBy::User);
        continue;
      }
      if (fe.PendingEvents() == 0) break;
      fe.PumpEvents();
    }
  }
  StartForm& OpenStart() {
    fe.PushMenu("Игра", "Новая игра");
    Pump();
    return *game->ui.StartScreen;
  }
  static void Tick(StartForm& s, bool on) {
    if (s.DemoFlag->Checked() != on) static_cast<headless::CheckBox&>(*s.DemoFlag).Click();
  }
  static void Pick(forms::ListBox* l, const std::string& name) {
    for (std::size_t i = 0; i < l->Count(); ++i)
      if (l->Item(i) == name) static_cast<headless::ListBox&>(*l).Click(static_cast<int>(i));
  }
  bool NewGame(const std::string& name, bool record, int cls, int race) {
    StartForm& s = OpenStart();
    s.CharNameText->SetText(name);
    static_cast<headless::ComboBox&>(*s.ClassList).Choose(cls - 1);
    static_cast<headless::ComboBox&>(*s.RaceList).Choose(race - 1);
    Tick(s, record);
    static_cast<headless::Button&>(*s.Command1).Click();
    return game->ui.GameRunning == -1;
  }
  bool LoadGame(const std::string& name, bool record) {
    StartForm& s = OpenStart();
    Pick(s.SavesList, name);
    Tick(s, record);
    static_cast<headless::Button&>(*s.Command2).Click();
    return game->ui.GameRunning == -1;
  }
  bool Watch(const std::string& name) {
    StartForm& s = OpenStart();
    Pick(s.DemoList, name);
    static_cast<headless::Button&>(*s.Command3).Click();
    return game->ui.GameRunning == -1;
  }
  std::string LastBox() const { return fe.Boxes().empty() ? "" : fe.Boxes().back().text; }
  std::string Field() const { return game->ui.MsgField != nullptr ? game->ui.MsgField->Text() : ""; }

  headless::Frontend fe;
  std::unique_ptr<Game> game;
};

// How a seeded player plays one game.
struct Temper {
  // Keys pressed on the map before the game is ended.
  int keys = 200;
  // Bindings never pressed on the map.  By default the item windows and the
  // cast menu, whose potions, scrolls and spells would end a long game too
  // soon; the corpus plays them all.
  std::vector<std::string> leftOut = {"Equip", "Read", "Drink", "Dip", "Eat", "Zap", "Cast", "Drop"};
  // How the game ends once the keys are spent: 0 it simply stops, 1 the
  // Save key and yes, 2 the window's close and yes.
  int ending = 0;
  // Of the keys on the map, the percentage that head for the level's way out.
  int seeking = 20;
  // Whether the Save and Quit keys are pressed at all (their yes ends the
  // game; a long recording leaves them out).
  bool mayEnd = true;
  // Of the keys on the map, the percentage that talk to a creature beside
  // the player; a talker's answer list is then clicked half the time, and
  // typed answers are mostly the talkers' keywords.  0 leaves the keys of
  // the other games as they were.
  int talking = 0;
};

// A player pressing keys at random, as a person might: mostly commands on
// the map, the prompts' right and wrong keys, answers to questions; each
// key chosen from the game as it stands, so the same seed and the same
// game give the same keys.  Keys go in one at a time through the window's
// queue, the next one chosen once the last has been taken, so that a
// question or a pause inside a command gets its key where it waits.
class SeededPlayer {
 public:
  SeededPlayer(ProgramRun& run, std::uint32_t seed, Temper t)
      : run_(run), rng_(seed), t_(std::move(t)), left_(t_.keys) {}

  // Plays the keys and the ending; returns once the window's queue is empty.
  void Play() {
    run_.fe.PushAction([this] { Step(); });
    run_.Pump();
  }
  // Every key pressed, in the settings file's notation (+500 Shift, +1000
  // Ctrl); -1 stands for the window's close, kClicked - n for a click on
  // row n of the answer list.
  const std::vector<int>& Pressed() const { return pressed_; }
  // The game's end was a save (the Save key or the close, both answered yes).
  bool EndedBySave() const { return endedBySave_; }
  static constexpr int kClicked = -100;
  // Called between keys whenever no question, prompt or pause is open: the
  // game then stands as a replay of the records so far leaves it.
  std::function<void()> between;

 private:
  Game& g() { return run_.g(); }
  int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <std::size_t N>
  int OneOf(const int (&codes)[N]) {
    return codes[Below(static_cast<int>(N))];
  }

  void Press(int code) {
    pressed_.push_back(code);
    run_.fe.PushKey(code % 500, code / 500);
  }
  void Again() {
    run_.fe.PushAction([this] { Step(); });
  }

  bool LeftOut(int code) {
    for (const std::string& name : t_.leftOut)
      if (g().settings.KeyBinding(name) == code) return true;
    return false;
  }

  int Binding(const char* name) { return g().settings.KeyBinding(name); }
  int Direction() {
    static const char* const kNames[] = {"U", "D", "L", "R", "UL", "UR", "DL", "DR"};
    return Binding(kNames[Below(8)]);
  }
  // A key that is no command: letters, digits and marks nobody bound.
  int Stray() {
    static const int kStray[] = {65, 66, 70, 71, 72, 74, 76, 77, 80, 85, 87, 88, 49, 50, 57, 186, 191, 220, 9, 8};
    return kStray[Below(static_cast<int>(std::size(kStray)))];
  }

  // The step key toward a creature beside the player (the first found,
  // from a drawn start), or 0 when nobody stands beside.
  int TowardNeighbour() {
    static const char* const kByStep[3][3] = {{"UL", "L", "DL"}, {"U", "S", "D"}, {"UR", "R", "DR"}};
    static const int kSteps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    const WorldState& w = g().world;
    const PlayerData& p = g().player;
    const int from = Below(8);
    for (int i = 0; i < 8; ++i) {
      const int dx = kSteps[(from + i) % 8][0], dy = kSteps[(from + i) % 8][1];
      if (w.OnMap(p.X + dx, p.Y + dy) && w.Cell(p.X + dx, p.Y + dy).Occupant > 0)
        return Binding(kByStep[dx + 1][dy + 1]);
    }
    return 0;
  }

  // Whether `code` is a step key whose cell holds a creature.
  bool StepsOntoSomebody(int code) {
    static const char* const kNames[] = {"U", "D", "L", "R", "UL", "UR", "DL", "DR"};
    static const int kSteps[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const WorldState& w = g().world;
    const PlayerData& p = g().player;
    for (int i = 0; i < 8; ++i) {
      if (Binding(kNames[i]) != code) continue;
      const int x = p.X + kSteps[i][0], y = p.Y + kSteps[i][1];
      return w.OnMap(x, y) && w.Cell(x, y).Occupant > 0;
    }
    return false;
  }

  int AnswerKey() {
    using namespace corpus_keys;
    const int r = Below(100);
    if (quitAsked_) {
      // A yes would end the game as a quit, which only play carries out.
      quitAsked_ = false;
      return r < 50 ? kN : kSpace;
    }
    if (r < 40) return kY;
    if (r < 65) return kN;
    if (r < 80) return kSpace;
    return r < 90 ? kEsc : Stray();
  }

  int PromptKey() {
    using namespace corpus_keys;
    const std::string& action = g().core.PendingAction;
    const int r = Below(100);
    if (action == "Speak" && t_.talking > 0 && r < 90) {
      if (const int toward = TowardNeighbour(); toward != 0) return toward;
    }
    if (action == "Open" || action == "Kick" || action == "Speak") {
      if (r < 75) return Direction();
      if (r < 85) return Binding("S");
      return r < 93 ? Stray() : kEsc;
    }
    // The target cursor: steps, the next and previous target, confirms.
    if (r < 45) return Direction();
    if (r < 55) return Chance(50) ? 107 : 109;
    if (r < 80) {
      static const int kConfirm[] = {kEnter, kEnter + kShift, kEnter + kCtrl, kClear, kClear + kShift, 84, 84 + kShift};
      return OneOf(kConfirm);
    }
    if (r < 84) return 691;
    return r < 92 ? kEsc : Stray();
  }

  // A step toward the nearest way out of the level (stairs, or an entrance
  // on the world map), or the stairs key on one: the places and levels a
  // random walk would seldom reach.
  int Seek() {
    const Game& game = g();
    const WorldState& w = game.world;
    const PlayerData& p = game.player;
    auto wayOut = [&](const MapCell& c) {
      return (c.Feature >= 12 && c.Feature <= 15) || (c.Feature == -5 && c.Param1 != 0);
    };
    if (!w.OnMap(p.X, p.Y)) return Direction();
    if (wayOut(w.Cell(p.X, p.Y))) return Binding("GoDown");
    long best = -1;
    int tx = p.X, ty = p.Y;
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y) {
        if (!wayOut(w.Cell(x, y))) continue;
        const long d = static_cast<long>(x - p.X) * (x - p.X) + static_cast<long>(y - p.Y) * (y - p.Y);
        if (best < 0 || d < best) {
          best = d;
          tx = x;
          ty = y;
        }
      }
    if (best < 0) return Direction();
    const int dx = (tx > p.X) - (tx < p.X), dy = (ty > p.Y) - (ty < p.Y);
    static const char* const kByStep[3][3] = {{"UL", "L", "DL"}, {"U", "S", "D"}, {"UR", "R", "DR"}};
    return Binding(kByStep[dx + 1][dy + 1]);
  }

  int MapKey() {
    using namespace corpus_keys;
    if (t_.talking > 0 && Chance(t_.talking)) return Binding("Chat");
    if (Chance(t_.seeking)) return Seek();
    const int r = Below(1000);
    if (r < 330) return Direction();
    if (r < 400) return Direction() + kCtrl;
    if (r < 430) return Direction() + kShift;  // the view scrolls
    if (r < 450) return Binding("S");
    if (r < 470) return Binding("S") + kShift;  // rest
    if (r < 520) return Binding("Search");
    if (r < 580) return Binding("Open");
    if (r < 640) return Binding("Kick");
    if (r < 680) return Binding("Chat");
    if (r < 740) return Binding("Shoot");
    if (r < 790) return Binding("PickUp");  // more than one item opens the pile's window
    if (r < 820) return Binding("GoDown");
    if (r < 835) return kEsc;
    if (r < 870) {
      static const char* const kViews[] = {"Info", "Skills", "Look", "Notes", "Map", "V"};
      return Binding(kViews[Below(6)]);
    }
    if (r < 871) return t_.mayEnd ? Binding("Save") : Direction();  // a yes ends the game there
    if (r < 890) {
      if (!t_.mayEnd) return Direction();
      quitAsked_ = true;
      return Binding("Quit");
    }
    if (r < 930) {
      static const int kAnswers[] = {kY, kN, kSpace, kEnter};
      return OneOf(kAnswers);
    }
    if (r < 945) {
      // A hotkey: one that is bound, half the time there is one.
      const auto& keys = g().core.Hotkeys;
      std::vector<int> bound;
      for (std::size_t d = 0; d < keys.size(); ++d)
        if (keys[d] != 0) bound.push_back(48 + static_cast<int>(d));
      if (!bound.empty() && Chance(50)) return bound[static_cast<std::size_t>(Below(static_cast<int>(bound.size())))];
      return 48 + Below(10);
    }
    if (r < 990) {
      // The item windows and the cast menu.
      static const char* const kWindows[] = {"Equip", "Read", "Drink", "Dip", "Eat", "Zap", "Cast", "Drop", "Cast"};
      return Binding(kWindows[Below(static_cast<int>(std::size(kWindows)))]);
    }
    return Stray();
  }

  // A key in the inventory window: rows, choices, marks, the filter, the
  // view switch, Esc.
  int InventoryKey() {
    using namespace corpus_keys;
    const int r = Below(100);
    if (r < 25) return kEnter;
    if (r < 37) return kEsc;
    if (r < 52) return Binding("D");
    if (r < 64) return Binding("U");
    if (r < 74) return kSpace;
    if (r < 79) return Binding("SelAll");
    if (r < 85) return Binding("V");
    if (r < 95) return 48 + Below(10) + (Chance(30) ? kShift : 0);
    return Stray();
  }

  // A key in the cast menu: a letter casts (Shift+letter describes), a
  // digit before a letter binds it, the arrows page, Esc closes.
  int ConsoleKey() {
    using namespace corpus_keys;
    const int r = Below(100);
    // The first rows are the ones a starting character has.
    if (r < 40) return 65 + Below(3) + (Chance(10) ? kShift : 0);
    if (r < 65) return 48 + Below(10);
    if (r < 75) return Chance(50) ? Binding("U") : Binding("D");
    if (r < 93) return kEsc;
    return Stray();
  }

  // The ending's keys, once the keys are spent: only with no question,
  // prompt or typed answer open.
  void End() {
    if (t_.ending == 0 || ended_) return;
    // The skills screen takes the keys while it is up: put it away first,
    // so that the ending's keys reach the main window.
    if (SkillsVisible(g())) Press(corpus_keys::kEsc);
    ended_ = true;
    endedBySave_ = true;
    if (t_.ending == 1) {
      Press(g().settings.KeyBinding("Save"));
    } else {
      pressed_.push_back(-1);
      run_.fe.PushClose();
    }
    Press(corpus_keys::kY);
  }

  void Step() {
    Game& game = g();
    if (game.ui.Unloaded || game.core.InputState == kInputGameOver) return;
    // A pause runs (a flight, a replay's own): its timer is due next.
    forms::Timer* timer = game.ui.Timer1;
    if (timer != nullptr && timer->Enabled()) {
      if (auto* t = dynamic_cast<headless::Timer*>(timer)) run_.fe.Advance(t->Deadline() - run_.fe.NowMs());
      return Again();
    }
    const bool asked = game.core.InputState == kInputWaiting;
    forms::TextBox* typed = game.ui.NumberInput;
    const bool typing = typed != nullptr && typed->Visible() && asked;
    const bool prompt = game.ui.ActiveWindow == kWindowPrompt;
    const bool inventory = InvscreenVisible(game);
    const bool console = !inventory && con::Visible(game);
    const bool window = inventory || console;
    // The character sheet and the skills screen take the keys while they
    // are up: a look, then Esc.
    const bool sheet = game.ui.CharInfo && game.ui.CharInfo->Form->Visible();
    if (!asked && left_ > 0 && (sheet || SkillsVisible(game))) {
      --left_;
      Press(corpus_keys::kEsc);
      return Again();
    }
    if (between && !asked && !prompt && !window) between();
    if (left_ <= 0 && !asked && !prompt) {
      // A window left open is closed first, so that the ending's keys
      // reach the map.
      if (window) {
        Press(corpus_keys::kEsc);
        return Again();
      }
      if (!ended_) End();
      return;
    }
    --left_;
    forms::ListBox* list = game.ui.ChatList;
    const bool listed = t_.talking > 0 && list != nullptr && list->Visible() && list->Count() > 0;
    if (typing && listed && Chance(50)) {
      // A keyword of the answer list clicked, as the mouse does it.
      const int row = Below(static_cast<int>(list->Count()));
      pressed_.push_back(kClicked - row);
      run_.fe.PushAction([list, row] { static_cast<headless::ListBox&>(*list).Click(row); });
    } else if (typing && t_.talking > 0 && run_.Field().find("Сколько?") != std::string::npos) {
      // A count for the goods: the preset one, a few, none.
      static const char* const kCounts[] = {"2", "3", "0", "1", "40"};
      if (Chance(70)) run_.fe.PushType(kCounts[Below(static_cast<int>(std::size(kCounts)))]);
      Press(corpus_keys::kEnter);
    } else if (typing && t_.talking > 0) {
      static const char* const kWords[] = {"задание", "Какое задание?", "деревня", "Геладан", "пока",
                                           "Пока",    "продай зелье",   "исцели меня", "Задание", "3", "0", "ну"};
      if (Chance(90)) run_.fe.PushType(kWords[Below(static_cast<int>(std::size(kWords)))]);
      Press(corpus_keys::kEnter);
    } else if (typing) {
      static const char* const kTexts[] = {"да", "нет", "12", "0", "привет", "", "-5", "сто", "СЛ", "лв", "3", " ум"};
      if (Chance(80)) run_.fe.PushType(kTexts[Below(static_cast<int>(std::size(kTexts)))]);
      Press(Chance(85) ? corpus_keys::kEnter : Stray());
    } else if (asked && t_.ending == 2 && left_ < 3 && !ended_) {
      // The window closed while a question waits: the question ends as no,
      // and the close's own question follows.
      ended_ = true;
      endedBySave_ = true;
      pressed_.push_back(-1);
      run_.fe.PushClose();
      Press(corpus_keys::kY);
    } else if (asked) {
      Press(AnswerKey());
    } else if (prompt) {
      Press(PromptKey());
    } else if (inventory) {
      Press(InventoryKey());
    } else if (console) {
      Press(ConsoleKey());
    } else {
      int code = MapKey();
      for (int tries = 0; tries < 8 && LeftOut(code); ++tries) code = MapKey();
      if (LeftOut(code)) code = Direction();
      // A talkative player talks to the one in the way rather than strike.
      if (t_.talking > 0 && StepsOntoSomebody(code)) code = Binding("Chat");
      Press(code);
    }
    Again();
  }

  ProgramRun& run_;
  std::mt19937 rng_;
  Temper t_;
  int left_ = 0;
  bool quitAsked_ = false;
  bool ended_ = false;
  bool endedBySave_ = false;
  std::vector<int> pressed_;
};

// ---- The fixture save: a started game on a furnished level ----

// What a fixture level holds near the player.
struct FixtureLook {
  bool confused = false;  // the player starts confused: refusals, staggers
  Integer health = 200;   // the player's health, to outlast a few fights
  bool nearLevelUp = false;  // the next points make level 3, which asks for an attribute
  bool neverHungry = false;  // a long game would otherwise starve before its end
};

namespace fixture_detail {

inline void Floor(Game& g, int x, int y) {
  MapCell& c = g.world.Cell(x, y);
  c.Terrain = kTerrainStoneFloor;
  c.Feature = 0;
  c.Param1 = c.Param2 = c.Param3 = c.Param4 = 0;
}

// A faction of the given attitude toward the player (1 hostile, 3 neutral).
inline Byte FactionOf(const Game& g, Byte attitude, Byte fallback) {
  for (Byte f = 2; f <= 10; ++f)
    if (g.content.RelationTable[f][1] == attitude) return f;
  return fallback;
}

inline ItemRecord DrawnItem(Game& g, Byte level) {
  const Integer kind = RandItemKind(g, 1, level, 60, 0, 0, 0, g.items.BookClassWeight);
  return GenItem(g, kind, kRollBlessing, -1, 0, 0, 0, kRolledAffix, kRolledAffix, 0);
}

}  // namespace fixture_detail

// Furnishes the cells around the player: a cleared floor with doors of each
// kind, traps hidden and shown, a chest, caches, piles of one and of several
// items, shop goods, plants, trees, a sign, hostile and neutral monsters and
// a pair on one cell, and stairs at `stairs` (down to `to`, arriving at
// `arrive`).  Cells a monster stands on are left as they are.
inline void FurnishAroundPlayer(Game& g, std::mt19937& rng, Integer stairsFeature, Integer to, Integer arriveCode) {
  using namespace fixture_detail;
  WorldState& w = g.world;
  const PlayerData& p = g.player;
  auto free = [&](int x, int y) {
    return x > 0 && y > 0 && x < w.MapMaxX && y < w.MapMaxY && w.Cell(x, y).Occupant == 0 && w.Cell(x, y).Pile == 0;
  };
  for (int dx = -6; dx <= 6; ++dx)
    for (int dy = -5; dy <= 5; ++dy)
      if (free(p.X + dx, p.Y + dy)) Floor(g, p.X + dx, p.Y + dy);
  const struct {
    int dx, dy;
    Integer feature, p1, p2, p3, p4;
  } things[] = {
      {1, -2, 1, 0, 0, 0, 0},    {2, -2, 1, 0, 3, 0, 0},    {3, -2, 2, 0, 0, 0, 0},   {-1, -2, -1, 0, 0, 0, 0},
      {-2, -2, -3, 17, 0, 0, 0}, {-3, -2, 18, 0, 0, 0, 0},  {-4, -2, 16, 0, 0, 0, 0}, {4, -2, 20, 0, 0, 0, 0},
      {-2, 2, 11, 0, 0, 0, 0},   {-3, 2, 10, 0, 0, 0, 0},   {-4, 2, -2, 0, 0, 0, 0},  {2, 2, 32, 132, 3, 30, 200},
      {3, 2, 32, 158, 1, 0, 90}, {4, 2, 33, 0, 0, 0, 0},    {1, 3, 38, 3, 0, 0, 0},   {-1, 3, 4, 0, 0, 0, 0},
      {0, 3, -6, 0, 0, 0, 0},    {-5, -3, 21, 0, 0, 0, 0},  {5, -3, 19, 0, 0, 0, 0},  {-5, -1, 17, 0, 0, 0, 0},
      {5, -1, 22, 0, 0, 0, 0},
  };
  for (const auto& th : things) {
    const int x = p.X + th.dx, y = p.Y + th.dy;
    if (!free(x, y)) continue;
    MapCell& c = w.Cell(x, y);
    c.Feature = th.feature;
    c.Param1 = th.p1;
    c.Param2 = th.p2;
    c.Param3 = th.p3;
    c.Param4 = th.p4;
    if (th.feature == -1) c.Terrain = kTerrainStoneWall;
  }
  // The chest and the caches hold items; the floor has piles of one and of
  // three, and goods of a shop that are not paid for.
  auto put = [&](int dx, int dy, int n, bool unpaid, Byte second) {
    const int x = p.X + dx, y = p.Y + dy;
    if (x <= 0 || y <= 0 || x >= w.MapMaxX || y >= w.MapMaxY || w.Cell(x, y).Occupant != 0) return;
    for (int i = 0; i < n; ++i) {
      ItemRecord it = DrawnItem(g, 8);
      if (it.Kind == 0) continue;
      if (unpaid) it.StatusBits = static_cast<Integer>(it.StatusBits | kItemUnpaid);
      PutItemAt(g, static_cast<Byte>(x), static_cast<Byte>(y), it, second);
    }
  };
  put(-2, 2, 3, false, 1);
  put(-3, 2, 1, false, 1);
  put(-1, 1, 1, false, 0);
  put(1, 1, 3, false, 0);
  put(-1, -1, 1, true, 0);
  put(0, -1, 1, true, 0);
  put(1, -1, 1, true, 0);
  // The stairs beside the player.
  if (free(p.X + 2, p.Y)) {
    MapCell& c = w.Cell(p.X + 2, p.Y);
    c.Feature = stairsFeature;
    c.Param1 = to;
    c.Param2 = 1;
    c.Param3 = arriveCode;
  }
  // Monsters: hostile, neutral, and two on one cell.
  const Byte foe = FactionOf(g, 1, 5);
  const Byte calm = FactionOf(g, 3, 6);
  auto kind = [&] { return static_cast<Integer>(1 + rng() % 40); };
  const auto at = [&](int dx, int dy) { return std::pair<Byte, Byte>(Byte(p.X + dx), Byte(p.Y + dy)); };
  for (const auto& [dx, dy, fraction, twice] :
       {std::tuple{4, 0, foe, false}, std::tuple{-4, 0, calm, false}, std::tuple{0, 4, calm, true},
        std::tuple{-5, 4, foe, false}, std::tuple{5, 4, foe, true}}) {
    const auto [x, y] = at(dx, dy);
    if (!free(x, y)) continue;
    const Integer k = kind();
    PlaceMonster(g, x, y, k, fraction);
    if (twice) PlaceMonster(g, x, y, k, fraction);
  }
  w.MonsterCount = LiveMonsters(g);
  RebuildMoveGrids(w);
}

// A new character named `name` for a fixture save, its class and race drawn
// from the seed; false when no game started (the reason in `why`).
inline bool NewFixtureCharacter(ProgramRun& run, const std::string& name, std::uint32_t seed, std::string& why) {
  if (run.NewGame(name, false, 1 + static_cast<int>(seed % 6), 1 + static_cast<int>(seed / 7 % 5))) return true;
  why = "no game: " + run.LastBox();
  return false;
}

// Closes the window, answering yes to saving; false when "Save/<name>.sav"
// is not in `folder` then (the reason in `why`).
inline bool SaveOnClose(ProgramRun& run, const std::filesystem::path& folder, const std::string& name,
                        std::string& why) {
  run.fe.PushClose();
  run.fe.PushKey(corpus_keys::kY);
  RunMainWindow(run.g());
  if (std::filesystem::exists(folder / "Save" / (name + ".sav"))) return true;
  why = "not saved: " + run.LastBox();
  return false;
}

// Makes "Save/<name>.sav" in `folder`: a new character taken to two
// generated dungeon levels, each furnished around the player, with stairs
// from the first to the second and back; the game saved on the first.
// False when a step failed (the reason in `why`).
inline bool MakeFixtureSave(const std::filesystem::path& folder, const std::string& name, std::uint32_t seed,
                            const FixtureLook& look, std::string& why) {
  ProgramRun run(folder, static_cast<Long>(seed));
  std::mt19937 rng(seed);
  if (!NewFixtureCharacter(run, name, seed, why)) return false;
  Game& g = run.g();
  constexpr Integer kUpper = 201, kLower = 202;
  if (!ChangeLevel(g, 2, 2, 0, 0, 1)) {
    why = "level 2/2 not entered";
    return false;
  }
  const Integer lowerArrival = static_cast<Integer>(g.player.X * 100 + g.player.Y);
  FurnishAroundPlayer(g, rng, 13, kUpper, 0);
  if (!ChangeLevel(g, 2, 1, 0, 0, 1)) {
    why = "level 2/1 not entered";
    return false;
  }
  FurnishAroundPlayer(g, rng, 12, kLower, lowerArrival);
  // Enough money to buy some of the goods, not all; health to outlast a
  // few fights.
  g.player.Money(300);
  g.player.HPMax(look.health);
  g.player.HP(look.health);
  if (look.confused) g.player.GetEffect(EffectId::EffConfused, 400);
  if (look.neverHungry) g.player.HungerRate = 0.0f;
  if (look.nearLevelUp) {
    g.player.Level = 2;
    g.player.Expa = 1;
  }
  return SaveOnClose(run, folder, name, why);
}

// Makes "Save/<name>.sav" in `folder`: a new character in the village,
// beside the creature whose kind talks by `talker` (the elder met before, so
// that he asks what to answer), with money for the farmer's bread and the
// healer's potions; the game saved there.
inline bool MakeVillageSave(const std::filesystem::path& folder, const std::string& name, std::uint32_t seed,
                            const std::string& talker, std::string& why) {
  constexpr Integer kFreeCell = 87;
  ProgramRun run(folder, static_cast<Long>(seed));
  if (!NewFixtureCharacter(run, name, seed, why)) return false;
  Game& g = run.g();
  if (!ChangeLevel(g, 1, 1, 0, 0, 1)) {
    why = "the village not entered";
    return false;
  }
  WorldState& w = g.world;
  PlayerData& p = g.player;
  const Monster* beside = nullptr;
  for (int s = 1; s <= kMonsterSlots && beside == nullptr; ++s) {
    const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
    if (m.Tip > 0 && text::Lower(text::Trim(g.content.MonsterKinds[m.Tip].TalkHandler)) == text::Lower(talker))
      beside = &m;
  }
  if (beside == nullptr) {
    why = "nobody in the village talks by " + talker;
    return false;
  }
  bool placed = false;
  for (int dx = -1; dx <= 1 && !placed; ++dx)
    for (int dy = -1; dy <= 1 && !placed; ++dy) {
      const Integer x = static_cast<Integer>(beside->X + dx), y = static_cast<Integer>(beside->Y + dy);
      if (!CellFits(g, x, y, kFreeCell)) continue;
      if (w.OnMap(p.X, p.Y) && w.Cell(p.X, p.Y).Occupant == -1) w.Cell(p.X, p.Y).Occupant = 0;
      p.X = x;
      p.Y = y;
      w.Cell(x, y).Occupant = -1;
      placed = true;
    }
  if (!placed) {
    why = "no free cell beside the " + talker;
    return false;
  }
  g.core.QuestState[quest::kMet] = static_cast<Integer>(g.core.QuestState[quest::kMet] | quest::kMetElder);
  g.player.Money(1000 - g.player.Money());
  return SaveOnClose(run, folder, name, why);
}

// The codes of a recording's records in order, read by their field
// lengths; it stops at a code it does not know.
inline std::vector<int> RecordCodes(const std::vector<Byte>& channel) {
  std::vector<int> codes;
  std::size_t at = 0;
  while (at < channel.size()) {
    const int code = channel[at++];
    codes.push_back(code);
    switch (code) {
      case 1: case 5: case 7: case 14: case 16: case 17: case 25: at += 2; break;
      case 28: at += 3; break;
      case 10: case 13: case 19: case 23: at += 4; break;
      case 21: at += 1; break;
      case 6: case 9:
        if (at + 2 > channel.size()) return codes;
        at += 2 + static_cast<std::size_t>(channel[at] | channel[at + 1] << 8) + (code == 9 ? 12 : 0);
        break;
      case 22:
        if (at + 8 > channel.size()) return codes;
        at += 8 + 2 * static_cast<std::size_t>(channel[at + 6] | channel[at + 7] << 8);
        break;
      case 2: case 3: case 4: case 8: case 11: case 12: case 15: case 18: case 20: case 24: case 26: case 27: case 254:
        break;
      default: return codes;
    }
  }
  return codes;
}

// A copy of a game folder, for the replay to run on.
inline void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to);
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace mv::test
