#pragma once
// What the simple talkers say: the goblin, the frog, the villager, the
// shopkeeper and the farmer.  Lines chosen by a draw are bands of the drawn
// number; the texts of the bands are quoted by the talker, the other lines
// carry their own quote marks.
#include <array>
#include <string_view>

#include "effects/talk.h"

namespace mv::speech {

// The goblin: Int(LuckRnd x 11) when friendly, x 13 when not.
extern const std::array<SpeechBand, 3> kGoblinFriendly;
extern const std::array<SpeechBand, 4> kGoblinHostile;

// The frog, to everybody.
extern const std::array<SpeechLine, 1> kFrog;

// The villager: Int(LuckRnd x 12) when friendly.
extern const std::array<SpeechBand, 5> kVillagerFriendly;
extern const std::array<SpeechLine, 1> kVillagerHostile;

extern const std::array<SpeechLine, 1> kShopkeeperFriendly;
extern const std::array<SpeechLine, 1> kShopkeeperHostile;

// The farmer's greeting, his offer (the price goes between its two parts)
// and what he does when paid.
extern const std::array<SpeechLine, 2> kFarmerGreeting;
inline constexpr std::string_view kFarmerOfferStart = "\"Для тебя она будет стоить ";
inline constexpr std::string_view kFarmerOfferEnd = " золотых монет. Хочешь купить?\"";
inline constexpr std::string_view kFarmerHanded = " передал тебе буханки хлеба.";

}  // namespace mv::speech
