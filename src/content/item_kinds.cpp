/*
 * Fills the table of item kinds from the data file and gives potions, scrolls, amulets, rings and
 * wands their look for this game. LoadItemKinds decodes the records and then calls
 * DrawAppearances, which picks a number for each kind that has a pool and stores it in the kind.
 * SetLook turns such a number into unidentified names and, outside the scrolls, a tile.
 * ApplyAppearance repeats that last step from the stored number, without a new draw.
 */
#include "content/item_kinds.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/game.h"
#include "core/random.h"
#include "platform/binio.h"
#include "platform/text.h"

namespace mv {

namespace {

constexpr const char* kItemsFile = "Items.dat";
constexpr std::size_t kNameWidth = 30;

// The pool a loaded game rebuilds a kind's look from: its class and slot.
AppearancePool PoolOfClass(const ItemKind& k) {
  // DrawAppearances takes the pool from the kind's number instead. Both must agree for a kind, or
  // a loaded game would show another look than the one drawn.
  switch (k.ItemClass) {
    case kClassPotion: return AppearancePool::Potion;
    case kClassScroll: return AppearancePool::Scroll;
    case kClassWand: return AppearancePool::Wand;
    case kClassJewel:
      if (k.Slot == kSlotAmulet) return AppearancePool::Amulet;
      if (k.Slot == kSlotRing) return AppearancePool::Ring;
      return AppearancePool::None;
    default: return AppearancePool::None;
  }
}

// The decimal tile number of a tile entry; false when the entry holds none.
bool ParseTile(const std::string& s, Integer& out) {
  const std::string t = text::Trim(s);
  int v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole trimmed entry must be a number that fits Integer: "12" passes, while "12a", a blank
  // entry and 40000 are refused and leave `out` untouched.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || v < 0 || v > 32767) return false;
  out = static_cast<Integer>(v);
  return true;
}

// Keeps the composed names within the 30 characters that the ItemKind name fields allow.
std::string Cut(const std::string& s) { return text::Left(s, kNameWidth); }

void SetLook(Game& g, ItemKind& k, AppearancePool pool, int n) {
  if (n < 1 || n > kAppearanceCount) return;
  const StringTable& st = g.strings;
  if (pool == AppearancePool::Scroll) {
    // The first letter is a Latin c, as the game has always written it.
    const std::string title = "\"" + st.Get(1300 + n) + "\"";
    k.UnidName1 = Cut("cвиток " + title);
    k.UnidName5 = Cut("cвитков " + title);
    k.UnidName2 = Cut("cвитка " + title);
    // Scrolls share one look, so their tiles stay as they were decoded.
    return;
  }
  int base = 0;
  const char *one = "", *five = "", *two = "";
  switch (pool) {
    case AppearancePool::Potion: base = 998; one = " зелье"; five = " зелий"; two = " зелья"; break;
    case AppearancePool::Amulet: base = 1398; one = " амулет"; five = " амулетов"; two = " амулета"; break;
    case AppearancePool::Ring: base = 1698; one = " кольцо"; five = " колец"; two = " кольца"; break;
    case AppearancePool::Wand: base = 1998; one = " жезл"; five = " жезлов"; two = " жезла"; break;
    default: return;
  }
  // Each look takes three strings in a row: nominative, genitive, tile. Potion look 1 reads 1001,
  // 1002 and 1003, and look 50 reads 1148 to 1150; that is why each base lies 3 below its first
  // string.
  const std::string& nominative = st.Get(base + 3 * n);
  const std::string& genitive = st.Get(base + 1 + 3 * n);
  k.UnidName1 = Cut(nominative + one);
  k.UnidName5 = Cut(genitive + five);
  k.UnidName2 = Cut(genitive + two);
  Integer tile = 0;
  // An entry that is no valid tile number leaves both tiles of the kind unchanged, though the
  // names are already set.
  if (ParseTile(st.Get(base + 2 + 3 * n), tile)) {
    k.Tile = tile;
    k.UnidTile = tile;
  }
}

}  // namespace

const ItemKind& ItemsState::Kind(int k) const {
  // Static, so the reference handed out for a bad number stays valid after the call.
  static const ItemKind kNone{};
  if (k < 1 || k > kItemKindCount) return kNone;
  return ItemKindTable[static_cast<std::size_t>(k)];
}

void DrawAppearances(Game& g) {
  constexpr std::size_t kPools = 6;
  // Indexed by the AppearancePool value, so list 0, for None, stays empty. A new pool needs kPools
  // raised with it.
  std::array<IntList, kPools> pools;
  for (std::size_t p = 1; p < kPools; ++p)
    for (int n = 1; n <= kAppearanceCount; ++n) pools[p].Append(static_cast<Integer>(n));
  IntList noWeights;
  for (int k = 1; k <= kItemKindCount; ++k) {
    const AppearancePool pool = PoolOfKind(k);
    if (pool == AppearancePool::None) continue;
    const Integer n = WeightedPick(g, pools[static_cast<std::size_t>(pool)], noWeights, -1);
    ItemKind& kind = g.items.ItemKindTable[static_cast<std::size_t>(k)];
    // Stored so that ApplyAppearance can rebuild the same look later; 1..50 fits a Byte.
    kind.Appearance = static_cast<Byte>(n);
    SetLook(g, kind, pool, n);
  }
}

void ApplyAppearance(Game& g, int k) {
  if (k < 1 || k > kItemKindCount) return;
  ItemKind& kind = g.items.ItemKindTable[static_cast<std::size_t>(k)];
  // An Appearance of 0 marks a kind without a drawn look, whose names must stay as they are.
  if (kind.Appearance < 1 || kind.Appearance > kAppearanceCount) return;
  SetLook(g, kind, PoolOfClass(kind), kind.Appearance);
}

bool LoadItemKinds(Game& g) {
  const auto bytes = g.folder.ReadAll(kItemsFile);
  const std::size_t need = static_cast<std::size_t>(kItemKindCount) * kItemKindRecordSize;
  // The size is checked before the table is touched: 283 records of 400 bytes need 113200. Bytes
  // beyond that are ignored.
  if (!bytes || bytes->size() < need) {
    const std::string what = !bytes ? " не найден." : " повреждён: в нём меньше " + std::to_string(kItemKindCount) +
                                                          " записей.";
    g.frontend.MessageBox("Файл " + std::string(kItemsFile) + what, "Ошибка данных", forms::BoxButtons::Ok,
                          forms::BoxIcon::Error);
    return false;
  }
  const std::string_view all(*bytes);
  for (int k = 1; k <= kItemKindCount; ++k) {
    // Kinds count from 1 but records from 0, so kind 1 starts at byte 0 and kind 283 at 112800.
    const std::size_t at = static_cast<std::size_t>(k - 1) * kItemKindRecordSize;
    g.items.ItemKindTable[static_cast<std::size_t>(k)] = DecodeItemKind(all.substr(at, kItemKindRecordSize));
  }
  // Must follow the loop, because decoding replaces the whole ItemKind and would wipe out looks
  // set earlier.
  DrawAppearances(g);
  return true;
}

}  // namespace mv
