/*
 * Checks that a list of text sources becomes one code page 1251 file, with a map that leads each
 * output line back to its source line. The sources are either given in memory or read from a
 * temporary folder by ReadTextFolder, and both kinds go into CompileTexts. A bad source throws a
 * Fault, which FaultOf turns into a string so that a case can compare the start of its message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../../tools/text_compile.h"
#include "../../tools/tool_io.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace mv::tools {
namespace {

// The fault a compile stops with, or "" when it goes through.
std::string FaultOf(const std::vector<TextSource>& sources) {
  try {
    CompileTexts(sources);
  } catch (const Fault& f) {
    return f.what();
  }
  return "";
}

TEST(TextCompiler, JoinsTheSourcesInCodePage1251WithCrLfAndMapsEveryLine) {
  const std::vector<TextSource> sources = {
      {"10-skills.txt", "%% навыки\n[SKILLS]\nLight, Лёгкое оружие\n%% конец\n#\n"},
      {"20-empty.txt", ""},
      // No line end after the last line, and a line that only holds "%" stays.
      {"30-talents.txt", "[TALENTS]\n\n% Ёж №1"},
  };
  const CompiledText out = CompileTexts(sources);
  // The last literal is split before the 1 because a hex escape takes in every hex digit after it:
  // "\xB91" would be one escape too big for a char.
  EXPECT_EQ(out.bytes,
            "[SKILLS]\r\nLight, \xCB\xB8\xE3\xEA\xEE\xE5 \xEE\xF0\xF3\xE6\xE8\xE5\r\n#\r\n"
            "[TALENTS]\r\n\r\n% \xA8\xE6 \xB9" "1\r\n");
  EXPECT_EQ(out.map,
            "10-skills.txt:2\n10-skills.txt:3\n10-skills.txt:5\n"
            "30-talents.txt:1\n30-talents.txt:2\n30-talents.txt:3\n");
}

TEST(TextCompiler, FaultsNameTheSourceLine) {
  const struct {
    const char* what;
    std::string second;  // the second source; the first one is sound
    const char* fault;   // how the message starts
  } cases[] = {
      {"a CR", "%% note\nok\nbad\r\n", "b.txt:3: a CR"},
      {"a CR in a note", "%% note\r\n", "b.txt:1: a CR"},
      {"a byte that is not UTF-8", "ok\n\xC0\xAF\n", "b.txt:2: byte 0xC0 is not UTF-8"},
      {"a cut sequence at the end", "ok\n\xD0", "b.txt:2: byte 0xD0 is not UTF-8"},
      {"outside the code page", "%% note\nулыбка 😀\n", "b.txt:2: character U+1F600"},
      {"a Ukrainian letter is fine but a Greek one is not", "ї\nλ\n", "b.txt:2: character U+03BB"},
      {"a control character", "a\x01\n", "b.txt:1: control character U+0001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first source takes up one line, yet the expected numbers start at 1 in b.txt, so
    // counting must restart with each source.
    const std::string fault = FaultOf({{"a.txt", "fine\n"}, {"b.txt", c.second}});
    EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
  }
}

TEST(TextCompiler, ReadsTheTxtFilesOfAFolderInNameOrder) {
  test::TempDir dir;
  const struct {
    const char* name;
    const char* text;
  } files[] = {{"20-b.txt", "b\n"}, {"10-a.txt", "a\n"}, {"9-c.txt", "c\n"}, {"notes.md", "no\n"},
               {"old.txt~", "no\n"}};
  for (const auto& f : files) std::ofstream(dir.path() / f.name, std::ios::binary) << f.text;
  // A folder whose name ends in .txt must not be taken for a source.
  fs::create_directories(dir.path() / "sub.txt");

  const std::vector<TextSource> sources = ReadTextFolder(dir.path());
  std::vector<std::string> names;
  for (const auto& s : sources) names.push_back(fs::path(s.name).filename().string());
  // Names are compared as text, not as numbers, so "9-c.txt" comes after "20-b.txt".
  EXPECT_EQ(names, (std::vector<std::string>{"10-a.txt", "20-b.txt", "9-c.txt"}));
  EXPECT_EQ(CompileTexts(sources).bytes, "a\r\nb\r\nc\r\n");

  test::TempDir empty;
  std::ofstream(empty.path() / "readme.md") << "x";
  EXPECT_THROW(ReadTextFolder(empty.path()), Fault);
  EXPECT_THROW(ReadTextFolder(empty.path() / "missing"), Fault);
}

}  // namespace
}  // namespace mv::tools
