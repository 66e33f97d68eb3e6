#pragma once
// State of the game core: the dialogue state, both event queues and the
// firing counters, the message-field bookkeeping and the replay switches.
#include <array>
#include <string>
#include <vector>

#include "core/demo_reader.h"
#include "core/points.h"
#include "platform/types.h"

namespace mv {

class PileClass;

// InputState values.
inline constexpr Byte kInputIdle = 0;   // idle, or the answer was "no"
inline constexpr Byte kInputYes = 1;
inline constexpr Byte kInputWaiting = 2;
inline constexpr Byte kInputBigView = 99;
inline constexpr Byte kInputGameOver = 166;

struct TimedEvent {
  std::string Name;  // exactly 12 characters, blank-padded
  Long Time = 0;
  Integer Owner = 0;
  Integer Arg1 = 0;
  Integer Arg2 = 0;
  Integer Arg3 = 0;
};

// A queue of timed events: element 0 is a placeholder, events are 1..UBound().
struct EventQueue {
  std::vector<TimedEvent> items = std::vector<TimedEvent>(1, TimedEvent{std::string(12, ' ')});
  int UBound() const { return static_cast<int>(items.size()) - 1; }
  void Reset() { items.assign(1, TimedEvent{std::string(12, ' ')}); }
  TimedEvent& operator[](int i) { return items[static_cast<std::size_t>(i)]; }
  const TimedEvent& operator[](int i) const { return items[static_cast<std::size_t>(i)]; }
};

struct CoreState {
  Byte InputState = kInputIdle;
  Byte DebugMode = 0;

  // The story's progress words, 1..100 (element 0 unused).
  std::array<Integer, 101> QuestState{};
  // Per unique 1..52: 0 not created, 1 created, 2 killed (element 0 unused).
  std::array<Byte, 53> UniqueStatus{};
  // Per unique 1..52: the name variant drawn when it was created.
  std::array<Byte, 53> UniqueNameVariant{};

  // Calls made to rules that other parts of the game will fill in, one line
  // each ("SpringTrap(5, 6)"), so that tests can see what would have run.
  std::vector<std::string> StubCalls;

  EventQueue GlobalEvents;
  EventQueue LevelEvents;
  Integer FiringQueue = 0;
  Integer FiringIndex = 0;
  // True while the clock walks a queue; which one is FiringQueue.  RemoveEvent
  // keeps FiringIndex on the right event only then.
  bool Firing = false;

  Integer ClearMsgPending = 0;

  // Set to 0 by every call of the player's or a monster's Effect and to 1 when
  // the call did something the player notices; potion, wand and spell
  // handlers read it right after the call (to identify the item, say).
  Byte EffectNoticed = 0;

  // Replay switches (0 none, 1 recording, 2 replaying, 3 replay ended).
  Byte DemoMode = 0;
  Single DemoSpeed = 1.0f;
  Integer DemoPause = -1;
  Integer SyntheticKey = 0;
  // The recording's command records written so far (WriteDemoCommand); the
  // recording file is written from it.
  std::vector<Byte> DemoChannel;
  // The records of the recording being watched (DemoMode 2).
  DemoReader DemoIn;
  // The recording file being written ("Demo/<name>.uho", "" when none) and
  // its header, which stays the file's head when a record is taken back.
  std::string DemoFile;
  std::vector<Byte> DemoHeader;

  Integer CursorX = -1;
  Integer CursorY = 0;

  // Two-step commands: the name of the operation the next choice (a
  // direction, a target cell or an item) completes.  Not cleared when the
  // choice is made; the next opener overwrites it.
  std::string PendingAction;
  // The inventory window's protocol, shared by every command that opens it
  // and every member a choice completes.
  // The store listed: the player's pack or the level's FloorPiles.
  PileClass* ViewedPile = nullptr;
  // 1 a pack list, 2 a floor or container pile, 10 the equipment view.
  Integer InvMode = 1;
  // The player's own class filter, kept between openings.
  Long SavedInvMask = 0;
  // 0 browsing (V switches views), 1 one item for a fixed purpose, 2 several.
  Byte InvSelectMode = 0;
  // The pile slots marked in a several-item choice.
  IdList MarkedItems;
  // The highlighted row 1..15, the pile slot the list starts at, and per row
  // the pile slot listed there (0 empty; in the equipment view the slot
  // number, -1 for an empty slot).
  Integer SelectedRow = 1;
  Integer InvPileStart = 0;
  std::array<Integer, 16> InvRowItems{};
  // The equipment slot a "PutOn" choice fills.
  Integer PutOnSlot = 0;

  // The target prompt's position in PointList (1-based; 0 with no target).
  Integer Cyc = 0;
  // The monster slot of the last confirmed target (0 none).
  Integer TargetMonster = 0;

  // How the game ended (1: the player quit, 13 starved, 14 starved by a
  // sudden loss, ...); the death paths set it, the end-of-game record reads it.
  Integer DeathCause = 0;

  // Shared switches of the player's rules.
  // While not 0 the character sheet shows what the player knows: attribute
  // totals, evasion, shield and resistances leave out what unidentified items add.
  Integer FakeStatsMode = 0;
  // Set while a character is made and while the skills screen applies several
  // changes: no progress messages then.
  Integer QuietProgress = 0;
  // The growth range of each attribute's level-up raise, set at creation.
  std::array<Byte, 8> AttributeGrowth{};
  // The attribute raised at the previous choice; 100 none.
  Byte LastRaisedAttribute = 0;

  // The picture a missile, beam or area shows on the cells it passes; the
  // attacker sets it before the delivery.
  Integer ProjectileImage = 0;

  // Who killed the player and what last poisoned it, for the save and the
  // end-of-game record: 50 characters, blank-padded (FixedName).
  std::string KillerName = std::string(50, ' ');
  std::string PoisonerName = std::string(50, ' ');
  // Kills of each monster kind, 1..108 (element 0 unused).
  std::array<Integer, 109> KillCounts{};
  // The ability bound to each digit key 0..9; 0 none.
  std::array<Integer, 10> Hotkeys{};

  // Built once per run by InitTables.
  // Abilities 1..74 by level within kind, as the ability list shows them.
  std::array<Integer, 75> AbilityOrder{};
  // The blessing values weighted blessing rolls draw over (cursed, uncursed, blessed).
  IdList BlessingValues;
  // Monster kinds 1..108 and uniques 1..52 by ascending experience value,
  // the order the end-of-game record lists kills in.
  IdList MonsterKindsByXP;
  IdList UniquesByXP;

  // Item truths (the identify-type scrolls): how many further items the scroll
  // being read may still treat; -1 until its chooser fixes the number.
  Integer UsesLeft = -1;

  // ---- The aimed shot ----
  // Not 0 while the aimed-shot technique fires through the target prompt:
  // the ability's own records already replay that shot, so the prompt
  // writes no shot record of its own for it.
  Byte ShotUnrecorded = 0;
};

// A name as the 50-character fields hold it: cut or padded with blanks.
// Counts characters, not bytes, so a long name is never cut inside a letter.
inline std::string FixedName(const std::string& name) {
  std::string s;
  int chars = 0;
  for (char c : name) {
    const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (starts && chars == 50) break;
    if (starts) ++chars;
    s += c;
  }
  s.append(static_cast<std::size_t>(50 - chars), ' ');
  return s;
}

// The poisoner's name a trap leaves, which the epitaph knows.
inline constexpr const char* kTrapPoisoner = "АБЫРВАЛГ";

}  // namespace mv
