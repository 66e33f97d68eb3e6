// SkillInfo.dat: the descriptions the skills screen shows for the selected
// skill or talent.  The screen looks a description up by the name Texts.dat
// gives the skill or talent and prints each line up to "#" into its
// description box, every line on a line of its own.  A name without its
// section shows nothing, a section nobody names is never shown, and a line
// too long for the box wraps into the next.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "checks.h"
#include "content/records.h"
#include "platform/text.h"

namespace mv::validate {

namespace {

constexpr const char* kSkillInfoDat = "SkillInfo.dat";
constexpr const char* kTextsDat = "Texts.dat";
constexpr std::size_t kSkillFields = 7;   // keyword, name, two attributes with weights, cap
constexpr std::size_t kTalentFields = 9;  // keyword, name, cost, attribute, weight, two requirements
constexpr std::size_t kMinLines = 2;
constexpr std::size_t kMaxLines = 8;
constexpr std::size_t kLineWidth = 44;
// The colour codes; "q" is the white the texts go back to.
constexpr std::string_view kColourCodes = "rbgyvcmsltpkq";
// The font switches: the box keeps the font they set for the description
// shown after this one.
constexpr std::string_view kFontCodes = "@!%";

bool Header(const std::string& t) { return t.size() >= 2 && t.front() == '[' && t.back() == ']'; }

struct Named {
  std::string what;  // "skill" or "talent"
  std::string name;
};

// The names in the order of the records of a Texts.dat section: the second
// field of each of `count` records of `fields` fields.
void ReadNames(const TextFile& texts, const char* key, std::size_t count, std::size_t fields, const char* what,
               std::vector<Named>& out) {
  const auto start = texts.FindSection(key);
  if (!start) return;  // CheckRequiredSections says so
  SectionReader r(texts, *start);
  for (std::size_t record = 0; record < count && !r.AtEnd(); ++record) {
    r.Field();
    const std::string name = r.Field();
    for (std::size_t f = 2; f < fields; ++f) r.Field();
    out.push_back({what, name});
  }
}

// The first markup pair the description box must not get, with why; empty
// when the line is sound.
struct MarkupFault {
  std::string pair, why;
};
MarkupFault BadMarkup(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '|') continue;
    if (i + 1 >= line.size()) return {"|", "is no colour code"};
    const char c = line[i + 1];
    if (kFontCodes.find(c) != std::string_view::npos)
      return {line.substr(i, 2), "switches the font, and the box keeps it for the next description"};
    if (kColourCodes.find(c) == std::string_view::npos)
      return {text::Left(std::string_view(line).substr(i), 2), "is no colour code"};
    ++i;
  }
  return {};
}

// The characters the box shows: a pipe and the character after it are never
// printed.
std::size_t Shown(const std::string& line) {
  std::size_t hidden = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '|') continue;
    hidden += i + 1 < line.size() ? 2 : 1;
    ++i;  // the character after the pipe is a code even when it is a pipe
  }
  return text::Length(line) - hidden;
}

void CheckSection(Validator& v, const std::vector<Line>& lines, std::size_t header) {
  const std::string& key = lines[header].text;
  std::size_t count = 0, filled = 0, j = header + 1;
  for (; j < lines.size() && lines[j].text != "#" && !Header(lines[j].text); ++j) {
    const std::string& line = lines[j].text;
    ++count;
    filled += text::Trim(line).empty() ? 0 : 1;
    if (const MarkupFault bad = BadMarkup(line); !bad.pair.empty())
      v.Error(lines[j].where, "\"" + bad.pair + "\" " + bad.why);
    if (const std::size_t n = Shown(line); n > kLineWidth) {
      v.Error(lines[j].where, "the line shows " + std::to_string(n) + " characters; the description box holds " +
                                  std::to_string(kLineWidth));
    }
  }
  if (j == lines.size() || lines[j].text != "#") {
    v.Error(lines[header].where, "section " + key + " is not ended by \"#\": the skills screen would print on into "
                                                    "what follows");
  } else if (filled == 0) {
    v.Error(lines[header].where, "section " + key + " describes nothing");
  } else if (count < kMinLines || count > kMaxLines) {
    v.Error(lines[header].where, "section " + key + " has " + std::to_string(count) + (count == 1 ? " line" : " lines") +
                                     "; a description takes " +
                                     std::to_string(kMinLines) + " to " + std::to_string(kMaxLines));
  }
}

}  // namespace

void CheckSkillInfo(Validator& v) {
  const TextFile* info = v.Text(kSkillInfoDat);
  if (!info) {
    v.Error({kSkillInfoDat, 0}, "is not built: the skills screen reads every skill's and talent's description from it");
    return;
  }
  std::vector<Named> wanted;
  const TextFile* texts = v.Text(kTextsDat);
  if (texts) {
    ReadNames(*texts, "SKILLS", kSkillCount, kSkillFields, "skill", wanted);
    ReadNames(*texts, "TALENTS", kTalentCount, kTalentFields, "talent", wanted);
  }
  std::map<std::string, bool> found;  // name -> a section begins with it
  for (const Named& n : wanted) found.emplace(n.name, false);

  const auto& lines = info->Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& t = lines[i].text;
    if (!Header(t)) continue;
    const std::string key = t.substr(1, t.size() - 2);
    const auto it = found.find(key);
    if (it != found.end()) {
      it->second = true;
    } else if (texts) {
      v.Error(lines[i].where, "section " + t + " of " + kSkillInfoDat +
                                  " names no skill or talent of Texts.dat: the skills screen never shows it");
    }
    CheckSection(v, lines, i);
  }

  std::string missing;
  for (const Named& n : wanted) {
    auto it = found.find(n.name);
    if (it == found.end() || it->second) continue;
    it->second = true;  // a name given twice is reported by the Texts.dat checks, and here once
    missing += (missing.empty() ? "" : ", ") + n.what + " \"" + n.name + "\"";
  }
  if (!missing.empty())
    v.Error(info->Origin(), std::string(kSkillInfoDat) + " has no description of " + missing);
}

}  // namespace mv::validate
