/*
 * Holds the archive packer to its byte layout and to the names it must refuse. The layout tests
 * call PackArchive directly and compare bytes; the refusal tests go through FaultOf, which turns a
 * thrown Fault into its text and a success into an empty string. Entries are built in memory, so
 * no test here touches a file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tools/archive_pack.h"
#include "../../tools/tool_io.h"

namespace mv::tools {
namespace {

// Takes the entries by value so that they can be moved into the packer. Only Fault is caught: any
// other exception leaves the helper and fails the test instead of passing for a refusal.
std::string FaultOf(std::vector<ArchiveEntry> entries) {
  try {
    PackArchive(std::move(entries));
  } catch (const Fault& f) {
    return f.what();
  }
  return "";
}

TEST(ArchivePacker, LaysOutTheTableTheEntriesInNameOrderAndTheEndMarker) {
  // The length is given because the data holds a zero byte, at which a plain literal would end.
  const std::string archive = PackArchive({{"b.dat", std::string("\x00\xFF", 2)}, {"Ab.dat", "x"}});
  // A table that is no identity, the same one for every entry.
  ASSERT_GE(archive.size(), 256u);
  // Byte i of the table is (i * 167 + 29) mod 256. As 167 is odd, the 256 values all differ, so
  // the mapping can be undone; for i = 255 it gives 118.
  EXPECT_EQ(static_cast<unsigned char>(archive[0]), 29);
  EXPECT_EQ(static_cast<unsigned char>(archive[1]), 196);  // 167 + 29
  EXPECT_EQ(static_cast<unsigned char>(archive[255]), (255 * 167 + 29) % 256);
  // The plain byte is the index and the table's value there is what is stored: 'x' (120) becomes
  // 101. The parameter is unsigned so that 255 cannot turn into a negative index.
  const auto stored = [&](unsigned char plain) { return static_cast<char>(archive[plain]); };
  // "Ab.dat" sorts before "b.dat" (byte order).
  const std::string want = archive.substr(0, 256) + std::string("\x01\0\0\0", 4) + "Ab.dat              " +
                           stored('x') + std::string("\x02\0\0\0", 4) + "b.dat               " + stored(0) +
                           stored(255) + std::string("\x66\xFD\xFF\xFF", 4);
  EXPECT_EQ(archive, want);
}

TEST(ArchivePacker, TheSameFilesGiveTheSameBytesInWhateverOrder) {
  const std::vector<ArchiveEntry> one = {{"Texts.dat", "t"}, {"Affixes.dat", "a"}, {"LevelGen.dat", "l"}};
  const std::vector<ArchiveEntry> other = {{"LevelGen.dat", "l"}, {"Texts.dat", "t"}, {"Affixes.dat", "a"}};
  EXPECT_EQ(PackArchive(one), PackArchive(other));
  // Just the 256-byte table and the four-byte end marker remain.
  EXPECT_EQ(PackArchive({}).size(), 256u + 4u);  // an archive of nothing still exists
}

TEST(ArchivePacker, AFaultPrintsTheNameEscapedOnOneLine) {
  const struct {
    std::vector<ArchiveEntry> entries;
    const char* fault;  // how the message starts
  } cases[] = {
      {{{"Texts\n.dat", "x"}}, "Texts\\n.dat:0: a control character"},
      {{{"Te\tx\r.dat", "x"}}, "Te\\tx\\r.dat:0: a control character"},
      {{{std::string("a\x01\x7F", 3), "x"}}, "a\\x01\\x7F:0: a control character"},
      {{{"a\\b.dat", "x"}}, "a\\\\b.dat:0: the name of an entry has no folder part"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.entries.front().name));
    const std::string fault = FaultOf(c.entries);
    EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
    EXPECT_EQ(fault.find_first_of("\n\r"), std::string::npos) << fault;
  }
}

TEST(ArchivePacker, RefusesWhatTheGameCouldNotUnpack) {
  const struct {
    const char* what;
    std::vector<ArchiveEntry> entries;
    const char* fault;
  } cases[] = {
      {"no name", {{"", "x"}}, "an entry without a name"},
      {"a folder part", {{"gfx/Tiles.bmp", "x"}}, "no folder part"},
      {"a backslash", {{"gfx\\Tiles.bmp", "x"}}, "no folder part"},
      {"..", {{"..", "x"}}, "not a file name"},
      {"21 characters", {{"ABCDEFGHIJKLMNOPQ.dat", "x"}}, "longer than 20"},
      {"a trailing blank", {{"Texts.dat ", "x"}}, "ends in a blank"},
      {"outside the code page", {{"λ.dat", "x"}}, "no Windows-1251 form"},
      {"an empty file", {{"Empty.dat", ""}}, "an empty file"},
      {"names alike but for case", {{"Texts.dat", "a"}, {"TEXTS.DAT", "b"}}, "does not tell it from"},
      // What the game would refuse to unpack, or would unpack over the player's own files.
      {"a tab", {{"Texts\t.dat", "x"}}, "a control character"},
      {"a line break", {{"Texts.dat\n", "x"}}, "a control character"},
      {"a DEL", {{"Texts\x7F.dat", "x"}}, "a control character"},
      {"the settings file in another case", {{"settings.INI", "x"}}, "the game folder keeps a file or folder"},
      {"the high-score table", {{"HISCORE.DAT", "x"}}, "the game folder keeps"},
      {"the message log", {{"Messages.log", "x"}}, "the game folder keeps"},
      {"the archive itself", {{"data.mrv", "x"}}, "the game folder keeps"},
      {"the save folder", {{"SAVE", "x"}}, "the game folder keeps"},
      {"the demo folder", {{"Demo", "x"}}, "the game folder keeps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fault = FaultOf(c.entries);
    // The wanted text is looked for anywhere, since a fault can start with the entry's name.
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
  // Twenty Russian characters are twenty bytes of the name field; names that
  // only begin like the game folder's own are names of their own.
  for (const char* name : {"абвгдеёжзийклмнопрст", "Settings.ini.bak", "Hiscore.txt", "Saves", "Demo.dat"}) {
    SCOPED_TRACE(name);
    // In UTF-8 the twenty letters take forty bytes, so the limit must be counted after conversion
    // to Windows-1251.
    EXPECT_EQ(FaultOf({{name, "x"}}), "");
  }
}

}  // namespace
}  // namespace mv::tools
