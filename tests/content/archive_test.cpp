/*
 * Exercises unpacking of the data archive into a game folder, the listing and deletion of what was
 * unpacked, and the search for the archive itself. ArchiveBytes builds input by hand, sound or
 * damaged, while tools::PackArchive supplies archives from the real packer so that both sides are
 * held to the same rules. UnpackFixture puts the archive in one temporary folder and the game in
 * another, and Snapshot compares the game folder before and after. Refusals are checked three
 * ways: the return value, an unchanged folder and one message box.
 */
#include "content/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "../../tools/archive_pack.h"
#include "../../tools/tool_io.h"
#include "platform/binio.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace mv {
namespace {

using Table = std::array<unsigned char, 256>;

// With this table a stored byte equals its plain byte, so a test can see stored bytes come out
// untouched.
Table Identity() {
  Table t{};
  std::iota(t.begin(), t.end(), 0);
  return t;
}

// p -> 255 - p: every byte changes, 0 and 255 swap.
Table Reversed() {
  // The mapping is its own inverse: 255 - (255 - p) = p. It therefore cannot tell encoding from
  // decoding; the case with a value held twice in the table does that.
  Table t{};
  for (int p = 0; p < 256; ++p) t[p] = static_cast<unsigned char>(255 - p);
  return t;
}

// An archive written by hand, byte by byte, so that it can be damaged at will.
class ArchiveBytes {
 public:
  explicit ArchiveBytes(const Table& table) : table_(table) {
    // The 256 table bytes lead the archive, so they are written here, before an entry or the end
    // marker can be added.
    for (unsigned char v : table) w_.WriteByte(v);
  }
  // An entry with its contents stored through the table.
  ArchiveBytes& Entry(std::string_view name20, std::string_view plain) {
    // The table swaps byte for byte, so the plain size is also the stored size.
    return Raw(static_cast<Long>(plain.size()), name20, Stored(plain));
  }
  // An entry exactly as given: length, a name of 20 bytes, stored bytes.
  ArchiveBytes& Raw(Long length, std::string_view name20, std::string_view stored) {
    // The length is written as given and not compared with stored, which lets a test claim 1000
    // bytes and supply five.
    w_.WriteLong(length);
    std::string name(name20);
    // Pads a short name with blanks and cuts a longer one to 20 bytes. The name field does not
    // pass through the table.
    name.resize(20, ' ');
    w_.WriteBytes(name);
    w_.WriteBytes(stored);
    return *this;
  }
  ArchiveBytes& End() {
    // The marker stands where the next entry's length would be, so a reader meets it when it looks
    // for another entry.
    w_.WriteLong(-666);
    return *this;
  }
  std::string Stored(std::string_view plain) const {
    std::string s(plain);
    // The cast to unsigned char matters where char is signed: byte 0xFF would otherwise index the
    // table at -1.
    for (char& c : s) c = static_cast<char>(table_[static_cast<unsigned char>(c)]);
    return s;
  }
  std::string Bytes() const { return w_.Bytes(); }

 private:
  Table table_;
  BinWriter w_;
};

void WriteFile(const fs::path& p, std::string_view bytes) {
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // function returns. Binary mode keeps \r\n and zero bytes as they are.
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& p) {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file of a folder with its contents.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    // Keys are paths relative to dir, so Save/Hero.sav is covered too. Empty folders leave no
    // trace in the map.
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = ReadFile(e.path());
  }
  return files;
}

// A game whose folder is apart from the folder the archive lies in.
struct UnpackFixture {
  test::TestGame t;
  // Being a separate folder, it keeps Data.mrv out of the snapshots taken of Folder().
  test::TempDir install;
  fs::path Archive(std::string_view bytes) const {
    const fs::path p = install.path() / "Data.mrv";
    WriteFile(p, bytes);
    return p;
  }
  fs::path Folder() const { return t.dir.path(); }
};

TEST(UnpackDataArchive, WritesEveryEntryUnderItsTrimmedName) {
  UnpackFixture f;
  const std::string all = [] {
    std::string s;
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s;
  }();
  // "Texts.dat" is 9 bytes and gets 11 blanks here to fill the field; "Bytes.bin" is padded by
  // Raw. Both must come out without the blanks.
  const auto archive = f.Archive(ArchiveBytes(Reversed())
                                     .Entry("Texts.dat" + std::string(11, ' '), "[SKILLS]\r\n")
                                     .Entry("Bytes.bin", all)
                                     .End()
                                     .Bytes());
  std::vector<std::string> names;
  ASSERT_TRUE(UnpackDataArchive(f.t.g(), archive, &names));
  EXPECT_EQ(names, (std::vector<std::string>{"Texts.dat", "Bytes.bin"}));
  const auto files = Snapshot(f.Folder());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files.at("Texts.dat"), "[SKILLS]\r\n");
  // Every byte goes back through the inverse table, 0 and 255 included.
  EXPECT_EQ(files.at("Bytes.bin"), all);
  EXPECT_TRUE(f.t.fe.Boxes().empty());
}

TEST(UnpackDataArchive, EdgeCasesOfTheLayout) {
  // Only the table and the end marker: nothing is written.
  {
    UnpackFixture f;
    ASSERT_TRUE(UnpackDataArchive(f.t.g(), f.Archive(ArchiveBytes(Reversed()).End().Bytes())));
    EXPECT_TRUE(Snapshot(f.Folder()).empty());
  }
  // With the identity table an entry comes out as stored.
  {
    UnpackFixture f;
    // The explicit size 4 keeps the leading zero byte, which would otherwise end the literal. Four
    // bytes and the nine of "as stored" make the 13 passed as the length.
    const std::string stored = std::string("\x00\x01\xFE\xFF", 4) + "as stored";
    ASSERT_TRUE(UnpackDataArchive(f.t.g(), f.Archive(ArchiveBytes(Identity()).Raw(13, "A.dat", stored).End().Bytes())));
    EXPECT_EQ(ReadFile(f.Folder() / "A.dat"), stored);
  }
  // A value the table holds twice decodes to its later position.
  {
    UnpackFixture f;
    Table t = Identity();
    t[7] = 3;  // 3 is now at positions 3 and 7
    // Stored 3 must become 7, the later position. Applying the table forwards would give t[3] = 3
    // instead.
    ASSERT_TRUE(UnpackDataArchive(f.t.g(), f.Archive(ArchiveBytes(t).Raw(1, "A.dat", "\x03").End().Bytes())));
    EXPECT_EQ(ReadFile(f.Folder() / "A.dat"), "\x07");
  }
  // An entry whose name equals an earlier one replaces it, whatever the case.
  {
    UnpackFixture f;
    std::vector<std::string> names;
    ASSERT_TRUE(UnpackDataArchive(
        f.t.g(), f.Archive(ArchiveBytes(Reversed()).Entry("Items.dat", "old").Entry("ITEMS.DAT", "new").End().Bytes()),
        &names));
    // The replaced entry must not be listed twice. Which of the two spellings survives is left
    // open, hence files.begin() below.
    EXPECT_EQ(names.size(), 1u);
    const auto files = Snapshot(f.Folder());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->second, "new");
  }
}

TEST(UnpackDataArchive, DamageIsRefusedAndLeavesTheFolderAsItWas) {
  // Left without an end marker so that each case can copy it and append its own damage; the copies
  // leave this one unchanged.
  const ArchiveBytes good = ArchiveBytes(Reversed()).Entry("Texts.dat", "new texts");
  // The sizes are 256 for the table, 4 + 20 + 9 for the entry and 4 for the marker, 293 in all.
  // Cutting 2 leaves half a marker, and cutting at 283 leaves 3 of the 9 content bytes.
  const std::string whole = ArchiveBytes(good).End().Bytes();
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"shorter than the table", whole.substr(0, 100)},
      {"ends before the end marker", good.Bytes()},
      {"ends inside a length", whole.substr(0, whole.size() - 2)},
      {"ends inside an entry", whole.substr(0, 256 + 4 + 20 + 3)},
      {"length 0", ArchiveBytes(good).Raw(0, "Empty.dat", "").End().Bytes()},
      {"negative length", ArchiveBytes(good).Raw(-1, "Neg.dat", "").End().Bytes()},
      {"length past the end", ArchiveBytes(good).Raw(1000, "Big.dat", "short").End().Bytes()},
      {"empty name", ArchiveBytes(good).Entry("", "x").End().Bytes()},
      {"name with a slash", ArchiveBytes(good).Entry("Save/x.sav", "x").End().Bytes()},
      {"name with a backslash", ArchiveBytes(good).Entry("..\\x", "x").End().Bytes()},
      {"name ..", ArchiveBytes(good).Entry("..", "x").End().Bytes()},
      {"name with a zero byte", ArchiveBytes(good).Entry(std::string("a\0b", 3), "x").End().Bytes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UnpackFixture f;
    // Shares its name with the good entry, so an unpacker that wrote entries before checking the
    // whole archive would change it.
    WriteFile(f.Folder() / "Texts.dat", "old texts");
    fs::create_directories(f.Folder() / "Save");
    WriteFile(f.Folder() / "Save" / "Hero.sav", "save");
    const auto before = Snapshot(f.Folder());
    // Filled beforehand to show that a refusal clears the caller's list.
    std::vector<std::string> names{"stale"};
    EXPECT_FALSE(UnpackDataArchive(f.t.g(), f.Archive(c.bytes), &names));
    EXPECT_TRUE(names.empty());
    // The good entry before the damage is not written either.
    EXPECT_EQ(Snapshot(f.Folder()), before);
    ASSERT_EQ(f.t.fe.Boxes().size(), 1u);
    EXPECT_NE(f.t.fe.Boxes()[0].text.find("повреждён"), std::string::npos) << f.t.fe.Boxes()[0].text;
    EXPECT_EQ(f.t.fe.Boxes()[0].icon, forms::BoxIcon::Error);
  }
}

// The game folder as a player has it: files of the game's own beside the
// unpacked ones.
void PlayersFiles(const fs::path& folder) {
  WriteFile(folder / "Settings.ini", "[Controls]\r\n");
  WriteFile(folder / "Hiscore.dat", "scores");
  WriteFile(folder / "Messages.log", "log");
  WriteFile(folder / "Data.mrv", "archive");
  fs::create_directories(folder / "Save");
  WriteFile(folder / "Save" / "Hero.sav", "save");
}

TEST(UnpackDataArchive, TakesExactlyTheNamesThePackerPacks) {
  // Names are matched whole: "Settings.ini.bak" and "Saves" pass although they begin like refused
  // ones, while case makes no difference to a refusal.
  const struct {
    std::string name;
    bool taken;
  } cases[] = {
      {"Texts.dat", true},         {"Settings.ini.bak", true}, {"Saves", true},
      {"Бестиарий.dat", true},     {"Texts\t.dat", false},     {"Texts.dat\n", false},
      {"Te\x7Fxts.dat", false},    {"settings.INI", false},    {"SETTINGS.INI", false},
      {"hiscore.dat", false},      {"MESSAGES.LOG", false},    {"Data.MRV", false},
      {"save", false},             {"DEMO", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    bool packed = true;
    try {
      (void)tools::PackArchive({{c.name, "x"}});
    } catch (const tools::Fault&) {
      // A Fault from the packer counts as its refusal of the name.
      packed = false;
    }
    EXPECT_EQ(packed, c.taken);

    // The same name in an archive made by hand.
    UnpackFixture f;
    PlayersFiles(f.Folder());
    const auto before = Snapshot(f.Folder());
    // The name field holds CP1251 bytes. "Бестиарий.dat" is 13 bytes there but 22 in UTF-8, which
    // Raw would cut to 20.
    const auto archive = f.Archive(ArchiveBytes(Reversed()).Entry(text::ToCp1251(c.name), "x").End().Bytes());
    EXPECT_EQ(UnpackDataArchive(f.t.g(), archive), c.taken);
    if (c.taken) {
      EXPECT_EQ(ReadFile(f.Folder() / c.name), "x");
      continue;
    }
    EXPECT_EQ(Snapshot(f.Folder()), before);
    ASSERT_EQ(f.t.fe.Boxes().size(), 1u);
    EXPECT_NE(f.t.fe.Boxes()[0].text.find("повреждён"), std::string::npos) << f.t.fe.Boxes()[0].text;
    // Listing applies the same name rules as unpacking, so a refused archive yields no names to
    // delete.
    EXPECT_TRUE(DataArchiveNames(archive).empty());
  }
}

TEST(UnpackDataArchive, TheShutdownNeverDeletesTheGameFoldersOwnFiles) {
  UnpackFixture f;
  PlayersFiles(f.Folder());
  WriteFile(f.Folder() / "Texts.dat", "unpacked");
  const auto before = Snapshot(f.Folder());
  // The list is handed over directly, as no archive would unpack under these names. Four differ in
  // case from the files on disk, and all four files must survive.
  DeleteUnpackedFiles(f.t.g(), {"settings.INI", "HISCORE.DAT", "messages.log", "data.mrv", "Texts.dat"});
  auto left = before;
  left.erase("Texts.dat");
  EXPECT_EQ(Snapshot(f.Folder()), left);
}

TEST(UnpackDataArchive, AMissingArchiveStopsTheStartWithAMessage) {
  UnpackFixture f;
  WriteFile(f.Folder() / "Texts.dat", "old texts");
  const auto before = Snapshot(f.Folder());
  // The install folder exists but holds no archive. The message checked below differs from the one
  // for a damaged archive.
  EXPECT_FALSE(UnpackDataArchive(f.t.g(), f.install.path() / "Data.mrv"));
  EXPECT_EQ(Snapshot(f.Folder()), before);
  ASSERT_EQ(f.t.fe.Boxes().size(), 1u);
  EXPECT_NE(f.t.fe.Boxes()[0].text.find("Не найден файл данных"), std::string::npos);
}

TEST(UnpackDataArchive, WhatThePackerMakesUnpacksToTheSameFilesAndIsDeletedAgain) {
  UnpackFixture f;
  std::string every;
  // 768 bytes, each value three times, so zero bytes and line ends occur inside an entry.
  for (int i = 0; i < 3 * 256; ++i) every += static_cast<char>(i % 256);
  const std::vector<tools::ArchiveEntry> entries = {
      {"Texts.dat", "[SKILLS]\r\nLight, \xCB\xB8\xE3\xEA\xEE\xE5\r\n"},
      {"Affixes.dat", every},
      {"ABCDEFGHIJKLMNOPQRST", "twenty characters"},
  };
  const auto archive = f.Archive(tools::PackArchive(entries));
  // Stands for a file the archive did not bring; it must be the sole survivor of the deletion
  // below.
  WriteFile(f.Folder() / "Settings.ini", "[General]\r\n");

  std::vector<std::string> names;
  ASSERT_TRUE(UnpackDataArchive(f.t.g(), archive, &names));
  // The 20-character name fills its field with no blank after it, so trimming must cope with a
  // name that has no padding.
  for (const auto& e : entries) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(ReadFile(f.Folder() / e.name), e.bytes);
  }
  // The packer writes them in name order.
  EXPECT_EQ(names, (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRST", "Affixes.dat", "Texts.dat"}));
  EXPECT_EQ(DataArchiveNames(archive), names);

  // The names are read from the archive again instead of reusing the list from unpacking.
  DeleteUnpackedFiles(f.t.g(), DataArchiveNames(archive));
  const auto left = Snapshot(f.Folder());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.begin()->first, "Settings.ini");
}

TEST(UnpackDataArchive, TheBuiltArchiveHoldsTheCompiledContent) {
  // The build packs bin/Data.mrv from the files it compiles into content/.
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  // The file name appended to bin is there because the search expects the path of an executable,
  // not of a folder.
  const fs::path archive = FindDataArchive(bin / "morvolt_tests");
  const fs::path content = bin.parent_path() / "content";
  // Without built content there is nothing to compare, so the test is skipped and does not fail.
  if (!fs::exists(archive) || !fs::exists(content / "Texts.dat")) GTEST_SKIP() << "the content is not built";
  UnpackFixture f;
  std::vector<std::string> names;
  ASSERT_TRUE(UnpackDataArchive(f.t.g(), archive, &names));
  // Makes sure the loop below has at least one file to compare.
  EXPECT_NE(std::find(names.begin(), names.end(), "Texts.dat"), names.end());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFile(f.Folder() / name), ReadFile(content / name));
  }
}

TEST(FindDataArchive, BesideTheExecutableThenInTheInstalledDataFolder) {
  test::TempDir prefix;
  const fs::path bin = prefix.path() / "bin";
  const fs::path share = prefix.path() / "share" / "morvolt";
  fs::create_directories(bin);
  fs::create_directories(share);
  // This file is never created: the search works from the path alone. The steps below add one
  // archive at a time and ask again with the same path.
  const fs::path exe = bin / "morvolt";

  // None anywhere: the path beside the executable, for the message.
  EXPECT_EQ(FindDataArchive(exe), bin / "Data.mrv");

  WriteFile(share / "Data.mrv", "installed");
  EXPECT_EQ(FindDataArchive(exe), share / "Data.mrv");

  // Beside the executable wins, its name matched without regard to case.
  WriteFile(bin / "DATA.MRV", "built");
  // The result carries the spelling found on disk, DATA.MRV, and not the one searched for.
  EXPECT_EQ(FindDataArchive(exe), bin / "DATA.MRV");
}

}  // namespace
}  // namespace mv
