// Which member each ability number reaches, and how: the driver gates the
// techniques 1..7 by number (shield, launcher, one or two weapons), the
// members read their number to pick the effect of the spell, and a target
// mode the member does not expect leaves it waiting for an item or a cell it
// never gets.  The record layout itself is checked with the rest of
// Texts.dat (texts_checks.cpp); this reads the same records again for their
// meaning, and the spell lists of the books in Items.dat.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "checks.h"
#include "content/item_kinds.h"
#include "content/records.h"
#include "platform/text.h"

namespace mv::validate {
namespace {

constexpr const char* kTexts = "Texts.dat";
constexpr const char* kItems = "Items.dat";
constexpr int kBookCast = 74;
constexpr int kBookEntries = 10;

// Target-mode sets.
constexpr int kAtOnce = 1 << 0, kDirection = 1 << 1, kCursor = 1 << 2, kItem = 1 << 3;

struct Entry {
  int number = 0;
  int kind = 0;
  std::string handler;
  int mode = -1;
  std::string skill;
  Location where;
};

std::optional<int> Whole(const std::string& token) {
  const auto n = ParseNumber(token);
  if (!n || *n != static_cast<double>(static_cast<long>(*n))) return std::nullopt;
  return static_cast<int>(*n);
}

// The records as the game takes them; a record whose numbers do not read is
// left out (its fault is texts_checks.cpp's).
std::map<int, Entry> ReadEntries(const TextFile& texts) {
  std::map<int, Entry> out;
  const auto start = texts.FindSection("ABILITIES");
  if (!start) return out;
  SectionReader r(texts, *start);
  for (int i = 0; i < kAbilityCount && !r.AtEnd(); ++i) {
    Entry e;
    const auto number = Whole(r.NumberField());
    e.where = r.Where();
    r.Field();  // name
    const auto kind = Whole(r.NumberField());
    e.handler = text::Trim(r.Field());
    r.NumberField();  // reload
    const auto mode = Whole(r.NumberField());
    r.NumberField();  // level
    r.Field();        // school
    r.NumberField();  // mana
    e.skill = text::Trim(r.Field());
    if (!number || !kind || !mode || *number < 1 || *number > kAbilityCount) continue;
    e.number = *number;
    e.kind = *kind;
    e.mode = *mode;
    out.emplace(e.number, e);
  }
  return out;
}

struct Member {
  const char* handler;
  int modes;
  std::vector<int> numbers;  // empty: exactly one number, any free one
};

// Techniques in their fixed order and modes, then the members shared by
// several spells (each reads its number), then those serving one spell.
const std::vector<Member>& Members() {
  static const std::vector<Member> m = {
      {"ShieldStrike", kDirection, {1}},
      {"HeadShot", kCursor, {2}},
      {"Tame", kDirection, {3}},
      {"MegaStrike", kDirection, {4}},
      {"RoundStrike", kAtOnce, {5}},
      {"Podvipodvert", kDirection, {6}},
      {"RoundStrike2", kDirection, {7}},
      {"PlayBall", kCursor, {11, 12, 14, 21, 29, 35, 46, 48, 59, 64}},
      {"Breath", kCursor, {18, 39}},
      {"Explosion", kCursor, {19, 32, 41, 43}},
      {"CrazyRay", kCursor, {26, 72}},
      {"Banish", kCursor, {24, 68, 70}},
      {"Summon", kAtOnce | kCursor, {37, 42, 45, 47, 49, 53, 57}},
      {"Buff", kAtOnce | kCursor, {13, 16, 17, 25, 27, 28, 38, 40, 50, 51, 55, 56, 63, 65, 69}},
      {"Heal", kAtOnce | kCursor, {23, 30, 52, 62, 66}},
      {"Brand", kAtOnce, {36, 71}},
      {"Recharge", kItem, {}},
      {"ElTouch", kDirection, {}},
      {"FireHands", kDirection, {}},
      {"IceRing", kAtOnce, {}},
      {"Blink", kAtOnce, {}},
      {"Entang", kCursor, {}},
      {"DetCurse", kItem, {}},
      {"BookCast", kItem, {}},
  };
  return m;
}

std::string ModeNames(int modes) {
  std::string s;
  for (int m = 0; m < 4; ++m)
    if (modes & (1 << m)) s += (s.empty() ? "" : " or ") + std::to_string(m);
  return s;
}

void CheckMembers(Validator& v, const TextFile& texts, const std::map<int, Entry>& entries) {
  const Location header = texts.FindSection("ABILITIES") ? texts.Lines()[*texts.FindSection("ABILITIES") - 1].where
                                                         : texts.Origin();
  std::map<std::string, std::vector<int>> served;  // lower-case member -> numbers
  for (const auto& [n, e] : entries)
    if (e.handler != "zzz") served[text::Lower(e.handler)].push_back(n);

  for (const Member& m : Members()) {
    const std::vector<int>& at = served[text::Lower(m.handler)];
    if (!m.numbers.empty()) {
      if (at != m.numbers) {
        std::string want;
        for (int n : m.numbers) want += (want.empty() ? "" : ", ") + std::to_string(n);
        v.Error(header, std::string(m.handler) + " serves exactly the abilities " + want +
                            ": it picks its effect by the number");
      }
    } else if (at.size() != 1) {
      v.Error(header, std::string(m.handler) + " serves one ability; it is named by " + std::to_string(at.size()));
    }
    for (int n : at) {
      const Entry& e = entries.at(n);
      if (e.mode < 0 || e.mode > 3 || (m.modes & (1 << e.mode)) == 0) {
        v.Error(e.where, "ability " + std::to_string(n) + " (" + m.handler + ") needs target mode " +
                             ModeNames(m.modes) + ", not " + std::to_string(e.mode));
      }
    }
  }
  for (const auto& [n, e] : entries) {
    const bool technique = n <= 7;
    if (technique && e.kind == kAbilityKindSpell)
      v.Error(e.where, "ability " + std::to_string(n) + " is a technique: no spell (kind 4), no mana, no roll");
    if (!technique && e.handler != "zzz" && (e.kind != kAbilityKindSpell || e.skill.empty() || e.skill == "0"))
      v.Error(e.where, "ability " + std::to_string(n) + " is a spell: kind 4 and the skill of its school");
  }
}

// The spell books list spells one may cast from the page, up to the first
// entry below 1; the book-casting spell itself would open the page again.
void CheckBooks(Validator& v, const std::map<int, Entry>& entries) {
  const RecordFile* items = v.Records(kItems, kItemKindRecordSize);
  if (!items) return;
  for (std::size_t n = 1; n <= items->Count(); ++n) {
    const ItemKind k = DecodeItemKind(items->Record(n));
    if (k.ItemClass != kClassBook || !text::EqualNoCase(text::Trim(k.UseHandler), "Spells")) continue;
    for (int i = 1; i <= kBookEntries; ++i) {
      const int s = k.Res[static_cast<std::size_t>(i)];
      if (s < 1) break;
      const auto it = entries.find(s);
      const bool spell = it != entries.end() && it->second.kind == kAbilityKindSpell && it->second.handler != "zzz";
      if (!spell || s == kBookCast) {
        v.Error(items->Where(n), "book entry " + std::to_string(i) + " is " + std::to_string(s) +
                                     ": a book lists spells (1.." + std::to_string(kAbilityCount) +
                                     ", kind 4) other than the book casting");
      }
    }
  }
}

}  // namespace

void CheckAbilityMembers(Validator& v) {
  const TextFile* texts = v.Text(kTexts);
  if (!texts) return;
  const auto entries = ReadEntries(*texts);
  if (entries.empty()) return;  // no section: CheckRequiredSections says so
  CheckMembers(v, *texts, entries);
  CheckBooks(v, entries);
}

}  // namespace mv::validate
