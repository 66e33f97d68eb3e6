// The checks of Affixes.dat: the two lists reach every number the game's
// rules hand out, the brands are never rolled, and every listed affix has its
// word in the string table.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "checks.h"
#include "content/records.h"
#include "platform/text.h"

namespace mv::validate {
namespace {

constexpr const char* kAffixes = "Affixes.dat";
constexpr std::size_t kRecord = 117;
constexpr int kListLength = 200;  // prefixes 1..200, suffixes 201..400
// The roll admits a shield by this bit of the skill mask, not by its slot.
constexpr std::uint32_t kShieldSkillBit = 1u << 12;

std::uint32_t LongAt(const std::string& r, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(r[at + static_cast<std::size_t>(i)]);
  return v;
}

std::string Shown(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

float SingleAt(const std::string& r, std::size_t at) {
  const std::uint32_t bits = LongAt(r, at);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The Single fields the rules multiply or add with, at their offsets; the
// game refuses a record with one outside its range.
struct SingleField {
  const char* name;
  std::size_t at;
  mv::SingleRange range;
};
constexpr SingleField kSingles[] = {{"PriceMult", 10, mv::kFactorRange},
                                    {"DamageMult", 64, mv::kFactorRange},
                                    {"ArmourMult", 70, mv::kFactorRange},
                                    {"SpecValue(1)", 95, mv::kSpecValueRange},
                                    {"SpecValue(2)", 99, mv::kSpecValueRange}};

struct List {
  const char* what;
  int first;        // record of number 1
  int stringBase;   // string of number n: base + n
  int mustReach;    // the highest number a rule gives
};

// Prefixes: the goblins' gift 1..7, the village boots 24, the spells' fire
// brands 40 and 41, the dipping brands 52 and 53.  Suffixes: the gift's 4,
// the boots' 41, the holy brand 54.
constexpr List kLists[] = {{"prefix", 1, 500, 53}, {"suffix", kListLength + 1, 700, 54}};
// Put on by dipping only: a roll must never give them.
constexpr int kBrands[] = {52, 53};
constexpr int kLastBonusCode = 30;  // the attack object's creature-class bonuses 0..30
// Where a record holds its two special properties' codes.
constexpr std::size_t kSpecCodeAt[] = {93, 94};

}  // namespace

void CheckAffixes(Validator& v) {
  const RecordFile* file = v.Records(kAffixes, kRecord);
  if (!file) return;
  if (file->Count() < 2u * kListLength) {
    v.Error({kAffixes, 0}, "holds " + std::to_string(file->Count()) + " records; the game reads " +
                               std::to_string(2 * kListLength));
    return;
  }
  for (const List& list : kLists) {
    // The game walks a list up to its first record of level 0.
    int length = 0;
    while (length < kListLength && file->Record(static_cast<std::size_t>(list.first + length))[0] != 0) ++length;
    if (length < list.mustReach) {
      v.Error({kAffixes, 0}, std::string("the ") + list.what + " list ends after " + std::to_string(length) +
                                 ", but the game's rules give " + list.what + " " + std::to_string(list.mustReach));
    }
    for (int n = length + 2; n <= kListLength; ++n) {
      const auto at = static_cast<std::size_t>(list.first + n - 1);
      if (file->Record(at)[0] != 0) {
        v.Error(file->Where(at), std::string(list.what) + " " + std::to_string(n) +
                                     " lies behind the end of its list and is never read");
      }
    }
    for (int n = 1; n <= length; ++n) {
      const auto at = static_cast<std::size_t>(list.first + n - 1);
      for (const SingleField& f : kSingles) {
        const float x = SingleAt(file->Record(at), f.at);
        if (!f.range.Holds(x)) {
          v.Error(file->Where(at), std::string(list.what) + " " + std::to_string(n) + ": " + f.name + " " +
                                       Shown(x) + " is outside " + Shown(f.range.lo) + ".." + Shown(f.range.hi) +
                                       "; the game would refuse the record");
        }
      }
      if (text::Trim(v.String(list.stringBase + n)).empty()) {
        v.Error(file->Where(static_cast<std::size_t>(list.first + n - 1)),
                std::string(list.what) + " " + std::to_string(n) + " has no word: string " +
                    std::to_string(list.stringBase + n) + " is missing");
      }
    }
  }
  for (std::size_t at = 1; at <= 2u * kListLength; ++at) {
    const std::string& r = file->Record(at);
    for (std::size_t j = 0; j < 2; ++j) {
      const int code = static_cast<unsigned char>(r[kSpecCodeAt[j]]);
      if (code > kLastBonusCode) {
        v.Error(file->Where(at), "record " + std::to_string(at) + ": SpecCode " + std::to_string(j + 1) + " is " +
                                     std::to_string(code) + "; a slaying bonus names a creature class 0..30");
      }
    }
  }
  for (int n : kBrands) {
    const auto at = static_cast<std::size_t>(n);
    const std::string& r = file->Record(at);
    if (LongAt(r, 2) != 0 || (LongAt(r, 6) & kShieldSkillBit) != 0) {
      v.Error(file->Where(at), "prefix " + std::to_string(n) + " is a brand put on by dipping: its SlotMask "
                                                             "must be 0 and its SkillMask without the shield "
                                                             "bit 12, or a roll may give it");
    }
  }
}

}  // namespace mv::validate
