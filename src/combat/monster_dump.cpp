// The statistics dump of the debugging keys.
#include <cmath>
#include <cstdio>
#include <string>

#include "combat/monster.h"
#include "core/game.h"
#include "platform/text.h"

namespace mv {

namespace {
// The damage types as the character sheet labels them.
constexpr const char* kDamageCaptions[11] = {"",      "Рубящее", "Колющее",       "Дробящее", "Чистая Магия", "Огонь",
                                             "Холод", "Электричество", "Кислота", "Святая Магия", "Чёрная Магия"};

// A type outside 0..10 gives an empty caption instead of an index past the table.
std::string Caption(int type) { return (type >= 0 && type <= 10) ? kDamageCaptions[type] : ""; }

// A number with at most two decimals, as plain as it can be written.
std::string Decimal2(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  // The format leaves two decimals, so stripping zeros stops at the point and cannot eat the whole
  // part: "2.50" becomes "2.5", and "10.00" becomes "10." and then "10". A tiny negative ends as
  // "-0" and is written as "0".
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}
}  // namespace

// Collects the whole sheet as lines first, then converts and appends it to the file in one call.
void Monster::Preved() {
  Game& g = *game_;
  const std::string rule(55, '-');
  std::vector<std::string> lines;
  auto n = [](long v) { return std::to_string(v); };
  lines.push_back(rule);
  lines.push_back(Name(1, 0) + " " + n(UnikTip) + " " + n(Ind));
  lines.push_back(rule);
  lines.push_back("HP " + n(HP()) + "(" + n(HPMax()) + ")");
  lines.push_back("EV " + n(Evasion()) + "   Щит " + n(Shield()));
  lines.push_back("Скорость " + n(Speed()));
  lines.push_back("Зрение " + n(LOS()));
  lines.emplace_back();
  for (int a = 0; a <= 7; ++a) lines.push_back(g.strings.Get(190 + a) + ": " + n(Atr(a)));
  lines.emplace_back();
  for (int t = 1; t <= 10; ++t) lines.push_back(Caption(t) + ": " + n(Res(t)));
  lines.emplace_back();
  for (int j = 1; j <= 6; ++j) lines.push_back(n(ResSpc(j)) + "% к " + g.strings.Get(385 + j));
  lines.emplace_back();
  for (Byte cw = 0; cw < kMonsterWeaponSlots; ++cw) {
    // The weapon getters below read the slot that CW selects, so it is set before any of them is
    // called.
    Weapon.CW = cw;
    lines.push_back("Оружие " + n(cw));
    lines.push_back("Тип " + n(Weapon.Tipe()) + ", Подтип " + n(Weapon.SubTipe()));
    lines.push_back("Tohit " + n(Weapon.ToHit()) + " (" + n(Weapon.ToHitNat()) + ")");
    lines.push_back("Скорость " + n(Weapon.Speed()));
    for (Byte c = 0; c < WeaponSlot::kComponents; ++c) {
      Integer lo = 0;
      Integer hi = 0;
      Byte type = 0;
      Weapon.Damage(c, lo, hi, type);
      lines.push_back(n(lo) + "-" + n(hi) + "  (" + Caption(type) + ")");
    }
    // A third of the rate, rounded to hundredths before printing: a rate of 5 gives 166.67, then
    // 167, then "1.67%".
    lines.push_back("Критический удар " + Decimal2(std::nearbyint(Weapon.CritRate() / 3.0 * 100.0) / 100.0) + "%");
    lines.emplace_back();
  }
  for (int s = 1; s <= kMonsterItemSlots; ++s) {
    const ItemRecord& item = Slots[static_cast<std::size_t>(s)];
    if (item.Kind > 0) {
      // The title is built from a copy, so marking it with Known 31 leaves the monster's own item
      // record as it was.
      g.items.CurItem = item;
      g.items.CurItem.Known = 31;
      lines.push_back(n(s) + ": " + ItemTitle(g, g.items.CurItem));
    } else {
      lines.push_back(n(s) + ": ниичаво");
    }
  }
  lines.push_back(rule);
  lines.emplace_back();
  lines.emplace_back();
  std::string out;
  for (const std::string& l : lines) out += text::ToCp1251(l) + "\r\n";
  g.folder.Append("ПРЕВЕД.txt", out);
}

}  // namespace mv
