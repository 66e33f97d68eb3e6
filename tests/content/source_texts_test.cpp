// The game's own sources and data as they stand in the tree: no text of the
// game promises a part that comes later.  Every window, builder and member
// those texts once stood in for is called now.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

const fs::path kTree = fs::path(MORVOLT_FIXTURES) / ".." / "..";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where each phrase occurs, read as UTF-8 (the sources) or as Windows-1251
// (as a compiled text holds it), whatever the letters' case.
std::vector<std::string> Occurrences(const std::vector<std::string>& phrases) {
  std::vector<std::string> found;
  for (const char* top : {"src", "app", "data"}) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kTree / top)) {
      if (!e.is_regular_file()) continue;
      const std::string bytes = ReadAll(e.path());
      const std::string lower = text::Lower(bytes);
      for (const std::string& phrase : phrases) {
        const std::string utf8 = text::Lower(phrase);
        if (lower.find(utf8) != std::string::npos ||
            text::Lower(text::FromCp1251(bytes)).find(utf8) != std::string::npos)
          found.push_back(fs::relative(e.path(), kTree).generic_string() + ": " + phrase);
      }
    }
  }
  return found;
}

TEST(SourceTexts, NoTextPromisesALaterVersion) {
  ASSERT_TRUE(fs::exists(kTree / "src" / "core")) << kTree;
  ASSERT_TRUE(fs::exists(kTree / "data" / "handlers.tsv")) << kTree;
  const std::vector<std::string> phrases = {"в следующей версии", "появятся в следующей"};
  EXPECT_EQ(Occurrences(phrases), std::vector<std::string>{});
}

}  // namespace
}  // namespace mv
