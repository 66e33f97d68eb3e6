#pragma once
// The stage of every conversation test: the game's own content on an open
// stone level, the player at (30, 10), the speaker beside him, the message
// log read back line by line, keys and typed answers scripted.  No talk
// spends time: the clock's cost label must stay untouched throughout.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "combat/monster.h"
#include "combat/monster_tables.h"
#include "content/cell_kinds.h"
#include "content/item_kinds.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "core/spawn.h"
#include "effects/talk.h"
#include "platform/text.h"
#include "support/message_log.h"
#include "support/own_content.h"
#include "support/test_game.h"
#include "world/encounters.h"
#include "world/map.h"

namespace mv::test {

inline constexpr int kSpace = 32, kEnter = 13, kYes = 89, kNo = 78;
inline constexpr Byte kVillage = 2;  // friendly to the player
inline constexpr Byte kHostile = 3;
inline constexpr Integer kAtX = 31, kAtY = 10;

// The clock writes every action's cost on Label2.
class CostLabel : public headless::Label {
 public:
  CostLabel() : headless::Label(forms::Rect{}) {}
  void SetCaption(const std::string& text) override {
    costs.push_back(text);
    headless::Label::SetCaption(text);
  }
  std::vector<std::string> costs;
};

// One draw of b out of n: the middle of b's share.
inline Single DrawOf(int b, int n) { return (static_cast<Single>(b) + 0.5f) / static_cast<Single>(n); }

// The lines of one speech, as the log shows them.
inline std::vector<std::string> Texts(Speech s) {
  std::vector<std::string> out;
  for (const SpeechLine& l : s) out.emplace_back(l.text);
  return out;
}
// The more-prompts a speech waits at.
inline int Waits(Speech s) {
  int n = 0;
  for (const SpeechLine& l : s) n += (l.flags & 2) != 0 ? 1 : 0;
  return n;
}

struct TalkersTest : ::testing::Test {
  TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;
  WorldState& w = g.world;
  PlayerData& p = g.player;
  CostLabel clock;

  void SetUp() override {
    ASSERT_TRUE(LoadOwnContent(g));
    OpenStoneFloor(g, 30, 10);
    p.Pack.SetCapacity(kPackCapacity);
    g.piles.FloorPiles.SetCapacity(kFloorCapacity);
    g.ui.Label2 = &clock;
  }
  void TearDown() override { EXPECT_TRUE(clock.costs.empty()) << "a talk spent time"; }

  Monster& Slot(Integer s) { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }
  Integer Put(Integer kind, Byte fraction, Integer x = kAtX, Integer y = kAtY) {
    const Integer s = PlaceMonster(g, x, y, kind, fraction);
    EXPECT_NE(s, 0);
    Slot(s).Fraction = fraction;
    return s;
  }
  Integer PutUnique(Integer unique, Byte fraction) {
    const Integer s = CreateUnique(g, kAtX, kAtY, unique, fraction);
    EXPECT_NE(s, 0);
    Slot(s).Fraction = fraction;
    return s;
  }
  // No monster left anywhere, and no cell holding one.
  void ClearMonsters() {
    for (Integer s = 1; s <= kMonsterSlots; ++s)
      if (Slot(s).Tip != 0) Slot(s).Destroy();
    for (MapCell& c : w.MapCells)
      if (c.Occupant > 0) c.Occupant = 0;
  }
  void Talk() { TalkTo(g, kAtX, kAtY); }

  // What the message log gained since the last call, a line an entry.
  std::vector<std::string> Messages() { return log_(g); }
  void Pages(int n) {
    for (int i = 0; i < n; ++i) fe.PushKey(kSpace);
  }
  void PagesOf(Speech s) { Pages(Waits(s)); }
  void Type(const std::string& text) {
    fe.PushType(text);
    fe.PushKey(kEnter);
  }
  std::vector<std::string> Keywords() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < g.ui.ChatList->Count(); ++i) out.push_back(g.ui.ChatList->Item(i));
    return out;
  }
  void EmptyPack() {
    for (Integer s = 1; s <= p.Pack.Capacity(); ++s)
      if (p.Pack.Slot(s).Kind != 0) p.Pack.Remove(g, s, -1);
  }
  // Every slot of the pack holding kind k.
  std::vector<ItemRecord> PackOf(Integer k) {
    std::vector<ItemRecord> out;
    for (Integer s = 1; s <= p.Pack.Capacity(); ++s)
      if (p.Pack.Slot(s).Kind == k) out.push_back(p.Pack.Slot(s));
    return out;
  }
  // How many of kind k the pack holds, over all its slots.
  Long PackCount(Integer k) {
    Long n = 0;
    for (const ItemRecord& r : PackOf(k)) n += r.Count;
    return n;
  }
  // The floor pile under the player, in its order.
  std::vector<ItemRecord> Floor() {
    std::vector<ItemRecord> out;
    const PileClass& f = g.piles.FloorPiles;
    Integer i = w.Cell(p.X, p.Y).Pile;
    for (int n = 0; n < f.Capacity() && i > 0 && f.Slot(i).Kind != 0; ++n, i = f.NextLink(i)) out.push_back(f.Slot(i));
    return out;
  }
  void ClearFloor() {
    g.piles.FloorPiles.SetCapacity(kFloorCapacity);
    w.Cell(p.X, p.Y).Pile = 0;
  }
  // The lines of the speeches, in order, as the log shows them.
  static std::vector<std::string> Lines(std::initializer_list<Speech> speeches) {
    std::vector<std::string> out;
    for (Speech s : speeches)
      for (std::string& l : Texts(s)) out.push_back(std::move(l));
    return out;
  }

 private:
  LogTail log_;
};

// Every line of a speech carries its own quote marks (narration none), the
// lines wait at the more-prompt but the last, and none is longer than 200.
inline void ExpectSpeech(Speech s, std::size_t lines, bool lastWaits = false) {
  EXPECT_EQ(s.size(), lines);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::string_view t = s[i].text;
    SCOPED_TRACE(std::string(t));
    EXPECT_LE(text::Length(t), 200u);
    EXPECT_EQ(s[i].flags, i + 1 < s.size() || lastWaits ? 2 : 0);
    EXPECT_TRUE(t.size() >= 2 && t.front() == '"' && t.back() == '"');
    EXPECT_EQ(t.find('"', 1), t.size() - 1) << "one quoted line";
  }
}

// One row of a talker's table of speeches: its lines and whether the last
// waits too.
struct SpeechShape {
  const char* what;
  Speech s;
  std::size_t lines;
  bool lastWaits = false;
};
inline void ExpectSpeeches(std::span<const SpeechShape> shapes) {
  for (const SpeechShape& c : shapes) {
    SCOPED_TRACE(c.what);
    ExpectSpeech(c.s, c.lines, c.lastWaits);
  }
}

}  // namespace mv::test
