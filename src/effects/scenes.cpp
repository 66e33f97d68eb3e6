// The story's scenes, played by timed handlers of the level queue: the tomb
// trap, the devils' waves against the village, the talk with the swamp mage,
// and the necromancer's speech and rebirth in the maze house.
#include <cstdlib>
#include <string>

#include "combat/monster.h"
#include "core/answers.h"
#include "core/events.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/points.h"
#include "core/random.h"
#include "core/spawn.h"
#include "effects/maze_events.h"
#include "effects/scene_texts.h"
#include "effects/swamp_events.h"
#include "effects/tomb_events.h"

namespace mv {

namespace {

namespace lines = scene_text;

constexpr Integer kFreeCell = 87;  // no wall, no light terrain, no feature of any solidity, nobody there
constexpr Integer kOpenFloor = 503;
constexpr Byte kFloorTerrain = 25;
constexpr Integer kUniqueCorvin = 43;
constexpr Byte kCorvinFaction = 6;
constexpr Long kWavePeriod = 180;
constexpr Long kRebirthDelay = 160;
constexpr int kLastWaveBefore = 7;  // the counter's value before the seventh wave's increase
constexpr int kSpawnReach = 6;     // how far a wave's group may start from its own cell
constexpr int kMaxAnswers = 1000;
constexpr std::size_t kWaveCounter = 15;

void Say(Game& g, std::string_view line, Long flags) { ShowMessage(g, std::string(line), flags); }

Monster* Slot(Game& g, Integer a) {
  if (a < 1 || a > kMonsterSlots) return nullptr;
  return &g.combat.MonsterSlots[static_cast<std::size_t>(a)];
}

bool InView(Game& g, Integer x, Integer y) {
  return g.world.OnMap(x, y) && (g.world.Cell(x, y).Flags & kCellOutOfView) == 0;
}

// A cell a creature may be put on: it passes test 87 and is not the player's.
bool FreeForMonster(Game& g, Integer x, Integer y) {
  return CellFits(g, x, y, kFreeCell) && !(x == g.player.X && y == g.player.Y);
}

// The free cell nearest (X, Y) within kSpawnReach, ring by ring (each ring
// from its top row down, left to right), or none.
std::optional<Point> NearestFreeCell(Game& g, Integer X, Integer Y) {
  for (int r = 0; r <= kSpawnReach; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::abs(dx) != r && std::abs(dy) != r) continue;
        if (FreeForMonster(g, X + dx, Y + dy)) return Point{static_cast<Integer>(X + dx), static_cast<Integer>(Y + dy)};
      }
    }
  }
  return std::nullopt;
}

bool CorvinWalks(Game& g) {
  for (int i = 1; i <= kMonsterSlots; ++i) {
    const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(i)];
    if (m.Tip != 0 && m.UnikTip == kUniqueCorvin) return true;
  }
  return false;
}

// The answer list shown emptied, or hidden; each toggle is made only from
// the other state, so a list some talker left open is never flipped shut
// when it should appear, nor opened when it should go.
void ShowAnswerList(Game& g) {
  WindowLink& w = *g.window;
  if (w.ChatShown()) w.ToggleChat();  // hidden first, so that showing empties it
  w.ToggleChat();
}

void HideAnswerList(Game& g) {
  if (g.window->ChatShown()) g.window->ToggleChat();
}

}  // namespace

void TombTrap(Game& g, Integer, Integer, Integer, Integer) {
  RemoveSelf(g);
  WorldState& w = g.world;
  if (w.CurBranch != 4 || w.CurDepth != 1) return;
  for (int i = 0; i <= 2; ++i) {
    const Point cells[] = {{7, static_cast<Integer>(15 + i)},
                           {7, static_cast<Integer>(20 + i)},
                           {15, static_cast<Integer>(15 + i)},
                           {15, static_cast<Integer>(20 + i)},
                           {static_cast<Integer>(10 + i), 25}};
    for (const Point& p : cells) {
      if (!w.OnMap(p.X, p.Y)) continue;
      MapCell& c = w.Cell(p.X, p.Y);
      c.Terrain = kFloorTerrain;
      c.Feature = 0;
      if (w.MoveGrid.Contains(p.X, p.Y)) w.MoveGrid(p.X, p.Y) = kOpenFloor;
      if (w.MoveGridDoors.Contains(p.X, p.Y)) w.MoveGridDoors(p.X, p.Y) = kOpenFloor;
    }
  }
  Say(g, lines::kTombWallsFall, kMsgMoreAfter);
}

void Cherti(Game& g, Integer, Integer, Integer, Integer) {
  struct Group {
    Integer x, y, kind;
  };
  static constexpr Group kWave[] = {{5, 38, 35}, {6, 38, 79}, {7, 38, 78}, {8, 38, 55},
                                    {8, 37, 55}, {9, 38, 93}, {4, 37, 93}};
  Integer& counter = g.core.QuestState[kWaveCounter];
  const Integer before = counter;
  const std::size_t groups = before > 1 ? 7 : 6;
  for (std::size_t i = 0; i < groups; ++i) {
    // A full monster table ends the wave quietly; the counter still moves on.
    if (LiveMonsters(g) >= kMonsterSlots) break;
    const std::optional<Point> at = NearestFreeCell(g, kWave[i].x, kWave[i].y);
    if (!at) continue;
    const Integer made =
        GenMonsterGroup(g, static_cast<Byte>(at->X), static_cast<Byte>(at->Y), kWave[i].kind, 0, 0);
    // Only a monster this group made is sent wandering, never a stale one.
    if (Monster* m = Slot(g, made); m != nullptr && m->Tip != 0) m->SetAI(1, Integer{-1});
  }
  counter = IntegerOf(Long{before} + 1);
  if (before >= kLastWaveBefore) {
    RemoveSelf(g);
  } else {
    RearmSelf(g, kWavePeriod);
  }
}

void ArakTalk(Game& g, Integer, Integer, Integer, Integer) {
  if (g.world.OnMap(39, 23)) g.world.Cell(39, 23).Feature = 0;
  for (std::string_view line : lines::kArakArrival) Say(g, line, kMsgMoreAfter);
  WindowLink& w = *g.window;
  ShowAnswerList(g);
  w.SetChatTag("1");
  for (std::string_view k : {lines::kAskWho, lines::kAskWhat, lines::kAskDie}) w.AddChatKeyword(std::string(k));

  for (int round = 1;; ++round) {
    if (g.core.InputState == kInputGameOver) {
      HideAnswerList(g);
      return;
    }
    if (round > kMaxAnswers) {
      HideAnswerList(g);
      Say(g, lines::kArakBrokenOff, 0);
      return;
    }
    w.SetNumberInput("");
    Say(g, lines::kArakQuestion, kMsgTyped);
    const std::string answer = w.NumberInputText();
    w.ClearMessageField();
    // No answer (the game over, the window closing, the program stopping,
    // or a replay's record of that stop): he waits, and the record stays,
    // so the scene plays again.
    if (TypedAnswerMissing(g)) {
      HideAnswerList(g);
      return;
    }
    if (answer == lines::kAskWho) {
      for (std::string_view line : lines::kArakWho) Say(g, line, kMsgMoreAfter);
      w.AddChatKeyword(std::string(lines::kAskMaster));
    } else if (answer == lines::kAskWhat) {
      for (std::string_view line : lines::kArakWhat) Say(g, line, kMsgMoreAfter);
    } else if (answer == lines::kAskMaster) {
      for (std::string_view line : lines::kArakMaster) Say(g, line, kMsgMoreAfter);
    } else if (answer == lines::kAskDie) {
      break;
    }
  }
  HideAnswerList(g);
  Say(g, lines::kArakFarewell, 0);
  RemoveSelf(g);
}

void CorvIntro(Game& g, Integer a, Integer, Integer, Integer) {
  Monster* m = Slot(g, a);
  // The slot lost him before he was seen (or never held him): no speech.
  if (m == nullptr || m->Tip == 0 || m->UnikTip != kUniqueCorvin) {
    RemoveSelf(g);
    return;
  }
  if (!InView(g, m->X, m->Y)) {
    RearmSelf(g, 1);
    return;
  }
  RemoveSelf(g);
  for (std::string_view line : lines::kCorvinSpeech) Say(g, line, kMsgMoreAfter);
  // The speech pages through prompts; whatever happened there, only he turns.
  if (m->Tip != 0 && m->UnikTip == kUniqueCorvin) m->Fraction = kCorvinFaction;
}

void CorvReinc(Game& g, Integer a, Integer b, Integer, Integer) {
  // Killed for good by the old book's words: nothing more rises.
  if (g.core.UniqueStatus[kUniqueCorvin] == 2) {
    RemoveSelf(g);
    return;
  }
  std::optional<Point> p;
  // A full monster table has no slot for him either: he waits like one with no cell.
  if (!CorvinWalks(g) && LiveMonsters(g) < kMonsterSlots) {
    p = RandomCellIn(g, IntegerOf(Long{a} - 1), IntegerOf(Long{b} - 1), IntegerOf(Long{a} + 1),
                     IntegerOf(Long{b} + 1), kFreeCell);
    if (!p) p = RandomCell(g, kFreeCell);
  }
  if (!p || (p->X == g.player.X && p->Y == g.player.Y)) {
    RearmSelf(g, kRebirthDelay);  // no place, or he is already back: later
    return;
  }
  RemoveSelf(g);
  Say(g, lines::kCorvinVoid, kMsgMoreAfter);
  if (InView(g, p->X, p->Y)) Say(g, lines::kCorvinRises, 0);
  const Integer made = CreateUnique(g, static_cast<Byte>(p->X), static_cast<Byte>(p->Y), kUniqueCorvin, kCorvinFaction);
  // No summoned lifetime: the reborn necromancer stays until killed again.
  if (Monster* m = Slot(g, made); m != nullptr && m->Tip != 0) m->SetAI(4, Integer{-1});
}

void RegisterTombEvents(Game& g) {
  g.effects.Events.Register("TombTrap", [&g](Integer a, Integer b, Integer c, Integer d) { TombTrap(g, a, b, c, d); });
}

void RegisterSwampEvents(Game& g) {
  g.effects.Events.Register("ArakTalk", [&g](Integer a, Integer b, Integer c, Integer d) { ArakTalk(g, a, b, c, d); });
  g.effects.Events.Register("Cherti", [&g](Integer a, Integer b, Integer c, Integer d) { Cherti(g, a, b, c, d); });
}

void RegisterMazeEvents(Game& g) {
  g.effects.Events.Register("CorvIntro", [&g](Integer a, Integer b, Integer c, Integer d) { CorvIntro(g, a, b, c, d); });
  g.effects.Events.Register("CorvReinc", [&g](Integer a, Integer b, Integer c, Integer d) { CorvReinc(g, a, b, c, d); });
}

}  // namespace mv
