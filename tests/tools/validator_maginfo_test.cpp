// The MagInfo.dat rules of mv-validate: a sound file of 74 descriptions,
// then each rule broken once, its fault named at its source line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../../tools/text_compile.h"
#include "../../tools/validate/checks.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace mv::validate {
namespace {

// Never opened: it is only the name the compiler puts in the line map, and so the name the faults
// carry. A fault with no line of its own names the folder, "/d/maginfo".
constexpr const char* kSource = "/d/maginfo/10.txt";

// Section n takes three lines from line 3n - 2: its header, a line, "#".
std::string Sections() {
  std::string s;
  for (int n = 1; n <= 74; ++n) {
    char key[8];
    std::snprintf(key, sizeof key, "[%03d]", n);
    s += std::string(key) + "\nОписание " + std::to_string(n) + ".\n#\n";
  }
  return s;
}

// Compiles the text into a fresh folder and returns the faults found there. With build false
// neither MagInfo.dat nor its map is written, and text is ignored.
std::vector<std::string> Check(const std::string& text, bool build = true) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "content");
  if (build) {
    const tools::CompiledText out = tools::CompileTexts({{kSource, text}});
    std::ofstream(dir.path() / "content" / "MagInfo.dat", std::ios::binary) << out.bytes;
    std::ofstream(dir.path() / "content" / "MagInfo.dat.map", std::ios::binary) << out.map;
  }
  Validator v({dir.path() / "content", dir.path() / "handlers.tsv", dir.path() / "strings.tsv"});
  CheckMagInfo(v);
  return v.Errors();
}

// Changes the first match only. The full stop in a pattern such as "Описание 5." keeps it from
// matching sections 50 to 59. A pattern that is not found fails the test but leaves only this
// helper.
void Replace(std::string& s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  s.replace(at, from.size(), to);
}

TEST(ValidatorMagInfo, EveryRuleBrokenOnceIsNamedAtItsLine) {
  EXPECT_EQ(Check(Sections()), std::vector<std::string>{});
  // The line numbers follow from three lines a section: header 7 is at 3 x 7 - 2 = 19, header 74
  // at 220, and an added 75 at 223. Faults of the markup name the text line, one below the header:
  // 14 for section 5. The long text is 270 characters and the blank counted before its line, 271
  // in all.
  const struct {
    const char* name;
    std::string from, to;
    std::string fault;
  } cases[] = {
      {"a number past 74", "[074]\nОписание 74.\n#\n", "[074]\nОписание 74.\n#\n[075]\nЛишнее.\n#\n",
       std::string(kSource) + ":223: section [075] of MagInfo.dat names no ability 1..74, written as \"[007]\""},
      {"a number not in three digits", "[007]", "[7]",
       std::string(kSource) + ":19: section [7] of MagInfo.dat names no ability 1..74, written as \"[007]\""},
      {"no end", "[074]\nОписание 74.\n#\n", "[074]\nОписание 74.\n",
       std::string(kSource) + ":220: section [074] is not ended by \"#\": the game would print on into what follows"},
      {"the next header before the end", "Описание 9.\n#\n", "Описание 9.\n",
       std::string(kSource) + ":25: section [009] is not ended by \"#\": the game would print on into what follows"},
      {"an empty section", "Описание 12.\n", "   \n",
       std::string(kSource) + ":34: section [012] describes nothing"},
      {"markup the field does not know", "Описание 5.", "Описание |z5.",
       std::string(kSource) + ":14: \"|z\" is no markup of the message field"},
      {"a pipe at the end of a line", "Описание 6.", "Описание 6.|",
       std::string(kSource) + ":17: \"|\" is no markup of the message field"},
      {"too long for the field", "Описание 3.", std::string(270, 'x'),
       std::string(kSource) + ":7: section [003] takes 271 characters, a blank before each line counted: the "
                              "message field holds 270 before it pages"},
      {"a section missing", "[033]\nОписание 33.\n#\n", "",
       "/d/maginfo: MagInfo.dat has no description of ability 33"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = Sections();
    Replace(text, c.from, c.to);
    const std::vector<std::string> errors = Check(text);
    // The whole message must match, its line number included, but further faults may stand beside
    // it.
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.fault), errors.end())
        << (errors.empty() ? std::string("no fault") : errors.front());
  }
  // At the limit a section is still whole.
  std::string fits = Sections();
  // 269 characters and the one blank make 270, exactly what the field holds.
  Replace(fits, "Описание 3.", std::string(269, 'x'));
  EXPECT_EQ(Check(fits), std::vector<std::string>{});
  // A file that is not there gives this one fault, not one for each of the 74 abilities.
  EXPECT_EQ(Check("", false), std::vector<std::string>{"MagInfo.dat: is not built: the cast menu reads every ability's "
                                                       "description from it"});
}

}  // namespace
}  // namespace mv::validate
