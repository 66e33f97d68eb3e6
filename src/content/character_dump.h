#pragma once
// The character dump <Name>.txt: a plain-text report of the character at the
// end of its game, written while the score's terms are added up.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace mv {

struct Game;

// The names the dump gives damage types 1..10, special resistances 1..6 and
// equipment slots 1..15, as the character sheet and the inventory label them.
inline constexpr std::array<std::string_view, 10> kDamageTypeNames{
    "Рубящее", "Колющее", "Дробящее", "Чистая Магия", "Огонь", "Холод", "Электричество", "Кислота",
    "Святая Магия", "Чёрная Магия"};
inline constexpr std::array<std::string_view, 6> kSpecialResNames{"Яд",           "Паралич",     "Замедление",
                                                                  "Замешательство", "Высасывание", "Слепота"};
inline constexpr std::array<std::string_view, 15> kEquipSlotNames{
    "Шлем",          "Амулет",       "Броня",   "Пояс",     "Плащ",        "Правая Рука", "Левая Рука",
    "Правое кольцо", "Левое Кольцо", "Браслет", "Перчатки", "Ботинки",     "Дальний Бой", "Стрелы",
    "Предмет"};

struct DumpResult {
  std::string head;            // the head line (uncut)
  std::vector<std::string> lines;  // every line of the file, without line ends
  std::vector<double> terms;   // the score terms, in the order they were added
  Single score = 0.0f;         // start, terms, quest bonus and quit rule
  long long total = 0;         // the score rounded down: the total line's number
  // The file: Windows-1251, every line ended by CR LF.
  std::string Bytes() const;
};

// The dump of the character as the game stands, and its score.  Like the
// end of a game it leaves the attack object on its launcher slot and the
// inventory filter cleared.  Writes nothing.
DumpResult CharacterDump(Game& g);
// "<Name>.txt", the name without trailing blanks; "" for a name that cannot
// name a file (1 to 20 letters, digits, blanks and hyphens, as a new
// character's name is).
std::string DumpFileName(const Game& g);

}  // namespace mv
