#pragma once
// Waiting for the player's answer to a question or prompt.
#include <string>

#include "platform/types.h"

namespace mv {

struct Game;

// Blocks until the pending question is answered; the caller reads InputState
// (and the typed-answer box for a typed answer).
void WaitAnswer(Game& g);

// A typed question's wait ended without an answer: the game is over, or
// nothing was entered in the box (the program stopped, or the window's close
// came during the wait).  A replay meets either as the "no" the recording
// holds for it, so every asker reads play and replay alike through this
// alone.  A close already pending when the question came is no reason: that
// question is answered as any other, and its answer recorded.
bool TypedAnswerMissing(const Game& g);

// What a wait for an answer shows first: the map around the player as it
// stands now.  A replay meeting the answer to a question it never asked (one
// only play shows) brings the map up to date the same way.
void ShowMapForAnswer(Game& g);

// How a yes/no question ended.  NoAnswer: nobody answered it, because the game
// was already over (nothing is asked then) or the window was closed during the
// wait.  InputState alone reads both as "no", which turned a finished game
// into one that asks whether to save.
enum class Reply { Yes, No, NoAnswer };

// Prints the question as a yes/no message (flag 16 added, flag 2 dropped so
// the question is always asked) and says how it ended.
Reply AskYesNo(Game& g, const std::string& question, Long flags = 0);

// A replay's pause: Int(DemoSpeed x base) milliseconds, never negative and
// never past a Long.
Long ReplayPause(Single speed, double base);

// Ends the replay of a recording: prints the message (flags 0), re-seeds the
// generator from the time of day, clears the speed caption, sets DemoMode 3
// and closes the recording; a game that is over stays over, any other answer
// state goes back to idle.  The game goes on as the viewer's own.
void EndReplay(Game& g, const std::string& message);

// The texts the replay ends with.
inline constexpr const char* kReplayEnded = "Демка закончилась.";
inline constexpr const char* kReplayDamaged = "|rОшибка в демке! |qОстанов ";

}  // namespace mv
