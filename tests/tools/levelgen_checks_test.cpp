/*
 * Runs small level pieces through the text compiler and then through CheckLevelGen, to see that a
 * broken rule is reported at its place in the source. Piece writes the source, Check compiles it
 * into a temporary content folder and returns the errors, and the table pairs each piece with the
 * fault expected.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../../tools/text_compile.h"
#include "../../tools/validate/checks.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace mv::validate {
namespace {

// Builds LevelGen.dat from one source as the build does and runs its check.
std::vector<std::string> Check(const std::string& source) {
  test::TempDir dir;
  const fs::path content = dir.path() / "content";
  fs::create_directories(content);
  const tools::CompiledText out = tools::CompileTexts({{"/d/levelgen/10.txt", source}});
  // Each stream is a temporary that closes at the end of its statement, so both files are complete
  // before the validator reads them.
  std::ofstream(content / "LevelGen.dat", std::ios::binary) << out.bytes;
  std::ofstream(content / "LevelGen.dat.map", std::ios::binary) << out.map;
  Validator v({content, dir.path() / "handlers.tsv", dir.path() / "strings.tsv"});
  CheckLevelGen(v);
  return v.Errors();
}

std::string Piece(const std::string& legendFeature, const std::string& picture, const std::string& doors = "1, 2") {
  return "1\n\"Зал\", 5, 4, " + doors + "\n[Зал]\n-1, -1\n\"o\", 21, " + legendFeature +
         "\n\"x\", 21, 0\n\"y\", 21, 0\n\"z\", 21, 0\n" + picture;
}

TEST(LevelGenChecks, ThePiecesRulesArePointedAtTheirSource) {
  struct Case {
    const char* what;
    std::string source;
    const char* fault;  // "" for none
  };
  const Case cases[] = {
      {"sound", Piece("35", "##+##\n+..o#\n#...#\n#####\n"), ""},
      {"a cut corner counts as the outside", Piece("0", "`+###\n+...#\n#...#\n#####\n"), ""},
      {"a door inside the piece", Piece("0", "#####\n+.+.#\n#...#\n#####\n"), "column 3 of picture line 2"},
      {"a door beside no floor", Piece("0", "###+#\n+..##\n#...#\n#####\n"), "column 4 of picture line 1"},
      {"a stair in the legend", Piece("12", "##+##\n+..o#\n#...#\n#####\n"), "feature 12"},
      {"more doors than the game allows", Piece("0", "##+##\n+...+\n#...#\n##+##\n", "1, 7"),
       "10.txt:2: the game refuses LevelGen.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto errors = Check(c.source);
    if (std::string(c.fault).empty()) {
      // front() runs only when the expectation fails, so an empty list is not touched.
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
    }
  }
}

}  // namespace
}  // namespace mv::validate
