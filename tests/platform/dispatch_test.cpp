/*
 * Checks a table of named handlers: lookup by name, the report of unknown names, and replacement.
 * The fixture registers two handlers that write their arguments to a log, while the unknown-name
 * callback fills a second list. Each test can therefore tell what ran and what was refused.
 */
#include "platform/dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/types.h"

namespace mv {
namespace {

struct Calls {
  std::vector<std::string> log;
  std::vector<std::string> unknown;
};

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reg_.Register("RaiseAtr", [this](Integer a, Integer b) { calls_.log.push_back("RaiseAtr " + std::to_string(a) + " " + std::to_string(b)); });
    // Registered with blanks around it on purpose: trimming must apply to the stored name as well
    // as to the one looked up.
    reg_.Register("  Молния ", [this](Integer a, Integer) { calls_.log.push_back("Молния " + std::to_string(a)); });
    reg_.OnUnknown = [this](const std::string& name) { calls_.unknown.push_back(name); };
  }
  Registry<void(Integer, Integer)> reg_;
  Calls calls_;
};

TEST_F(RegistryTest, NamesAreTrimmedAndMatchedWithoutRegardToCase) {
  const struct {
    const char* name;
    const char* logged;
  } cases[] = {
      {"RaiseAtr", "RaiseAtr 3 -7"}, {"raiseatr", "RaiseAtr 3 -7"}, {"  RAISEATR   ", "RaiseAtr 3 -7"},
      {"молния", "Молния 3"},       {"МОЛНИЯ ", "Молния 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case, so the comparison below also proves that one call runs the handler exactly
    // once.
    calls_.log.clear();
    EXPECT_TRUE(reg_.Has(c.name));
    EXPECT_TRUE(reg_.Call(c.name, 3, -7));
    EXPECT_EQ(calls_.log, std::vector<std::string>{c.logged});
  }
  EXPECT_TRUE(calls_.unknown.empty());
}

TEST_F(RegistryTest, UnknownNameIsReportedAndNothingRuns) {
  const char* names[] = {"Raise Atr", "RaiseAtr2", "", "zzz"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(reg_.Has(name));
    EXPECT_FALSE(reg_.Call(name, 1, 1));
  }
  // The report carries the trimmed name but keeps its letter case: "DrainAtr" in the list below.
  EXPECT_FALSE(reg_.Call("  DrainAtr  ", 1, 1));
  EXPECT_TRUE(calls_.log.empty());
  // Has was asked about the first four names too, yet each appears once: only Call reports.
  EXPECT_EQ(calls_.unknown, (std::vector<std::string>{"Raise Atr", "RaiseAtr2", "", "zzz", "DrainAtr"}));

  reg_.OnUnknown = nullptr;  // no reporter set: still refused, still no crash
  EXPECT_FALSE(reg_.Call("DrainAtr", 1, 1));
}

TEST_F(RegistryTest, NamesListsTheRegisteredSpellingsAndReRegisteringReplaces) {
  EXPECT_EQ(reg_.Names(), (std::vector<std::string>{"RaiseAtr", "Молния"}));
  // The same name in another case takes over the old entry, both its spelling and its handler, so
  // the list stays at two names.
  reg_.Register("RAISEATR", [this](Integer, Integer) { calls_.log.push_back("new"); });
  EXPECT_EQ(reg_.Names(), (std::vector<std::string>{"RAISEATR", "Молния"}));
  EXPECT_TRUE(reg_.Call("raiseatr", 0, 0));
  EXPECT_EQ(calls_.log, std::vector<std::string>{"new"});
}

}  // namespace
}  // namespace mv
