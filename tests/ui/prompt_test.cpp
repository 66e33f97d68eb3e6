/*
 * Presses keys through direceiver_KeyDown, which handles them while a command waits for a
 * direction or a target. The name in PendingAction decides what a key means: Open, Kick, Speak and
 * names with a leading A take a direction, while Shoot, names with a leading Z and plain member
 * names steer a target cursor. Ask and Aim set up the state an opener leaves behind, and Press
 * sends one key. A key that completes or cancels an aimed command writes a record, takes the
 * cursor off the map, closes the prompt and gives the focus back to the map.
 */
#include "ui/prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/cell_kinds.h"
#include "core/game.h"
#include "core/look.h"
#include "core/messages.h"
#include "world/map_actions.h"

namespace mv {
namespace {

constexpr Integer kEsc = 27, kEnter = 13, kCentre = 12;
constexpr Integer kUp = 38, kDown = 40, kLeft = 37, kRight = 39, kUpLeft = 36, kUpRight = 33, kDownLeft = 35,
                  kDownRight = 34;
constexpr Integer kShootKey = 84;  // the Shoot binding's default (T)
constexpr Integer kPadPlus = 107, kPadMinus = 109;
constexpr Integer kDescribe = 191;  // the slash key; with Shift it asks for the creature's description
constexpr Integer kChest = 11;

using Bytes = std::vector<Byte>;

// The player stands on (20, 15) of the map, so his left neighbour is (19, 15) and his upper one
// (20, 14).
struct PromptTest : test::MapActions {
  void SetUp() override {
    g.ui.GameRunning = -1;
    // No pause between the steps of a flight, so a shot is finished when the key press returns.
    g.settings.FlyDelay = 0;
    g.core.DemoMode = 1;
    SetAtr(kAtrDX, 10);  // a kick costs 1200
  }
  // One key to the prompt; the code it wrote back.
  Integer Press(Integer key, Integer shift = 0) {
    Integer k = key, s = shift;
    direceiver_KeyDown(g, k, s);
    // The handler writes the combined code back into its argument: Enter (13) with Ctrl (2)
    // returns 13 + 500 x 2 = 1013.
    return k;
  }
  // What an opener does: the operation's name and the focus on the prompt.
  void Ask(const std::string& action) {
    g.core.PendingAction = action;
    g.ui.ActiveWindow = kWindowPrompt;
    g.ui.direceiver->Focus();
    Fresh();
    g.core.DemoChannel.clear();
  }
  // A target prompt with the cursor on (x, y) and the visible targets.
  void Aim(const std::string& action, Integer x, Integer y, const std::vector<Point>& targets = {}) {
    g.points.PointList.Reset();
    for (const Point& t : targets) g.points.PointList.Append(t);
    // Cyc counts places in PointList from 1; 0 means that there is no target to step from.
    g.core.Cyc = targets.empty() ? 0 : 1;
    // The cursor is placed first and Ask empties the record afterwards, so a test sees only the
    // bytes its own key adds.
    LookAtCell(g, x, y);
    Ask(action);
  }
  bool PromptOpen() const { return g.ui.ActiveWindow == kWindowPrompt; }
  bool MapHasFocus() const { return g.ui.Field->HasFocus(); }
  // Counts the flagged cells of the whole map: 1 while aiming and 0 afterwards. A cursor that
  // moved without clearing its old cell would show as 2.
  int Highlighted() const {
    int n = 0;
    for (int x = 0; x <= w.MapMaxX; ++x)
      for (int y = 0; y <= w.MapMaxY; ++y) n += (w.Cell(x, y).Flags & kCellCursor) != 0;
    return n;
  }
  const Bytes& Records() const { return g.core.DemoChannel; }
};

// ---- The direction prompts -----------------------------------------------

TEST_F(PromptTest, DirectionPromptsCompleteRefuseOrClose) {
  struct Step {
    Integer key;
    const char* says;
    // A refused key leaves the prompt open, so the next step of the same case goes to the same
    // prompt.
    bool openAfter;
  };
  struct Case {
    const char* name;
    const char* action;
    // The feature under the player's feet, which decides what the centre key does for Open: a bare
    // floor refuses it and a chest is looked into.
    Integer ownFeature;
    std::vector<Step> steps;
    Bytes records;
    std::vector<std::string> costs;
  };
  const Case cases[] = {
      {"open: the centre on a bare floor is refused, then a direction opens",
       "Open",
       0,
       {{kCentre, "Перс выпустил недопустимую операцию и будет ЗАКРЫТ! :)", true}, {kLeft, "Ты открыл дверь.", false}},
       {16, 19, 15},
       {"1000"}},
      {"open: the centre on a chest looks into it",
       "Open",
       kChest,
       {{kCentre, "Сундук пуст, за исключением дохлого клопа в углу.", false}},
       {16, 20, 15},
       {"1000"}},
      {"open: another key", "Open", 0, {{kEsc, "Странное направление.", false}}, {}, {}},
      {"kick: the centre is refused, then a direction kicks",
       "Kick",
       kChest,
       {{kCentre, "Ты безуспешно попытался дать себе пинка.", true}, {kRight, "Ты ловко пнул воздух.", false}},
       {17, 21, 15},
       {"1200"}},
      {"kick: another key", "Kick", 0, {{kEsc, "Странное направление.", false}}, {}, {}},
      {"speak: the centre closes the prompt", "Speak", 0, {{kCentre, "Странное направление.", false}}, {}, {}},
      {"speak: a direction talks", "Speak", 0, {{kUp, "Нет здесь никого!", false}}, {5, 20, 14}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapCell& door = w.Cell(19, 15);
    // Closed again for each case, because the first case opens this door.
    door.Feature = kFeatureClosedDoor;
    door.Param1 = 0;
    w.Cell(20, 15).Feature = c.ownFeature;
    Ask(c.action);
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.key);
      Field().Clear();
      EXPECT_EQ(Press(s.key), s.key);
      EXPECT_TRUE(Says(s.says)) << Text();
      EXPECT_EQ(PromptOpen(), s.openAfter);
    }
    EXPECT_TRUE(MapHasFocus());
    // Only the key that completes the command is recorded, as the command's number and the target
    // cell: 16 for open, 17 for kick, 5 for speak. A refused centre key adds nothing.
    EXPECT_EQ(Records(), c.records);
    EXPECT_EQ(Costs(), c.costs);
    // Closing leaves the name for the next opener to replace.
    EXPECT_EQ(g.core.PendingAction, c.action);
  }
}

// The leading A marks the direction prompt and is cut off before the lookup, so "ALeap" calls the
// member "Leap" and leaves that name in PendingAction.
TEST_F(PromptTest, AbilityDirectionPassesTheNeighbourAndRecordsItsKeypadDigit) {
  std::vector<Point> calls;
  g.effects.Abilities.Register("Leap", [&](Integer& x, Integer& y) { calls.push_back({x, y}); });
  struct Case {
    Integer key;
    std::vector<Point> called;
    // 21 is followed by the direction as a keypad digit, so up-right, the cell (21, 14), is 9. A
    // key that gives no direction records a single 20, the cancel.
    Bytes records;
  };
  const Case cases[] = {
      {kUpRight, {{21, 14}}, {21, 9}}, {kDownRight, {{21, 16}}, {21, 3}}, {kDownLeft, {{19, 16}}, {21, 1}},
      {kUpLeft, {{19, 14}}, {21, 7}},  {kLeft, {{19, 15}}, {21, 4}},      {kUp, {{20, 14}}, {21, 8}},
      {kRight, {{21, 15}}, {21, 6}},   {kDown, {{20, 16}}, {21, 2}},
      // Neither Esc nor the own cell is a direction here: the ability is not used.
      {kEsc, {}, {20}},                {kCentre, {}, {20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    calls.clear();
    Ask("ALeap");
    Press(c.key);
    EXPECT_EQ(calls, c.called);
    EXPECT_EQ(Records(), c.records);
    EXPECT_EQ(Says("Странное направление."), c.called.empty());
    EXPECT_EQ(g.core.PendingAction, "Leap");
    EXPECT_FALSE(PromptOpen());
    EXPECT_TRUE(MapHasFocus());
  }

  // Two directions on one key: the first the map keys test wins here too.
  g.settings.SetKeyBinding("L", kUpRight);
  calls.clear();
  Ask("ALeap");
  Press(kUpRight);
  EXPECT_EQ(calls, (std::vector<Point>{{21, 14}}));
  EXPECT_EQ(Records(), (Bytes{21, 9}));
}

// ---- The target cursor ----------------------------------------------------

// What a called member saw when it ran.
struct Seen {
  // The defaults are values that a right call does not give, so a field that the member leaves
  // unfilled fails its check.
  Integer mask = -1;
  Integer useMode = -1;
  Point cursor;
  int highlighted = -1;
  bool promptOpen = true;
  bool byReference = false;
};

TEST_F(PromptTest, ConfirmKeysPassTheirModifierMaskToTheMember) {
  std::vector<Seen> seen;
  g.effects.Ops.Register("rFireBolt", [&](Byte mode) {
    seen.push_back({g.effects.OpShift, mode, {g.core.CursorX, g.core.CursorY}, Highlighted(), PromptOpen(), false});
  });
  g.effects.Abilities.Register("Blast", [&](Integer& x, Integer& y) {
    // Comparing the addresses proves that the ability receives the cursor's own variables and not
    // copies, so a member can move the target by writing to them.
    seen.push_back({g.effects.AbilityShift, -1, {x, y}, Highlighted(), PromptOpen(),
                    &x == &g.core.CursorX && &y == &g.core.CursorY});
    x = 30;  // a target mover; the cursor is put away afterwards all the same
  });
  Put(7, 23, 15, test::kFoe);
  // Two monsters in the cell and a TargetMonster reset to 0 before each key show that the 7
  // expected below was chosen by this press.
  Put(9, 23, 15, test::kFoe);  // shares the cell: the first of the pair is the target

  struct Case {
    Integer key;
    Integer shift;
  };
  const Case keys[] = {{kEnter, 0}, {kEnter, 1}, {kEnter, 2}, {kCentre, 0}, {kCentre, 1},
                       {kCentre, 2}, {kShootKey, 0}, {kShootKey, 1}, {kShootKey, 2}};
  for (const char* action : {"rFireBolt", "ZBlast"}) {
    for (const Case& c : keys) {
      SCOPED_TRACE(testing::Message() << action << " " << c.key << "+" << c.shift);
      seen.clear();
      g.core.TargetMonster = 0;
      Aim(action, 23, 15);
      // All three confirming keys accept no modifier, Shift or Ctrl, and the modifier's bit is
      // handed on to the member as its mask.
      EXPECT_EQ(Press(c.key, c.shift), c.key + 500 * c.shift);
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0].mask, c.shift);
      EXPECT_EQ(seen[0].cursor, (Point{23, 15}));
      // The highlight and the prompt have to be gone before the member runs, since a member may
      // show messages or move the target itself.
      EXPECT_EQ(seen[0].highlighted, 0);
      EXPECT_FALSE(seen[0].promptOpen);
      // The record holds 13, the mask, 0 and the target cell, which is taken before the ability
      // overwrites the cursor's column with 30.
      EXPECT_EQ(Records(), (Bytes{13, static_cast<Byte>(c.shift), 0, 23, 15}));
      EXPECT_EQ(g.core.CursorX, -1);
      EXPECT_EQ(Highlighted(), 0);
      EXPECT_TRUE(MapHasFocus());
      if (action[0] == 'Z') {
        EXPECT_TRUE(seen[0].byReference);
        EXPECT_EQ(g.core.PendingAction, "Blast");
        // An ability leaves TargetMonster alone; a plain member name stores the first monster of
        // the target cell.
        EXPECT_EQ(g.core.TargetMonster, 0);
      } else {
        EXPECT_EQ(seen[0].useMode, 1);
        EXPECT_EQ(g.core.PendingAction, "rFireBolt");
        EXPECT_EQ(g.core.TargetMonster, 7);
      }
    }
  }
}

TEST_F(PromptTest, OtherKeysCancelTheTargetAndCentreTheView) {
  int calls = 0;
  g.effects.Ops.Register("rFireBolt", [&](Byte) { ++calls; });
  struct Case {
    Integer key;
    Integer shift;
  };
  // Alt is no confirming modifier; Shift + Ctrl neither.
  const Case cases[] = {{kEsc, 0}, {65, 0}, {kEnter, 4}, {kEnter, 3}, {kShootKey, 4}, {kPadPlus, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << "+" << c.shift);
    Aim("rFireBolt", 35, 25);
    // Aiming at (35, 25) has scrolled the view. Without that, the check that a cancel centres it
    // on the player again would prove nothing.
    ASSERT_NE(g.ui.ViewLeft, 12);
    Press(c.key, c.shift);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Records(), Bytes{20});
    EXPECT_EQ(Highlighted(), 0);
    EXPECT_EQ(g.core.CursorX, -1);
    EXPECT_EQ(g.ui.ViewLeft, 12);  // the player's (20, 15) less 8
    // The row is found in the same way: 15 less 8.
    EXPECT_EQ(g.ui.ViewTop, 7);
    EXPECT_FALSE(PromptOpen());
    EXPECT_TRUE(MapHasFocus());
    EXPECT_EQ(g.core.PendingAction, "rFireBolt");
  }
}

// The keys step from Cyc and not from the cursor, which starts on (21, 15), a cell that is no
// target. With three targets plus leads from 3 to 1 and minus from 1 to 3; with an empty list both
// the cursor and Cyc stay.
TEST_F(PromptTest, KeypadPlusAndMinusCycleTheTargetsWithWrap) {
  const std::vector<Point> targets{{22, 15}, {25, 18}, {18, 12}};
  struct Case {
    std::vector<Point> list;
    Integer cyc;
    Integer key;
    Integer cycAfter;
    Point cursorAfter;
  };
  const Case cases[] = {
      {targets, 1, kPadPlus, 2, {25, 18}},  {targets, 3, kPadPlus, 1, {22, 15}},
      {targets, 1, kPadMinus, 3, {18, 12}}, {targets, 2, kPadMinus, 1, {22, 15}},
      {{}, 0, kPadPlus, 0, {21, 15}},       {{}, 0, kPadMinus, 0, {21, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.list.size() << " targets, " << c.cyc << " " << c.key);
    Aim("rFireBolt", 21, 15, c.list);
    // Aim has set Cyc to 1 or 0, so the row's own starting place goes in afterwards.
    g.core.Cyc = c.cyc;
    Press(c.key);
    EXPECT_EQ(g.core.Cyc, c.cycAfter);
    EXPECT_EQ((Point{g.core.CursorX, g.core.CursorY}), c.cursorAfter);
    EXPECT_TRUE(w.Cell(c.cursorAfter.X, c.cursorAfter.Y).Flags & kCellCursor);
    EXPECT_EQ(Highlighted(), 1);
    EXPECT_TRUE(PromptOpen());
    EXPECT_TRUE(Records().empty());
  }
}

TEST_F(PromptTest, DirectionsMoveTheCursorAndTheDescriptionKeepsThePrompt) {
  Aim("rFireBolt", 20, 15);
  Press(kRight);
  Press(kDownRight);
  // Right leads from (20, 15) to (21, 15), and down-right from there to (22, 16).
  EXPECT_EQ((Point{g.core.CursorX, g.core.CursorY}), (Point{22, 16}));
  // Off the map the cursor stays.
  Aim("rFireBolt", 0, 0);
  // The step would lead to (-1, -1); it is dropped, and the highlight has to stay on the corner
  // cell.
  Press(kUpLeft);
  EXPECT_EQ((Point{g.core.CursorX, g.core.CursorY}), (Point{0, 0}));
  EXPECT_EQ(Highlighted(), 1);
  EXPECT_TRUE(PromptOpen());

  // The description: the field is cleared first only while a message asked for it.
  for (Integer pending : {-1, 0}) {
    SCOPED_TRACE(pending);
    Aim("rFireBolt", 22, 16);
    ShowMessage(g, "Прежнее.", kMsgNoLog);
    // Set after ShowMessage, so that the row's value counts and not one the message may have left.
    g.core.ClearMsgPending = pending;
    // Asking for a description is neither a confirm nor a cancel: the prompt stays open, the
    // cursor stays put and nothing is recorded.
    Press(kDescribe, 1);
    // Nobody stands there: no description, the field as it was.
    EXPECT_NE(g.core.InputState, kInputBigView);
    EXPECT_EQ(Says("Прежнее."), pending == 0);
    EXPECT_TRUE(PromptOpen());
    EXPECT_EQ((Point{g.core.CursorX, g.core.CursorY}), (Point{22, 16}));
    EXPECT_EQ(Highlighted(), 1);
    EXPECT_TRUE(Records().empty());
  }
}

// ---- The shot -------------------------------------------------------------

TEST_F(PromptTest, AShotWithoutAmmunitionIsRecordedAndCostsNothing) {
  Aim("Shoot", 23, 15);
  Press(kEnter, 1);
  // The shot is recorded before it is known whether there is anything to shoot: 19, the mask 1 for
  // Shift, 0 and the target cell. It still takes no time.
  EXPECT_EQ(Records(), (Bytes{19, 1, 0, 23, 15}));
  EXPECT_TRUE(Says("Глазками у тебя успешно стрелять не получится, сколько не пробуй."));
  EXPECT_TRUE(Costs().empty());
  EXPECT_TRUE(strikes.empty());
  EXPECT_EQ(g.core.CursorX, -1);
  EXPECT_EQ(Highlighted(), 0);
  EXPECT_EQ(g.ui.ViewLeft, 12);
  EXPECT_FALSE(PromptOpen());
  EXPECT_TRUE(MapHasFocus());
}

TEST_F(PromptTest, AShotFliesWithTheAmmunitionsPictureRevealsItAndTakesTime) {
  constexpr Integer kRevealed = 99, kPlain = 36;
  ItemKind& revealed = g.items.ItemKindTable[kRevealed];
  // With this flag a shot makes the kind known. The second kind is left without it, so its Known
  // value must come through unchanged.
  revealed.Flags |= kKindIdentifyByFiring;
  revealed.Tile = 40;
  revealed.UnidTile = 41;
  ItemKind& plain = g.items.ItemKindTable[kPlain];
  plain.Tile = 50;
  plain.UnidTile = 51;
  Put(7, 23, 15, test::kFoe);

  struct Case {
    const char* name;
    Integer kind;
    Byte known;
    // The picture number is passed on negated. Tile (40) is expected where this very shot reveals
    // the kind, and UnidTile (41 or 51) in the other two rows.
    Integer picture;
    Byte knownAfter;
  };
  const Case cases[] = {
      {"unknown, revealed by firing", kRevealed, 0, -40, kKnowKind},
      {"already known", kRevealed, kKnowKind | 2, -41, kKnowKind | 2},
      {"a kind firing does not reveal", kPlain, 2, -51, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemRecord ammo;
    ammo.Kind = c.kind;
    ammo.Count = 20;
    ammo.Material = 1;
    ammo.Known = c.known;
    p.SetEquip(kEquipAmmo, ammo);
    p.Weapon.CW = kWeaponLauncher;
    // 1004 is a value where rounding would show: 1004 x 1.2 = 1204.8 gives 1204 when cut and 1205
    // when rounded.
    p.Weapon.Speed(1004);
    p.Weapon.CW = kWeaponRightHand;  // the shot picks its slot itself
    // Both results are reset, so a value left by the previous row cannot pass for this one's.
    g.core.TargetMonster = 0;
    g.core.ProjectileImage = 0;
    Aim("Shoot", 23, 15);

    Press(kShootKey);
    EXPECT_EQ(Records(), (Bytes{19, 0, 0, 23, 15}));
    EXPECT_EQ(g.core.ProjectileImage, c.picture);
    // Known is a set of bits: firing turns 0 into kKnowKind, and a 2 that was there before is
    // kept.
    EXPECT_EQ(p.GetEquip(kEquipAmmo).Known, c.knownAfter);
    EXPECT_EQ(g.items.ShownItem.Kind, c.kind);
    ASSERT_FALSE(strikes.empty());
    EXPECT_EQ(strikes.front(), "slot2:7");  // from the launcher slot
    EXPECT_EQ(g.core.TargetMonster, 7);
    EXPECT_EQ(Costs(), test::CostList({1204}));  // Int(1004 x 1.2), not rounded
    EXPECT_EQ(g.core.CursorX, -1);
    EXPECT_EQ(Highlighted(), 0);
    EXPECT_FALSE(PromptOpen());
    EXPECT_TRUE(MapHasFocus());
  }
}

// ---- The gates and the unknown names --------------------------------------

TEST(PromptGates, KeysThatDoNotReachThePrompt) {
  struct Case {
    const char* name;
    Byte input;
    bool paused;
    Byte demo;
    // -1 marks a key that the replay feeds itself. In demo mode 2 it is the one sort of key that
    // gets through.
    Integer synthetic;
    Integer running;
    Integer key;
    // expected
    bool acted;  // the Esc that cancels the target
    bool unloaded;
    bool closePending;
    Byte inputAfter;
  };
  const Case cases[] = {
      {"a plain key acts", kInputIdle, false, 0, -1, -1, kEsc, true, false, false, kInputIdle},
      {"game over unloads", kInputGameOver, false, 0, -1, -1, kEsc, false, true, false, kInputGameOver},
      {"game over inside a pause queues the close", kInputGameOver, true, 0, -1, -1, kEsc, false, false, true,
       kInputGameOver},
      {"a replay ignores real keys", kInputIdle, false, 2, 0, -1, kEsc, false, false, false, kInputIdle},
      {"a replay feeds its own", kInputIdle, false, 2, -1, -1, kEsc, true, false, false, kInputIdle},
      {"the enlarged message view closes", kInputBigView, false, 0, -1, -1, kEsc, false, false, false, kInputIdle},
      {"no game runs", kInputIdle, false, 0, -1, 0, kEsc, false, false, false, kInputIdle},
      {"Shift alone", kInputIdle, false, 0, -1, -1, 16, false, false, false, kInputIdle},
      {"Caps Lock alone", kInputIdle, false, 0, -1, -1, 20, false, false, false, kInputIdle},
      {"N settles a question and ends there", kInputWaiting, false, 0, -1, -1, 78, false, false, false, kInputIdle},
      {"a question waits", kInputWaiting, false, 0, -1, -1, kEsc, false, false, false, kInputWaiting},
      {"a pause swallows the key", kInputIdle, true, 0, -1, -1, kEsc, false, false, false, kInputIdle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::MapWorld m;
    Game& g = m.g;
    g.core.DebugMode = 1;  // no end-of-game record
    g.ui.GameRunning = c.running;
    g.core.DemoMode = c.demo;
    g.core.SyntheticKey = c.synthetic;
    g.core.PendingAction = "rFireBolt";
    // A cursor has to be on the map first, because CursorX going to -1 is the sign that the key
    // was acted on.
    LookAtCell(g, 22, 15);
    g.ui.ActiveWindow = kWindowPrompt;
    g.core.InputState = c.input;
    if (c.paused) g.ui.Timer1->SetEnabled(true);
    // Shift is held in all rows, so Esc comes back as 27 + 500 = 527 once it is past the gates and
    // as a plain 27 when a gate stops it.
    Integer key = c.key, shift = 1;
    direceiver_KeyDown(g, key, shift);
    EXPECT_EQ(g.ui.Unloaded, c.unloaded);
    EXPECT_EQ(g.ui.ClosePending, c.closePending);
    EXPECT_EQ(g.core.CursorX == -1, c.acted);
    EXPECT_EQ(key, c.acted ? c.key + 500 : c.key);  // combined only once past the gates
    EXPECT_EQ(g.core.InputState, c.inputAfter);
  }
}

TEST_F(PromptTest, ANameNoMemberAnswersPrintsTheBugLine) {
  struct Case {
    const char* action;
    Integer key;
  };
  // The leading A or Z is cut off before the lookup, so all three rows report the same name,
  // "Nothing". An unknown name must still close the prompt, or the player would be stuck in it.
  const Case cases[] = {{"ANothing", kLeft}, {"ZNothing", kEnter}, {"Nothing", kEnter}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    if (c.action[0] == 'A')
      Ask(c.action);
    else
      Aim(c.action, 22, 15);
    Press(c.key);
    EXPECT_TRUE(Says("|rBUG DETECTED!!! Нет обработчика \"Nothing\"!")) << Text();
    EXPECT_FALSE(PromptOpen());
    EXPECT_EQ(g.core.CursorX, -1);
  }
}

}  // namespace
}  // namespace mv
