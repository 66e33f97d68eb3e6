#pragma once
// The static content of the world, built once per run before a character
// exists or a save is read: cell kinds, the Texts.dat sections, the journal
// keys, the emptied shared lists, the trap's attack object, the monster slots'
// numbers, the affix file, the item stores' sizes and the experience orders.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/types.h"

namespace mv {

struct Game;

// One quest the journal shows: the QuestState word holding its progress and
// the Texts.dat section of its journal texts.
struct JournalKey {
  Byte Quest;
  const char* Section;
};

// By journal slot 0..9.
inline constexpr std::array<JournalKey, 10> kJournalKeys = {{{2, "GOBTRIBE"},
                                                             {3, "CATACOMBS"},
                                                             {8, "WITCH"},
                                                             {9, "KAVI"},
                                                             {11, "KHAMETTOMB"},
                                                             {14, "FOREST"},
                                                             {15, "CHERTI"},
                                                             {12, "SWAMP"},
                                                             {17, "PEREVAL"},
                                                             {18, "JOSEPHCORVIN"}}};

// The quest word whose bits 1 and 2 a new game starts with set (the town
// traveller's talk of Joseph Corvin).
inline constexpr int kCorvinQuest = 19;
// The unique counted as worth 120 while the uniques are ordered, and worth
// nothing after.
inline constexpr int kOrderedAs120Unique = 43;

// The numbers 1..keys.size()-1 in ascending order of keys[n] (keys[0] is
// unused); equal keys keep ascending numbers.  Any key values sort.
std::vector<Integer> OrderByKey(std::span<const std::int64_t> keys);

// Builds everything above, in order.  The monster and unique tables must be
// loaded already.  False when a step failed (a missing Texts.dat section or
// Affixes.dat); its message box has said why and the start must stop.
bool InitTables(Game& g);

}  // namespace mv
