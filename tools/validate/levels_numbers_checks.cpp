// The monster kinds, uniques, item kinds and affixes that the builders of the
// settlements and the dungeons, and the scripts run on entering them, name by
// number: each must be there in the built content, or a level is built with
// a hole in it.
#include <cstdint>
#include <string>

#include "checks.h"
#include "monsters_content.h"
#include "platform/text.h"

namespace mv::validate {
namespace {

constexpr int kLevelKinds[] = {1, 2, 8, 9, 11, 12, 19, 20, 22, 23, 24, 27, 32, 34, 36, 41, 63};
constexpr int kLevelUniques[] = {15, 17, 18, 19, 20, 21, 25, 33, 35, 36, 37, 38};
constexpr int kLevelItems[] = {3, 17, 49, 66, 117, 134, 135, 136, 142, 158};

// The village's fixed goods give item 3 this prefix and suffix.
constexpr int kAffixedItem = 3;
constexpr int kFixedPrefix = 24;
constexpr int kFixedSuffix = 41;
constexpr std::size_t kAffixRecordSize = 117;
constexpr int kAffixListLength = 200;
constexpr Byte kSkillShield = 13;
constexpr Long kShieldSkillBit = Long{1} << 12;

bool Blank(const std::string& s) { return text::Trim(s).empty(); }

bool HasBit(Long mask, int bit) { return bit >= 0 && bit < 32 && (mask & (Long{1} << bit)) != 0; }

// A 32-bit field of an affix record: its slot mask at byte 2, its skill
// mask at byte 6 (after the level and weight bytes).
Long MaskAt(const std::string& record, std::size_t at) {
  unsigned long v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<unsigned long>(static_cast<unsigned char>(record[at + i])) << (8 * i);
  return static_cast<Long>(static_cast<std::uint32_t>(v));
}

}  // namespace

// Whether the game would put the affix on an item of kind k (its level aside).
bool AffixFits(const std::string& record, const ItemKind& k) {
  const Long slotMask = MaskAt(record, 2);
  const Long skillMask = MaskAt(record, 6);
  const bool slot = (k.ItemClass == kClassArmour && k.Skill == kSkillShield) ? (skillMask & kShieldSkillBit) != 0
                                                                             : HasBit(slotMask, k.Slot - 1);
  const bool skill = (k.ItemClass != kClassWeapon && k.ItemClass != kClassAmmo) || HasBit(skillMask, k.Skill - 1);
  return slot && skill;
}

// Affix n of the list starting at record `first`, when the list reaches it:
// the game's list ends at the first record of level 0.
const std::string* AffixRecord(const RecordFile& f, std::size_t first, int n) {
  for (int i = 0; i < n; ++i) {
    const std::size_t r = first + static_cast<std::size_t>(i);
    if (r > f.Count() || f.Record(r)[0] == 0) return nullptr;
  }
  return &f.Record(first + static_cast<std::size_t>(n - 1));
}

namespace {

void CheckAffix(Validator& v, const RecordFile& affixes, const ItemKind& item, std::size_t first, int n,
                const char* what) {
  const std::string* r = AffixRecord(affixes, first, n);
  const Location at{affixes.Name(), 0};
  if (r == nullptr) {
    v.Error(at, std::string(what) + " " + std::to_string(n) + ", which the village's fixed goods give item " +
                    std::to_string(kAffixedItem) + ", is not in its list");
  } else if (!AffixFits(*r, item)) {
    v.Error(at, std::string(what) + " " + std::to_string(n) + " does not fit item " + std::to_string(kAffixedItem));
  }
}

}  // namespace

void CheckLevelsNumbers(Validator& v) {
  const MonsterContent c = ReadMonsterContent(v);
  if (c.HasKinds()) {
    for (int k : kLevelKinds)
      if (Blank(c.Kind(k).Names[0])) v.Error(c.KindAt(k), "monster kind " + std::to_string(k) + ", which a level builder places, is empty");
  }
  if (c.HasUniques()) {
    for (int u : kLevelUniques) {
      const UniqueKind& U = c.Unique(u);
      if (Blank(U.SectionKey) || U.BaseKind < 1 || U.BaseKind > kMonsterKindCount ||
          (c.HasKinds() && Blank(c.Kind(U.BaseKind).Names[0]))) {
        v.Error(c.UniqueAt(u), "unique " + std::to_string(u) + ", which a level builder places, has no kind to stand on");
      }
    }
  }
  if (!c.HasItems()) return;
  const RecordFile* items = v.Records("Items.dat", kItemKindRecordSize);
  for (int n : kLevelItems) {
    if (!Blank(c.Item(n).Name1)) continue;
    v.Error(items ? items->Where(static_cast<std::size_t>(n)) : Location{"Items.dat", 0},
            "item kind " + std::to_string(n) + ", which a level builder makes, is empty");
  }
  if (const RecordFile* affixes = v.Records("Affixes.dat", kAffixRecordSize)) {
    const ItemKind& item = c.Item(kAffixedItem);
    CheckAffix(v, *affixes, item, 1, kFixedPrefix, "prefix");
    CheckAffix(v, *affixes, item, kAffixListLength + 1, kFixedSuffix, "suffix");
  }
}

}  // namespace mv::validate
