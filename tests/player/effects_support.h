#pragma once
// A player on an open floor of a 40 x 30 level, the window's redraws counted,
// with plain attributes, for the status effect and aura tests.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "content/cell_kinds.h"
#include "core/events.h"
#include "core/game.h"
#include "core/clock.h"
#include "player_support.h"

namespace mv::test {

using Lines = std::vector<std::string>;

// Everything of the player an effect may change and must give back: the
// numbers (as one list, so a failure names the position) and the slots.
struct PlayerSnapshot {
  std::vector<long long> numbers;
  std::vector<WeaponSlot> slots;
  bool operator==(const PlayerSnapshot&) const = default;
};
// The numbers, for a failure's message (the slots print as bytes).
inline void PrintTo(const PlayerSnapshot& s, std::ostream* os) {
  for (long long v : s.numbers) *os << v << ' ';
  *os << "| slots " << testing::PrintToString(s.slots.size());
}

struct EffectsWorld : PlayerGame {
  EffectsWorld() {
    g.world.Allocate(40, 30, kTerrainStoneFloor);
    for (int x = 0; x <= 40; ++x)
      for (int y = 0; y <= 30; ++y)
        if (x == 0 || y == 0 || x == 40 || y == 30) g.world.Cell(x, y).Terrain = kTerrainStoneWall;
    p.Place(20, 15);
    for (int id = 0; id < kAtrCount; ++id) p.Atr(id, kAtrBase, 10);
    p.Speed(100);
    p.ArmorPenalty(0);  // the armour factor of no armour, as creation sets it
    p.HPMax(50);
    TakeLog();
    window->statusBars = 0;
  }

  // The lines of Messages.log since the last call.
  Lines Log() {
    const std::string all = TakeLog();
    Lines lines;
    std::size_t start = 0;
    for (std::size_t at; (at = all.find("\r\n", start)) != std::string::npos; start = at + 2)
      lines.push_back(all.substr(start, at - start));
    return lines;
  }

  // The running "PutEffect" timer of an effect, or nullptr.
  TimedEvent* Timer(int id, std::string_view name = "PutEffect") {
    const Integer n = FindEvent(g, name, -1, 1, kGlobalQueue, name == "PutEffect" ? static_cast<Integer>(id) : -3);
    return n == 0 ? nullptr : &g.core.GlobalEvents[n];
  }

  // Runs the clock until the timer of an effect has fired (at most 200 actions).
  void RunOut(int id, std::string_view name = "PutEffect") {
    for (int i = 0; i < 200 && Timer(id, name) != nullptr; ++i) PassTime(g, 1000);
  }

  PlayerSnapshot Snapshot() {
    PlayerSnapshot s;
    auto add = [&s](long long v) { s.numbers.push_back(v); };
    for (int id = 0; id < kAtrCount; ++id)
      for (int mode = 1; mode <= 5; ++mode) add(p.Atr(id, mode));
    for (int i = 1; i <= kResTypes; ++i) add(p.Res(i));
    for (int i = 1; i <= kResSpcTypes; ++i) add(p.ResSpc(i));
    for (int id = PlayerData::kFirstEffect; id <= PlayerData::kLastEffect; ++id) add(p.GetEffect(id));
    for (long v : {long{p.Evasion()}, long{p.ArmorPenalty()}, long{p.CritEV}, long{p.IN_Repel}, long{p.FakeDE},
                   long{p.Speed()}, long{p.MoveEC}, long{p.HPMax()}, long{p.PPMax()}, long{p.Luck()}, long{p.LOS()},
                   long{p.Weapon.CW}, long{p.X}, long{p.Y}})
      add(v);
    for (Byte slot = 0; slot < kPlayerWeaponSlots; ++slot) s.slots.push_back(p.Weapon.Slot(slot));
    return s;
  }
};

struct EffectsTest : ::testing::Test, EffectsWorld {};

}  // namespace mv::test
