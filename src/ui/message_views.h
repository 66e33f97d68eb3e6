#pragma once
// The read-only views of the main window that enlarge the message field over
// the map: the message history, the quest journal and a creature's
// description.  They print straight into the field (never logged, never
// paged), spend no time and change nothing; the next key that reaches the
// map or the prompt closes the view.
#include "platform/types.h"

namespace mv {

struct Game;

inline constexpr int kHistoryLines = 200;

// InputState 99: the field cleared and laid over the map.
void OpenBigView(Game& g);
// Back to the field's own place, cleared, InputState 0.  Nothing when the
// view is not open.
void CloseBigView(Game& g);

// The last 200 lines of Messages.log, coloured by their markup.
void ShowMessageHistory(Game& g);
// The quests taken, then the quests done, from their Texts.dat sections.
void ShowJournal(Game& g);
// The description of the creature at (X, Y) from MonInfo.dat, with its
// equipment for kinds that show it; nothing for an empty cell, the player or
// a cell out of view.
void DescribeCreature(Game& g, Integer X, Integer Y);

}  // namespace mv
