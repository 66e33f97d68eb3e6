/*
 * Fills the game's tables of monster kinds and uniques from their two data files, or refuses them
 * with a message box. Each file must have exactly the expected length; its records are then
 * decoded one by one and checked for values that other code could not work with. Checks report by
 * text: an empty string means no problem, and the first other string becomes part of the message.
 * Both files are read into local tables, which replace the game's only after the second has
 * passed.
 */
#include "combat/monster_tables.h"

#include "content/item_kinds.h"
#include "core/game.h"

namespace mv {
namespace {

// "поле Name = value вне пределов lo..hi", or "" when the value lies within.
std::string Outside(const std::string& name, long value, long lo, long hi) {
  if (value >= lo && value <= hi) return "";
  return "поле " + name + " = " + std::to_string(value) + " вне пределов " + std::to_string(lo) + ".." +
         std::to_string(hi);
}

std::string GearProblem(const GearEntry& e, const std::string& name) {
  // Kind 0 passes, since it stands for a random item.
  if (std::string p = Outside(name + ".Kind", e.Kind, 0, kItemKindCount); !p.empty()) return p;
  return Outside(name + ".ClassCode", e.ClassCode, 0, 24);
}

// An attack that can be chosen must cost energy, or its monster never ends its turn.
std::string AttackProblem(const MonsterAttack& a, const std::string& name) {
  return a.Weight > 0 ? Outside(name + ".Speed", a.Speed, 1, 32767) : "";
}

// The arguments are all built before the call, so their order decides only which problem is
// reported when there are several.
std::string FirstOf(std::initializer_list<std::string> problems) {
  for (const std::string& p : problems) {
    if (!p.empty()) return p;
  }
  return "";
}

// The result is false in every case, so a caller can show the message and fail in a single return
// statement.
bool Refuse(Game& g, const std::string& file, const std::string& what) {
  g.frontend.MessageBox("Файл " + file + " " + what, "Ошибка данных", forms::BoxButtons::Ok, forms::BoxIcon::Error);
  return false;
}

// Reads one file of `count` records into `table` (element 0 left as "none").
template <class T, class DecodeFn, class CheckFn>
bool ReadTable(Game& g, const char* file, std::size_t size, int count, std::vector<T>& table, DecodeFn decode,
               CheckFn check) {
  const auto bytes = g.folder.ReadAll(file);
  if (!bytes) return Refuse(g, file, "не найден.");
  const std::size_t need = size * static_cast<std::size_t>(count);
  // A file that is too long is refused as well. Monsters.dat must hold 108 * 2282 = 246456 bytes
  // and Uniks.dat 52 * 357 = 18564.
  if (bytes->size() != need) {
    return Refuse(g, file, "повреждён: в нём " + std::to_string(bytes->size()) + " байт, а должно быть " +
                               std::to_string(need) + ".");
  }
  table.assign(static_cast<std::size_t>(count) + 1, T{});
  const std::string_view all(*bytes);
  for (int n = 1; n <= count; ++n) {
    T& rec = table[static_cast<std::size_t>(n)];
    // Records are numbered from 1 but lie from offset 0, so kind 3 starts at byte 4564.
    rec = decode(all.substr(static_cast<std::size_t>(n - 1) * size, size));
    if (const std::string p = check(rec); !p.empty()) {
      return Refuse(g, file, "повреждён: запись " + std::to_string(n) + ", " + p + ".");
    }
  }
  return true;
}

}  // namespace

std::string MonsterKindProblem(const MonsterKind& k) {
  // The three references to other kinds may be 0 for none, but MoveEC must be at least 1.
  std::string p = FirstOf({Outside("Image", k.Image, 0, kLastMonsterImage), Outside("Gender", k.Gender, 0, 3),
                           Outside("ArmourWord", k.ArmourWord, 0, 8), Outside("MoveEC", k.MoveEC, 1, 32767),
                           Outside("AltKind", k.AltKind, 0, kMonsterKindCount),
                           Outside("FollowerKind", k.FollowerKind, 0, kMonsterKindCount),
                           Outside("MountKind", k.MountKind, 0, kMonsterKindCount)});
  // Attacks are chosen up to the first of weight 0.
  for (std::size_t a = 1; p.empty() && a <= 8 && k.Attacks[a].Weight > 0; ++a) {
    p = AttackProblem(k.Attacks[a], "Attacks(" + std::to_string(a) + ")");
  }
  // The test of p.empty() in both loop heads stops at the first bad entry and keeps its text from
  // being overwritten.
  for (std::size_t s = 1; p.empty() && s <= kGearSlots; ++s) {
    for (std::size_t a = 1; p.empty() && a <= kGearAlternatives; ++a) {
      p = GearProblem(k.Equipment[s][a], "Equipment(" + std::to_string(s) + ", " + std::to_string(a) + ")");
    }
  }
  return p;
}

std::string UniqueKindProblem(const UniqueKind& u) {
  // Unlike the references inside a kind, BaseKind may not be 0.
  std::string p = FirstOf({Outside("BaseKind", u.BaseKind, 1, kMonsterKindCount),
                           Outside("ReplaceAttack", u.ReplaceAttack, 0, 8),
                           Outside("Image", u.Image, 0, kLastMonsterImage)});
  // With Tipe 0 there is no special attack, so its Speed is not looked at.
  if (p.empty() && u.SpecialAttack.Tipe > 0) p = AttackProblem(u.SpecialAttack, "SpecialAttack");
  for (std::size_t i = 1; p.empty() && i <= 10; ++i) p = GearProblem(u.Items[i], "Items(" + std::to_string(i) + ")");
  return p;
}

bool LoadMonsterTables(Game& g) {
  // Into new tables first: a refused file changes nothing.
  std::vector<MonsterKind> kinds;
  std::vector<UniqueKind> uniques;
  // If the first file is refused the second is not read, so at most one message appears.
  if (!ReadTable(g, kMonstersFile, kMonsterKindSize, kMonsterKindCount, kinds, DecodeMonsterKind, MonsterKindProblem) ||
      !ReadTable(g, kUniquesFile, kUniqueKindSize, kUniqueCount, uniques, DecodeUniqueKind, UniqueKindProblem)) {
    return false;
  }
  g.content.MonsterKinds.kinds = std::move(kinds);
  g.content.Uniques.uniques = std::move(uniques);
  return true;
}

}  // namespace mv
