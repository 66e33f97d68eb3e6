// The record checks of Texts.dat: the SKILLS, TALENTS, MATERIALS, ABILITIES
// and RELATIONS records and the class and race sections, read field by field
// in the order the game's readers take them (src/content/records.cpp), so
// that whatever the game would misread, or read into nonsense, fails the
// build instead (see validator.h for the API and checks.cpp for the checks
// made elsewhere: the sections exist, no header is given twice, the skill
// names fit their 24 characters).
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "checks.h"
#include "content/records.h"
#include "content/textdata.h"
#include "platform/text.h"

namespace mv::validate {
namespace {

constexpr const char* kTexts = "Texts.dat";

// Limits that keep the rules sane.  The learning rate multiplies an
// attribute's distance from 30 by its weight in 16 bits; a cap beyond 30 is
// more than the skill formulas are made for.
constexpr long kMaxSkillWeight = 100;
constexpr long kMaxSkillCap = 30;
constexpr long kMaxCharLevel = 50;
constexpr long kMaxAttributeNeed = 60;
constexpr long kMaxGrowth = 10;
constexpr std::size_t kTalentNameWidth = 24;

template <std::size_t N>
int CodeOf(const std::array<std::string_view, N>& words, std::string_view w, int first) {
  for (std::size_t i = 0; i < N; ++i)
    if (words[i] == w) return static_cast<int>(i) + first;
  return -1;
}
int SkillCode(std::string_view w) { return CodeOf(kSkillKeywords, w, 1); }
int TalentCode(std::string_view w) { return CodeOf(kTalentKeywords, w, 1); }
int AttributeCode(std::string_view w) { return CodeOf(kAttributeKeywords, w, 0); }
int DamageTypeCode(std::string_view w) { return CodeOf(kDamageTypeKeywords, w, 1); }

// Reads one section's records as the game does and reports against the
// source line of each field.
class Records {
 public:
  Records(Validator& v, const TextFile& file, std::size_t start, std::string key)
      : v_(v), file_(file), r_(file, start), key_(std::move(key)), header_(file.Lines()[start - 1].where) {
    for (std::size_t i = start; i < file.Lines().size(); ++i) {
      const std::string& t = file.Lines()[i].text;
      if (t.size() >= 3 && t.front() == '[' && t.back() == ']') {
        next_ = file.Lines()[i].where;
        break;
      }
    }
  }

  const Location& Where() const { return r_.Where(); }
  const Location& Header() const { return header_; }
  // Nothing more to read: the end of the file, or the records have run into
  // the next section's header (the game would read on into it; one fault
  // says so, rather than one for every field of the sections after).
  bool Done() const { return overrun_ || r_.AtEnd(); }

  // A fault of the field just read; none once the records have run over,
  // since every field after that is the wrong one.
  void Error(const std::string& message) {
    if (!overrun_) Report(r_.Where(), message);
  }
  void Report(const Location& where, const std::string& message) {
    if (++errors_ <= kMaxErrors) {
      v_.Error(where, message);
    } else if (errors_ == kMaxErrors + 1) {
      v_.Error(header_, "[" + key_ + "] has more faults; mend the ones above first");
    }
  }

  // Before a record: false (and the fault) when the section has ended.
  bool Starts(int done, int wanted) {
    if (!Done()) return true;
    Report(header_, "[" + key_ + "] ends after " + std::to_string(done) + " records; the game reads " +
                        std::to_string(wanted));
    return false;
  }

  std::string Word() { return Read(false); }

  // A text the game shows or looks up: not empty, no blanks around it (the
  // field reader keeps trailing blanks, and the text is a key elsewhere).
  std::string Name(const char* what) {
    std::string s = Read(false);
    if (text::Trim(s).empty()) {
      Error(std::string(what) + " is empty");
    } else if (text::Trim(s) != s) {
      Error(std::string(what) + " \"" + s + "\" has blanks at its end");
    }
    return s;
  }

  // A line read, as the material damage lines are taken.
  std::string Line() {
    if (Done()) return "";
    std::string l = r_.RestOfLine();
    Overran();
    return overrun_ ? std::string() : l;
  }

  // A whole number in lo..hi (the game rounds a fraction away, which is
  // never what the author meant).
  std::optional<long> Whole(const char* what, long lo, long hi) {
    const std::string token = Read(true);
    if (overrun_) return std::nullopt;
    const auto n = ParseNumber(token);
    if (!n) {
      Error(std::string(what) + ": \"" + token + "\" is not a number");
      return std::nullopt;
    }
    if (*n != std::floor(*n)) {
      Error(std::string(what) + ": " + token + " is not a whole number");
      return std::nullopt;
    }
    if (*n < lo || *n > hi) {
      Error(std::string(what) + ": " + token + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
      return std::nullopt;
    }
    return static_cast<long>(*n);
  }

  std::optional<double> Real(const char* what, double lo, double hi) {
    const std::string token = Read(true);
    if (overrun_) return std::nullopt;
    const auto n = ParseNumber(token);
    if (!n) {
      Error(std::string(what) + ": \"" + token + "\" is not a number");
      return std::nullopt;
    }
    if (!(*n >= lo && *n <= hi)) {
      Error(std::string(what) + ": " + token + " is outside " + Format(lo) + ".." + Format(hi));
      return std::nullopt;
    }
    return *n;
  }

  // After the counted records: only "#", blank lines, the end of the file or
  // the next header may follow; anything else is a record the game never reads.
  void ExpectEnd(int wanted) {
    for (std::size_t i = 0; i <= file_.Lines().size(); ++i) {
      if (Done()) return;
      const std::string f = r_.Field();
      if (f == "#" || IsNext()) return;
      if (text::Trim(f).empty()) continue;
      Error("[" + key_ + "] goes on after its " + std::to_string(wanted) + " records; the game never reads \"" + f +
            "\"");
      return;
    }
  }

 private:
  static constexpr int kMaxErrors = 25;

  bool IsNext() const {
    return !next_.file.empty() && r_.Where().file == next_.file && r_.Where().line == next_.line;
  }
  void Overran() {
    if (overrun_ || !IsNext()) return;
    overrun_ = true;
    Report(r_.Where(), "the records of [" + key_ + "] run into the next section");
  }
  std::string Read(bool number) {
    if (Done()) return "";
    std::string f = number ? r_.NumberField() : r_.Field();
    Overran();
    if (r_.UnclosedQuote())
      Error("the quote is not closed on its line: the game would read on to the next quote, lines further down");
    return overrun_ ? std::string() : f;
  }

  static std::string Format(double d) {
    std::string s = std::to_string(d);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  Validator& v_;
  const TextFile& file_;
  SectionReader r_;
  std::string key_;
  Location header_;
  Location next_;  // the header of the section after this one
  bool overrun_ = false;
  int errors_ = 0;
};

std::optional<Records> Open(Validator& v, const TextFile& texts, const std::string& key) {
  const auto start = texts.FindSection(key);
  if (!start) return std::nullopt;  // CheckRequiredSections says so
  return Records(v, texts, *start, key);
}

// Slots given twice or not at all.
void CheckSlots(Records& rec, const std::string& key, const std::map<int, Location>& seen, int count) {
  std::string missing;
  int n = 0;
  for (int slot = 1; slot <= count; ++slot) {
    if (seen.count(slot)) continue;
    if (++n <= 10) missing += (missing.empty() ? "" : ", ") + std::to_string(slot);
  }
  if (n > 10) missing += " and " + std::to_string(n - 10) + " more";
  if (n > 0) rec.Report(rec.Header(), "[" + key + "] has no record for " + missing);
}

bool Claim(Records& rec, std::map<int, Location>& seen, int slot, const std::string& what) {
  const auto [it, fresh] = seen.emplace(slot, rec.Where());
  if (!fresh) rec.Error(what + " is given twice; the first time at " + it->second.Text());
  return fresh;
}

// ---- SKILLS ----

struct SkillInfo {
  std::string name;
  long cap = 0;
};

std::map<int, SkillInfo> CheckSkills(Validator& v, const TextFile& texts) {
  std::map<int, SkillInfo> skills;
  auto rec = Open(v, texts, "SKILLS");
  if (!rec) return skills;
  std::map<int, Location> seen;
  std::map<std::string, Location> names;
  int n = 0;
  for (; n < kSkillCount && rec->Starts(n, kSkillCount); ++n) {
    const std::string keyword = rec->Word();
    const int code = SkillCode(keyword);
    if (code < 0) rec->Error("\"" + keyword + "\" is no skill keyword");
    const std::string name = rec->Name("the skill name");
    if (const auto [it, fresh] = names.emplace(name, rec->Where()); !fresh)
      rec->Error("the skill name \"" + name + "\" is given already at " + it->second.Text());
    for (int k = 0; k < 2; ++k) {
      const std::string attr = rec->Word();
      if (AttributeCode(attr) < 0) rec->Error("\"" + attr + "\" is no attribute keyword");
      rec->Whole("the attribute's weight", 0, kMaxSkillWeight);
    }
    const auto cap = rec->Whole("the cap", 1, kMaxSkillCap);
    if (code > 0 && Claim(*rec, seen, code, "skill " + keyword)) skills[code] = {name, cap.value_or(kMaxSkillCap)};
  }
  if (n == kSkillCount) rec->ExpectEnd(kSkillCount);
  CheckSlots(*rec, "SKILLS", seen, kSkillCount);
  return skills;
}

// ---- TALENTS ----

// A requirement as the game parses its token; codes as in Talent.
struct Requirement {
  int code = kReqNone;
  long value = 0;
};

Requirement CheckRequirement(Records& rec, const std::map<int, SkillInfo>& skills) {
  const std::string token = rec.Word();
  Requirement q;
  if (token == "Clv") {
    q.code = kReqCharLevel;
    q.value = rec.Whole("the character level asked for", 1, kMaxCharLevel).value_or(1);
  } else if (token == "-1") {
    q.code = kReqNone;
    rec.Whole("the value of no requirement", 0, 0);
  } else if (text::Length(token) == 2) {
    // The game takes every two-character token for an attribute.
    if (AttributeCode(token) < 0) rec.Error("\"" + token + "\" is no attribute keyword (a two-character token must be one)");
    q.code = std::max(AttributeCode(token), 0);
    q.value = rec.Whole("the attribute total asked for", 1, kMaxAttributeNeed).value_or(1);
  } else if (const int skill = SkillCode(token); skill > 0) {
    q.code = kReqSkillBase + skill;
    q.value = rec.Whole("the skill level asked for", 1, kMaxSkillCap).value_or(1);
    const auto it = skills.find(skill);
    if (it != skills.end() && q.value > it->second.cap) {
      rec.Error("asks for level " + std::to_string(q.value) + " of \"" + it->second.name +
                "\", whose cap is " + std::to_string(it->second.cap) + ": the talent can never be learned");
    }
  } else if (const int talent = TalentCode(token); talent > 0) {
    q.code = kReqTalentBase + talent;
    rec.Whole("the value of a talent requirement (not used; write 0)", 0, 0);
  } else {
    rec.Error("\"" + token + "\" is no requirement: -1, Clv, an attribute, a skill or a talent keyword");
    rec.Word();
  }
  return q;
}

void CheckTalents(Validator& v, const TextFile& texts, const std::map<int, SkillInfo>& skills) {
  auto rec = Open(v, texts, "TALENTS");
  if (!rec) return;
  std::map<int, Location> seen;
  std::set<std::string> skillNames;
  for (const auto& [code, s] : skills) skillNames.insert(s.name);
  std::map<std::string, Location> names;
  std::map<int, std::vector<int>> needs;  // talent -> talents it asks for
  int n = 0;
  for (; n < kTalentCount && rec->Starts(n, kTalentCount); ++n) {
    const std::string keyword = rec->Word();
    const int code = TalentCode(keyword);
    if (code < 0) rec->Error("\"" + keyword + "\" is no talent keyword");
    const std::string name = rec->Name("the talent name");
    CheckWidth(v, rec->Where(), "the talent name", name, kTalentNameWidth);
    // Skill and talent names share SkillInfo.dat as section keys.
    if (skillNames.count(name)) rec->Error("the talent name \"" + name + "\" is a skill's name too");
    if (const auto [it, fresh] = names.emplace(name, rec->Where()); !fresh)
      rec->Error("the talent name \"" + name + "\" is given already at " + it->second.Text());
    rec->Whole("the base cost", 1, 1000);
    const std::string attr = rec->Word();
    if (AttributeCode(attr) < 0) rec->Error("\"" + attr + "\" is no attribute keyword");
    rec->Whole("the key attribute's weight", 0, 100);
    for (int k = 0; k < 2; ++k) {
      const Requirement q = CheckRequirement(*rec, skills);
      if (q.code > kReqTalentBase && code > 0) {
        if (q.code - kReqTalentBase == code) rec->Error("the talent asks for itself");
        needs[code].push_back(q.code - kReqTalentBase);
      }
    }
    if (code > 0) Claim(*rec, seen, code, "talent " + keyword);
  }
  if (n == kTalentCount) rec->ExpectEnd(kTalentCount);
  CheckSlots(*rec, "TALENTS", seen, kTalentCount);

  // A ring of talents asking for each other can never be entered.
  std::map<int, int> state;  // 1 on the path, 2 done
  std::function<bool(int)> ring = [&](int t) {
    if (state[t] == 1) return true;
    if (state[t] == 2) return false;
    state[t] = 1;
    for (int u : needs[t])
      if (ring(u)) return true;
    state[t] = 2;
    return false;
  };
  for (int t = 1; t <= kTalentCount; ++t) {
    if (state[t] == 0 && ring(t)) {
      v.Error(rec->Header(), "talent " + std::string(kTalentKeywords[static_cast<std::size_t>(t - 1)]) +
                                 " is part of a ring of talents that ask for each other");
      break;
    }
  }
}

// ---- MATERIALS ----

void CheckMaterials(Validator& v, const TextFile& texts) {
  auto rec = Open(v, texts, "MATERIALS");
  if (!rec) return;  // the materials come with the items
  std::map<int, Location> seen;
  constexpr std::string_view kFlags[] = {"Postname", "Rust", "Corrode", "Burn", "Dissolve", "Melt", "Rot", "Freeze"};
  int n = 0;
  for (; n < kMaterialCount && rec->Starts(n, kMaterialCount); ++n) {
    const auto slot = rec->Whole("the material number", 1, kMaterialCount);
    rec->Name("the material name");
    rec->Name("the material word");
    rec->Whole("the material kind", 0, 7);
    rec->Whole("the material level", 0, 255);
    rec->Whole("the weight of the random choice", 0, 255);
    for (const char* what : {"the worse material", "the better material"}) {
      const auto other = rec->Whole(what, 0, kMaterialCount);
      if (slot && other && *other == *slot) rec->Error(std::string(what) + " is the material itself");
    }
    // The game's loader refuses a material outside these same ranges.
    rec->Real("the extra value", kMaterialExtraRange.lo, kMaterialExtraRange.hi);
    rec->Real("the weapon factor", kFactorRange.lo, kFactorRange.hi);
    rec->Real("the armour factor", kFactorRange.lo, kFactorRange.hi);
    rec->Whole("the smallest change", 0, 255);
    rec->Real("the weight factor", kWeightFactorRange.lo, kWeightFactorRange.hi);
    rec->Real("the price factor", kPriceFactorRange.lo, kPriceFactorRange.hi);
    bool ended = false;
    for (std::size_t i = 0; i <= texts.Lines().size() && !rec->Done(); ++i) {
      const std::string word = rec->Word();
      if (word == "end") {
        ended = true;
        break;
      }
      if (std::find(std::begin(kFlags), std::end(kFlags), word) == std::end(kFlags))
        rec->Error("\"" + word + "\" is no material property");
    }
    if (!ended) rec->Error("the properties are not ended by \"end\"");
    if (!ended) continue;
    ended = false;
    std::set<int> types;
    for (std::size_t i = 0; i <= texts.Lines().size() && !rec->Done(); ++i) {
      const std::string line = rec->Line();
      if (rec->Done() && line.empty()) break;
      if (line == "/") {
        ended = true;
        break;
      }
      const std::size_t blank = line.find(' ');
      const int type = blank == std::string::npos ? -1 : DamageTypeCode(line.substr(blank + 1));
      const auto value = ParseNumber(line.substr(0, blank));
      if (type < 0 || !value || *value < -32768 || *value > 32767) {
        rec->Error("\"" + line + "\" is not a number, one blank and a damage type");
      } else if (!types.insert(type).second) {
        rec->Error("damage type " + line.substr(blank + 1) + " is given twice");
      }
    }
    if (!ended) rec->Error("the damage lines are not ended by \"/\"");
    if (slot) Claim(*rec, seen, static_cast<int>(*slot), "material " + std::to_string(*slot));
  }
  if (n == kMaterialCount) rec->ExpectEnd(kMaterialCount);
  CheckSlots(*rec, "MATERIALS", seen, kMaterialCount);
}

// ---- ABILITIES ----

void CheckAbilities(Validator& v, const TextFile& texts) {
  auto rec = Open(v, texts, "ABILITIES");
  if (!rec) return;
  std::map<int, Location> seen;
  int n = 0;
  for (; n < kAbilityCount && rec->Starts(n, kAbilityCount); ++n) {
    const auto slot = rec->Whole("the ability number", 1, kAbilityCount);
    rec->Name("the ability name");
    rec->Whole("the kind", 0, 255);
    const std::string handler = rec->Word();
    if (handler != "zzz") CheckHandler(v, rec->Where(), "ability", handler);
    rec->Whole("the reload time", 0, 32767);
    rec->Whole("the target mode", 0, 3);
    rec->Whole("the level", 0, 255);
    rec->Name("the school");
    rec->Whole("the mana cost", 0, 32767);
    const std::string skill = rec->Word();
    if (skill != "0" && SkillCode(skill) < 0) rec->Error("\"" + skill + "\" is neither a skill keyword nor 0");
    if (slot) Claim(*rec, seen, static_cast<int>(*slot), "ability " + std::to_string(*slot));
  }
  if (n == kAbilityCount) rec->ExpectEnd(kAbilityCount);
  CheckSlots(*rec, "ABILITIES", seen, kAbilityCount);
}

// ---- RELATIONS ----

// What the game's scripts and checks take the fractions to be: 1 the
// player's side; 2 the peaceful folk, who talk and whom a blow turns into 3,
// the angered folk; 4..9 the monsters' sides, all hostile to the player (the
// checks that a level or the village is cleared count the fractions above
// 3), 9 the devils, at war with the village as well; 10 the necromancer in
// hiding, neutral until angered into 6, his servants.
template <class Table, class Alt, class Rows>
void CheckFractionModel(Validator& v, const Table& rel, const Alt& alt, const Rows& rowAt, const Location& altAt) {
  const auto need = [&](bool ok, int row, const std::string& what) {
    if (!ok) v.Error(rowAt[static_cast<std::size_t>(row)], what);
  };
  need(rel[2][1] == 3 || rel[2][1] == 4, 2, "the peaceful folk (2) must be neutral or friendly to the player (3 or 4)");
  need(rel[3][1] <= 2, 3, "the angered folk (3) must be hostile to the player");
  for (int f = 4; f <= 9; ++f)
    need(rel[f][1] <= 2, f, "fraction " + std::to_string(f) + " is a monsters' side: it must be hostile to the player");
  need(rel[10][1] == 3, 10, "the necromancer in hiding (10) must be neutral to the player");
  need(rel[1][2] >= 3, 1, "the player's side must not be hostile to the peaceful folk (2)");
  for (int f = 3; f <= 9; ++f)
    need(rel[1][f] <= 2, 1, "the player's side must be hostile to fraction " + std::to_string(f) + ", which fights it");
  for (int f : {2, 3}) {
    need(rel[9][f] <= 2, 9, "the devils (9) must be hostile to fraction " + std::to_string(f));
    need(rel[f][9] <= 2, f, "fraction " + std::to_string(f) + " must be hostile to the devils (9)");
  }
  need(rel[6][10] >= 4, 6, "the necromancer's servants (6) must be friendly to him (10)");
  need(rel[10][6] >= 4, 10, "the necromancer (10) must be friendly to his servants (6)");
  if (alt[2] != 3) v.Error(altAt, "the peaceful folk (2) must turn into the angered folk (3)");
  if (alt[10] != 6) v.Error(altAt, "the necromancer (10) must turn into his servants' fraction (6)");
}

void CheckRelations(Validator& v, const TextFile& texts) {
  auto rec = Open(v, texts, "RELATIONS");
  if (!rec) return;
  std::array<std::array<long, kFactionCount + 1>, kFactionCount + 1> rel{};
  std::array<long, kFactionCount + 1> alt{};
  std::array<Location, kFactionCount + 1> rowAt{};
  for (int a = 1; a <= kFactionCount; ++a) {
    if (!rec->Starts(a - 1, kFactionCount + 2)) return;
    for (int b = 1; b <= kFactionCount; ++b) {
      rel[a][b] = rec->Whole("the relation", 1, 6).value_or(3);
      if (b == 1) rowAt[a] = rec->Where();
    }
    // The game counts fields, not lines; a row of the wrong length would
    // shift every later row and the skipped line.  So each row must stand
    // alone on its own line.
    const Location& end = rec->Where();
    if (a > 1 && rowAt[a].file == rowAt[a - 1].file && rowAt[a].line == rowAt[a - 1].line) {
      v.Error(rowAt[a], "row " + std::to_string(a - 1) + " of the relations has more than ten values");
      return;
    }
    if (end.file != rowAt[a].file || end.line != rowAt[a].line) {
      v.Error(rowAt[a], "row " + std::to_string(a) + " of the relations does not hold its ten values on one line");
      return;
    }
  }
  if (!rec->Starts(kFactionCount, kFactionCount + 2)) return;
  rec->Line();
  if (!rec->Starts(kFactionCount + 1, kFactionCount + 2)) return;
  for (int a = 1; a <= kFactionCount; ++a) alt[a] = rec->Whole("the alternative fraction", 1, kFactionCount).value_or(a);
  const Location altAt = rec->Where();
  rec->ExpectEnd(kFactionCount + 2);

  for (int a = 1; a <= kFactionCount; ++a) {
    // Members of one fraction fight each other when it is hostile to itself.
    if (rel[a][a] < 3) v.Error(rowAt[a], "fraction " + std::to_string(a) + " is hostile to itself");
    // A blow angers a neutral or friendly creature, which then takes its
    // alternative fraction: that one must be hostile to the player.
    const long r = rel[a][1];
    if ((r == 3 || r == 4) && rel[alt[a]][1] > 2) {
      v.Error(altAt, "fraction " + std::to_string(a) + " turns into " + std::to_string(alt[a]) +
                         " when the player angers it, but " + std::to_string(alt[a]) + " is not hostile to the player");
    }
  }
  if (rel[1][1] < 4) v.Error(rowAt[1], "the player's side (fraction 1) must be friendly or allied to itself");
  CheckFractionModel(v, rel, alt, rowAt, altAt);
}

// ---- Class and race sections ----

struct StartSection {
  std::string key;
  Location header;
  std::array<std::array<long, 3>, 8> attrs{};  // range, base, growth
  std::map<int, std::pair<long, double>> skills;  // code -> base, levels
  bool read = false;
};

StartSection CheckStartSection(Validator& v, const TextFile& texts, const std::string& key, bool isRace) {
  StartSection s;
  s.key = key;
  auto rec = Open(v, texts, key);
  if (!rec) return s;
  s.header = rec->Header();
  std::map<int, Location> seen;
  for (int a = 0; a < 8; ++a) {
    if (!rec->Starts(a, 8)) return s;
    s.attrs[a][0] = rec->Whole("the attribute's range", 0, 50).value_or(0);
    s.attrs[a][1] = rec->Whole("the attribute's base", isRace ? -30 : 1, 50).value_or(isRace ? 0 : 1);
    s.attrs[a][2] = rec->Whole("the attribute's growth", 0, kMaxGrowth).value_or(0);
  }
  bool ended = false;
  for (std::size_t i = 0; i <= texts.Lines().size() && !rec->Done(); ++i) {
    const std::string keyword = rec->Word();
    if (keyword == "#") {
      ended = true;
      break;
    }
    if (keyword.empty() && rec->Done()) break;
    const int code = SkillCode(keyword);
    if (code < 0) rec->Error("\"" + keyword + "\" is no skill keyword");
    const long base = rec->Whole("the learning base", isRace ? -2000 : 100, 5000).value_or(1000);
    const double levels = rec->Real("the levels granted", 0, kMaxSkillCap).value_or(0);
    if (code > 0 && Claim(*rec, seen, code, "skill " + keyword)) s.skills[code] = {base, levels};
  }
  if (!ended) rec->Error("[" + key + "] is not ended by \"#\"");
  s.read = true;
  return s;
}

// Every class with every race: what the two sections give together must make
// a character the rules can carry.
void CheckCombinations(Validator& v, const std::vector<StartSection>& classes, const std::vector<StartSection>& races,
                       const std::map<int, SkillInfo>& skills) {
  for (const StartSection& c : classes) {
    for (const StartSection& r : races) {
      if (!c.read || !r.read) continue;
      const std::string both = c.key + " + " + r.key;
      for (std::size_t a = 0; a < 8; ++a) {
        if (c.attrs[a][1] + r.attrs[a][1] < 1) {
          v.Error(r.header, both + ": " + std::string(kAttributeKeywords[a]) + " starts below 1");
        }
      }
      for (int code = 1; code <= kSkillCount; ++code) {
        const auto cs = c.skills.find(code);
        const auto rs = r.skills.find(code);
        // The class sets the base (1000, material lore 1500, when it says
        // nothing); the race adds to it.
        const long base = (cs != c.skills.end() ? cs->second.first : code == 22 ? 1500 : 1000) +
                          (rs != r.skills.end() ? rs->second.first : 0);
        const double levels =
            (cs != c.skills.end() ? cs->second.second : 0.0) + (rs != r.skills.end() ? rs->second.second : 0.0);
        const std::string kw(kSkillKeywords[static_cast<std::size_t>(code - 1)]);
        if (base < 1) v.Error(r.header, both + ": the learning base of " + kw + " falls to " + std::to_string(base));
        const auto info = skills.find(code);
        if (info != skills.end() && levels > static_cast<double>(info->second.cap)) {
          // Point at the class when it alone gives too much.
          const bool byClass = cs != c.skills.end() && cs->second.second > static_cast<double>(info->second.cap);
          v.Error(byClass ? c.header : r.header, both + ": grants more levels of " + kw + " than its cap");
        }
      }
    }
  }
}

// Two classes (or two races) alike in everything are one class twice.
void CheckDistinct(Validator& v, const std::vector<StartSection>& group, const char* what) {
  for (std::size_t i = 0; i < group.size(); ++i) {
    for (std::size_t j = i + 1; j < group.size(); ++j) {
      const StartSection& a = group[i];
      const StartSection& b = group[j];
      if (a.read && b.read && a.attrs == b.attrs && a.skills == b.skills) {
        v.Error(b.header, std::string("the ") + what + " " + b.key + " gives exactly what " + a.key + " gives");
      }
    }
  }
}

}  // namespace

void CheckTexts(Validator& v) {
  const TextFile* texts = v.Text(kTexts);
  if (!texts) return;
  // In the order the game reads them at its start.
  const std::map<int, SkillInfo> skills = CheckSkills(v, *texts);
  CheckTalents(v, *texts, skills);
  CheckMaterials(v, *texts);
  CheckAbilities(v, *texts);
  CheckRelations(v, *texts);
  std::vector<StartSection> classes, races;
  for (int id = 101; id <= 106; ++id) {
    if (const std::string key = v.String(id); !key.empty()) classes.push_back(CheckStartSection(v, *texts, key, false));
  }
  for (int id = 121; id <= 125; ++id) {
    if (const std::string key = v.String(id); !key.empty()) races.push_back(CheckStartSection(v, *texts, key, true));
  }
  CheckCombinations(v, classes, races, skills);
  CheckDistinct(v, classes, "class");
  CheckDistinct(v, races, "race");
}

}  // namespace mv::validate
