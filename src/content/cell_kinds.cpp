#include "content/cell_kinds.h"

namespace mv {
namespace {

struct Row {
  int code;
  Integer tile;
  Integer blocksSight;
  Byte solidity;
  Long colour;
};

// Display names live in the string table (terrain 270 + code, features 200 + code);
// they are repeated here only so a reader can tell the rows apart.
constexpr Row kTerrainRows[] = {
    {1, 2, 1, 3, Rgb(86, 86, 86)},        // Каменная стена
    {2, 53, 1, 3, Rgb(86, 86, 86)},       // Каменная стена
    {3, 54, 1, 3, Rgb(86, 86, 86)},       // Каменная стена
    {4, 55, 1, 3, Rgb(60, 120, 60)},      // Заросшая мхом стена
    {5, 50, 1, 3, Rgb(160, 160, 160)},    // Мраморная стена
    {6, 57, 1, 3, Rgb(120, 120, 60)},     // Орнаментальная стена
    {7, 48, 1, 3, Rgb(160, 130, 0)},      // Песок и глина
    {8, 3, 1, 3, Rgb(85, 85, 120)},       // Металлическая стена
    {9, 58, 1, 3, Rgb(170, 100, 80)},     // Деревянная стена
    {10, 51, 1, 3, Rgb(105, 105, 105)},   // Скалы
    {20, 0, 0, 0, Rgb(0, 0, 0)},          // ы
    {21, 4, 0, 0, Rgb(190, 190, 190)},    // Каменный пол
    {22, 62, 0, 0, Rgb(190, 190, 190)},   // Каменный пол
    {23, 60, 0, 0, Rgb(190, 190, 190)},   // Каменный пол
    {24, 49, 0, 0, Rgb(240, 240, 240)},   // Мраморный пол
    {25, 63, 0, 0, Rgb(200, 180, 140)},   // Орнаментальный пол
    {26, 59, 0, 0, Rgb(220, 200, 80)},    // Деревянный пол
    {27, 61, 0, 0, Rgb(200, 120, 0)},     // Земля
    {28, 7, 0, 0, Rgb(0, 200, 0)},        // Трава
    {29, 10, 0, 0, Rgb(215, 215, 0)},     // Песок
    {30, 11, 0, 0, Rgb(230, 120, 0)},     // Грунтовая дорога
    {31, 56, 0, 0, Rgb(0, 175, 0)},       // Высокая трава
    {32, 52, 0, 0, Rgb(130, 170, 0)},     // Трясина
    {33, 127, 0, 0, Rgb(225, 225, 225)},  // Снег
    {41, 5, 0, 1, Rgb(0, 0, 255)},        // Вода
    {42, 5, 0, 3, Rgb(0, 0, 255)},        // Вода
    {54, 51, 1, 0, Rgb(105, 105, 105)},   // ы
    {55, 51, 1, 3, Rgb(105, 105, 105)},   // Не пинай меня!
    {56, 7, 0, 0, Rgb(0, 200, 0)},        // Равнины
    {57, 118, 0, 0, Rgb(0, 140, 0)},      // Лес
    {58, 119, 0, 0, Rgb(200, 200, 0)},    // Холмы
    {59, 117, 0, 3, Rgb(140, 120, 60)},   // Горы
    {60, 112, 0, 3, Rgb(200, 200, 220)},  // Покрытые снегом горы
    {61, 10, 0, 0, Rgb(250, 250, 0)},     // Пустыня
    {62, 52, 0, 0, Rgb(130, 170, 0)},     // Болото
    {63, 113, 0, 0, Rgb(0, 255, 255)},    // Пещера
    {64, 114, 0, 0, Rgb(0, 255, 255)},    // Деревня
    {65, 115, 0, 0, Rgb(0, 255, 255)},    // Городок
    {66, 116, 0, 0, Rgb(0, 255, 255)},    // Вход в рощу
    {67, 120, 0, 0, Rgb(0, 255, 255)},    // Склеп
    {68, 121, 0, 0, Rgb(0, 255, 255)},    // Муравьиная нора
    {69, 122, 0, 0, Rgb(0, 255, 255)},    // Развалины на болоте
};

// Codes -7..-1 are the hidden and technical features; they have no names.
constexpr Row kFeatureRows[] = {
    {-7, 0, 0, 0, Rgb(255, 0, 0)},       // herb bed
    {-6, 0, 0, 0, Rgb(255, 0, 0)},       // sign
    {-5, 78, 0, 0, Rgb(255, 0, 0)},      // world-map entrance
    {-4, 78, 0, 3, Rgb(255, 0, 0)},      // edge exit
    {-3, 78, 0, 0, Rgb(255, 0, 0)},      // hidden trap
    {-2, 0, 0, 0, Rgb(255, 0, 0)},       // hidden wall cache
    {-1, 0, 0, 0, Rgb(255, 0, 0)},       // secret door
    {1, 12, 1, 3, Rgb(160, 80, 0)},      // Закрытая дверь
    {2, 14, 0, 0, Rgb(160, 80, 0)},      // Открытая дверь
    {3, 16, 0, 2, Rgb(0, 150, 0)},       // Дерево
    {4, 18, 0, 2, Rgb(0, 150, 0)},       // Дерево
    {5, 20, 0, 2, Rgb(0, 150, 0)},       // Дерево
    {6, 22, 0, 2, Rgb(0, 150, 0)},       // Дерево
    {7, 24, 0, 2, Rgb(0, 150, 0)},       // Мёртвое дерево
    {8, 26, 0, 2, Rgb(0, 150, 0)},       // Кактус
    {9, 28, 0, 2, Rgb(0, 150, 0)},       // Пальма
    {10, 80, 0, 0, Rgb(0, 255, 255)},    // Тайник в стене
    {11, 82, 0, 0, Rgb(0, 255, 255)},    // Сундук
    {12, 84, 0, 0, Rgb(255, 255, 70)},   // Лестница вниз
    {13, 86, 0, 0, Rgb(0, 0, 255)},      // Лестница наверх
    {14, 88, 0, 0, Rgb(255, 255, 70)},   // Лестница вниз
    {15, 90, 0, 0, Rgb(0, 0, 255)},      // Лестница наверх
    {16, 94, 0, 0, Rgb(255, 0, 255)},    // Замаскированные грабли
    {17, 96, 0, 0, Rgb(255, 0, 255)},    // Огненная ловушка
    {18, 98, 0, 0, Rgb(255, 0, 255)},    // Колья
    {19, 100, 0, 0, Rgb(255, 0, 255)},   // Падающий булыжник
    {20, 102, 0, 0, Rgb(255, 0, 255)},   // Ловушка с дротиком
    {21, 104, 0, 0, Rgb(255, 0, 255)},   // Газовая ловушка
    {22, 106, 0, 0, Rgb(255, 0, 255)},   // Телепортационная ловушка
    {32, 108, 0, 0, Rgb(0, 255, 0)},     // Растение
    {33, 110, 0, 0, Rgb(200, 255, 0)},   // Завядшее растение
    {34, 92, 0, 2, Rgb(180, 120, 0)},    // Деревянный забор
    {35, 123, 0, 0, Rgb(255, 0, 255)},   // Труп
    {36, 125, 1, 3, Rgb(255, 0, 255)},   // Портал
    {37, 5, 0, 1, Rgb(0, 0, 255)},       // ЙА СУНДУЧОГ!!!
    {38, 134, 0, 2, Rgb(0, 150, 0)},     // Яблоня
};

static_assert(std::size(kTerrainRows) == 42, "every terrain row of the table");
static_assert(std::size(kFeatureRows) == 36, "every feature row of the table");

// True when the rows are in ascending code order inside First..Last, so no code
// is listed twice or falls outside the table.
template <int First, int Last, std::size_t N>
constexpr bool RowsInOrder(const Row (&rows)[N]) {
  int last = First - 1;
  for (const Row& r : rows) {
    if (r.code <= last || r.code > Last) return false;
    last = r.code;
  }
  return true;
}
static_assert(RowsInOrder<kTerrainFirst, kTerrainLast>(kTerrainRows));
static_assert(RowsInOrder<kFeatureFirst, kFeatureLast>(kFeatureRows));

template <typename Table, std::size_t N>
constexpr Table Build(const Row (&rows)[N]) {
  std::array<CellKind, Table::kSize> kinds{};
  for (const Row& r : rows)
    kinds[static_cast<std::size_t>(r.code - Table::kFirst)] = CellKind{r.tile, r.blocksSight, r.solidity, r.colour};
  return Table(kinds);
}

constexpr TerrainKinds kTerrainKinds = Build<TerrainKinds>(kTerrainRows);
constexpr FeatureKinds kFeatureKinds = Build<FeatureKinds>(kFeatureRows);

static_assert(kTerrainKinds[1].BlocksSight == 1 && kTerrainKinds[1].Solidity == 3);
static_assert(kTerrainKinds[21].BlocksSight == 0 && kTerrainKinds[21].Solidity == 0);
static_assert(kTerrainKinds[11].Tile == 0 && kTerrainKinds[70].Tile == 0);
static_assert(kFeatureKinds[kFeatureClosedDoor].BlocksSight == 1 && kFeatureKinds[kFeatureClosedDoor].Solidity == 3);
static_assert(kFeatureKinds[0].Tile == 0 && kFeatureKinds[25].Tile == 0);

}  // namespace

const TerrainKinds& DefaultTerrainKinds() { return kTerrainKinds; }
const FeatureKinds& DefaultFeatureKinds() { return kFeatureKinds; }

}  // namespace mv
