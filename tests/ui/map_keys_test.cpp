/*
 * Presses keys on the map through Field_KeyDown and checks what each press leaves behind: the
 * bytes in the demo channel, the player's cell, the pending action, the input state and the window
 * that takes the next key. Most tests are tables whose rows build a new Keys world, so a prompt, a
 * view or an answer left by one row cannot reach the next. Keys prepares a running game that is
 * being recorded, and a test then changes the gates, the settings or the player before it presses.
 * Answers to a question are queued with PushKey before the press, because the question is asked
 * and answered inside that same call.
 */
#include "ui/map_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/archive.h"
#include "content/item_kinds.h"
#include "core/messages.h"
#include "ui/main_form.h"
#include "ui/view.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using test::MapWorld;

// Bits of the shift mask. The handler compares one combined code, key + 500 x mask, so Shift with
// key 33 is 533; Alt is the bit 4, written as a bare number in the rows below.
constexpr int kShift = 1, kCtrl = 2;
constexpr int kSpace = 32, kKeyN = 78, kKeyY = 89;

// A running game, recorded, with the player on (10, 10) of the map level.
struct Keys : MapWorld {
  Keys() {
    g.ui.GameRunning = -1;
    // Mode 1 records: commands and answers are appended to the demo channel, which Records()
    // reads.
    g.core.DemoMode = 1;
    g.core.ClearMsgPending = 0;
    p.Name = "Тест";
    p.Place(10, 10);
    g.records.SkillTable[20].Level = 1;  // can read
    Fresh();
  }
  void Key(int key, int shift = 0) {
    Integer k = static_cast<Integer>(key);
    Integer s = static_cast<Integer>(shift);
    Field_KeyDown(g, k, s);
  }
  std::vector<Byte> Records() const { return g.core.DemoChannel; }
  Point At() const { return {p.X, p.Y}; }
};

// The fixture is itself a Keys world, so a short test uses g, p and Key directly. Table tests
// leave it alone and make their own world for each row.
struct MapKeysTest : ::testing::Test, Keys {};

using Bytes = std::vector<Byte>;

TEST_F(MapKeysTest, EveryCommandWritesItsRecordsAndGoesWhereItShould) {
  const struct {
    const char* name;
    // The stairs row passes 690, which is already combined: 190 + 500 for Shift, with a mask of 0.
    int key, shift;
    // The first byte names the command. A move (1) and an attack (14) are followed by the target
    // cell, so "up" from (10, 10) gives 1, 10, 9. Commands that open a prompt or a view write
    // nothing yet; a prompt writes its record when it is completed or cancelled.
    Bytes records;
    Point at;             // where the player stands afterwards
    const char* pending;  // PendingAction afterwards ("" untouched)
    const char* says;     // a text the field shows ("" none looked for)
  } cases[] = {
      {"up-left", 36, 0, {1, 9, 9}, {9, 9}, "", ""},
      {"up", 38, 0, {1, 10, 9}, {10, 9}, "", ""},
      {"up-right", 33, 0, {1, 11, 9}, {11, 9}, "", ""},
      {"left", 37, 0, {1, 9, 10}, {9, 10}, "", ""},
      {"stay", 12, 0, {1, 10, 10}, {10, 10}, "", ""},
      {"right", 39, 0, {1, 11, 10}, {11, 10}, "", ""},
      {"down-left", 35, 0, {1, 9, 11}, {9, 11}, "", ""},
      {"down", 40, 0, {1, 10, 11}, {10, 11}, "", ""},
      {"down-right", 34, 0, {1, 11, 11}, {11, 11}, "", ""},
      {"attack up-left", 36, kCtrl, {14, 9, 9}, {10, 10}, "", ""},
      {"attack down-right", 34, kCtrl, {14, 11, 11}, {10, 10}, "", ""},
      {"attack right", 39, kCtrl, {14, 11, 10}, {10, 10}, "", ""},
      {"Shift+S rests", 12, kShift, {2}, {10, 10}, "", ""},
      {"Ctrl+S is no command", 12, kCtrl, {}, {10, 10}, "", ""},
      {"V does nothing", 86, 0, {}, {10, 10}, "", ""},
      {"pick up", 188, 0, {11}, {10, 10}, "", ""},
      {"stairs", 690, 0, {15}, {10, 10}, "", ""},
      {"search", 83, 0, {18}, {10, 10}, "", ""},
      {"cast", 90, kShift, {}, {10, 10}, "", "|yShift + A..S |q - информация о навыке"},
      {"look", 80, kCtrl, {}, {10, 10}, "", ""},
      {"notes", 78, kShift, {}, {10, 10}, "", "|yВзятые квесты:"},
      {"map", 88, kShift, {}, {10, 10}, "", ""},
      {"open", 79, 0, {}, {10, 10}, "Open", "В каком направлении?"},
      {"kick", 75, 0, {}, {10, 10}, "Kick", "В каком направлении?"},
      {"chat", 67, kShift, {}, {10, 10}, "Speak", "В каком направлении?"},
      {"shoot", 84, 0, {}, {10, 10}, "Shoot", ""},
      {"a free hotkey", 51, 0, {}, {10, 10}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Keys k;
    k.Key(c.key, c.shift);
    EXPECT_EQ(k.Records(), c.records);
    EXPECT_EQ(k.At(), c.at);
    EXPECT_EQ(k.g.core.PendingAction, c.pending);
    if (*c.says != 0) {
      EXPECT_TRUE(k.Says(c.says)) << k.Text();
    }
    // The prompts take the keys from here on.
    const bool prompt = *c.pending != 0;
    // The active window and the focus have to change together: the focus decides which control
    // gets the next key, while ActiveWindow tells the game which one it is.
    EXPECT_EQ(k.g.ui.ActiveWindow, prompt ? kWindowPrompt : kWindowMap);
    EXPECT_EQ(k.g.ui.direceiver->HasFocus(), prompt);
    // A text of a later window is not kept in the log.
    if (*c.says != 0) {
      EXPECT_FALSE(k.Logged(c.says));
    }
    EXPECT_FALSE(k.g.ui.Unloaded);
  }
}

// The rows follow the order of the gates, and some set two at once to prove which comes first.
// Game over together with replay mode 2 still unloads, so that gate stands before the replay's.
// Shift alone (16) during a fast question changes nothing, although key 40 in the same state
// answers no.
TEST_F(MapKeysTest, TheGatesComeInTheirOrder) {
  const struct {
    const char* name;
    Byte input;
    // 1 records the game; 2 is a replay, in which a key pressed by hand is dropped.
    Byte demo;
    bool running;
    bool timer;
    bool fast;
    int key;
    // A "no" is settled at once and leaves 0. A "yes" stays as kInputYes until the code that asked
    // takes it, and until then it holds back other keys.
    Byte inputAfter;
    // Answers are recorded too: 3 for yes and 4 for no. Without them a replay could not get past a
    // question.
    Bytes records;
    bool moved;
    bool unloaded;
  } cases[] = {
      {"no game", 0, 1, false, false, false, 40, 0, {}, false, false},
      {"game over unloads before anything", kInputGameOver, 2, true, false, false, 40, 0, {}, false, true},
      {"the enlarged view takes the key and closes", kInputBigView, 2, true, false, false, 40, kInputIdle, {}, false, false},
      {"a replay takes the real keys", 0, 2, true, false, false, 40, 0, {}, false, false},
      {"modifier keys are ignored, even in a question", kInputWaiting, 1, true, false, true, 16, kInputWaiting, {}, false, false},
      {"N answers no and ends there", kInputWaiting, 1, true, false, false, kKeyN, 0, {4}, false, false},
      {"Space answers no", kInputWaiting, 1, true, false, false, kSpace, 0, {4}, false, false},
      {"Y answers yes", kInputWaiting, 1, true, false, false, kKeyY, kInputYes, {3}, false, false},
      {"other keys wait in a question", kInputWaiting, 1, true, false, false, 40, kInputWaiting, {}, false, false},
      {"fast prompts: any key is no", kInputWaiting, 1, true, false, true, 40, 0, {4}, false, false},
      {"fast prompts keep Y", kInputWaiting, 1, true, false, true, kKeyY, kInputYes, {3}, false, false},
      {"an untaken yes swallows keys", kInputYes, 1, true, false, false, 40, kInputYes, {}, false, false},
      {"fast prompts free an untaken yes", kInputYes, 1, true, false, true, 40, 0, {}, false, false},
      {"a delay swallows keys", 0, 1, true, true, false, 40, 0, {}, false, false},
      {"free: the key moves", 0, 1, true, false, false, 40, 0, {1, 10, 11}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Keys k;
    // N and Space are bound to a move, so that a dispatched answer would show.
    if (c.key == kKeyN || c.key == kSpace) k.g.settings.SetKeyBinding("D", static_cast<Integer>(c.key));
    k.g.core.InputState = c.input;
    k.g.core.DemoMode = c.demo;
    k.g.ui.GameRunning = c.running ? -1 : 0;
    k.g.settings.FastMore = c.fast ? 1 : 0;
    if (c.timer) {
      k.g.ui.Timer1->SetInterval(1000);
      // An enabled Timer1 is what the handler takes for a delay in progress.
      k.g.ui.Timer1->SetEnabled(true);
    }
    k.Key(c.key);
    EXPECT_EQ(k.g.core.InputState, c.inputAfter);
    EXPECT_EQ(k.Records(), c.records);
    EXPECT_EQ(k.At() != (Point{10, 10}), c.moved);
    EXPECT_EQ(k.g.ui.Unloaded, c.unloaded);
  }
}

// In a waiting question N is used up as the answer. After a yes that nobody took, it resets the
// state and then goes on as an ordinary command, where key 40 would be swallowed.
TEST_F(MapKeysTest, NAfterAnUntakenYesFreesTheKeysAndIsACommand) {
  // With N bound to the move down, a dispatched N shows as a step from (10, 10) to (10, 11).
  g.settings.SetKeyBinding("D", kKeyN);
  g.core.InputState = kInputYes;
  Key(kKeyN);
  EXPECT_EQ(g.core.InputState, kInputIdle);
  EXPECT_EQ(At(), (Point{10, 11}));
}

// The rows lie on both sides of Space: 32 keeps the text and 40 clears it, while the stay key
// clears although its code 12 is lower. Shift with 9 counts as 9 + 500 = 509 and therefore clears.
TEST_F(MapKeysTest, TheFieldIsClearedOnlyWhenItsTextMayGo) {
  const struct {
    const char* name;
    // -1 means that the text in the field may go at the next key, 0 that it has to stay.
    Integer pending;
    int key, shift;
    bool cleared;
  } cases[] = {
      {"a command key clears", -1, 40, 0, true},
      {"the stay key clears", -1, 12, 0, true},
      {"a kept text stays", 0, 40, 0, false},
      {"Space (32) does not clear", -1, kSpace, 0, false},
      {"a modified low key clears by its combined code", -1, 9, kShift, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Keys k;
    k.Field().Append(" Старый текст.");
    // Set after the text is appended, so that the row alone decides whether the text may go.
    k.g.core.ClearMsgPending = c.pending;
    k.Key(c.key, c.shift);
    EXPECT_EQ(!k.Says("Старый текст."), c.cleared);
    // Clearing also takes the flag back to 0, so one request wipes the field once and not again at
    // the following key.
    EXPECT_EQ(k.g.core.ClearMsgPending, c.cleared ? 0 : c.pending);
  }
}

TEST_F(MapKeysTest, AnEarlierRowShadowsAnEqualBinding) {
  // Down bound to a scrolling code: the move wins, the view stays.
  g.settings.SetKeyBinding("D", 533);
  Key(33, kShift);
  EXPECT_EQ(At(), (Point{10, 11}));
  EXPECT_EQ(Records(), (Bytes{1, 10, 11}));

  // Quit and Map on V: V stays inert.
  Keys k;
  // Three rows now match 86. The inert one is found first, so neither the question nor the map may
  // appear.
  k.g.settings.SetKeyBinding("Quit", 86);
  k.g.settings.SetKeyBinding("Map", 86);
  k.Key(86);
  EXPECT_FALSE(k.Says("Действительно выйти?"));
  EXPECT_FALSE(k.Says("Карта местности"));
  EXPECT_FALSE(k.g.ui.Unloaded);
}

// Shift with a direction key moves the view's corner by 6 cells on each axis concerned. The player
// stays where he is and nothing is recorded, since looking around is no part of the game's course.
TEST_F(MapKeysTest, ScrollingMovesTheViewsCorner) {
  const struct {
    int key;
    Integer dx, dy;
  } cases[] = {{33, 6, -6}, {34, 6, 6}, {35, -6, 6}, {36, -6, -6}, {37, -6, 0}, {38, 0, -6}, {39, 6, 0}, {40, 0, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Keys k;
    // From (12, 6) a step of 6 leads at worst to column 6 or row 0, so no row asks for a corner in
    // front of the map's first cell.
    DrawView(k.g, 12, 6);
    k.Key(c.key, kShift);
    EXPECT_EQ(k.g.ui.ViewLeft, 12 + c.dx);
    EXPECT_EQ(k.g.ui.ViewTop, 6 + c.dy);
    EXPECT_EQ(k.At(), (Point{10, 10}));
    EXPECT_TRUE(k.Records().empty());
  }
}

// A chooser that refuses must leave no trace of itself: no pending action, no prompt and no
// unanswered wait. The first row is both unable to read and blind, and only the text about the
// skill proves which check comes first.
TEST_F(MapKeysTest, TheChoosersRefuseInTheirOrder) {
  const struct {
    const char* name;
    int key, shift;
    Integer reading;  // level of the reading skill
    bool blind, confused;
    Long hunger;
    const char* says;
    Bytes records;  // a refusal that waits records the key that paged it (4)
  } cases[] = {
      {"read: the skill comes before blindness", 82, 0, 0, true, false, 0, "Сначала научись читать!", {}},
      {"read: blind", 82, 0, 1, true, false, 0, "Ты не можешь это делать в таком состоянии!", {4}},
      {"read: confused", 82, 0, 1, false, true, 0, "Ты не можешь это делать в таком состоянии!", {4}},
      {"eat at 6501", 69, 0, 1, false, false, 6501, "Ты больше не можешь ничего есть!", {}},
      {"zap confused", 90, 0, 1, false, true, 0, "Ты не можешь это делать в таком состоянии!", {4}},
      {"dip confused: no record of its own", 49, kShift, 1, false, true, 0, "Ты не можешь это делать в таком состоянии!", {4}},
      {"open confused", 79, 0, 1, false, true, 0, "Ты не можешь это делать в таком состоянии!", {4}},
      {"chat confused", 67, kShift, 1, false, true, 0, "Ты не можешь это делать в таком состоянии!", {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Keys k;
    // Replaces the level 1 that the constructor gave; 0 means the player cannot read.
    k.g.records.SkillTable[20].Level = static_cast<Single>(c.reading);
    if (c.blind) k.p.GetEffect(EffectId::EffBlinded, 5);
    if (c.confused) k.p.GetEffect(EffectId::EffConfused, 5);
    // With an argument Hunger takes a change, not a level. Passing the wanted level less the
    // present one lands exactly on c.hunger, for example 6501.
    k.p.Hunger(static_cast<Long>(c.hunger - k.p.Hunger()));
    k.Fresh();
    k.fe.PushKey(kSpace);  // pages a refusal that waits
    k.Key(c.key, c.shift);
    // A refusal that was paged with Space may already have left the field, so finding it in the
    // log counts as well.
    EXPECT_TRUE(k.Logged(c.says) || k.Says(c.says)) << k.Text();
    EXPECT_EQ(k.Records(), c.records);
    EXPECT_EQ(k.g.core.PendingAction, "");
    EXPECT_EQ(k.g.ui.ActiveWindow, kWindowMap);
    EXPECT_EQ(k.g.core.InputState, kInputIdle);
  }
}

// A kind left in OtherItem by an earlier operation, here 5, is emptied when the dip command
// starts. Otherwise the old item could pass for the second choice of the new dip.
TEST_F(MapKeysTest, DipEmptiesTheSecondItem) {
  g.items.OtherItem.Kind = 5;
  Key(49, kShift);
  EXPECT_EQ(g.items.OtherItem.Kind, 0);
}

TEST_F(MapKeysTest, TheTargetPromptStartsOnTheLastTargetInSight) {
  p.GetEffect(EffectId::EffBlinded, 5);  // a sight radius of 2
  Put(1, 12, 10, test::kFoe);
  Put(2, 10, 12, test::kFoe);
  // Both foes are two cells away and so inside the sight radius. Monster 2 was the last target, so
  // the cursor has to start on its cell, (10, 12).
  g.core.TargetMonster = 2;
  g.core.Cyc = 0;
  Key(84);
  EXPECT_EQ(g.core.PendingAction, "Shoot");
  EXPECT_EQ(g.points.PointList.UBound(), 2);
  // Cyc is the target's place in PointList, counted from 1. Monster 2 comes first there although
  // it was placed second, so the place does not follow the monster's number.
  EXPECT_EQ(g.core.Cyc, 1);
  EXPECT_EQ(g.core.CursorX, 10);
  EXPECT_EQ(g.core.CursorY, 12);
  EXPECT_TRUE(g.ui.direceiver->HasFocus());

  // Nobody in sight: the cursor on the player, Cyc as it was.
  Keys k;
  // A value that no empty list would produce, so that an untouched Cyc can be told from one that
  // was reset.
  k.g.core.Cyc = 7;
  k.Key(84);
  EXPECT_EQ(k.g.core.CursorX, 10);
  EXPECT_EQ(k.g.core.CursorY, 10);
  EXPECT_EQ(k.g.core.Cyc, 7);
}

TEST_F(MapKeysTest, AHotkeyWithAnAbilityUsesIt) {
  // A known ability bound to a digit: the use is recorded and its member
  // runs; a digit without an ability does nothing.
  Ability& a = g.records.AbilityTable[12];
  // The name in the table is padded with blanks while the member is registered as "Blink", so the
  // padding has to be dropped before the lookup.
  a.Handler = "Blink       ";
  a.State = 2;
  a.TargetMode = 0;  // at once
  int used = 0;
  g.effects.Abilities.Register("Blink", [&used](Integer&, Integer&) { ++used; });
  // Key 51 is the digit 3, so it reads Hotkeys[3] and finds ability 12; that number is also the
  // second byte of the record. Key 52 reads the entry after it, which holds no ability.
  g.core.Hotkeys[3] = 12;
  Key(51);
  EXPECT_EQ(used, 1) << Text();
  EXPECT_EQ(Records(), (std::vector<Byte>{10, 12, 0, 0, 0}));
  Key(52);
  EXPECT_EQ(Records().size(), 5u);
}

TEST_F(MapKeysTest, TheDebugKeysWorkOnlyInDebugMode) {
  enum What { HP, HPMax, PP, Money };
  const struct {
    int key, shift;
    What what;
    Long change;
  } cases[] = {
      {187, 0, HP, 10}, {187, 0, PP, 30},   {189, 0, HP, -10},
      {187, kShift, HPMax, 5}, {189, kShift, HPMax, -5}, {187, 4, Money, 100},
  };
  // The same keys are pressed without debug mode first, where each row must change nothing.
  for (bool debug : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.key + 500 * c.shift) + (debug ? " debug" : ""));
      Keys k;
      k.g.core.DebugMode = debug ? 1 : 0;
      // A large loss beforehand leaves room for the row that adds 10, which a maximum could
      // otherwise cut short. It has to come before the value is read as the starting point.
      k.p.HP(-1000);
      auto value = [&k](What w) -> Long {
        switch (w) {
          case HP: return k.p.HP();
          case HPMax: return k.p.HPMax();
          case PP: return k.p.PP();
          case Money: return k.p.Money();
        }
        return 0;
      };
      const Long before = value(c.what);
      // Power points never pass their maximum.
      const Long expected = c.what == PP ? std::min<Long>(c.change, k.p.PPMax() - k.p.PP()) : c.change;
      k.Key(c.key, c.shift);
      EXPECT_EQ(value(c.what) - before, debug ? expected : 0);
      // Debug changes are not written to the demo channel, in either mode.
      EXPECT_TRUE(k.Records().empty());
    }
  }
}

TEST_F(MapKeysTest, TheDebugChestGoesAboveThePlayerButNotOffTheMap) {
  g.core.DebugMode = 1;
  Key(191);
  EXPECT_EQ(w.Cell(10, 9).Feature, 10);

  // From row 0 the cell above would be row -1. Nothing may be placed then, and the chest must not
  // fall back onto the player's own cell.
  Keys top;
  top.g.core.DebugMode = 1;
  top.p.Place(10, 0);
  // A copy and not a reference, so that it still holds the old feature and pile after the key.
  const MapCell before = top.w.Cell(10, 0);
  top.Key(191);
  EXPECT_EQ(top.w.Cell(10, 0).Feature, before.Feature);
  EXPECT_EQ(top.w.Cell(10, 0).Pile, before.Pile);
}

TEST_F(MapKeysTest, TheDebugItemsGoOntoTheFloorAndIntoThePack) {
  const struct {
    const char* name;
    int key, shift;
    bool floor;
    bool pack;
  } cases[] = {
      {"Ctrl+I: one item on the player's cell", 73, kCtrl, true, false},
      {"Ctrl+G: a potion into the pack", 71, kCtrl, false, true},
      {"Alt+G: the kit into the pack", 71, 4, false, true},
  };
  for (bool debug : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (debug ? " (debug)" : ""));
      Keys k;
      // The game's own item kinds, so that random kinds can be drawn.
      ASSERT_TRUE(UnpackDataArchive(k.g, MORVOLT_DATA_ARCHIVE));
      ASSERT_TRUE(LoadItemKinds(k.g));
      // Keeps prefixes and suffixes off the drawn items, so that the outcome rests on the item
      // kinds alone.
      for (auto& kind : k.g.items.ItemKindTable) kind.Flags |= kKindNoPrefix | kKindNoSuffix;
      k.p.Pack.SetCapacity(kPackCapacity);
      k.g.core.DebugMode = debug ? 1 : 0;
      k.Key(c.key, c.shift);
      // 0 in Pile or FIP means that there is no item. Each row checks both places, so an item that
      // lands in the wrong one is caught too.
      EXPECT_EQ(k.w.Cell(10, 10).Pile != 0, debug && c.floor);
      EXPECT_EQ(k.p.Pack.FIP != 0, debug && c.pack);
    }
  }
}

// A refused quit leaves just the answer, 4, in the record. An accepted one leaves 3 and then 254,
// which is added when the game really ends.
TEST_F(MapKeysTest, QuitAsksAndEndsTheGameAsAQuit) {
  fe.PushKey(kKeyN);
  Key(81, kShift);
  EXPECT_TRUE(Says("Действительно выйти?"));
  EXPECT_FALSE(g.ui.Unloaded);
  EXPECT_EQ(g.core.InputState, kInputIdle);
  EXPECT_EQ(Records(), (Bytes{4}));

  Keys k;
  k.fe.PushKey(kKeyY);
  k.Key(81, kShift);
  EXPECT_TRUE(k.g.ui.Unloaded);
  // Leaving by the quit command is entered as cause 1.
  EXPECT_EQ(k.g.core.DeathCause, 1);
  EXPECT_EQ(k.Records(), (Bytes{3, 254}));
  // A quit keeps the recording mode, while a successful save and quit sets it to 0.
  EXPECT_EQ(k.g.core.DemoMode, 1);
}

// Only a save that succeeds may close the game. In the other rows the question is answered yes as
// well, but the game has to go on in the mode it had, ready for the next key.
TEST_F(MapKeysTest, SaveAndQuitSavesOrLeavesTheGameRunning) {
  enum class How { Saves, FolderIsAFile, FromAReplayOverASave };
  const struct {
    const char* name;
    How how;
    bool unloaded;
    Bytes records;
    Byte demoAfter;
  } cases[] = {
      {"saved and closed", How::Saves, true, {3, 254}, 0},
      {"the save cannot be written", How::FolderIsAFile, false, {3}, 1},
      {"a replay's game may not replace the save", How::FromAReplayOverASave, false, {}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Keys k;
    const std::filesystem::path root = k.g.folder.Root();
    if (c.how == How::FolderIsAFile) {
      // A plain file named Save stands where the folder belongs, so no save can be created below
      // it. The temporary stream is closed at the end of the statement, before the key is pressed.
      std::ofstream(root / "Save") << "x";
    } else {
      std::filesystem::create_directories(root / "Save");
    }
    if (c.how == How::FromAReplayOverASave) {
      k.g.core.DemoMode = 3;
      std::ofstream(root / "Save" / "Тест.sav") << "old";
    }
    k.fe.PushKey(kKeyY);
    k.Key(83, kShift);
    // Once the game is unloaded the field need not show the question any more, so either sign will
    // do.
    EXPECT_TRUE(k.Says("Сохранить и выйти?") || k.g.ui.Unloaded);
    EXPECT_EQ(k.g.ui.Unloaded, c.unloaded);
    EXPECT_EQ(k.g.ui.SavedFlag, c.unloaded ? -1 : 0);
    EXPECT_EQ(k.Records(), c.records);
    EXPECT_EQ(k.g.core.DemoMode, c.demoAfter);
    EXPECT_EQ(k.g.core.InputState, kInputIdle);
    if (!c.unloaded) {
      // The game goes on: the next key is a command again.
      k.Key(40);
      EXPECT_EQ(k.At(), (Point{10, 11}));
    }
    if (c.how == How::FromAReplayOverASave) {
      std::ifstream in(root / "Save" / "Тест.sav");
      std::string s;
      in >> s;
      EXPECT_EQ(s, "old");
    }
  }
}

// Without a delay the same state unloads at once. While Timer1 runs, the key stops the timer and
// sets ClosePending instead, and the state stays at game over so that the close is still due.
TEST_F(MapKeysTest, AGameOverKeyInsideADelayQueuesTheClose) {
  g.core.InputState = kInputGameOver;
  g.ui.Timer1->SetInterval(1000);
  g.ui.Timer1->SetEnabled(true);
  Key(40);
  EXPECT_FALSE(g.ui.Unloaded);
  EXPECT_TRUE(g.ui.ClosePending);
  EXPECT_FALSE(g.ui.Timer1->Enabled());
  EXPECT_EQ(g.core.InputState, kInputGameOver);
}

// ShowMessage waits here for a key, queued beforehand. Y matters most: if it were kept as a yes,
// the following move would be swallowed.
TEST_F(MapKeysTest, AMorePromptLeavesNoAnswerBehind) {
  for (int key : {kKeyY, kKeyN, kSpace}) {
    SCOPED_TRACE(key);
    Keys k;
    k.fe.PushKey(key);
    ShowMessage(k.g, "Длинная история.", kMsgMoreAfter);
    EXPECT_EQ(k.g.core.InputState, kInputIdle);
    k.Key(40);
    EXPECT_EQ(k.At(), (Point{10, 11}));
  }
}

}  // namespace
}  // namespace mv
