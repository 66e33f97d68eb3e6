#pragma once
// The quest words the talkers and the quest letters read and set: indices
// into CoreState::QuestState, the values and bits they take, and what the
// rewards are made with.  One list, so that every talker means the same word
// by the same name.
#include <cstddef>

#include "platform/types.h"

namespace mv::quest {

inline constexpr std::size_t kTreasure = 1;        // 0 nothing told, 1 raved, 2 the note found
inline constexpr std::size_t kGoblins = 2;         // the elder's task, 1..99 under way
inline constexpr std::size_t kCatacombs = 3;       // the hunter's task
inline constexpr std::size_t kCatacombLevels = 4;  // bits 1, 2, 4, 8
inline constexpr std::size_t kHunterEscorts = 5;
inline constexpr std::size_t kWitch = 8;
inline constexpr std::size_t kKavi = 9;
inline constexpr std::size_t kMet = 10;  // the bits below: who was met, what was told
inline constexpr std::size_t kBracelet = 11;
inline constexpr std::size_t kSwamp = 12;
inline constexpr std::size_t kArtefactKind = 13;
inline constexpr std::size_t kGrove = 14;
inline constexpr std::size_t kAttack = 15;
inline constexpr std::size_t kPass = 17;
inline constexpr std::size_t kNecromancer = 18;
inline constexpr std::size_t kCorvinBits = 19;  // 1 opens the necromancer's topic

// A task's word: taken, then done.
inline constexpr Integer kTaken = 1;
inline constexpr Integer kDone = 100;

inline constexpr Integer kTreasureRaved = 1;
inline constexpr Integer kNoteFound = 2;
inline constexpr Integer kAllCatacombLevels = 15;
inline constexpr Integer kCorvinOpen = 1;

// The bits of kMet.
inline constexpr Integer kMetPriest = 1;
inline constexpr Integer kMetTraveller = 2;
inline constexpr Integer kMetElder = 4;
inline constexpr Integer kToldSurroundings = 8;

// A unique's UniqueStatus once it is killed.
inline constexpr Byte kUniqueKilled = 2;

// Rewards and wares are handed over fully known.
inline constexpr Byte kFullyKnown = 31;
inline constexpr Integer kHealingPotion = 30;

}  // namespace mv::quest
