#pragma once
// A fixture for the player's actions on the map: a 41 x 31 floor level
// (branch 2, depth 3) with the player on (20, 15), a small table of monster
// kinds, the trap's attack object, items that draw nothing when made, and a
// record of every time cost the clock was handed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/cell_kinds.h"
#include "core/game.h"
#include "core/occupants.h"
#include "platform/headless/headless_frontend.h"
#include "platform/text.h"
#include "support/game_fixture.h"
#include "support/monster_record.h"
#include "ui/trap_reports.h"

namespace mv::test {

inline constexpr int kKeyN = 78, kKeyY = 89;

// A label that keeps every caption it was given: the clock writes each
// action's cost on Label2, so the list is the costs in order.
class CaptionLog : public headless::Label {
 public:
  CaptionLog() : headless::Label(forms::Rect{}) {}
  void SetCaption(const std::string& text) override {
    captions.push_back(text);
    headless::Label::SetCaption(text);
  }
  std::vector<std::string> captions;
};

inline constexpr Byte kFoe = 5;        // hostile to the player
inline constexpr Byte kBystander = 6;  // neutral

// The level and the game; MapActions is the same as a test fixture, and a
// table test makes one of these per case.
struct MapWorld {
  TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;
  PlayerData& p = g.player;
  WorldState& w = g.world;
  CaptionLog costs;
  // The strikes the attack objects made, as their events told them:
  // "trap:code", or "slotN:code" for the player's slot N.
  std::vector<std::string> strikes;

  // Records the strikes of d through its events (its reports are not made).
  void Watch(Destroyer& d, const std::string& who) {
    auto note = [this, &d, who](Integer i) {
      strikes.push_back((who == "slot" ? who + std::to_string(d.CW) : who) + ":" + std::to_string(i));
    };
    d.Hit = [note](Integer i, Byte, Byte, Integer, Long) { note(i); };
    d.Miss = [note](Integer i, Byte, Byte, Long) { note(i); };
  }

  MapWorld() {
    g.piles.FloorPiles.SetCapacity(kFloorCapacity);
    w.Allocate(40, 30, kTerrainStoneFloor);
    w.CurBranch = 2;
    w.CurDepth = 3;
    w.DefaultMaterialCode = 1;  // made items draw no material
    auto& kinds = g.content.MonsterKinds.kinds;
    kinds.resize(109);
    for (std::size_t k = 1; k < kinds.size(); ++k) {
      kinds[k].Size = 3;
      kinds[k].HPBase = 10;
      kinds[k].MoveEC = 100;
      kinds[k].SpeedBase = 100;
      // Its one attack only waits, so that a monster made during a test can act.
      MonsterAttack wait;
      wait.Weight = 1;
      kinds[k].Attacks[1] = wait;
      kinds[k].Names = {"волк", "волка", "волку", "волком", "волке"};
    }
    g.content.RelationTable[kFoe][1] = 1;
    g.content.RelationTable[kBystander][1] = 3;
    for (auto& k : g.items.ItemKindTable) k.Flags |= kKindNoPrefix | kKindNoSuffix;
    g.ui.Label2 = &costs;
    MakeTrap(g);
    Watch(*g.ui.Trap, "trap");
    Watch(p.Weapon, "slot");
    p.HPMax(30000);
    p.HP(30000);
    p.MoveEC = 100;
    p.Level = 1;
    p.Expa = 1000;  // the points still needed: no level-up (and its draws) from a few
    p.Place(20, 15);
    RebuildMoveGrids(w);
  }

  Monster& Slot(int s) { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }
  // A monster that keeps still (paralysed for the whole test) on (x, y);
  // `shared` adds it to a cell that already holds one.
  Monster& Put(int s, Integer x, Integer y, Byte fraction, Integer tip = 1) {
    MonsterFields f;
    f.Tip = tip;
    f.X = x;
    f.Y = y;
    f.Fraction = fraction;
    f.Effects[18] = 30000;
    f.HPNow = 30000;
    f.HPMaxValue = 30000;
    Monster& m = LoadMonster(g, s, f);
    MapCell& c = w.Cell(x, y);
    c.Occupant = AddOccupant(g, c.Occupant, static_cast<Integer>(s));
    ++w.MonsterCount;
    return m;
  }
  headless::RichTextBox& Field() { return static_cast<headless::RichTextBox&>(*g.ui.MsgField); }
  std::string Text() { return Field().Text(); }
  // Whether the field shows s; the field keeps the text without its colour
  // codes, so they are taken out of s too.
  bool Says(const std::string& s) { return Text().find(Plain(s)) != std::string::npos; }
  // Whether the message log holds s (as printed: markup kept, endings filled).
  bool Logged(const std::string& s) {
    std::ifstream in(g.folder.Root() / "Messages.log", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return log.find(text::ToCp1251(s)) != std::string::npos;
  }
  static std::string Plain(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '|' && i + 1 < s.size()) {
        ++i;
        continue;
      }
      out += s[i];
    }
    return out;
  }
  // Starts a case afresh: no messages, costs, strikes or calls seen yet.
  void Fresh() {
    Field().Clear();
    costs.captions.clear();
    strikes.clear();
    g.core.StubCalls.clear();
  }
  std::vector<std::string> Costs() const { return costs.captions; }
  // Sets the total of an attribute.
  void SetAtr(int id, Integer total) { p.Atr(id, kAtrBase, static_cast<Integer>(total - p.Atr(id, kAtrTotal))); }
};

struct MapActions : ::testing::Test, MapWorld {};

inline std::vector<std::string> CostList(std::initializer_list<int> v) {
  std::vector<std::string> out;
  for (int c : v) out.push_back(std::to_string(c));
  return out;
}

}  // namespace mv::test
