// The story's scenes with the game's own content on an open stone level: the
// tomb trap, the devils' seven waves, the talk with the swamp mage answered
// by typing and from the list, and the necromancer's speech and rebirth.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "combat/monster_ai.h"
#include "combat/monster_tables.h"
#include "content/cell_kinds.h"
#include "content/item_kinds.h"
#include "core/events.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "core/spawn.h"
#include "effects/maze_events.h"
#include "effects/scene_texts.h"
#include "platform/text.h"
#include "support/message_log.h"
#include "support/own_content.h"
#include "support/test_game.h"
#include "world/map.h"

namespace mv {
namespace {

// Character codes: the space turns a page of a scene, the carriage return sends a typed answer.
constexpr int kSpace = 32, kEnter = 13;
// Indexes UniqueStatus and is compared with a monster's UnikTip. The 43 passed to GetEffect
// further down is an effect index that merely has the same value.
constexpr Integer kCorvin = 43;

// tg has to stay the first member: g, fe and w are references into it, and members are initialised
// in the order they are declared.
struct ScenesTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;
  WorldState& w = g.world;

  void SetUp() override {
    ASSERT_TRUE(test::LoadOwnContent(g));
    test::OpenStoneFloor(g, 30, 10);
  }
  // Moves the -1 that marks the player's cell along with the coordinates. The old cell is cleared
  // only while it still holds -1, so a monster's slot number there is not wiped.
  void PlayerAt(Integer x, Integer y) {
    if (w.Cell(g.player.X, g.player.Y).Occupant == -1) w.Cell(g.player.X, g.player.Y).Occupant = 0;
    g.player.X = x;
    g.player.Y = y;
    w.Cell(x, y).Occupant = -1;
  }
  Monster& Slot(Integer s) { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }
  // Slots count from 1, and a Tip of 0 marks a free one. The result is a set, so the tables before
  // and after a scene compare directly.
  std::set<Integer> LiveSlots() {
    std::set<Integer> out;
    for (Integer s = 1; s <= kMonsterSlots; ++s)
      if (Slot(s).Tip != 0) out.insert(s);
    return out;
  }
  void ClearMonsters() {
    for (Integer s = 1; s <= kMonsterSlots; ++s)
      if (Slot(s).Tip != 0) Slot(s).Destroy();
  }
  // Counts the queued records of that name, ignoring case and trailing blanks. A result of 0 means
  // the event is spent, 1 that it is still waiting or was queued again.
  Integer Events(const char* name) {
    Integer n = 0;
    for (Integer i = 1; i <= g.core.LevelEvents.UBound(); ++i)
      n += text::Lower(text::TrimRight(g.core.LevelEvents[i].Name)) == text::Lower(name);
    return n;
  }
  // What the message log gained since the last call, a line an entry.
  std::vector<std::string> Messages() { return log_(g); }
  // Matches part of a line, so a colour mark or other text in front of the wanted words does not
  // matter.
  static bool Has(const std::vector<std::string>& lines, std::string_view line) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
  }
  // Queue the keys before FireEvents: the scene plays inside that call and takes its key presses
  // from what is already waiting.
  void Pages(int n) {
    for (int i = 0; i < n; ++i) fe.PushKey(kSpace);
  }

 private:
  test::LogTail log_;
};

// ---- The tomb trap ----

TEST_F(ScenesTest, TheTombTrapOpensTheGolemRoomsOnlyOnTheTombsFirstFloor) {
  std::vector<std::pair<int, int>> walls;
  // Five cells a pass and three passes make the fifteen: (7, 15-17), (7, 20-22), (15, 15-17), (15,
  // 20-22) and (10-12, 25).
  for (int i = 0; i <= 2; ++i)
    for (auto c : {std::pair{7, 15 + i}, {7, 20 + i}, {15, 15 + i}, {15, 20 + i}, {10 + i, 25}}) walls.push_back(c);
  // Besides the right floor: the same branch one floor deeper, another branch at the same depth,
  // and the two numbers swapped, so a check of branch or depth alone would fail.
  const struct {
    Byte branch, depth;
    bool opens;
  } cases[] = {{4, 1, true}, {4, 2, false}, {3, 1, false}, {1, 4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.branch} << "," << int{c.depth});
    // The walls are put up again for every case, because the first case opens them.
    for (auto [x, y] : walls) {
      w.Cell(x, y).Terrain = kTerrainStoneWall;
      w.Cell(x, y).Feature = 5;
      // Both grids start from the same known number, so 503 afterwards proves that the trap wrote
      // to each of them, and 500 that it left them alone.
      w.MoveGrid(x, y) = w.MoveGridDoors(x, y) = 500;
    }
    w.CurBranch = c.branch;
    w.CurDepth = c.depth;
    AddEvent(g, "TombTrap", 24, 0, 0, 0, 0, kLevelQueue);
    // Reading the log here discards what came earlier, so the later call returns just what this
    // firing wrote.
    Messages();
    FireEvents(g, 24);
    // The record is spent on the wrong floors too; the trap does not wait for the right one.
    EXPECT_EQ(Events("TombTrap"), 0);
    for (auto [x, y] : walls) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(w.Cell(x, y).Terrain, c.opens ? 25 : kTerrainStoneWall);
      EXPECT_EQ(w.Cell(x, y).Feature, c.opens ? 0 : 5);
      EXPECT_EQ(w.MoveGrid(x, y), c.opens ? 503 : 500);
      EXPECT_EQ(w.MoveGridDoors(x, y), c.opens ? 503 : 500);
    }
    EXPECT_EQ(Has(Messages(), scene_text::kTombWallsFall.substr(2)), c.opens);
    EXPECT_EQ(w.Cell(8, 15).Terrain, kTerrainStoneFloor);  // only the fifteen cells
  }
}

TEST_F(ScenesTest, TheTombTrapOnASmallLevelTouchesOnlyItsOwnCells) {
  // Of the fifteen cells only (7, 15), (7, 16) and (7, 17) exist on this level; the others lie
  // past x = 9 or y = 17, and the trap has to skip them.
  w.ResetGrid(9, 17, kTerrainStoneWall);
  RebuildMoveGrids(w);
  PlayerAt(1, 1);
  w.CurBranch = 4;
  w.CurDepth = 1;
  AddEvent(g, "TombTrap", 1, 0, 0, 0, 0, kLevelQueue);
  FireEvents(g, 1);
  EXPECT_EQ(w.Cell(7, 15).Terrain, 25);
  EXPECT_EQ(w.Cell(7, 17).Terrain, 25);
  EXPECT_EQ(w.Cell(7, 14).Terrain, kTerrainStoneWall);
  EXPECT_EQ(Events("TombTrap"), 0);
}

// ---- The devils' waves ----

TEST_F(ScenesTest, SevenWavesComeAndTheCounterEndsAtEight) {
  // Element 15 is the wave counter. It starts at 1 and each wave adds one, so seven waves leave it
  // at 8.
  g.core.QuestState[15] = 1;
  AddEvent(g, "Cherti", 1, 0, 0, 0, 0, kLevelQueue);
  std::vector<int> groups;
  // Nine firings are two more than there are waves; the last two must bring nobody.
  for (int wave = 0; wave < 9; ++wave) {
    // Last wave's monsters are removed first, so the count below covers one wave alone.
    ClearMonsters();
    FireEvents(g, wave == 0 ? 1 : 180);
    int wandering = 0;
    for (Integer s : LiveSlots()) wandering += Slot(s).AI == AIOrder::Wander;
    // A firing that brings no monsters adds no entry, so the length of groups is itself the number
    // of waves.
    if (!LiveSlots().empty()) groups.push_back(wandering);
  }
  EXPECT_EQ(groups, (std::vector<int>{6, 7, 7, 7, 7, 7, 7}));
  EXPECT_EQ(g.core.QuestState[15], 8);
  EXPECT_EQ(Events("Cherti"), 0);
}

TEST_F(ScenesTest, AWaveWithTheCounterPastSevenIsTheLast) {
  // 7 becomes 8 and 30 becomes 31, but 32767 is the largest signed 16-bit value, so there the
  // counter has to stay put instead of overflowing.
  for (Integer counter : {Integer{7}, Integer{30}, Integer{32767}}) {
    SCOPED_TRACE(counter);
    ClearMonsters();
    g.core.QuestState[15] = counter;
    AddEvent(g, "Cherti", 1, 0, 0, 0, 0, kLevelQueue);
    FireEvents(g, 1);
    EXPECT_EQ(Events("Cherti"), 0);
    EXPECT_EQ(g.core.QuestState[15], counter == 32767 ? 32767 : counter + 1);
    EXPECT_FALSE(LiveSlots().empty());
  }
}

TEST_F(ScenesTest, AGroupWhoseCellIsTakenStartsOnTheNearestFreeCellNeverThePlayers) {
  // (5, 38) walled in but for (5, 40); the player stands on (6, 38).
  for (int x = 3; x <= 7; ++x)
    for (int y = 36; y <= 40; ++y)
      if (!(x == 5 && y == 40)) w.Cell(x, y).Terrain = kTerrainStoneWall;
  RebuildMoveGrids(w);
  w.Cell(6, 38).Terrain = kTerrainStoneFloor;
  // The player is one step from (5, 38) and the free cell (5, 40) is two, so a search that looked
  // at distance and terrain but not at the occupant would choose this cell.
  PlayerAt(6, 38);
  g.core.QuestState[15] = 1;
  AddEvent(g, "Cherti", 1, 0, 0, 0, 0, kLevelQueue);
  FireEvents(g, 1);
  for (Integer s : LiveSlots()) {
    const Monster& m = Slot(s);
    EXPECT_FALSE(m.X == 6 && m.Y == 38) << s;
    EXPECT_NE(w.TerrainOf(w.Cell(m.X, m.Y)).Solidity, 3) << s;
  }
  // A positive Occupant is a monster's slot number; the player's mark is -1 and an empty cell has
  // 0.
  EXPECT_TRUE(w.Cell(5, 40).Occupant > 0);
  EXPECT_EQ(g.core.QuestState[15], 2);
}

TEST_F(ScenesTest, AWaveWithNowhereToStandOrdersNoOldMonster) {
  // A monster made before, left in LastMonster, and every cell within six of
  // the groups' cells walled.
  const Integer old = GenMonsterGroup(g, 40, 20, 35, 5, 1);
  ASSERT_NE(old, 0);
  // The wave orders its own monsters to wander. With a different order here, an order given by
  // mistake to the last monster made would show as a changed AI.
  Slot(old).SetAI(AIOrder::Guard, AIOListOf({40, 20, 3}));
  for (int x = 0; x <= 15; ++x)
    for (int y = 30; y <= 45; ++y) w.Cell(x, y).Terrain = kTerrainStoneWall;
  RebuildMoveGrids(w);
  g.core.QuestState[15] = 3;
  AddEvent(g, "Cherti", 1, 0, 0, 0, 0, kLevelQueue);
  FireEvents(g, 1);
  EXPECT_EQ(LiveSlots(), std::set<Integer>{old});
  EXPECT_EQ(Slot(old).AI, AIOrder::Guard);
  // A wave that finds no room still counts: the counter goes from 3 to 4 and the next wave is
  // queued.
  EXPECT_EQ(g.core.QuestState[15], 4);
  EXPECT_EQ(Events("Cherti"), 1);
}

TEST_F(ScenesTest, AFullMonsterTableEndsTheWaveQuietly) {
  // Tries cells from x 20 to 49 and y 2 to 21, row by row, and starts over after 600. The limit of
  // 2000 keeps a failing generator from looping forever; the assertion below then reports it.
  for (int i = 0; i < 2000 && LiveMonsters(g) < kMonsterSlots; ++i)
    GenMonsterGroup(g, static_cast<Byte>(20 + i % 30), static_cast<Byte>(2 + (i / 30) % 20), 35, 5, 1);
  ASSERT_EQ(LiveMonsters(g), kMonsterSlots);
  const std::set<Integer> before = LiveSlots();
  g.core.QuestState[15] = 2;
  AddEvent(g, "Cherti", 1, 0, 0, 0, 0, kLevelQueue);
  Messages();
  FireEvents(g, 1);
  EXPECT_EQ(LiveSlots(), before);
  // The full table must not surface as a red line in the player's log.
  for (const std::string& line : Messages()) EXPECT_EQ(line.find("|r"), std::string::npos) << line;
  EXPECT_EQ(g.core.QuestState[15], 3);
}

// ---- The swamp mage's talk ----

struct MageTalkTest : ScenesTest {
  void SetUp() override {
    ScenesTest::SetUp();
    w.CurBranch = 6;
    w.CurDepth = 5;
    // The scene clears this feature, which lets the tests see that it has run even when the talk
    // itself broke off.
    w.Cell(39, 23).Feature = 15;
    AddEvent(g, "ArakTalk", 1, 0, 0, 0, 0, kLevelQueue);
  }
  // One typed answer and the pages of the replies it gets.
  void Answer(const std::string& text, int replies) {
    fe.PushType(text);
    fe.PushKey(kEnter);
    Pages(replies);
  }
  void Pick(int index, int replies) {
    // The click is queued, not made at once, because the list is filled during the talk. The index
    // counts from 0 (2 is "Умри!") and is captured by value, since the action runs after Pick has
    // returned.
    fe.PushAction([this, index] { static_cast<headless::ListBox&>(*g.ui.ChatList).Click(index); });
    Pages(replies);
  }
  std::vector<std::string> Keywords() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < g.ui.ChatList->Count(); ++i) out.push_back(g.ui.ChatList->Item(i));
    return out;
  }
  static void Append(std::vector<std::string>& to, const auto& lines) {
    for (std::string_view l : lines) to.emplace_back(l);
  }
};

TEST_F(MageTalkTest, TypedAnswersGetTheirRepliesUntilDie) {
  // Six spaces for the arrival text, which comes before the first question.
  Pages(6);
  Answer("Кто ты?", 2);
  Answer("Кто ты?", 2);
  Answer("Кто ты!", 0);  // one letter off: no reply, the question again
  Answer("кшадаарг", 0);  // case counts
  Answer("Кшадаарг", 3);
  Answer("Умри!", 0);
  Messages();
  FireEvents(g, 1);

  using namespace scene_text;
  std::vector<std::string> expected;
  Append(expected, kArakArrival);
  for (int i = 0; i < 2; ++i) {
    expected.emplace_back(kArakQuestion);
    Append(expected, kArakWho);
  }
  // Three questions in a row: two whose answers got no reply, and the one that "Кшадаарг" answers.
  expected.emplace_back(kArakQuestion);
  expected.emplace_back(kArakQuestion);
  expected.emplace_back(kArakQuestion);
  Append(expected, kArakMaster);
  expected.emplace_back(kArakQuestion);
  expected.emplace_back(kArakFarewell);
  EXPECT_EQ(Messages(), expected);

  EXPECT_EQ(w.Cell(39, 23).Feature, 0);
  EXPECT_EQ(Events("ArakTalk"), 0);
  EXPECT_FALSE(g.ui.ChatList->Visible());
  EXPECT_FALSE(g.ui.ChatText->Visible());
  // Hidden, not emptied: the keyword came once for every "Кто ты?".
  EXPECT_EQ(Keywords(), (std::vector<std::string>{"Кто ты?", "Что ты тут делаешь?", "Умри!", "Кшадаарг", "Кшадаарг"}));
  // Nothing left over and no quit means the scene took exactly the scripted keys, so the page
  // counts given to Answer are right as well.
  EXPECT_EQ(fe.PendingEvents(), 0u);
  EXPECT_FALSE(fe.Quitting());
}

TEST_F(MageTalkTest, KeywordsPickedFromTheListAnswerAndTheListStays) {
  Pages(6);
  Pick(1, 0);  // checked below, while the talk goes on
  // Queued between the click and the pages of its reply, so these checks run while the talk is
  // still open. After FireEvents returns, the list is already hidden.
  fe.PushAction([this] {
    EXPECT_TRUE(g.ui.ChatList->Visible());
    EXPECT_TRUE(g.ui.ChatText->Visible());
    EXPECT_EQ(g.ui.ChatListTag, "1");
  });
  Pages(5);
  Pick(2, 0);
  Messages();
  FireEvents(g, 1);
  const std::vector<std::string> log = Messages();
  for (std::string_view line : scene_text::kArakWhat) EXPECT_TRUE(Has(log, line)) << line;
  EXPECT_TRUE(Has(log, scene_text::kArakFarewell));
  EXPECT_EQ(Events("ArakTalk"), 0);
  EXPECT_FALSE(g.ui.ChatList->Visible());
  EXPECT_EQ(g.ui.ChatListTag, "0");
}

TEST_F(MageTalkTest, ATalkThatCannotEndHidesTheListAndPlaysAgain) {
  const struct {
    const char* name;
    int answers;     // answers other than "Умри!" given
    bool gameOver;
    bool brokenOff;  // the red line
  } cases[] = {
      {"the script spent", 0, false, false},
      {"the game over", 0, true, false},
      {"a thousand answers", 1000, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir d;
    // A fresh start of the window: a wait ended by the spent script left
    // the typed-answer box open and focused.
    fe.SetQuitting(false);
    g.ui.NumberInput->SetVisible(false);
    g.ui.Field->Focus();
    // Set anew for each case, so the ended game of the second case does not carry over into the
    // third.
    g.core.InputState = c.gameOver ? kInputGameOver : kInputIdle;
    if (!c.gameOver) Pages(6);  // an ended game shows nothing and takes no key
    // "Пощади" has no reply, so it needs no pages; each one just brings the question back until
    // the scene gives up.
    for (int i = 0; i < c.answers; ++i) Answer("Пощади", 0);
    Messages();
    FireEvents(g, 1);
    const std::vector<std::string> log = Messages();
    EXPECT_EQ(Has(log, scene_text::kArakBrokenOff.substr(2)), c.brokenOff);
    EXPECT_FALSE(Has(log, scene_text::kArakFarewell));
    // The record survives a talk that broke off. The one queued in SetUp therefore serves all
    // three cases and the final replay, with no new AddEvent.
    EXPECT_EQ(Events("ArakTalk"), 1);
    EXPECT_FALSE(g.ui.ChatList->Visible());
    EXPECT_EQ(w.Cell(39, 23).Feature, 0);
    while (fe.PendingEvents() > 0) fe.PumpEvents();
  }
  // The scene plays again and now ends.
  fe.SetQuitting(false);
  g.ui.NumberInput->SetVisible(false);
  g.ui.Field->Focus();
  g.core.InputState = kInputIdle;
  Pages(6);
  Answer("Умри!", 0);
  FireEvents(g, 1);
  EXPECT_EQ(Events("ArakTalk"), 0);
  EXPECT_TRUE(Has(Messages(), scene_text::kArakFarewell));
}

TEST_F(MageTalkTest, AListAnotherTalkLeftOpenIsShownEmptiedNotShut) {
  g.ui.ChatList->SetVisible(true);
  g.ui.ChatText->SetVisible(true);
  // A keyword left over from another talk; it must be gone once the mage's three are listed.
  g.ui.ChatList->AddItem("работа");
  Pages(6);
  fe.PushAction([this] {
    EXPECT_TRUE(g.ui.ChatList->Visible());
    EXPECT_EQ(Keywords(), (std::vector<std::string>{"Кто ты?", "Что ты тут делаешь?", "Умри!"}));
  });
  Answer("Умри!", 0);
  FireEvents(g, 1);
  EXPECT_FALSE(g.ui.ChatList->Visible());
  EXPECT_EQ(Events("ArakTalk"), 0);
}

// ---- The necromancer ----

struct NecromancerTest : ScenesTest {
  Integer Corvin(Integer x, Integer y, Byte fraction = 10) {
    const Integer s = CreateUnique(g, static_cast<Byte>(x), static_cast<Byte>(y), kCorvin, fraction);
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions can be used only in functions
    // that return void.
    EXPECT_NE(s, 0);
    return s;
  }
  // Marks the rectangle, both corners included, as out of the player's view. The assignment
  // replaces whatever other flags the cells had.
  void Unseen(int x1, int y1, int x2, int y2) {
    for (int x = x1; x <= x2; ++x)
      for (int y = y1; y <= y2; ++y) w.Cell(x, y).Flags = kCellOutOfView;
  }
  int Count(const std::vector<std::string>& log, std::string_view line) {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; }));
  }
};

TEST_F(NecromancerTest, HeSpeaksOnceWhenFirstSeen) {
  const Integer s = Corvin(45, 30);
  Unseen(40, 25, 50, 35);
  AddEvent(g, "CorvIntro", 1, s, 0, 0, 0, kLevelQueue);
  Messages();
  for (int i = 0; i < 3; ++i) FireEvents(g, 1);  // checked every chunk, unseen
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(Events("CorvIntro"), 1);
  // Unseen, the event puts itself back with a time of 1, so it looks again at the next firing.
  EXPECT_EQ(g.core.LevelEvents[1].Time, 1);
  EXPECT_EQ(Slot(s).Fraction, 10);

  w.Cell(45, 30).Flags = 0;
  Pages(12);
  FireEvents(g, 1);
  std::vector<std::string> expected(scene_text::kCorvinSpeech.begin(), scene_text::kCorvinSpeech.end());
  EXPECT_EQ(Messages(), expected);
  // The speech is also what changes his Fraction from 10 to 6; until he is seen it stays at 10.
  EXPECT_EQ(Slot(s).Fraction, 6);
  EXPECT_EQ(Events("CorvIntro"), 0);
  for (int i = 0; i < 3; ++i) FireEvents(g, 1);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(NecromancerTest, HisAuthoredLinesAreQuotedShortAndGenderless) {
  for (std::string_view line : scene_text::kCorvinSpeech) {
    SCOPED_TRACE(std::string(line));
    EXPECT_LE(text::Length(line), 200u);
    EXPECT_EQ(line.front(), '"');
    EXPECT_EQ(line.back(), '"');
    EXPECT_EQ(line.find('\\'), std::string::npos);  // no ending marker to fill in
  }
}

TEST_F(NecromancerTest, ASlotThatNoLongerHoldsHimEndsTheSpeechUnsaid) {
  const Integer other = GenMonsterGroup(g, 44, 30, 35, 5, 1);
  ASSERT_NE(other, 0);
  // A slot with another monster in it, an empty one, then numbers that include 0 and negatives,
  // which can never be slots. The event must check the number before using it as an index.
  for (Integer slot : {other, Integer{77}, Integer{0}, Integer{-1}, Integer{121}, Integer{-32768}}) {
    SCOPED_TRACE(slot);
    AddEvent(g, "CorvIntro", 1, slot, 0, 0, 0, kLevelQueue);
    Messages();
    FireEvents(g, 1);
    EXPECT_EQ(Events("CorvIntro"), 0);
    EXPECT_TRUE(Messages().empty());
  }
  // The monster in the named slot keeps its own Fraction; the change to 6 is for him alone.
  EXPECT_EQ(Slot(other).Fraction, 5);
}

TEST_F(NecromancerTest, HeRisesBesideHisDeathCellAndStays) {
  const struct {
    const char* name;
    bool seen;
  } cases[] = {{"in view", true}, {"on the far side", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // He is still alive from the case before, and a living Corvin would make the rebirth wait.
    ClearMonsters();
    for (MapCell& cell : w.MapCells) cell.Flags = 0;
    if (!c.seen) Unseen(40, 25, 50, 35);
    // Status 1 lets him come back; with 2, as the next test shows, the event is dropped and he
    // stays dead.
    g.core.UniqueStatus[kCorvin] = 1;
    AddEvent(g, "CorvReinc", 160, 45, 30, 0, 0, kLevelQueue);
    Pages(1);
    Messages();
    FireEvents(g, 160);
    const std::vector<std::string> log = Messages();
    EXPECT_EQ(Count(log, scene_text::kCorvinVoid.substr(2)), 1);
    // The first line is told whether or not the place is in view, the line about his rising only
    // when the player can see it.
    EXPECT_EQ(Count(log, scene_text::kCorvinRises.substr(2)), c.seen ? 1 : 0);
    EXPECT_EQ(Events("CorvReinc"), 0);
    const std::set<Integer> live = LiveSlots();
    Integer s = 0;
    for (Integer i : live)
      if (Slot(i).UnikTip == kCorvin) s = i;
    ASSERT_NE(s, 0);
    const Monster& m = Slot(s);
    // At most one cell away on each axis, that is, within the 3 x 3 block around the death cell.
    EXPECT_LE(std::abs(m.X - 45), 1);
    EXPECT_LE(std::abs(m.Y - 30), 1);
    EXPECT_EQ(m.Fraction, 6);
    EXPECT_EQ(m.AI, AIOrder::Follow);
    EXPECT_EQ(m.AIO, AIOValue(Integer{-1}));
    EXPECT_EQ(m.GetEffect(43), 0);  // no summoned lifetime
  }
}

TEST_F(NecromancerTest, ARebirthWithoutItsPlaceOrWithHimAliveWaits) {
  const struct {
    const char* name;
    int walls;  // 1: the 3 x 3 walled, 2: the whole level
    bool alive;
    bool fullTable;
    Byte status;
    Integer events;  // records left
    Long time;
    bool rises;
  } cases[] = {
      {"the block full: anywhere else", 1, false, false, 1, 0, 0, true},
      {"no free cell at all", 2, false, false, 1, 1, 160, false},
      {"he still walks", 0, true, false, 1, 1, 160, false},
      {"no monster slot free", 0, false, true, 1, 1, 160, false},
      {"killed for good by the book", 0, false, false, 2, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMonsters();
    // Keeps just the unused element 0. Otherwise a rebirth left waiting by one case would be
    // counted in the next.
    g.core.LevelEvents.items.resize(1);
    w.ResetGrid(60, 45, c.walls == 2 ? kTerrainStoneWall : kTerrainStoneFloor);
    for (MapCell& cell : w.MapCells) cell.Flags = 0;
    // The player needs a floor cell even on the level that is all wall. Being occupied, it does
    // not count as a free place for the rebirth.
    w.Cell(30, 10).Terrain = kTerrainStoneFloor;
    PlayerAt(30, 10);
    if (c.walls == 1)
      for (int x = 44; x <= 46; ++x)
        for (int y = 29; y <= 31; ++y) w.Cell(x, y).Terrain = kTerrainStoneWall;
    RebuildMoveGrids(w);
    if (c.alive) Corvin(10, 10, 6);
    // Fills x 2 to 26 and y 2 to 21, well away from the block around (45, 30), so his place stays
    // free and the full table is the only obstacle.
    for (int i = 0; c.fullTable && i < 2000 && LiveMonsters(g) < kMonsterSlots; ++i)
      GenMonsterGroup(g, static_cast<Byte>(2 + i % 25), static_cast<Byte>(2 + (i / 25) % 20), 35, 5, 1);
    if (c.fullTable) {
      ASSERT_EQ(LiveMonsters(g), kMonsterSlots);
    }
    // Taken after the table is filled and the living Corvin placed, so only a monster made by the
    // event itself counts as risen.
    const std::set<Integer> before = LiveSlots();
    g.core.UniqueStatus[kCorvin] = c.status;
    // Queued with time 1, so the 160 expected in the waiting cases can come only from the event
    // queuing itself again.
    AddEvent(g, "CorvReinc", 1, 45, 30, 0, 0, kLevelQueue);
    Pages(1);
    Messages();
    FireEvents(g, 1);
    EXPECT_EQ(Events("CorvReinc"), c.events);
    // The record is read only where one is expected; after a finished event there is no element 1.
    if (c.events == 1) {
      EXPECT_EQ(g.core.LevelEvents[1].Time, c.time);
    }
    int risen = 0;
    for (Integer i : LiveSlots()) risen += !before.count(i) && Slot(i).UnikTip == kCorvin;
    EXPECT_EQ(risen, c.rises ? 1 : 0);
    EXPECT_EQ(Count(Messages(), scene_text::kCorvinVoid.substr(2)), c.rises ? 1 : 0);
    while (fe.PendingEvents() > 0) fe.PumpEvents();
  }
}

}  // namespace
}  // namespace mv
