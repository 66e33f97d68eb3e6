#pragma once
// The end of a game that was not saved: the epitaph of how and where it
// ended, the head line naming the character, the score, the character dump
// and the high-score entry.
#include <string>
#include <string_view>

#include "platform/types.h"

namespace mv {

struct Game;

inline constexpr Integer kCauseQuit = 1;
inline constexpr Integer kCausePoison = 3;
inline constexpr Integer kCauseVictory = 241;

// The score a game starts from: -31, or 69 for the won game.
inline constexpr Single kScoreStart = -31.0f;
inline constexpr Single kScoreStartVictory = 69.0f;
// A game quit below this many points scores nothing.
inline constexpr long long kQuitScoreFloor = 60;
// Each finished journal quest adds this much.
inline constexpr Single kQuestBonus = 20.0f;
inline constexpr Integer kQuestDone = 100;

// The epitaph of a cause with its gender markers still in: the killer K
// and the poisoner as the fields hold them (trailing blanks are removed here).
std::string EpitaphTemplate(Integer deathCause, std::string_view killerName, std::string_view poisonerName);
// The four gender markers replaced, in their fixed order: Gender 0 is male.
std::string ApplyGender(std::string_view text, Byte gender);
// The place of the end by K = branch * 100 + depth; "" for a place without text.
std::string PlaceText(Integer branch, Integer depth);
// The whole epitaph of the game as it stands: cause, gender, place.
std::string Epitaph(const Game& g);
// Name, race, class, level and epitaph: the high-score line (uncut) and the
// dump's first line.
std::string HeadLine(const Game& g);

// The score's start for the game's cause.
Single ScoreStart(const Game& g);
// score := Single(score + term), the term worked out in double.
Single AddTerm(Single score, double term);
// The quest bonus and the quit rule applied to the sum of the terms.
Single FinishScore(const Game& g, Single score);
// The whole part of a score (rounded down), safe for any Single.
long long WholeScore(Single score);

// The end-of-game record: the dump <Name>.txt and the high-score entry.
// Failures are told in a message box titled "Конец игры"; the unloading
// goes on after them.
void WriteFinalRecord(Game& g);

}  // namespace mv
