/*
 * Runs the content checks in a fixed order over one shared Validator, which hands out the files
 * and strings and takes the reports. The three checks defined here look at the text files
 * themselves: repeated section headers, the sections Texts.dat must hold, and the width of the
 * skill names. None returns a result, so a fault found by one does not keep the next from running.
 */
#include "checks.h"

#include <map>

namespace mv::validate {
namespace {

constexpr const char* kTexts = "Texts.dat";
constexpr const char* kTextFiles[] = {"Texts.dat", "SkillInfo.dat", "MagInfo.dat", "MonInfo.dat", "LevelGen.dat"};

constexpr std::size_t kSkillCount = 32;
constexpr std::size_t kSkillFields = 7;  // keyword, name, two attributes with weights, cap
constexpr std::size_t kSkillNameWidth = 24;

}  // namespace

void CheckDuplicateSections(Validator& v, const TextFile& file) {
  std::map<std::string, Location> first;
  for (const Line& line : file.Lines()) {
    const std::string& t = line.text;
    // The length test comes first because front() and back() need a non-empty string; it also
    // passes over "[]", which has no name between its brackets.
    if (t.size() < 3 || t.front() != '[' || t.back() != ']') continue;
    // emplace leaves an existing entry alone, so a third copy is still reported against the first,
    // not the second.
    const auto [it, added] = first.emplace(t, line.where);
    if (!added) {
      v.Error(line.where, "section " + t + " of " + file.Name() + " begins already at " + it->second.Text() +
                              "; the game reads only the first");
    }
  }
}

void CheckRequiredSections(Validator& v) {
  const TextFile* texts = v.Text(kTexts);
  if (!texts) return;  // not built: nothing to check yet
  struct Wanted {
    std::string key;
    std::string why;
  };
  std::vector<Wanted> wanted = {{"SKILLS", "the skills"},
                                {"TALENTS", "the talents"},
                                {"MATERIALS", "the materials"},
                                {"ABILITIES", "the abilities"},
                                {"RELATIONS", "the relations of the fractions"}};
  const struct {
    int first, last;
    const char* what;
  } named[] = {{101, 106, "class"}, {121, 125, "race"}};
  for (const auto& n : named) {
    for (int id = n.first; id <= n.last; ++id) {
      const std::string name = v.String(id);
      if (name.empty()) {
        v.Error({v.StringsPath().string(), 0}, "string " + std::to_string(id) + " (a " + n.what +
                                                   " name, the key of its section in Texts.dat) is missing");
        // Without the name there is no key to search for, so the missing string is the only fault
        // reported for this id.
        continue;
      }
      wanted.push_back({name, std::string("the ") + n.what + " of string " + std::to_string(id)});
    }
  }
  for (const Wanted& w : wanted) {
    if (!texts->FindSection(w.key)) {
      v.Error(texts->Origin(), std::string(kTexts) + " has no section [" + w.key + "] (" + w.why +
                                   "); the game looks for it at every start");
    }
  }
}

void CheckSkillNameWidths(Validator& v) {
  const TextFile* texts = v.Text(kTexts);
  if (!texts) return;
  const auto start = texts->FindSection("SKILLS");
  if (!start) return;  // reported by CheckRequiredSections
  SectionReader r(*texts, *start);
  // A list of fewer than 32 records ends the loop early and is not reported here.
  for (std::size_t record = 0; record < kSkillCount && !r.AtEnd(); ++record) {
    r.Field();  // the keyword
    const std::string name = r.Field();
    CheckWidth(v, r.Where(), "the skill name", name, kSkillNameWidth);
    // Two of the seven fields are read by now; taking the other five leaves the reader on the next
    // record's keyword.
    for (std::size_t f = 2; f < kSkillFields; ++f) r.Field();
  }
}

void RunAllChecks(Validator& v) {
  v.LoadHandlers();
  for (const char* name : kTextFiles) {
    // The check takes a file by reference, so one that could not be had is passed over here.
    if (const TextFile* f = v.Text(name)) CheckDuplicateSections(v, *f);
  }
  CheckRequiredSections(v);
  CheckSkillNameWidths(v);
  CheckTexts(v);
  CheckAbilityMembers(v);
  CheckItems(v);
  CheckAffixes(v);
  CheckItemTexts(v);
  CheckMonsters(v, kRequireMonsterContent);
  CheckLevelGen(v);
  CheckLevelsNumbers(v);
  CheckRegionsNumbers(v);
  CheckMagInfo(v);
  CheckQuests(v);
  CheckSkillInfo(v);
}

}  // namespace mv::validate
