#pragma once
// What the quest givers of the village and the town say: the mad old man and
// the ghost he turns into, the goblin chief, the hunter and the landowner.
// Every line carries its own quote marks where it is spoken; narration has
// none.  Flags 2 wait for the more-prompt between the lines of one speech.
#include <array>
#include <string_view>

#include "effects/talk.h"

namespace mv::speech {

// ---- The old man (Чупакабра) ----
inline constexpr std::string_view kOldManLead = " шипит: ";  // once he knows the treasure is gone
extern const std::array<SpeechLine, 1> kOldManHissed;
extern const std::array<SpeechLine, 1> kOldManHostile;
// The treasure found: before he changes, and the ghost after.
extern const std::array<SpeechLine, 5> kOldManFound;
extern const std::array<SpeechLine, 3> kGhostRises;
// The draw's speeches, c = Int(LuckRnd x 11).
extern const std::array<SpeechLine, 8> kTreasureStory;   // c 0..2, nothing told yet
extern const std::array<SpeechLine, 3> kTreasureAgain;   // c 0..2, told before
extern const std::array<SpeechLine, 1> kOldManChalk;     // 3
extern const std::array<SpeechLine, 2> kOldManElephants; // 4
extern const std::array<SpeechLine, 1> kOldManScared;    // 5
extern const std::array<SpeechLine, 2> kOldManEggplant;  // 6
extern const std::array<SpeechLine, 1> kOldManHums;      // 7
extern const std::array<SpeechLine, 1> kOldManBegone;    // 8
extern const std::array<SpeechLine, 1> kOldManMoose;     // 9
extern const std::array<SpeechLine, 1> kOldManMischief;  // 10

// ---- The goblin chief ----
inline constexpr std::string_view kChiefGlad = " радостно кричит: ";
extern const std::array<SpeechLine, 5> kChiefHiding;   // the witch's task given
extern const std::array<SpeechLine, 4> kChiefThanks;   // the witch dead: the gift follows
extern const std::array<SpeechLine, 1> kChiefAfraid;   // the witch alive
extern const std::array<SpeechLine, 3> kChiefThanksAgain;

// ---- The hunter (Каргуд) ----
inline constexpr std::string_view kHunterCurses = ", не замечая тебя, ругается: ";
extern const std::array<SpeechLine, 10> kHunterRequest;  // the catacombs' task given
extern const std::array<SpeechLine, 5> kHunterThanks;
extern const std::array<SpeechLine, 1> kHunterWaiting;
extern const std::array<SpeechLine, 1> kHunterFollowing;
extern const std::array<SpeechLine, 1> kHunterOffer;  // before the exchange
extern const std::array<SpeechLine, 1> kHunterJoins;  // "*гоблин*"
extern const std::array<SpeechLine, 1> kHunterNever;  // any other answer
inline constexpr std::string_view kHunterNothing = "пока ничего";
inline constexpr std::string_view kHunterGoblins = "Пошли гоблинов убивать.";

// ---- The landowner (Кычкыдум) ----
inline constexpr std::string_view kLandownerSneers = " смотрит на тебя с презрением и ругается.";
extern const std::array<SpeechLine, 1> kLandownerHostile;
extern const std::array<SpeechLine, 9> kLandownerTask;  // after the sneer
extern const std::array<SpeechLine, 2> kLandownerPays;
extern const std::array<SpeechLine, 1> kLandownerNoBracelet;
extern const std::array<SpeechLine, 1> kLandownerDone;

}  // namespace mv::speech
