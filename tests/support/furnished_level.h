#pragma once
// A game whose current level holds a bit of everything the level file
// carries: monsters in slots 1 and 120, a rider on its mount, floor and
// chest piles, a zone with its styles, level and global events, and level
// parameters off their defaults.  Level 2, depth 3 of a 41 x 31 grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/events.h"
#include "core/game.h"
#include "core/spawn.h"
#include "support/monster_record.h"
#include "support/test_game.h"

namespace mv::test {

inline ItemRecord PlainItem(Integer kind, Long count = 1) {
  ItemRecord it;
  it.Kind = kind;
  it.Material = 1;
  it.Count = count;
  return it;
}

struct FurnishedLevel {
  TestGame tg;
  Game& g = tg.g();

  FurnishedLevel() {
    g.piles.FloorPiles.SetCapacity(kFloorCapacity);
    g.player.Pack.SetCapacity(kPackCapacity);
    auto& kinds = g.content.MonsterKinds.kinds;
    kinds.resize(10);
    for (int k = 1; k < 10; ++k) kinds[static_cast<std::size_t>(k)].Size = 3;
    g.world.Allocate(40, 30, 1);
    g.world.CurBranch = 2;
    g.world.CurDepth = 3;
    g.player.Class = 1;
    g.player.Race = 1;
    g.player.Level = 1;
    g.player.X = 20;
    g.player.Y = 15;
    g.player.Name = "Ратибор";

    Place(1, 1, 5, 5);
    Place(120, 2, 30, 20);
    Place(7, 3, 12, 12);
    Place(8, 4, 13, 12);
    // Slot 7 rides slot 8: the cell names the rider alone.
    g.world.Cell(13, 12).Occupant = 0;
    Slot(8).X = 12;
    Slot(7).Ride = 8;
    Slot(8).Ride = -7;

    PutItemAt(g, 3, 4, PlainItem(5), 0);
    PutItemAt(g, 3, 4, PlainItem(6, 12), 0);
    PutItemAt(g, 9, 20, PlainItem(7), 0);
    g.world.Cell(6, 7).Feature = 11;  // a chest
    PutItemAt(g, 6, 7, PlainItem(8, 3), 1);

    WorldState& w = g.world;
    w.WallStyles.Append(1);
    w.WallStyles.Append(5);
    w.FloorStyles.Append(21);
    w.FloorStyles.Append(24);
    Zone shop;
    shop.X1 = 2;
    shop.Y1 = 2;
    shop.X2 = 10;
    shop.Y2 = 8;
    shop.ZoneType = 10;
    shop.DoorX = {3, 0, 0, 0, 0, 0};
    shop.DoorY = {2, 0, 0, 0, 0, 0};
    shop.DoorCount = 1;
    shop.Connected = 1;
    shop.Style = 2;
    w.Zones.push_back(shop);
    for (int x = 2; x <= 10; ++x)
      for (int y = 2; y <= 8; ++y) w.Cell(x, y).ZoneNo = 1;
    MapCell& c = w.Cell(1, 1);
    c.Explored = 1;
    c.SeenTerrain = -5;
    c.SeenItem = 17;
    c.Flags = 9;
    c.Param3 = -32768;
    c.Feature = -3;
    c.Param1 = 20;

    AddEvent(g, "PutEffect", 40, 120, 20, -3, 7, kLevelQueue);
    AddEvent(g, "HerbGrow", 1000, 0, 0, 0, 0, kLevelQueue);
    AddEvent(g, "RemSpeed", 15, -1, 2, 0, 0, kGlobalQueue);

    w.LevelValue1 = -70000;
    w.LevelValue2 = 12;
    w.ItemLevelMin = 3;
    w.ItemLevelMax = 9;
    w.DefaultMaterialCode = 7;
    w.MonsterLevel = 4;
    w.MonGenChance = 0.125f;
    w.LevelFlags = 0x10001;
    w.FarLevelChance = 0.32f;
    w.UniqueChance = -0.0f;
  }

  Monster& Slot(int s) { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }
  void Place(int s, Integer tip, Integer x, Integer y) {
    MonsterFields f;
    f.Tip = tip;
    f.X = x;
    f.Y = y;
    f.Fraction = 5;
    f.Energy = -77;
    f.Effects[20] = -4;
    LoadMonster(g, s, f);
    g.world.Cell(x, y).Occupant = static_cast<Integer>(s);
    ++g.world.MonsterCount;
  }
};

// Every file of a folder and its bytes, to see that nothing was touched.
inline std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[std::filesystem::relative(e.path(), root).string()] =
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return files;
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace mv::test
