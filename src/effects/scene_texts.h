#pragma once
// The words of the story's scenes.
#include <array>
#include <string_view>

namespace mv::scene_text {

inline constexpr std::string_view kTombWallsFall =
    "|rНеожиданно стены комнаты опускаются, открывая скрытые комнаты с големами!";

// The mage's hall: the arrival, the question, the three keywords and the
// farewell.
extern const std::array<std::string_view, 6> kArakArrival;
inline constexpr std::string_view kArakQuestion = "Что сказать?";
inline constexpr std::string_view kAskWho = "Кто ты?";
inline constexpr std::string_view kAskWhat = "Что ты тут делаешь?";
inline constexpr std::string_view kAskDie = "Умри!";
inline constexpr std::string_view kAskMaster = "Кшадаарг";
extern const std::array<std::string_view, 2> kArakWho;
extern const std::array<std::string_view, 5> kArakWhat;
extern const std::array<std::string_view, 3> kArakMaster;
inline constexpr std::string_view kArakFarewell = "\"Ты, грязный червяк, не сможешь остановить меня!\"";
// A talk that never comes to "Умри!" is broken off.
inline constexpr std::string_view kArakBrokenOff = "|rМаг не дождался конца разговора: разговор прерван.";

// The necromancer's speech on first sight, and his return from the dead.
extern const std::array<std::string_view, 12> kCorvinSpeech;
inline constexpr std::string_view kCorvinVoid =
    "|v*В ПУСТОТУ Я ОБРАТИЛСЯ, ИЗ ПУСТОТЫ Я И ВОССТАНУ, ИБО МНЕ ПОДВЛАСТНА СУЩНОСТЬ*";
inline constexpr std::string_view kCorvinRises = "|yДжозеф Корвин воскресает!";

}  // namespace mv::scene_text
