// Each registry of members called by name, and each list the code keeps of
// them, holds exactly the names data/handlers.tsv lists for it: a listed
// name nobody registered would be the red line in play, an unlisted member
// one the data checks never see.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/game.h"
#include "effects/event_control.h"
#include "effects/use_handlers.h"
#include "platform/text.h"
#include "support/test_game.h"
#include "world/ability_use.h"
#include "world/encounters.h"

namespace mv {
namespace {

// component -> the lower-case names listed for it; a name listed twice for
// one component is noted in `twice`.
std::map<std::string, std::set<std::string>> Listed(std::vector<std::string>& twice) {
  std::ifstream in(MORVOLT_FIXTURES "/../../data/handlers.tsv", std::ios::binary);
  std::map<std::string, std::set<std::string>> out;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    if (tab == std::string::npos) {
      twice.push_back("no tab: " + line);
      continue;
    }
    const std::string name = text::Lower(text::Trim(line.substr(tab + 1)));
    if (!out[line.substr(0, tab)].insert(name).second) twice.push_back(line);
  }
  return out;
}

template <typename R>
std::set<std::string> Registered(const R& registry) {
  std::set<std::string> out;
  for (const std::string& n : registry.Names()) out.insert(text::Lower(n));
  return out;
}

template <typename List>
std::set<std::string> Named(const List& list) {
  std::set<std::string> out;
  for (const auto& n : list) out.insert(text::Lower(std::string(n)));
  return out;
}

std::set<std::string> TimedNames() {
  std::set<std::string> out;
  for (const TimedHandler& h : kTimedHandlers) out.insert(text::Lower(std::string(h.name)));
  return out;
}

TEST(HandlerRegistries, EachRegistryAnswersExactlyItsListedNames) {
  std::vector<std::string> twice;
  const auto listed = Listed(twice);
  EXPECT_EQ(twice, std::vector<std::string>{});
  test::TestGame tg;
  const EffectsState& fx = tg.g().effects;
  const struct {
    const char* registry;
    std::vector<std::string> components;
    std::set<std::string> registered;
  } rows[] = {
      // Timed handlers and talkers share the event component.
      {"EventControl", {"event", "talk"}, Registered(fx.Events)},
      {"OpTypeCtrl", {"op"}, Registered(fx.Ops)},
      {"AbilityControl", {"ability"}, Registered(fx.Abilities)},
      // The code's own lists of the same names.
      {"kTimedHandlers", {"event"}, TimedNames()},
      {"kTalkHandlers", {"talk"}, Named(kTalkHandlers)},
      {"ListedItemOps", {"op"}, Named(ListedItemOps())},
      {"kAbilityMembers", {"ability"}, Named(kAbilityMembers)},
  };
  std::set<std::string> components;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.registry);
    std::set<std::string> expected;
    for (const std::string& c : r.components) {
      components.insert(c);
      ASSERT_TRUE(listed.count(c)) << "nothing listed for " << c;
      expected.insert(listed.at(c).begin(), listed.at(c).end());
    }
    std::vector<std::string> unregistered, unlisted;
    for (const std::string& n : expected)
      if (!r.registered.count(n)) unregistered.push_back(n);
    for (const std::string& n : r.registered)
      if (!expected.count(n)) unlisted.push_back(n);
    EXPECT_EQ(unregistered, std::vector<std::string>{});
    EXPECT_EQ(unlisted, std::vector<std::string>{});
  }
  // Every component of the list belongs to one of the rows.
  for (const auto& [component, names] : listed) EXPECT_TRUE(components.count(component)) << component;
}

}  // namespace
}  // namespace mv
