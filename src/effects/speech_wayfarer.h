#pragma once
// What the traveller of the town says: his greetings and what he knows of
// the land around Геладан, of the boy Kavi and of Джозеф Корвин.
#include <array>
#include <string_view>

#include "effects/talk.h"

namespace mv::speech {

extern const std::array<SpeechLine, 4> kWayfarerFirst;  // after the name and " говорит: "
extern const std::array<SpeechLine, 1> kWayfarerAgain;  // likewise, before the exchange

// The answer list's keywords.
inline constexpr std::string_view kAskSurroundings = "окрестности";
inline constexpr std::array<std::string_view, 4> kAskPlaces = {"Мухоморово", "Деланский лес", "горный перевал",
                                                               "гробница Ар'Кхамета"};
inline constexpr std::string_view kAskCorvin = "Джозеф Корвин";
inline constexpr std::string_view kAskKavi = "Кави";

extern const std::array<SpeechLine, 5> kWayfarerKavi;
// The surroundings: the roads, then the necromancer's house once its quest
// is open, then the end.
extern const std::array<SpeechLine, 3> kWayfarerRoads;
extern const std::array<SpeechLine, 3> kWayfarerStrangeHouse;
extern const std::array<SpeechLine, 1> kWayfarerThatsAll;
extern const std::array<SpeechLine, 5> kWayfarerTombShort;  // the bracelet not yet asked for
extern const std::array<SpeechLine, 18> kWayfarerTombLong;
extern const std::array<SpeechLine, 3> kWayfarerVillage;
extern const std::array<SpeechLine, 2> kWayfarerForest;
extern const std::array<SpeechLine, 3> kWayfarerPass;
extern const std::array<SpeechLine, 14> kWayfarerCorvin;

}  // namespace mv::speech
