/*
 * Holds the fixed lines spoken by the healer and the priest, and those about the tablet. The texts
 * sit in arrays private to this file, and each is exposed through one Speech constant that the
 * header declares. Lines with a price or an item name in them are kept in the header as separate
 * parts, so they do not appear here.
 */
#include "effects/speech_healers.h"

namespace mv::speech {

namespace {

constexpr SpeechLine kGreetingReader[] = {
    {"\"Приветствую тебя, странник! Зачем ты пришёл? Тебе нужно исцеление или ты хочешь купить зелья?\"", 2}};
// Adjacent literals join into one string, so this is a single line with a single flag.
constexpr SpeechLine kGreetingUnlettered[] = {
    {"\"Приветствую тебя, странник! Зачем ты пришёл? Тебе нужно исцеление или ты хочешь купить зелья? К тому же, я "
     "могу научить тебя грамоте.\"",
     2}};
constexpr SpeechLine kNotWounded[] = {{"\"Но ты не ранен!\"", 0}};
constexpr SpeechLine kCanRead[] = {{"\"Но ты и так умеешь читать!\"", 0}};

constexpr SpeechLine kChazor[] = {
    {"\"Чазор, Призрак Расколотого Камня. О нём мало что известно.\"", 2},
    {"\"Я знаю, что он был заключён в каком-то камне, который невозможно было разбить.\"", 2},
    {"\"Но однажды этот камень раскололся сам. Что было дальше, мне не известно.\"", 2},
    {"\"Я знаю одно - никаких сокровищ Чазора тут точно нет. Не слушай старика, иначе сам станешь таким.\"", 0},
};
constexpr SpeechLine kWitch[] = {
    {"\"В пещере на севере действительно живёт какая-то ведьма.\"", 2},
    {"\"Говоришь, она превратила гоблина в жабу?\"", 2},
    {"\"Насколько я знаю, такое проклятие легче всего снять, убив ведьму.\"", 0},
};

// Ends on flag 2 because the speech isn't over: the artefact's line, built around its name, comes
// between this and kAfter.
constexpr SpeechLine kBefore[] = {
    {"\"Да, я могу это прочитать.\"", 2},
    {"\"Хм, тут написано о том, что на юге Деланского леса есть труднопроходимая чащоба.\"", 2},
};
constexpr SpeechLine kAfter[] = {
    {"\"Он лежит в небольшой пещерке прямо в центре чащобы.\"", 2},
    {"\"Вход настолько хорошо спрятан, что его ещё никто не отыскал. Но, с помощью таблички, я могу показать тебе, "
     "где расположена чащоба.\"",
     2},
    {"\"Если хочешь, можешь попытаться завладеть артефактом. Хотя, в чащобе водятся далеко не дружелюбные звери...\"",
     2},
};

constexpr SpeechLine kFirstMeeting[] = {
    {"\"Приветствую тебя, сын мой! Что привело тебя в храм? Ты ищешь помощи?\"", 2},
    {"\"За скромное пожертвование храму я могу освятить твою воду или же опознать статус предмета.\"", 0},
};
constexpr SpeechLine kGreeting[] = {{"\"Приветствую тебя, сын мой! Что привело тебя в храм?\"", 2}};
constexpr SpeechLine kNoWater[] = {{"\"У тебя нету ни одной бутылки обычной воды!\"", 0}};

}  // namespace

// A constexpr object at namespace scope is private to its file unless it was declared extern
// earlier. The header's declarations do that, so a new speech needs one there as well, or other
// files won't link to it.
constexpr Speech kLekarGreetingReader{kGreetingReader};
constexpr Speech kLekarGreetingUnlettered{kGreetingUnlettered};
constexpr Speech kLekarNotWounded{kNotWounded};
constexpr Speech kLekarCanRead{kCanRead};
constexpr Speech kLekarChazor{kChazor};
constexpr Speech kLekarWitch{kWitch};
constexpr Speech kTabletBefore{kBefore};
constexpr Speech kTabletAfter{kAfter};
constexpr Speech kPriestFirstMeeting{kFirstMeeting};
constexpr Speech kPriestGreeting{kGreeting};
constexpr Speech kPriestNoWater{kNoWater};

}  // namespace mv::speech
