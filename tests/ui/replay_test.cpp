/*
 * Feeds hand-written recordings to the replay and checks the game, the screen text and the virtual
 * clock afterwards. A recording is a run of records, each a code byte and its fields; PlayDemo
 * reads one, does its command, pauses, and goes on until the end record 254, the last byte,
 * damage, a stop key or a viewer's pause. Events queued on the headless front end run inside the
 * replay's pauses, so a test has to push them before it calls Play. Where a replay is held against
 * play, two games are built alike and their save images compared.
 */
#include "ui/replay.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/cell_kinds.h"
#include "content/save_file.h"
#include "core/answers.h"
#include "core/game.h"
#include "core/look.h"
#include "core/messages.h"
#include "ui/floor_actions.h"
#include "ui/map_keys.h"
#include "ui/prompt.h"
#include "world/encounters.h"
#include "world/kick.h"
#include "world/map_actions.h"
#include "world/melee.h"
#include "world/movement.h"

namespace mv {
namespace {

using Bytes = std::vector<Byte>;

constexpr int kEnter = 13, kEsc = 27, kSpace = 32;
constexpr int kShift = 1, kCtrl = 2;

// A running game on the map level, watched from a recording: the replay
// runs (DemoPause 0) unless a test pauses it.
struct Watched : test::MapWorld {
  // DemoMode is 1 while play is recorded, 2 while a recording is watched and 3 once the watching
  // is over. Speed 1 and no flight delay keep the pauses at their plain lengths, so milliseconds
  // can be counted exactly.
  Watched() {
    g.ui.GameRunning = -1;
    g.core.DemoMode = 2;
    g.core.DemoPause = 0;
    g.core.DemoSpeed = 1.0f;
    g.core.SyntheticKey = 0;
    g.core.ClearMsgPending = 0;
    g.settings.FlyDelay = 0;
    p.Name = "Тест";
    SetAtr(kAtrDX, 10);
    Fresh();
  }
  void Open(const Bytes& records) { g.core.DemoIn.Open(records); }
  // Plays the records; the virtual milliseconds it took.
  std::int64_t Play(const Bytes& records) {
    Open(records);
    const std::int64_t before = fe.NowMs();
    PlayDemo(g);
    return fe.NowMs() - before;
  }
  // Calls the map field's key handler directly, past the event queue and the focus. A Space that
  // sets a paused replay going returns only when the replay has ended or stopped again.
  void Key(int key, int shift = 0) {
    Integer k = static_cast<Integer>(key);
    Integer s = static_cast<Integer>(shift);
    Field_KeyDown(g, k, s);
  }
  // The replay is over and the game goes on as the viewer's.
  void ExpectEndedCleanly() {
    // An end record, a cut, a damaged record and a stop key all have to leave this same state: the
    // recording closed, the game still running, no loop marked as under way and no synthetic key
    // left for the next command.
    EXPECT_EQ(g.core.DemoMode, 3);
    EXPECT_FALSE(g.core.DemoIn.IsOpen());
    EXPECT_FALSE(g.ui.Unloaded);
    EXPECT_EQ(g.ui.GameRunning, -1);
    EXPECT_FALSE(g.ui.DemoPlaying);
    EXPECT_EQ(g.core.SyntheticKey, 0);
  }
  // The game as its save would hold it, the replay's switch read as none.
  std::string Image() {
    // The mode differs between a recorded, a watched and a finished game, so it is set to 0 for
    // the image and put back after. A save that yields no image gives an empty string.
    const Byte mode = g.core.DemoMode;
    g.core.DemoMode = 0;
    auto image = SaveImage(g);
    g.core.DemoMode = mode;
    return image.value_or("");
  }
};

struct ReplayTest : ::testing::Test, Watched {};

// ---- Pacing -----------------------------------------------------------------

TEST_F(ReplayTest, EachRecordIsFollowedByItsPauseOnTheVirtualClock) {
  // A pause is a base for the kind of record, plus 7 ms a character and 60 ms more when the field
  // holds text, all times the speed. Thirty characters and a base of 200 make 210 + 200 + 60 = 470
  // ms, and at speed 0.5 half of it, 235.
  const struct {
    const char* name;
    Bytes records;
    Single speed;
    bool question;      // a question is pending: the field keeps its text
    std::size_t shown;  // characters in the field before the record
    std::int64_t ms;
  } cases[] = {
      {"a move with an empty field", {1, 21, 15, 254}, 1.0f, false, 0, 200},
      {"a move at speed 0.5", {1, 21, 15, 254}, 0.5f, false, 0, 100},
      {"thirty characters shown", {3, 254}, 1.0f, true, 30, 7 * 30 + 200 + 60},
      {"thirty characters at speed 0.5", {3, 254}, 0.5f, true, 30, 235},
      {"a rest", {2, 254}, 1.0f, false, 0, 350},
      {"a search", {18, 254}, 1.0f, false, 0, -1},  // whatever it prints, at pace 400
      {"the inventory's Esc with it closed", {8, 254}, 1.0f, true, 30, 0},
      {"the skills' Esc with them closed", {24, 254}, 1.0f, true, 30, 0},
      {"the console's Esc with it closed", {26, 254}, 1.0f, true, 30, 0},
      {"the Dip's emptying", {27, 254}, 1.0f, true, 30, 0},
      {"the end record makes no pause", {254, 1, 21, 15}, 1.0f, true, 30, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Watched w;
    w.g.core.DemoSpeed = c.speed;
    if (c.question) w.g.core.InputState = kInputWaiting;
    w.Field().Append(std::string(c.shown, 'x'));
    std::size_t atPause = 0;
    // Runs inside the first pause, when the record has printed its text, so it sees the length the
    // pause was worked out from. In a row without a pause it stays queued and changes nothing.
    w.fe.PushAction([&] { atPause = w.Field().Length(); });
    const std::int64_t ms = w.Play(c.records);
    if (c.ms >= 0) {
      EXPECT_EQ(ms, c.ms);
    } else {
      // The search row, marked by -1: 400 ms with nothing printed, and with twenty characters,
      // say, 7 * 20 + 460 = 600.
      EXPECT_EQ(ms, atPause > 0 ? 7 * static_cast<std::int64_t>(atPause) + 460 : 400);
    }
    EXPECT_TRUE(w.Says("Демка закончилась.")) << w.Text();
    w.ExpectEndedCleanly();
    EXPECT_EQ(w.g.core.InputState, kInputIdle);
  }
}

// Record 19 is a mask of two bytes, low byte first, then x and y: here mask 3 and the cell (25,
// 15). A reader that took a byte too few or too many would misread the move after it, so the
// player's cell shows that the record was used up exactly.
TEST_F(ReplayTest, AShotReadsItsMaskAndSetsItAside) {
  // Shift and Ctrl: as Enter they would make 1513, a cancel.
  const std::int64_t ms = Play({19, 3, 0, 25, 15, 1, 21, 15, 254});
  EXPECT_TRUE(Logged("Глазками у тебя успешно стрелять не получится"));
  EXPECT_FALSE(Says("Ошибка в демке")) << Text();
  EXPECT_EQ((Point{p.X, p.Y}), (Point{21, 15}));  // the move after it was read whole
  EXPECT_GE(ms, 500 + 250 + 200);
  EXPECT_EQ(g.core.CursorX, -1);
  EXPECT_EQ(g.ui.ActiveWindow, kWindowMap);
  ExpectEndedCleanly();
}

// The end record sets a waiting question back to idle, as the pacing test shows, but
// kInputGameOver has to survive it.
TEST_F(ReplayTest, TheEndRecordLeavesAGameThatIsOverOver) {
  g.core.InputState = kInputGameOver;
  Play({254});
  EXPECT_EQ(g.core.InputState, kInputGameOver);
  ExpectEndedCleanly();
}

TEST_F(ReplayTest, TheEndRecordClearsTheSpeedCaptionAndReseeds) {
  g.ui.Kabzda->SetCaption("Скорость: 100.00%");
  // Three draws first make the count nonzero, so a count of 0 afterwards can only come from the
  // new seeding.
  for (int i = 0; i < 3; ++i) (void)g.rng.Rnd();
  Play({254});
  EXPECT_EQ(g.ui.Kabzda->Caption(), "");
  EXPECT_EQ(g.rng.Draws(), 0u);  // seeded afresh
  EXPECT_TRUE(Says("Демка закончилась."));
}

// The Space is queued before Play and handled in the pause after the first move. The loop then
// returns with the recording still open and the mode still 2, which lets the later Space pick up
// at the fourth byte, the code of the second move.
TEST_F(ReplayTest, APausedReplayStopsAfterTheRecordUnderWay) {
  fe.PushAction([&] { Key(kSpace); });  // during the first pause
  Play({1, 21, 15, 1, 22, 15, 254});
  EXPECT_EQ((Point{p.X, p.Y}), (Point{21, 15}));
  EXPECT_EQ(g.core.DemoPause, -1);
  EXPECT_EQ(g.core.DemoMode, 2);
  EXPECT_TRUE(g.core.DemoIn.IsOpen());
  EXPECT_FALSE(g.ui.DemoPlaying);
  // Space again goes on from the next record.
  Key(kSpace);
  EXPECT_EQ((Point{p.X, p.Y}), (Point{22, 15}));
  ExpectEndedCleanly();
}

// The second Space comes while the first loop is still waiting in its pause. Another loop started
// there would play the second move at once and leave the outer one a used-up recording, so inside
// the action the player must still stand on (21, 15).
TEST_F(ReplayTest, ASecondSpaceInOnePauseStartsNoSecondLoop) {
  fe.PushAction([&] {
    Key(kSpace);
    Key(kSpace);  // paused and running again inside the same pause
    // No record was read inside the pause: the loop under way reads on.
    EXPECT_EQ((Point{p.X, p.Y}), (Point{21, 15}));
    EXPECT_TRUE(g.core.DemoIn.IsOpen());
    EXPECT_EQ(g.core.DemoPause, 0);
  });
  Play({1, 21, 15, 1, 22, 15, 254});
  EXPECT_EQ((Point{p.X, p.Y}), (Point{22, 15}));
  EXPECT_EQ(fe.PendingEvents(), 0u);
  ExpectEndedCleanly();
}

// Esc closes the recording while the loop is inside its pause, so the loop has to look again after
// the pause before it reads on. The text tells the endings apart: stopped by the viewer, not run
// to its end.
TEST_F(ReplayTest, AStopDuringAPauseEndsTheLoopBeforeTheNextRecord) {
  fe.PushAction([&] { Key(kEsc); });
  Play({1, 21, 15, 1, 22, 15, 254});
  EXPECT_EQ((Point{p.X, p.Y}), (Point{21, 15}));
  EXPECT_TRUE(Says("Демка прекращена.")) << Text();
  EXPECT_FALSE(Says("Демка закончилась."));
  ExpectEndedCleanly();
}

// ---- Every code through the entry point the keys use -------------------------

// The player on (20, 15); a hostile monster on (21, 15), a neutral one on
// (19, 15), a closed door on (20, 14).
struct Neighbours : Watched {
  Neighbours() {
    Put(1, 21, 15, test::kFoe);
    Put(2, 19, 15, test::kBystander);
    w.Cell(20, 14).Feature = kFeatureClosedDoor;
    RebuildMoveGrids(w);
  }
};

TEST_F(ReplayTest, EachRecordDoesWhatItsCommandDidInPlay) {
  const struct {
    const char* name;
    Bytes records;  // the end record follows
    std::function<void(Game&)> direct;
    bool changes;  // the command changes the game (some only print here)
  } cases[] = {
      {"1 move", {1, 21, 16}, [](Game& g) { MovePlayer(g, 21, 16, -1); }, true},
      {"1 bump into the foe", {1, 21, 15}, [](Game& g) { MovePlayer(g, 21, 15, -1); }, true},
      {"1 stay", {1, 20, 15}, [](Game& g) { MovePlayer(g, 20, 15, -1); }, true},
      {"2 rest", {2}, [](Game& g) { RestTurns(g, 50); }, true},
      {"5 talk", {5, 19, 15}, [](Game& g) { TalkTo(g, 19, 15); }, false},
      {"11 pick up", {11}, [](Game& g) { SomeActions(g, g.settings.KeyBinding("PickUp")); }, false},
      {"12 drop", {12}, [](Game& g) { SomeActions(g, g.settings.KeyBinding("Drop")); }, false},
      {"14 melee", {14, 21, 15}, [](Game& g) { PlayerMelee(g, 21, 15, 2); }, true},
      {"15 stairs", {15}, [](Game& g) { SomeActions(g, g.settings.KeyBinding("GoDown")); }, false},
      {"16 open", {16, 20, 14}, [](Game& g) { OpenCloseAt(g, 20, 14); }, true},
      {"17 kick", {17, 21, 15}, [](Game& g) { KickAt(g, 21, 15); }, true},
      {"18 search", {18}, [](Game& g) { SomeActions(g, g.settings.KeyBinding("Search")); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Neighbours replayed, played;
    const std::string before = played.Image();
    Bytes records = c.records;
    records.push_back(254);
    replayed.Play(records);
    c.direct(played.g);
    EXPECT_FALSE(replayed.Says("Ошибка в демке")) << replayed.Text();
    replayed.ExpectEndedCleanly();
    EXPECT_TRUE(replayed.Image() == played.Image());
    EXPECT_EQ(replayed.strikes, played.strikes);
    EXPECT_EQ((Point{replayed.p.X, replayed.p.Y}), (Point{played.p.X, played.p.Y}));
    // Equal images prove little if the command did nothing, so the direct call must change the
    // image exactly where the row says so. The rows marked false show that the record is accepted
    // and alters nothing.
    EXPECT_EQ(played.Image() != before, c.changes);
  }
}

// A step left from column 0 aims at x = -1, which one byte holds as 255. The replay has to take
// that as the neighbouring cell; read as column 255 it would be a move across the map, which is
// reported as damage.
TEST_F(ReplayTest, AStepOffTheEdgeIsItsByteAndDoesNothing) {
  p.Place(0, 15);
  RebuildMoveGrids(w);
  const std::string before = Image();
  Play({1, 255, 15, 254});
  EXPECT_FALSE(Says("Ошибка в демке")) << Text();
  EXPECT_EQ((Point{p.X, p.Y}), (Point{0, 15}));
  ExpectEndedCleanly();
}

TEST_F(ReplayTest, PromptRecordsFeedTheirKeysToThePrompt) {
  std::vector<std::string> calls;
  // The handlers only note how they were called. Comparing the whole list also shows that a cancel
  // calls nothing and that a target or a direction calls its handler just once.
  g.effects.Ops.Register("rFireBolt", [&](Byte mode) {
    calls.push_back("op " + std::to_string(mode) + " shift " + std::to_string(g.effects.OpShift) + " at " +
                    std::to_string(g.core.CursorX) + "," + std::to_string(g.core.CursorY));
  });
  g.effects.Abilities.Register("Leap", [&](Integer& x, Integer& y) {
    calls.push_back("leap " + std::to_string(x) + "," + std::to_string(y));
  });
  // Record 13 is a two-byte mask, low byte first, then x and y. Record 21 is a digit laid out as
  // on the numeric keypad: from (20, 15), 9 is up-right, (21, 14), and 1 is down-left, (19, 16).
  // The pending "ALeap" reaches the ability registered as "Leap", while "rFireBolt" reaches the op
  // of that very name.
  const struct {
    const char* name;
    const char* pending;
    bool open;  // the prompt is open when the record comes
    Bytes records;
    std::vector<std::string> calls;
  } cases[] = {
      {"13 target", "rFireBolt", true, {13, 0, 0, 22, 17}, {"op 1 shift 0 at 22,17"}},
      {"13 with Shift", "rFireBolt", true, {13, 1, 0, 22, 17}, {"op 1 shift 1 at 22,17"}},
      {"13 with Ctrl", "rFireBolt", true, {13, 2, 0, 22, 17}, {"op 1 shift 2 at 22,17"}},
      // A Shoot binding with Shift, confirmed with Ctrl as well.
      {"13 with Shift and Ctrl", "rFireBolt", true, {13, 3, 0, 22, 17}, {"op 1 shift 3 at 22,17"}},
      {"13 with all three", "rFireBolt", true, {13, 7, 0, 22, 17}, {"op 1 shift 7 at 22,17"}},
      {"20 cancels the target", "rFireBolt", true, {20}, {}},
      {"20 with no prompt open", "Open", false, {20}, {}},
      {"21 up-right", "ALeap", true, {21, 9}, {"leap 21,14"}},
      {"21 down-left", "ALeap", true, {21, 1}, {"leap 19,16"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    p.Place(20, 15);
    // One game serves all the rows and each replay leaves the mode at 3, so it goes back to 2
    // here.
    g.core.DemoMode = 2;
    g.core.PendingAction = c.pending;
    g.ui.ActiveWindow = c.open ? kWindowPrompt : kWindowMap;
    if (c.open) g.ui.direceiver->Focus();
    Fresh();
    Bytes records = c.records;
    records.push_back(254);
    Play(records);
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(Says("Ошибка в демке")) << Text();
    EXPECT_FALSE(Says("Странное направление.")) << Text();
    EXPECT_EQ(g.ui.ActiveWindow, kWindowMap);
    EXPECT_EQ(g.core.CursorX, -1);
    ExpectEndedCleanly();
  }
}

TEST_F(ReplayTest, TheDipRecordEmptiesTheSecondItem) {
  g.items.OtherItem.Kind = 17;
  g.items.OtherItem.Count = 3;
  Play({27, 254});
  EXPECT_EQ(g.items.OtherItem.Kind, 0);
  EXPECT_EQ(g.items.OtherItem.Count, 0);
  ExpectEndedCleanly();
}

// Codes 3 and 4 are the yes and no that a question reads. Met with no question open they may not
// leave a yes behind, which a later question could take for its answer; starting from kInputYes
// shows that it is cleared. The move after them shows that they have no fields.
TEST_F(ReplayTest, TopLevelAnswersLeaveNothingPending) {
  for (Byte code : {Byte{3}, Byte{4}}) {
    SCOPED_TRACE(static_cast<int>(code));
    Watched w;
    w.g.core.InputState = kInputYes;
    w.Play({code, 1, 21, 15, 254});
    EXPECT_EQ(w.g.core.InputState, kInputIdle);
    EXPECT_EQ((Point{w.p.X, w.p.Y}), (Point{21, 15}));
    w.ExpectEndedCleanly();
  }
}

// This test plays instead of watching, in mode 1, with the keys sent through the window so that
// the prompt gets them. The records keep the chosen cell and not the question, so a question left
// in the field would be text the replay never had.
TEST_F(ReplayTest, APromptsQuestionGoesOnceItIsAnsweredAsNoReplayShowsIt) {
  const struct {
    const char* name;
    int opener, shift;
  } cases[] = {
      {"open", 79, 0},
      {"kick", 75, 0},
      {"chat", 67, kShift},
      {"shoot", 84, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Neighbours w;
    w.g.core.DemoMode = 1;
    w.fe.PushKey(c.opener, c.shift);
    w.fe.PushKey(38);  // up: the door, or the cursor for the shot
    w.fe.PushKey(27);  // the shot's cancel; for the others a key of the map
    while (w.fe.PendingEvents() > 0) w.fe.PumpEvents();
    EXPECT_FALSE(w.Says("В каком направлении?")) << w.Text();
  }
}

// ---- Damaged recordings ---------------------------------------------------------

TEST_F(ReplayTest, ADamagedRecordStopsTheReplayAndTheGameGoesOn) {
  // A code without a step or a field out of range is damage, and the message names the record's
  // code. Two-byte numbers are signed, low byte first, so 0xFF, 0xFF is -1. The item text's length
  // and the count of marked items are held against the bytes left: 40 characters with two bytes
  // there is damage too. A recording that runs out inside a plain field has simply ended.
  const struct {
    const char* name;
    Bytes records;
    const char* says;
  } cases[] = {
      {"code 0", {0}, "Ошибка в демке! Останов 0"},
      {"code 29", {29}, "Ошибка в демке! Останов 29"},
      {"code 253", {253}, "Ошибка в демке! Останов 253"},
      {"code 255", {255}, "Ошибка в демке! Останов 255"},
      {"a typed answer outside a question", {6, 2, 0, 0xE4, 0xE0}, "Ошибка в демке! Останов 6"},
      {"a move two cells away", {1, 22, 15}, "Ошибка в демке! Останов 1"},
      {"a move across the map", {1, 200, 100}, "Ошибка в демке! Останов 1"},
      {"a talk to oneself", {5, 20, 15}, "Ошибка в демке! Останов 5"},
      {"a blow at oneself", {14, 20, 15}, "Ошибка в демке! Останов 14"},
      {"a far door", {16, 20, 12}, "Ошибка в демке! Останов 16"},
      {"a kick at oneself", {17, 20, 15}, "Ошибка в демке! Останов 17"},
      {"a target off the map", {13, 0, 0, 41, 15}, "Ошибка в демке! Останов 13"},
      {"a target mask of 8", {13, 8, 0, 22, 15}, "Ошибка в демке! Останов 13"},
      {"a negative target mask", {13, 0xFF, 0xFF, 22, 15}, "Ошибка в демке! Останов 13"},
      {"a shot off the map", {19, 0, 0, 20, 31}, "Ошибка в демке! Останов 19"},
      {"a shot mask of 9", {19, 9, 0, 22, 15}, "Ошибка в демке! Останов 19"},
      {"the digit 5", {21, 5}, "Ошибка в демке! Останов 21"},
      {"the digit 0", {21, 0}, "Ошибка в демке! Останов 21"},
      {"the digit 10", {21, 10}, "Ошибка в демке! Останов 21"},
      {"a take-off row 16", {7, 16, 0}, "Ошибка в демке! Останов 7"},
      {"an item action nobody offers", {9, 4, 0, 'K', 'i', 'l', 'l', 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
       "Ошибка в демке! Останов 9"},
      {"an item text of negative length", {9, 0xFF, 0xFF}, "Ошибка в демке! Останов 9"},
      {"ability 0", {10, 0, 0, 0, 0}, "Ошибка в демке! Останов 10"},
      {"ability 75", {10, 75, 0, 0, 0}, "Ошибка в демке! Останов 10"},
      {"a negative count of marked items", {22, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}, "Ошибка в демке! Останов 22"},
      {"a text longer than the recording", {9, 40, 0, 'P', 'u'}, "Ошибка в демке! Останов 9"},
      {"more marked items than bytes", {22, 0, 0, 0, 0, 0, 0, 100, 0, 1, 0}, "Ошибка в демке! Останов 22"},
      {"skills mode 2", {23, 2, 0, 1, 0}, "Ошибка в демке! Останов 23"},
      {"a console key that is no letter", {25, 13, 0}, "Ошибка в демке! Останов 25"},
      // The recording ends where a field should be: as at its end record.
      {"a move without its y", {1, 21}, "Демка закончилась."},
      {"no end record", {1, 21, 15}, "Демка закончилась."},
      {"nothing at all", {}, "Демка закончилась."},
  };
  // A new game for each row puts the player back on (20, 15), from which the cells are judged:
  // (22, 15) is two steps away and (20, 15) is the player's own cell.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Watched w;
    w.Play(c.records);
    EXPECT_TRUE(w.Says(c.says)) << w.Text();
    w.ExpectEndedCleanly();
    // The game is the viewer's now: a real key moves the player.
    const Point at{w.p.X, w.p.Y};
    // Down is y + 1. The start is read after the replay because the row with no end record has
    // moved the player to (21, 15); from there the key must lead to (21, 16).
    w.Key(40);
    EXPECT_EQ((Point{w.p.X, w.p.Y}), (Point{at.X, static_cast<Integer>(at.Y + 1)}));
  }
}

TEST_F(ReplayTest, ARecordingCutAtAnyByteStopsCleanly) {
  // The cells fit together: after the move to (21, 15) the kick at (22, 15) is beside the player.
  // Records with a text or a count are left out, because a length that runs past the last byte can
  // be damage and not an end. The cuts run from nothing at all to the whole 23 bytes.
  const Bytes whole = {1, 21, 15, 2, 13, 0, 0, 22, 17, 19, 1, 0, 22, 16, 21, 9, 18, 11, 27, 17, 22, 15, 254};
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    Watched w;
    w.Play(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
    w.ExpectEndedCleanly();
    EXPECT_TRUE(w.Says("Демка закончилась.")) << w.Text();
    EXPECT_FALSE(w.Says("Ошибка в демке")) << w.Text();
    EXPECT_EQ(w.g.core.InputState, kInputIdle);
  }
}

// ---- The replay keys ---------------------------------------------------------------

TEST_F(ReplayTest, StopKeysEndTheReplayAndEveryOtherKeyOnlySteers) {
  // Enter and Esc close the recording. The other keys must not play the waiting move, change the
  // pause or write to DemoChannel. Equip leaves its pending action while the replay is paused, but
  // the same key leaves none while it runs.
  const struct {
    const char* name;
    int key, shift;
    bool paused;
    Byte mode;
    const char* says;
    const char* pending;
  } cases[] = {
      {"Enter stops", kEnter, 0, true, 3, "Демка прекращена.", ""},
      {"Esc stops", kEsc, 0, false, 3, "Демка прекращена.", ""},
      {"Equip while paused", 73, 0, true, 2, "", "Bibibi"},
      {"Info while paused", 50, kShift, true, 2, "", ""},
      {"Skills while paused", 65, kShift, true, 2, "", ""},
      {"Look while paused", 80, kCtrl, true, 2, "", ""},
      {"Equip while running", 73, 0, false, 2, "", ""},
      {"a move key", 39, 0, true, 2, "", ""},
      {"Ctrl+direction", 39, kCtrl, true, 2, "", ""},
      {"Y", 89, 0, true, 2, "", ""},
      {"the Save key", 83, kShift, true, 2, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Watched w;
    w.g.core.DemoPause = c.paused ? -1 : 0;
    w.Open({1, 21, 15, 254});
    const std::string before = w.Image();
    w.Key(c.key, c.shift);
    EXPECT_EQ(w.g.core.DemoMode, c.mode);
    EXPECT_EQ(w.g.core.DemoIn.IsOpen(), c.mode == 2);
    if (*c.says != 0) {
      EXPECT_TRUE(w.Says(c.says)) << w.Text();
    } else {
      EXPECT_EQ(w.Text(), "");
    }
    EXPECT_EQ(w.g.core.PendingAction, c.pending);
    EXPECT_EQ((Point{w.p.X, w.p.Y}), (Point{20, 15}));
    EXPECT_TRUE(w.g.core.DemoChannel.empty());
    EXPECT_FALSE(w.g.ui.Unloaded);
    EXPECT_EQ(w.g.core.DemoPause, c.paused ? -1 : 0);
  }
}

TEST_F(ReplayTest, SpaceTogglesThePauseAndRunsTheReplay) {
  g.core.DemoPause = -1;
  Open({1, 21, 15, 254});
  Key(kSpace);
  EXPECT_EQ((Point{p.X, p.Y}), (Point{21, 15}));
  EXPECT_EQ(g.core.DemoPause, 0);
  ExpectEndedCleanly();
}

// DemoSpeed multiplies the pauses, so a smaller value is faster, and the caption shows 100 /
// DemoSpeed: 0.5 gives 200, and 32 gives 3.125, rounded to 3.13. The values are powers of two and
// exact in floating point, so EXPECT_EQ can compare them.
TEST_F(ReplayTest, SpeedKeysHalveAndDoubleWithinBounds) {
  const struct {
    const char* name;
    int key, shift;
    Single from, to;
    const char* caption;
  } cases[] = {
      {"keypad plus", 107, 0, 1.0f, 0.5f, "Скорость: 200.00%"},
      {"equals", 187, 0, 1.0f, 0.5f, "Скорость: 200.00%"},
      {"Shift+keypad plus", 107, kShift, 0.5f, 0.25f, "Скорость: 400.00%"},
      {"Shift+equals", 187, kShift, 1.0f / 32, 1.0f / 64, "Скорость: 6400.00%"},
      {"no faster than 1/64", 107, 0, 1.0f / 64, 1.0f / 64, "Скорость: 6400.00%"},
      {"keypad minus", 109, 0, 1.0f, 2.0f, "Скорость: 50.00%"},
      {"minus", 189, 0, 0.5f, 1.0f, "Скорость: 100.00%"},
      {"Shift+keypad minus", 109, kShift, 4.0f, 8.0f, "Скорость: 12.50%"},
      {"Shift+minus, halves away from zero", 189, kShift, 16.0f, 32.0f, "Скорость: 3.13%"},
      {"to the slowest", 189, 0, 32.0f, 64.0f, "Скорость: 1.56%"},
      {"no slower than 64", 109, 0, 64.0f, 64.0f, "Скорость: 1.56%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g.core.DemoPause = -1;
    g.core.DemoSpeed = c.from;
    Key(c.key, c.shift);
    EXPECT_EQ(g.core.DemoSpeed, c.to);
    EXPECT_EQ(g.ui.Kabzda->Caption(), c.caption);
    EXPECT_EQ(g.core.DemoMode, 2);
  }
}

TEST_F(ReplayTest, ASpeedKeyDuringAReplayTakesEffectFromTheNextPause) {
  fe.PushAction([&] { Key(107); });  // during the first move's pause
  const std::int64_t ms = Play({1, 21, 15, 1, 22, 15, 254});
  // The first pause was worked out at speed 1 before the key came, 200 ms; the second uses 0.5 and
  // takes 100.
  EXPECT_EQ(ms, 200 + 100);
  EXPECT_EQ(g.ui.Kabzda->Caption(), "");  // the end record cleared it
}

// ---- Answers read from the recording ------------------------------------------------

TEST_F(ReplayTest, AQuestionTakesItsAnswerFromTheRecording) {
  // The reading pause comes first: 7 ms for each of the question's 15 characters plus 350, so 455.
  // A typed answer adds 10 ms a character and 1000, so 1020 for two. It is stored as a two-byte
  // length and one Windows-1251 byte a character: 0xE4, 0xE0 is "да".
  const struct {
    const char* name;
    Bytes records;
    Byte answer;
    std::int64_t ms;  // after the reading pause
    const char* typed;
    const char* says;
  } cases[] = {
      {"yes", {3}, kInputYes, 0, "", ""},
      {"no", {4}, kInputIdle, 0, "", ""},
      {"a typed answer", {6, 2, 0, 0xE4, 0xE0}, kInputIdle, 10 * 2 + 1000, "да", ""},
      {"an empty typed answer", {6, 0, 0}, kInputIdle, 1000, "", ""},
      {"any other code", {1, 21, 15}, kInputIdle, 0, "", "ОШИБКА!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Watched w;
    w.Open(c.records);
    w.Field().Append("Как тебя зовут?");
    w.g.ui.NumberInput->SetText("");
    w.g.ui.NumberInput->SetVisible(*c.typed != 0 || c.ms > 0);
    const std::int64_t before = w.fe.NowMs();
    WaitAnswer(w.g);
    EXPECT_EQ(w.fe.NowMs() - before, 7 * 15 + 350 + c.ms);
    EXPECT_EQ(w.g.core.InputState, c.answer);
    EXPECT_EQ(w.g.ui.NumberInput->Text(), c.typed);
    EXPECT_FALSE(w.g.ui.NumberInput->Visible());
    // The question stays on screen, as in play.
    EXPECT_TRUE(w.Says("Как тебя зовут?")) << w.Text();
    if (*c.says != 0) {
      EXPECT_TRUE(w.Says(c.says)) << w.Text();
    }
    EXPECT_EQ(w.g.core.DemoMode, 2);
    EXPECT_TRUE(w.g.core.DemoChannel.empty());
  }
}

// Only a recorded typed answer answers a typed question in a replay, as only
// Enter in the box does in play: a recorded "no" (the recorded game's stop or
// close) leaves it unanswered even when the viewer's close shuts the box
// during the reading pause.
TEST_F(ReplayTest, ATypedQuestionIsAnsweredOnlyByARecordedTypedAnswer) {
  const struct {
    const char* name;
    Bytes records;
    bool closeInThePause;
    bool missing;
  } cases[] = {
      {"no", {4}, false, true},
      {"no, the box shut by a close in the pause", {4}, true, true},
      {"yes", {3}, false, true},
      {"a typed answer", {6, 1, 0, '5'}, false, false},
      {"a typed answer, the box shut by a close in the pause", {6, 1, 0, '5'}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Watched w;
    w.Open(c.records);
    // The box starts with "1", so a "5" found later can only come from the record, and the "1"
    // left standing must not pass for an answer.
    w.g.ui.NumberInput->SetText("1");
    if (c.closeInThePause) w.fe.PushClose();
    ShowMessage(w.g, "Сколько?", kMsgTyped);
    EXPECT_EQ(w.g.ui.ClosePending, c.closeInThePause);
    EXPECT_EQ(TypedAnswerMissing(w.g), c.missing);
    if (!c.missing) {
      EXPECT_EQ(w.g.ui.NumberInput->Text(), "5");
    }
  }
}

TEST_F(ReplayTest, AQuestionWhereTheRecordingEndsIsTheViewers) {
  // When the recording ends or proves damaged in the middle of a question, the question stays open
  // for the viewer. {6, 5, 0, 0xE4} promises five characters and holds one, which counts as a cut;
  // {6, 0xFE, 0xFF} has the length -2 and is damage.
  const struct {
    const char* name;
    Bytes records;
    const char* says;
  } cases[] = {
      {"nothing left", {}, "Демка закончилась."},
      {"a cut typed answer", {6, 5, 0, 0xE4}, "Демка закончилась."},
      {"a negative length", {6, 0xFE, 0xFF}, "Ошибка в демке! Останов 6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Watched w;
    w.Open(c.records);
    // The viewer's Y, once the reading pause is over.
    w.fe.PushAction([&] { w.fe.Advance(400); });
    // With no question text the reading pause is 350 ms, so the 400 of the action above put this
    // key after it, where it is taken as an answer.
    w.fe.PushKey(89);
    WaitAnswer(w.g);
    EXPECT_TRUE(w.Says(c.says)) << w.Text();
    EXPECT_EQ(w.g.core.InputState, kInputYes);
    w.ExpectEndedCleanly();
  }
}

// ---- Recorded, then replayed -----------------------------------------------------------

TEST_F(ReplayTest, AReplayedGameEndsAsTheRecordedOne) {
  // Keys of a short game: moves, a bump and blows at the foe, a rest, a
  // search, the door opened and closed, a kick, a look through the target
  // prompt and its cancel, the save and quit questions answered no.
  const std::vector<std::pair<int, int>> keys = {
      {39, 0},        {39, kCtrl}, {39, kCtrl}, {12, kShift}, {83, 0},  {79, 0},  {38, 0}, {79, 0}, {38, 0},
      {75, 0},        {37, 0},     {84, 0},     {37, 0},      {27, 0},  {40, 0},  {36, 0}, {39, 0}, {188, 0},
      {68, 0},        {39, kCtrl}, {33, 0},     {34, 0},      {12, 0},  {83, 0},  {39, 0}, {83, kShift},
      {78, 0},        {81, kShift}, {32, 0},    {40, 0},
  };
  Neighbours recorded;
  recorded.g.core.DemoMode = 1;
  Neighbours replayed;
  // Through the window, which gives each key to the control with the focus.
  for (const auto& [key, shift] : keys) recorded.fe.PushKey(key, shift);
  while (recorded.fe.PendingEvents() > 0 && !recorded.fe.Quitting()) recorded.fe.PumpEvents();
  ASSERT_FALSE(recorded.fe.Quitting());
  const Bytes recording = recorded.g.core.DemoChannel;
  // Two games in which the keys did nothing would agree as well, so the recording must hold a fair
  // number of records' bytes.
  ASSERT_GT(recording.size(), 20u);
  replayed.Play(recording);
  EXPECT_FALSE(replayed.Says("Ошибка в демке")) << replayed.Text();
  replayed.ExpectEndedCleanly();
  EXPECT_TRUE(replayed.Image() == recorded.Image());
  EXPECT_EQ(replayed.strikes, recorded.strikes);
  EXPECT_TRUE(replayed.g.core.DemoChannel.empty());  // a replay records nothing
}

}  // namespace
}  // namespace mv
