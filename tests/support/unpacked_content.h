#pragma once
// The game's data archive unpacked once into a folder that every test game
// of a suite reads its content from.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/archive.h"
#include "core/game.h"
#include "platform/headless/headless_frontend.h"
#include "support/test_game.h"

namespace mv::test {

inline const std::filesystem::path& UnpackedContent() {
  static TempDir dir;
  static const bool unpacked = [] {
    headless::Frontend fe;
    Game g(fe, GameFolder(dir.path()), StringTable::Builtin());
    return UnpackDataArchive(g, MORVOLT_DATA_ARCHIVE);
  }();
  EXPECT_TRUE(unpacked);
  return dir.path();
}

}  // namespace mv::test
