// MagInfo.dat: the ability descriptions the cast menu prints for Shift and a
// letter.  The game looks a description up as "[NNN]", the ability's number
// in three digits, and prints its lines up to "#" into the message field
// while the menu holds the keys: a section that would make the field page
// would wait for a key nobody can give.
#include <map>
#include <string>
#include <string_view>

#include "checks.h"
#include "platform/text.h"

namespace mv::validate {

namespace {

constexpr const char* kMagInfoDat = "MagInfo.dat";
constexpr int kAbilityCount = 74;
// The message field pages past this many characters; each printed line
// brings a blank before it.
constexpr std::size_t kFieldLimit = 270;
// What the message markup understands after "|": the colours and the three
// font switches.
constexpr std::string_view kMarkupCodes = "rbgyvcmsltpk@!%";

bool Header(const std::string& t) { return t.size() >= 2 && t.front() == '[' && t.back() == ']'; }

// "[001]".."[074]": the number, or 0 for any other key.
int SectionNumber(const std::string& t) {
  if (t.size() != 5) return 0;
  int n = 0;
  for (std::size_t i = 1; i <= 3; ++i) {
    if (t[i] < '0' || t[i] > '9') return 0;
    n = n * 10 + (t[i] - '0');
  }
  return n <= kAbilityCount ? n : 0;
}

// The first markup pair the message field does not know, or "".
std::string BadMarkup(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '|') continue;
    if (i + 1 >= line.size() || kMarkupCodes.find(line[i + 1]) == std::string_view::npos)
      return text::Left(std::string_view(line).substr(i), 2);
    ++i;
  }
  return "";
}

}  // namespace

void CheckMagInfo(Validator& v) {
  const TextFile* info = v.Text(kMagInfoDat);
  if (!info) {
    v.Error({kMagInfoDat, 0}, "is not built: the cast menu reads every ability's description from it");
    return;
  }
  const auto& lines = info->Lines();
  std::map<int, Location> seen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& t = lines[i].text;
    if (!Header(t)) continue;
    const int n = SectionNumber(t);
    if (n < 1) {
      v.Error(lines[i].where, "section " + t + " of " + kMagInfoDat + " names no ability 1..74, written as \"[007]\"");
      continue;
    }
    seen.emplace(n, lines[i].where);
    std::size_t count = 0, chars = 0, j = i + 1;
    for (; j < lines.size() && lines[j].text != "#" && !Header(lines[j].text); ++j) {
      const std::string& line = lines[j].text;
      count += text::Trim(line).empty() ? 0 : 1;
      chars += text::Length(line) + 1;
      if (const std::string bad = BadMarkup(line); !bad.empty())
        v.Error(lines[j].where, "\"" + bad + "\" is no markup of the message field");
    }
    if (j == lines.size() || lines[j].text != "#") {
      v.Error(lines[i].where, "section " + t + " is not ended by \"#\": the game would print on into what follows");
    } else if (count == 0) {
      v.Error(lines[i].where, "section " + t + " describes nothing");
    } else if (chars > kFieldLimit) {
      v.Error(lines[i].where, "section " + t + " takes " + std::to_string(chars) +
                                  " characters, a blank before each line counted: the message field holds " +
                                  std::to_string(kFieldLimit) + " before it pages");
    }
  }
  std::string missing;
  for (int n = 1; n <= kAbilityCount; ++n) {
    if (!seen.count(n)) missing += (missing.empty() ? "" : ", ") + std::to_string(n);
  }
  if (!missing.empty()) v.Error(info->Origin(), std::string(kMagInfoDat) + " has no description of ability " + missing);
}

}  // namespace mv::validate
