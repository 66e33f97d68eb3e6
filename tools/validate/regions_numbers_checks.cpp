// The content numbers that the builders of the tomb region, the wilds, the
// maze house and the pass name: a level built with a kind, unique or item
// kind the content lacks would hold an empty creature or thing.
#include <initializer_list>
#include <string>

#include "checks.h"
#include "monsters_content.h"
#include "platform/text.h"

namespace mv::validate {
namespace {

// Checks that the numbers in hand-written tables point at filled records of the loaded content.
// One content object is read first, and each group of tables is checked only when its part of that
// content is present. Kind numbers, placed singly or in pools, go through one shared check, while
// uniques and items are tested in place. The text beside a number only serves to tell the reader
// of an error who needs the record.
struct Named {
  int number;
  const char* who;
};

// Monster kinds placed by number.
constexpr Named kPlacedKinds[] = {
    {6, "the first crypt's scarabs"},    {15, "the tomb's guards"},
    {52, "the crypts' priests"},         {53, "the first crypt's guards"},
    {68, "the desert's wanderers"},      {70, "the tomb guards"},
    {72, "the desert's ghost"},          {76, "the tomb's golems"},
    {89, "the desert's wanderers"},
};

// The kinds of the level pools.
struct Pool {
  const char* who;
  std::initializer_list<int> kinds;
};
// A kind may stand in several pools and is checked for each: were 102 nameless, the tomb, the
// canyons and the forest would each report it.
const Pool kPools[] = {
    {"the tomb's pool", {15, 35, 49, 53, 68, 70, 72, 85, 52, 89, 102, 101, 59}},
    {"the canyons' pool", {5, 6, 68, 69, 71, 7, 56, 60, 16, 102, 106}},
    {"the forest's pool", {4, 7, 23, 60, 19, 36, 37, 38, 54, 71, 82, 83, 39, 57, 73, 16, 74, 20, 49, 56, 102, 94, 86,
                           106, 104}},
    {"the bog's pool", {8, 9, 24, 41, 86, 40, 82, 36, 106}},
    {"the ruins' pool", {35, 79, 93, 78, 55}},
    {"the maze house's pool", {99, 96, 101, 97, 4, 15, 59, 105}},
};

// These numbers are looked up without a range test here, so an added entry must lie inside the
// unique table.
constexpr Named kRegionUniques[] = {{29, "the mage of the ruins"}, {43, "the necromancer of the maze house"}};

constexpr Named kPlacedItems[] = {
    {181, "the deep crypt's first treasure"}, {182, "the deep crypt's second treasure"},
    {202, "the mage's amulet"},              {203, "the mage's weapon"},
    {263, "the cellar's prize"},
};

void CheckKind(Validator& v, const MonsterContent& c, int n, const std::string& who) {
  if (n < 1 || n > kMonsterKindCount) {
    v.Error({kMonstersDat, 0}, who + " names monster kind " + std::to_string(n) + ", past the table");
    // Kinds count from 1, and a number outside the table must not reach the lookup below.
    return;
  }
  // Trimmed first, so a name of blanks alone counts as missing.
  if (text::Trim(c.Kind(n).Names[0]).empty())
    v.Error(c.KindAt(n), "monster kind " + std::to_string(n) + " (" + who + ") is not there: it has no name");
}

}  // namespace

void CheckRegionsNumbers(Validator& v) {
  const MonsterContent c = ReadMonsterContent(v);
  if (c.HasKinds()) {
    for (const Named& k : kPlacedKinds) CheckKind(v, c, k.number, k.who);
    for (const Pool& p : kPools)
      for (int k : p.kinds) CheckKind(v, c, k, p.who);
  }
  if (c.HasUniques()) {
    for (const Named& u : kRegionUniques) {
      const int base = c.Unique(u.number).BaseKind;
      // A unique needs both its own key and a base kind inside the table; a base of 0 counts as
      // none.
      if (text::Trim(c.Unique(u.number).SectionKey).empty() || base < 1 || base > kMonsterKindCount)
        v.Error(c.UniqueAt(u.number),
                "unique " + std::to_string(u.number) + " (" + u.who + ") is not there: no name or no base kind");
    }
  }
  // The names come from the content read above; this record file only supplies the place an error
  // points at, so both must be there.
  const RecordFile* items = v.Records("Items.dat", kItemKindRecordSize);
  if (c.HasItems() && items != nullptr) {
    for (const Named& it : kPlacedItems) {
      if (text::Trim(c.Item(it.number).Name1).empty())
        v.Error(items->Where(static_cast<std::size_t>(it.number)), "item kind " + std::to_string(it.number) + " (" + it.who + ") is not there: it has no name");
    }
  }
}

}  // namespace mv::validate
