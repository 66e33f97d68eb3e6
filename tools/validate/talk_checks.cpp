// Every conversation the game has is reachable: each talk handler of the
// handler list is carried by at least one monster kind, and the goblin
// chief's kind carries the chief's own.  (That every name a kind carries is
// on the list is the monster checks' rule.)
#include <map>
#include <sstream>
#include <string>

#include "monsters_content.h"
#include "platform/text.h"
#include "../tool_io.h"

namespace mv::validate {

namespace {

constexpr std::string_view kTalkRow = "talk\t";
constexpr std::string_view kChiefHandler = "Gobagoba";

}  // namespace

void CheckTalkCarriers(Validator& v, const MonsterContent& c) {
  if (!c.HasKinds()) return;
  const auto bytes = tools::ReadFile(v.HandlersPath());
  if (!bytes) return;  // a missing list is reported where a name is looked up
  std::map<std::string, int> carriers;  // lower-case handler -> kinds carrying it
  for (int n = 1; n <= kMonsterKindCount; ++n) ++carriers[text::Lower(text::Trim(c.Kind(n).TalkHandler))];
  std::istringstream in(*bytes);
  std::size_t lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(kTalkRow, 0) != 0) continue;
    const std::string name = text::Trim(std::string_view(line).substr(kTalkRow.size()));
    if (name.empty()) continue;  // the list's own fault, reported as it is read
    if (carriers[text::Lower(name)] == 0) {
      v.Error({v.HandlersPath().string(), lineNo},
              "the talk handler \"" + name + "\" is carried by no monster kind, so nobody ever says it");
    }
  }
  if (!c.HasUniques()) return;
  const MonsterKind* chief = c.BaseOf(kChiefUnique);
  if (chief != nullptr && !text::EqualNoCase(text::Trim(chief->TalkHandler), kChiefHandler)) {
    v.Error(c.UniqueAt(kChiefUnique), "unique " + std::to_string(kChiefUnique) +
                                          " is the goblin chief: its base kind talks through \"" +
                                          std::string(kChiefHandler) + "\"");
  }
}

}  // namespace mv::validate
