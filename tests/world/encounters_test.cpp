// The scripted zones, talk, rest and the truth about an item.
#include "world/encounters.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/game.h"
#include "core/items.h"
#include "platform/text.h"
#include "support/monster_game.h"

namespace mv {
namespace {

using test::kFriendlyFaction;
using test::kHostileFaction;
using test::kWolf;

// Drives the zone, talk, rest and item-learning code through a prepared game, then judges it by
// the message log, the text field, the quest states, the zones and the event queues. The base
// fixture lays a bare stone level and fills in the faction relations; the rest and item fixtures
// add a turn-counting event and a test ring on top of it. Most tests loop over a case table
// against one shared game, so what a case leaves behind must be undone or overwritten before the
// next. Deleting the log between steps is what lets a check speak for the latest call alone.
constexpr Byte kNeutralFaction = 3;

struct EncounterTest : test::MonsterGame {
  void SetUp() override {
    MonsterGame::SetUp();
    g.world.Allocate(40, 30, kTerrainStoneFloor);
    g.player.Atr(7, 2, static_cast<Integer>(32 - g.player.Atr(7, 2)));  // perception 32: sight 8
    // Code -1 stands for the player in a cell's Occupant; the talk test below expects that same
    // code to count as nobody to talk to.
    g.world.Cell(g.player.X, g.player.Y).Occupant = -1;
    g.content.RelationTable[kNeutralFaction][1] = 3;
    g.content.RelationTable[1][kNeutralFaction] = 3;
    g.content.RelationTable[1][kFriendlyFaction] = 4;
    // Of the relations set here only this value, 1, makes a monster in sight stop a rest; 3 and 4
    // do not.
    g.content.RelationTable[1][kHostileFaction] = 1;
  }
  // The log is stored in CP1251, while the expected texts are compared after conversion, so it has
  // to be converted before any search. A log that does not exist reads as an empty string, which
  // is what ClearLog relies on.
  std::string Log() { return text::FromCp1251(g.folder.ReadAll("Messages.log").value_or("")); }
  bool Logged(const std::string& s) { return Log().find(s) != std::string::npos; }
  void ClearLog() { (void)g.folder.Delete("Messages.log"); }
  // Appends a zone and returns its index in the list. The index is a Byte, as EnterZone takes it,
  // so the list must stay within 256 zones.
  Byte AddZone(Integer type) {
    Zone z;
    z.ZoneType = type;
    g.world.Zones.push_back(z);
    return static_cast<Byte>(g.world.Zones.size() - 1);
  }
  Integer TypeOf(Byte zone) { return g.world.Zones[zone].ZoneType; }
};

// --- Zones ----------------------------------------------------------------

TEST_F(EncounterTest, TheTombTriggerSealsTheTombOnce) {
  // Both grids start fully open at 503, so a 500 afterwards can only have come from the falling
  // block.
  g.world.MoveGrid.Assign(g.world.MapMaxX, g.world.MapMaxY, 503);
  g.world.MoveGridDoors.Assign(g.world.MapMaxX, g.world.MapMaxY, 503);
  const Byte z = AddZone(kZoneTombTrigger);
  EnterZone(g, z, 12, 14);
  EXPECT_EQ(g.world.Cell(11, 13).Terrain, 6);
  EXPECT_EQ(g.world.MoveGrid(11, 13), 500);
  EXPECT_EQ(g.world.MoveGridDoors(11, 13), 500);
  // The neighbouring cell keeps 503: one cell is closed, not a whole row.
  EXPECT_EQ(g.world.MoveGrid(12, 13), 503);
  EXPECT_EQ(g.world.Cell(31, 18).Feature, -1);
  EXPECT_TRUE(Logged("Внезапно, каменный блок сзади тебя закрывает проход!"));
  EXPECT_TRUE(Logged("У тебя плохие предчувствия по поводу этого..."));
  EXPECT_EQ(TypeOf(z), kZoneSealedTomb);
  // FindEvent gives 0 when nothing matches, and the queue counts from 1, so the assertion guards
  // the lookup below it.
  const Integer ev = FindEvent(g, "TombTrap", 0, 1, kLevelQueue, kAnyEventArg);
  ASSERT_NE(ev, 0);
  const TimedEvent& e = g.core.LevelEvents[ev];
  EXPECT_EQ(e.Time, 24);
  // The OR is zero only if all three arguments are zero.
  EXPECT_EQ(e.Arg1 | e.Arg2 | e.Arg3, 0);
  // Sealed: the second entry does nothing.
  ClearLog();
  EnterZone(g, z, 12, 14);
  // Still one event: a second entry must not queue the trap again.
  EXPECT_EQ(g.core.LevelEvents.UBound(), 1);
  EXPECT_EQ(Log(), "");
}

// Cells (11, 13) and (31, 18), which the trigger changes on the big level, lie outside this 10 by
// 10 one. The zone must still become sealed, and no cell that does exist may change. Entering at
// (1, 1) also catches a block placed relative to the player, since that would land on (0, 0).
TEST_F(EncounterTest, TheTombTriggerOnASmallLevelTouchesNoCellOffTheMap) {
  g.world.Allocate(10, 10, kTerrainStoneFloor);
  const Byte z = AddZone(kZoneTombTrigger);
  EnterZone(g, z, 1, 1);
  EXPECT_EQ(TypeOf(z), kZoneSealedTomb);
  for (int x = 0; x <= 10; ++x)
    for (int y = 0; y <= 10; ++y) EXPECT_EQ(g.world.Cell(x, y).Terrain, kTerrainStoneFloor);
}

// Quest state 9 decides the outcome: only at 1 does the corpse get recognised, which moves the
// quest to 2 and turns the zone into type 0. At 0 or 2 the two descriptive texts are shown and the
// zone stays, so they come again on the next entry.
TEST_F(EncounterTest, TheCorpseRepeatsUntilTheQuestStepIsTaken) {
  const char* seen = "На песке лежит труп неудачливого приключенца.";
  const char* gnawed = "Труп практически полностью обглодан стервятниками";
  const char* kavi = "Наверное, это труп Кави. Нужно рассказать Браннусу о увиденном.";
  const struct {
    const char* what;
    Integer quest, questAfter, typeAfter;
    bool kaviSaid;
  } cases[] = {
      {"quest not taken", 0, 0, kZoneCorpse, false},
      {"quest under way", 1, 2, 0, true},
      {"quest past that step", 2, 2, kZoneCorpse, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    g.core.QuestState[9] = c.quest;
    // A new zone per case, because the one used up by the middle case has lost its type.
    const Byte z = AddZone(kZoneCorpse);
    EnterZone(g, z, 0, 0);
    EXPECT_TRUE(Logged(seen));
    EXPECT_TRUE(Logged(gnawed));
    EXPECT_EQ(Logged(kavi), c.kaviSaid);
    EXPECT_EQ(g.core.QuestState[9], c.questAfter);
    EXPECT_EQ(TypeOf(z), c.typeAfter);
    // Once more: the zone still there repeats its two texts.
    ClearLog();
    EnterZone(g, z, 0, 0);
    // The zone's type after the first entry tells whether the texts repeat; the line about Kavi
    // must not come twice in any case.
    EXPECT_EQ(Logged(seen), c.typeAfter == kZoneCorpse);
    EXPECT_FALSE(Logged(kavi));
  }
}

TEST_F(EncounterTest, TheEndOfThePassEndsTheGameWon) {
  const Byte z = AddZone(kZoneGameEnd);
  EnterZone(g, z, 0, 0);
  EXPECT_TRUE(Logged("Поздравляем! Ты прошёл горный перевал, а значит, ты прошёл игру. Ибо дальше пока пустота."));
  EXPECT_EQ(g.core.QuestState[17], 100);
  EXPECT_EQ(g.core.DeathCause, 241);
  EXPECT_EQ(g.core.InputState, kInputGameOver);
}

// The log, input state and event queue are checked once after the loop. Nothing clears them in
// between, so a trace left by any of these types would still show.
TEST_F(EncounterTest, OtherZonesAndIndicesPastTheListDoNothing) {
  for (Integer type : {0, -1, 5, 10, 7}) {
    SCOPED_TRACE(type);
    const Byte z = AddZone(type);
    EnterZone(g, z, 0, 0);
    EXPECT_EQ(TypeOf(z), type);
  }
  EnterZone(g, 200, 0, 0);  // past the list: zone 0, a plain room
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(g.core.InputState, kInputIdle);
  EXPECT_EQ(g.core.LevelEvents.UBound(), 0);
}

// --- Talk -----------------------------------------------------------------

TEST_F(EncounterTest, ATalkIsRecordedFirstEvenToNobody) {
  const struct {
    Byte mode;
    std::vector<Byte> bytes;
  } cases[] = {{1, {5, 21, 14}}, {0, {}}, {2, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.mode});
    ClearLog();
    g.core.DemoChannel.clear();
    g.core.DemoMode = c.mode;
    TalkTo(g, 21, 14);
    EXPECT_EQ(g.core.DemoChannel, c.bytes);
    EXPECT_TRUE(Logged("Нет здесь никого!"));
  }
}

// The talk name goes through several gates: the mute name gets a fixed reply, a name on the talk
// list calls its registered handler, and anything else reports an error. Padding and letter case
// do not matter. A listed name without a handler gives a different message from an unlisted one.
TEST_F(EncounterTest, TheKindsHandlerAnswers) {
  std::vector<Integer> calls;
  std::string fieldAtCall = "?";
  // Only these two answer: a talk name that no member answers is then a
  // data error like any other.
  const auto unknown = g.effects.Events.OnUnknown;
  g.effects.Events = EventControl{};
  g.effects.Events.OnUnknown = unknown;
  g.effects.Events.Register("Chukcha", [&](Integer a, Integer, Integer, Integer) {
    calls.push_back(a);
    // Captures the text field at the moment of the call, to show that the old text was wiped
    // before the handler ran.
    fieldAtCall = Field().Text();
  });
  // Registered as an event but absent from the talk list, so a talk must refuse it and leave calls
  // empty.
  g.effects.Events.Register("Stranger", [&](Integer a, Integer, Integer, Integer) { calls.push_back(a); });
  auto& kinds = g.content.MonsterKinds.kinds;
  const struct {
    const char* what;
    const char* handler;
    int slot;
    Integer code;  // 0: the slot alone
    const char* text;  // what is said; nullptr: the handler is called
  } cases[] = {
      {"a mute creature", "NoAns       ", 3, 0, "И молчание было тебе ответом."},
      {"mute in any case", "noans", 3, 0, "И молчание было тебе ответом."},
      {"a handler, padded, another case", "CHUKCHA     ", 3, 0, nullptr},
      {"two monsters: the first one answers", "Chukcha", 4, 4 + 160 * 7, nullptr},
      {"a talk name no member answers", "Starosta    ", 3, 0, "Нет обработчика \"Starosta\"!"},
      {"a name on no list", "Zzyzx       ", 3, 0, "BUG DETECTED!!!"},
      {"no name at all", "            ", 3, 0, "BUG DETECTED!!!"},
      {"a member that is no conversation", "Stranger", 3, 0, "BUG DETECTED!!!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    calls.clear();
    Field().Clear();
    Field().Append("старый текст");
    kinds[kWolf].TalkHandler = c.handler;
    Place(c.slot, kWolf, 21, 15, kFriendlyFaction);
    if (c.code != 0) {
      Place(7, kWolf, 22, 15, kFriendlyFaction);
      // Slot 7 was placed on its own cell; clearing that cell and writing the packed code on (21,
      // 15) makes the two share one.
      g.world.Cell(22, 15).Occupant = 0;
      g.world.Cell(21, 15).Occupant = c.code;
    }
    TalkTo(g, 21, 15);
    if (c.text == nullptr) {
      // Exactly one call, with the monster's slot number as its first argument.
      EXPECT_EQ(calls, std::vector<Integer>{static_cast<Integer>(c.slot)});
      EXPECT_EQ(fieldAtCall, "");
    } else {
      EXPECT_TRUE(calls.empty());
      EXPECT_TRUE(Logged(c.text)) << Log();
    }
    Slot(c.slot).Destroy();
    // Slot 7 is in use only after the shared-cell case; Tip 0 marks a free slot.
    if (Slot(7).Tip != 0) Slot(7).Destroy();
    g.world.Cell(21, 15).Occupant = 0;
  }
}

TEST_F(EncounterTest, CodesThatNameNoMonsterAreNobody) {
  // No monster is placed in this test, so whatever slot a code might be read as holds nobody. The
  // last one is 15 + 160 * 2 = 335, a packed pair.
  for (Integer code : {-1, -13, 9, 121, 160, 15 + 160 * 2}) {
    SCOPED_TRACE(code);
    ClearLog();
    g.world.Cell(21, 15).Occupant = code;
    TalkTo(g, 21, 15);
    EXPECT_TRUE(Logged("Нет здесь никого!"));
  }
  ClearLog();
  // Coordinates off the map must get the same answer rather than read a cell.
  TalkTo(g, -1, 500);
  EXPECT_TRUE(Logged("Нет здесь никого!"));
}

// Ties the compiled talk list to the data file, so a name added to one and not the other fails
// here. Sets are compared, so order and repeats do not count.
TEST(TalkHandlers, AreTheTalkNamesOfTheHandlerList) {
  std::ifstream in(MORVOLT_FIXTURES "/../../data/handlers.tsv", std::ios::binary);
  std::set<std::string> listed;
  for (std::string line; std::getline(in, line);) {
    // The file is opened in binary mode, so a CR before the line end stays in the line and would
    // spoil the comparison.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Five characters are cut: the word "talk" and the tab.
    if (line.rfind("talk\t", 0) == 0) listed.insert(line.substr(5));
  }
  // A file that cannot be opened leaves the set empty; stopping here shows that plainly.
  ASSERT_FALSE(listed.empty());
  std::set<std::string> ours(kTalkHandlers.begin(), kTalkHandlers.end());
  EXPECT_EQ(ours, listed);
  EXPECT_TRUE(IsTalkHandler("  lekar  "));
  // The mute name is answered without a handler, so it does not belong to the list.
  EXPECT_FALSE(IsTalkHandler("NoAns"));
  EXPECT_FALSE(IsTalkHandler("Regen"));
}

// --- Rest -----------------------------------------------------------------

struct RestTest : EncounterTest {
  int passes = 0;
  void SetUp() override {
    EncounterTest::SetUp();
    g.effects.Events.Register("Watch", [this](Integer, Integer, Integer, Integer) { ++passes; });
    AddEvent(g, "Watch", 1, 0, 0, 0, 0, kGlobalQueue);
  }
};

// The player rests at (20, 15) with sight 8. The foe at (23, 15) is 3 cells off and seen unless
// the wall at (22, 15) stands between; the one at (20, 25) is 10 cells off and too far. A foe in
// sight stops the rest before its first turn.
TEST_F(RestTest, OnlyAFoeInSightWakesThePlayer) {
  const struct {
    const char* what;
    Byte faction;
    Integer x, y;
    bool wall;  // a wall between
    int passes;
  } cases[] = {
      {"nobody", 0, 0, 0, false, 50},
      {"a hostile monster in sight", kHostileFaction, 23, 15, false, 0},
      {"a neutral monster in sight", kNeutralFaction, 23, 15, false, 50},
      {"a friend in sight", kFriendlyFaction, 21, 16, false, 50},
      {"a hostile monster behind a wall", kHostileFaction, 23, 15, true, 50},
      {"a hostile monster beyond sight", kHostileFaction, 20, 25, false, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    Field().Clear();
    passes = 0;
    if (c.faction != 0) Place(4, kWolf, c.x, c.y, c.faction);
    // Written for every case, so a wall from one does not carry over to the next.
    g.world.Cell(22, 15).Terrain = c.wall ? kTerrainStoneWall : kTerrainStoneFloor;
    g.player.MoveType = 2;
    RestTurns(g, 50);
    EXPECT_EQ(passes, c.passes);
    // The move type is back at 1 whether the rest ran or was refused.
    EXPECT_EQ(g.player.MoveType, 1);
    // The warning goes to the text field and not to the log, hence the two opposite checks.
    EXPECT_EQ(Field().Text().find("Враги рядом!") != std::string::npos, c.passes == 0);
    EXPECT_FALSE(Logged("Враги рядом!"));
    if (c.faction != 0) Slot(4).Destroy();
  }
}

TEST_F(RestTest, AMonsterSharingThePlayersCellIsNotInSight) {
  Place(4, kWolf, 30, 15, kHostileFaction);
  g.world.Cell(30, 15).Occupant = 0;
  // A negative code below -10 means a monster in the player's own cell: -(4 + 10) = -14 is slot 4.
  // Though hostile, it does not stop the rest.
  g.world.Cell(20, 15).Occupant = -(4 + 10);
  RestTurns(g, 3);
  EXPECT_EQ(passes, 3);
}

// --- The truth about an item ------------------------------------------------

struct TruthTest : EncounterTest {
  static constexpr Integer kRing = 40;
  void SetUp() override {
    EncounterTest::SetUp();
    ItemKind& k = g.items.ItemKindTable[kRing];
    k.ItemClass = kClassMisc;
    k.Name1 = "кольцо";
    k.Name5 = "колец";
    k.Name2 = "кольца";
    k.UnidName1 = "странное кольцо";
    k.UnidName5 = "странных колец";
    k.UnidName2 = "странных кольца";
    // With no material in the title, the expected sentences can hold the bare names.
    k.Flags = kKindHideDefaultMaterial | kKindNoMaterialHint;
  }
};

// Identified turns 2 and 4 into 1 and leaves 0, 1 and 3 alone. The item's new knowledge is added
// to what was known, so the blessing bit set beforehand survives. A lesson that teaches nothing
// new returns a use.
TEST_F(TruthTest, LearningTellsTheOldAndTheNewTitleAndASecondTimeGivesAUse) {
  const struct {
    Byte identified, identifiedAfter;
  } cases[] = {{0, 0}, {2, 1}, {4, 1}, {3, 3}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.identified});
    ClearLog();
    g.items.ItemKindTable[kRing].Identified = c.identified;
    g.core.UsesLeft = 2;
    ItemRecord ring;
    ring.Kind = kRing;
    ring.Count = 1;
    ring.Blessing = kUncursed;
    ring.Known = kKnowBlessing;
    Byte bits = kKnowKind | kKnowMaterial;
    LearnItemTruth(g, ring, bits);
    EXPECT_EQ(ring.Known, kKnowKind | kKnowMaterial | kKnowBlessing);
    EXPECT_EQ(g.items.ItemKindTable[kRing].Identified, c.identifiedAfter);
    // Learning something new leaves the use count untouched.
    EXPECT_EQ(g.core.UsesLeft, 2);
    EXPECT_TRUE(Logged("Ты узнал, что странное кольцо -")) << Log();
    EXPECT_TRUE(Logged("на самом деле кольцо.")) << Log();
    EXPECT_FALSE(Logged("всё знаешь"));

    // The same bits again, or fewer: nothing new, one more use of the scroll.
    for (Byte again : {Byte{kKnowKind | kKnowMaterial}, Byte{kKnowKind}, Byte{0}}) {
      ClearLog();
      LearnItemTruth(g, ring, again);
      EXPECT_TRUE(Logged("Ты и так уже всё знаешь об этом предмете!"));
      EXPECT_FALSE(Logged("Ты узнал"));
    }
    // Three lessons without news gave back one use each: 2 + 3 = 5.
    EXPECT_EQ(g.core.UsesLeft, 5);
    EXPECT_EQ(ring.Known, kKnowKind | kKnowMaterial | kKnowBlessing);
  }
}

// These kind numbers name no real item kind, yet the item itself must still take the knowledge
// bit.
TEST_F(TruthTest, AnItemOfNoKindLearnsWithoutTouchingTheKinds) {
  for (Integer kind : {0, 284, -5}) {
    SCOPED_TRACE(kind);
    ItemRecord odd;
    odd.Kind = kind;
    Byte bits = kKnowKind;
    LearnItemTruth(g, odd, bits);
    EXPECT_EQ(odd.Known, kKnowKind);
  }
}

}  // namespace
}  // namespace mv
