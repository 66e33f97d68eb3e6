/*
 * Supplies the small talk of goblins, the frog, villagers, the shopkeeper and the farmer as
 * constant tables. Band tables pair a rising number with a text that has no quote marks, while
 * SpeechLine texts carry their own.
 */
#include "effects/speech_simple.h"

namespace mv::speech {

// The row count is part of the type. A count larger than the rows given compiles and leaves empty
// rows at the end, so change both together.
const std::array<SpeechBand, 3> kGoblinFriendly{{
    {3, "Ааа! Моя очень сильный!"},
    {6, "Моя хороший охотник!"},
    {10, "Твоя моя не друг! Твоя скорее уходить!"},
}};

const std::array<SpeechBand, 4> kGoblinHostile{{
    {3, "Моя твоя убивать!"},
    {6, "Твоя умирать!"},
    {10, "Твоя вкусно пахнуть! Моя твоя жарить и сожрать!"},
    {12, "Моя очень страшный! Твоя лучше бежать!"},
}};

const std::array<SpeechLine, 1> kFrog{{{"\"Ква-Ква-Кваааа!\"", 0}}};

const std::array<SpeechBand, 5> kVillagerFriendly{{
    {3, "А ты не местный, да?"},
    {6, "Отстань от меня."},
    {7, "Лучше не разговаривай с Чупакаброй. Он совсем свихнулся."},
    {10, "В нашу деревню редко приходят гости. Что тебе тут понадобилось?"},
    {11, "Ты кто?"},
}};
const std::array<SpeechLine, 1> kVillagerHostile{{{"\"Умри!\"", 0}}};

const std::array<SpeechLine, 1> kShopkeeperFriendly{{{"\"Если у тебя есть деньги, лучше потратить их здесь!\"", 0}}};
const std::array<SpeechLine, 1> kShopkeeperHostile{{{"\"Ты гнусный воришка! Больше ты не будешь воровать!\"", 0}}};

const std::array<SpeechLine, 2> kFarmerGreeting{{
    {"\"Ааа, искатель приключений! Наверное, проголодался?\"", 2},
    {"\"Так вот, могу сказать, что у меня ты в любое время можешь купить буханку отборного хлеба.\"", 2},
}};

}  // namespace mv::speech
