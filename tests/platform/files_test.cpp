/*
 * Checks file access confined to one game folder, on real files in a temporary directory. The
 * helpers WriteFile, ReadFile and Entries go straight to the file system, so what GameFolder does
 * is judged by independent means. The tests go from name lookup and refusal of names that lead
 * outside, through atomic writes and their failures, to listing, appending and deleting. The last
 * ones choose the root folder itself from the executable's path and the environment, which
 * EnvGuard restores afterwards.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "support/test_game.h"

namespace fs = std::filesystem;

namespace mv {
namespace {

// Creates missing parent folders first, as opening a stream for writing does not.
void WriteFile(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sorted, because a directory iterator gives its entries in no fixed order; the names include
// folders and leftover files alike.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class GameFolderTest : public ::testing::Test {
 protected:
  fs::path Root() const { return dir_.path(); }
  // Must be declared before folder_, whose initialiser takes its path.
  test::TempDir dir_;
  GameFolder folder_{dir_.path()};
};

TEST_F(GameFolderTest, NamesMatchWithoutRegardToCaseOrSlash) {
  WriteFile(Root() / "Save" / "x.sav", "save");
  WriteFile(Root() / "Сохранения" / "Файл.txt", "файл");
  const struct {
    const char* name;
    fs::path want;
  } cases[] = {
      {"SAVE\\x.sav", Root() / "Save" / "x.sav"},
      {"save/x.sav", Root() / "Save" / "x.sav"},
      {"Save/X.SAV", Root() / "Save" / "x.sav"},
      {"save//./x.sav", Root() / "Save" / "x.sav"},
      {"сохранения\\ФАЙЛ.TXT", Root() / "Сохранения" / "Файл.txt"},
      // Parts that do not exist keep the spelling given.
      {"SAVE/New.sav", Root() / "Save" / "New.sav"},
      {"Demo/Bob.dem", Root() / "Demo" / "Bob.dem"},
      {"", Root()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Resolve gives a path even when nothing exists there, so a caller can create the file;
    // nullopt is kept for refused names.
    EXPECT_EQ(folder_.Resolve(c.name), std::optional<fs::path>(c.want));
  }
  EXPECT_EQ(folder_.ReadAll("SAVE\\X.sav"), std::optional<std::string>("save"));
  EXPECT_EQ(folder_.ReadAll("сохранения/файл.txt"), std::optional<std::string>("файл"));
  EXPECT_TRUE(folder_.Exists("save\\X.SAV"));
  EXPECT_FALSE(folder_.Exists("save/y.sav"));
}

TEST_F(GameFolderTest, ExactSpellingWinsOverOtherCases) {
  WriteFile(Root() / "a.txt", "small");
  WriteFile(Root() / "A.txt", "capital");
  EXPECT_EQ(folder_.ReadAll("A.txt"), std::optional<std::string>("capital"));
  EXPECT_EQ(folder_.ReadAll("a.txt"), std::optional<std::string>("small"));
  // Neither file is spelled this way, so both match only by ignoring case. "A.txt" sorts first
  // since 'A' is 0x41 and 'a' is 0x61.
  EXPECT_EQ(folder_.ReadAll("a.TXT"), std::optional<std::string>("capital"));  // first in byte order
}

// Refusal goes by the form of the name, not only by where it ends: "Save\..\x.sav" would come out
// inside the root and is refused all the same. Each operation is tried, as each takes a name of
// its own.
TEST_F(GameFolderTest, NamesLeavingTheFolderAreRefused) {
  WriteFile(Root() / "Save" / "x.sav", "save");
  // The escapes aim at a name nothing else in the shared temporary folder uses.
  const std::string names[] = {"/etc/passwd", "\\Save\\x.sav", "/", "..", "../mv-escaped", "Save/../../mv-escaped",
                               "Save\\..\\x.sav", "..\\Demo\\mv-escaped", std::string("Save/a\0b", 8)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(folder_.Resolve(name), std::nullopt);
    EXPECT_FALSE(folder_.Exists(name));
    EXPECT_EQ(folder_.ReadAll(name), std::nullopt);
    EXPECT_FALSE(folder_.WriteAtomic(name, "x"));
    EXPECT_FALSE(folder_.Append(name, "x"));
    EXPECT_FALSE(folder_.MakeFolder(name));
    EXPECT_FALSE(folder_.Delete(name));
    EXPECT_TRUE(folder_.List(name, "*").empty());
  }
  // Catches a refused write or MakeFolder that still left something in the root.
  EXPECT_EQ(Entries(Root()), std::vector<std::string>{"Save"});
  EXPECT_EQ(ReadFile(Root() / "Save" / "x.sav"), "save");
  EXPECT_FALSE(fs::exists(Root().parent_path() / "mv-escaped"));
}

TEST_F(GameFolderTest, AtomicWriteCreatesAndReplacesLeavingNoTemporaryFile) {
  ASSERT_TRUE(folder_.MakeFolder("Save"));
  // Seven bytes with a zero inside: the contents are binary and must not stop at the zero.
  EXPECT_TRUE(folder_.WriteAtomic("save\\Bob.sav", std::string("one\0two", 7)));
  EXPECT_EQ(ReadFile(Root() / "Save" / "Bob.sav"), std::string("one\0two", 7));
  // Another spelling replaces the existing file and keeps its name on disk; a second file would
  // show in the entry list at the end.
  EXPECT_TRUE(folder_.WriteAtomic("SAVE/BOB.SAV", "second"));
  EXPECT_EQ(ReadFile(Root() / "Save" / "Bob.sav"), "second");
  EXPECT_TRUE(folder_.WriteAtomic("Save/Bob.sav", ""));
  // An empty file reads as an empty string, distinct from the nullopt that a missing file gives.
  EXPECT_EQ(folder_.ReadAll("Save/Bob.sav"), std::optional<std::string>(""));
  EXPECT_EQ(Entries(Root() / "Save"), std::vector<std::string>{"Bob.sav"});
}

TEST_F(GameFolderTest, AtomicWriteThatCannotRenameLeavesWhatWasThere) {
  // A non-empty folder where the file should go: even root cannot rename over it.
  WriteFile(Root() / "Save" / "Bob.sav" / "inner", "kept");
  EXPECT_FALSE(folder_.WriteAtomic("Save/Bob.sav", "new"));
  EXPECT_EQ(ReadFile(Root() / "Save" / "Bob.sav" / "inner"), "kept");
  // The failed rename must also clean up: a temporary file left behind would be a second entry
  // here.
  EXPECT_EQ(Entries(Root() / "Save"), std::vector<std::string>{"Bob.sav"});
  // A plain file where a folder should be.
  WriteFile(Root() / "Settings.ini", "ini");
  EXPECT_FALSE(folder_.WriteAtomic("Settings.ini/x", "new"));
  EXPECT_EQ(ReadFile(Root() / "Settings.ini"), "ini");
}

TEST_F(GameFolderTest, AtomicWriteThatFailsMidwayKeepsTheOldFile) {
  WriteFile(Root() / "Save" / "Bob.sav", "old save");
  // A file-size limit makes the write itself fail, for root as for anyone.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be put back without
  // special rights.
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit holds for the whole process, so the results are kept in variables and checked after
  // it is lifted; a failure message going to a file could hit the limit too.
  const bool written = folder_.WriteAtomic("Save/Bob.sav", std::string(4096, 'x'));
  const bool appended = folder_.Append("Save/log.txt", std::string(4096, 'x'));
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
  EXPECT_FALSE(written);
  EXPECT_FALSE(appended);
  EXPECT_EQ(ReadFile(Root() / "Save" / "Bob.sav"), "old save");
  // The append has already created log.txt when its write fails, while the atomic write leaves no
  // extra file. Nothing is claimed about what log.txt holds.
  EXPECT_EQ(Entries(Root() / "Save"), (std::vector<std::string>{"Bob.sav", "log.txt"}));
}

// WriteAtomic does not create folders: the parent has to exist beforehand, and the failed call
// must not leave it behind.
TEST_F(GameFolderTest, WriteIntoAMissingFolderFails) {
  EXPECT_FALSE(folder_.WriteAtomic("Nowhere/x.sav", "x"));
  EXPECT_TRUE(Entries(Root()).empty());
}

TEST_F(GameFolderTest, ListMatchesFilesByWildcardSorted) {
  for (const char* name : {"a.lev", "B.LEV", "c.sav", "Яма.lev", "lev"}) WriteFile(Root() / "Save" / name, "");
  WriteFile(Root() / "top.lev", "");
  fs::create_directories(Root() / "Save" / "d.lev");  // a folder is not listed
  // The pattern ignores case, so "B.LEV" matches, while plain "lev" lacks the dot. The order is by
  // bytes: 'B' (0x42), 'a' (0x61), then the Cyrillic name, whose UTF-8 bytes are higher.
  EXPECT_EQ(folder_.List("SAVE", "*.lev"), (std::vector<std::string>{"B.LEV", "a.lev", "Яма.lev"}));
  EXPECT_EQ(folder_.List("save", "?.SAV"), std::vector<std::string>{"c.sav"});
  // Five files; the folder d.lev is the sixth entry and is left out.
  EXPECT_EQ(folder_.List("Save", "*").size(), 5u);
  EXPECT_TRUE(folder_.List("Missing", "*").empty());
  // The empty name means the root itself, and the search does not go down into Save, which has
  // .lev files too.
  EXPECT_EQ(folder_.List("", "*.lev"), std::vector<std::string>{"top.lev"});
}

TEST_F(GameFolderTest, AppendMakeFolderAndDelete) {
  EXPECT_TRUE(folder_.Append("Messages.log", "one\r\n"));
  // The second spelling must find the file the first call made, or there would be two logs.
  EXPECT_TRUE(folder_.Append("MESSAGES.LOG", "two\r\n"));
  EXPECT_EQ(ReadFile(Root() / "Messages.log"), "one\r\ntwo\r\n");

  EXPECT_TRUE(folder_.MakeFolder("Demo/Old"));
  // An existing folder counts as success under another spelling as well, and no second one appears
  // beside it.
  EXPECT_TRUE(folder_.MakeFolder("DEMO"));
  EXPECT_TRUE(fs::is_directory(Root() / "Demo" / "Old"));
  EXPECT_EQ(Entries(Root()), (std::vector<std::string>{"Demo", "Messages.log"}));
  EXPECT_FALSE(folder_.MakeFolder("Messages.log"));  // a file is in the way

  EXPECT_TRUE(folder_.Delete("messages.LOG"));
  EXPECT_FALSE(fs::exists(Root() / "Messages.log"));
  EXPECT_TRUE(folder_.Delete("Messages.log"));  // missing counts as done
  EXPECT_FALSE(folder_.Delete("Demo"));         // folders are not deleted
  EXPECT_TRUE(fs::is_directory(Root() / "Demo"));
  EXPECT_EQ(folder_.ReadAll("Demo"), std::nullopt);
  EXPECT_EQ(folder_.ReadAll("missing.dat"), std::nullopt);
}

// Append keeps the file it wrote last open; whatever happens to that file
// between two lines, the next line goes where a fresh lookup of the name
// would put it, and each line is in the file as soon as Append returns.
TEST_F(GameFolderTest, AppendFollowsTheLogThroughDeleteRenameAndReplace) {
  const fs::path log = Root() / "Messages.log";
  const struct {
    const char* what;
    // Runs between the first and second append. It gets the folder under test, so a case can act
    // through the same object that wrote the first line or go round it.
    std::function<void(GameFolder&)> between;
    // False only when a folder has taken the name; logAfter is not compared then.
    bool secondWritten;
    std::string logAfter;
    std::string oldAfter;  // Old.log, when the case makes one
  } cases[] = {
      {"nothing", [](GameFolder&) {}, true, "one\r\ntwo\r\n", ""},
      {"deleted by the folder", [](GameFolder& f) { EXPECT_TRUE(f.Delete("messages.log")); }, true, "two\r\n", ""},
      {"deleted by another program", [&](GameFolder&) { fs::remove(log); }, true, "two\r\n", ""},
      {"renamed away", [&](GameFolder&) { fs::rename(log, Root() / "Old.log"); }, true, "two\r\n", "one\r\n"},
      {"replaced whole", [](GameFolder& f) { EXPECT_TRUE(f.WriteAtomic("Messages.log", "new\r\n")); }, true,
       "new\r\ntwo\r\n", ""},
      {"cut short in place", [&](GameFolder&) { std::ofstream(log, std::ios::binary | std::ios::trunc) << "cut"; }, true,
       "cuttwo\r\n", ""},
      {"a folder in its place", [&](GameFolder&) { fs::remove(log); fs::create_directory(log); }, false, "", ""},
      {"another file appended to between",
       [](GameFolder& f) { EXPECT_TRUE(f.Append("Save/other.log", "x")); }, true, "one\r\ntwo\r\n", ""},
      {"a copy of the folder writing too",
       [](GameFolder& f) { GameFolder copy = f; EXPECT_TRUE(copy.Append("Messages.log", "copy\r\n")); }, true,
       "one\r\ncopy\r\ntwo\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with an empty root and a GameFolder of its own, so no file kept open by an
    // earlier case can affect it. The fixture's folder_ is not used.
    fs::remove_all(Root());
    fs::create_directories(Root() / "Save");
    GameFolder folder(Root());
    ASSERT_TRUE(folder.Append("Messages.log", "one\r\n"));
    // Read while the GameFolder is still alive: the line must not wait in a buffer for its
    // destructor.
    EXPECT_EQ(ReadFile(log), "one\r\n");
    c.between(folder);
    EXPECT_EQ(folder.Append("Messages.log", "two\r\n"), c.secondWritten);
    if (c.secondWritten) {
      // For the file cut to "cut", the second line must land at the new end, offset 3. Writing at
      // the remembered offset 5 would leave a gap of two zero bytes.
      EXPECT_EQ(ReadFile(log), c.logAfter);
    } else {
      EXPECT_TRUE(fs::is_directory(log));
    }
    // Only the renamed case has an Old.log. It must hold the first line alone, which shows that
    // the second did not follow the open file to its new name.
    EXPECT_EQ(fs::exists(Root() / "Old.log"), !c.oldAfter.empty());
    if (!c.oldAfter.empty()) {
      EXPECT_EQ(ReadFile(Root() / "Old.log"), c.oldAfter);
    }
    // A third line after the log is back where it belongs.
    if (!c.secondWritten) fs::remove(log);
    // Where a folder blocked the name it has just been removed, so this line starts a new file;
    // elsewhere it adds to what the second append left. One failed append must not spoil later
    // ones.
    EXPECT_TRUE(folder.Append("Messages.log", "three\r\n"));
    EXPECT_EQ(ReadFile(log), (c.secondWritten ? c.logAfter : std::string()) + "three\r\n");
  }
}

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  // A null value removes the variable. The old value is saved before the change, as it could not
  // be recovered after it.
  void Set(const char* name, const char* value) {
    Remember(name);
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Being a destructor, this also runs when a failed ASSERT leaves the test early. Variables that
  // were unset before are removed again, not set to an empty string.
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  // Keeps only the first value seen for a name. XDG_DATA_HOME is set three times in one test;
  // saving each time would add the test's own values, and the last of them would win on restoring.
  void Remember(const char* name) {
    for (const auto& s : saved_) {
      if (s.first == name) return;
    }
    const char* old = std::getenv(name);
    // The text is copied because a later setenv may invalidate the pointer from getenv; nullopt
    // records that the variable was not set.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(GameFolderForExecutable, UsesTheExecutablesFolderWhenWritable) {
  test::TempDir dir;
  // No such executable exists in the directory: only the folder part of the path matters.
  EXPECT_EQ(GameFolder::ForExecutable(dir.path() / "morvolt").Root(), dir.path());
}

TEST(GameFolderForExecutable, FallsBackToTheUsersDataFolder) {
  test::TempDir dir;
  // The folder is missing rather than write-protected, so the fallback is taken even when the
  // tests run as root.
  const fs::path exe = dir.path() / "not-there" / "morvolt";  // a folder nobody can write
  const std::string xdg = (dir.path() / "xdg").string();
  const std::string home = (dir.path() / "home").string();
  EnvGuard env;
  // Points the home folder into the temporary directory before the first call, so the real one is
  // never written to.
  env.Set("HOME", home.c_str());

  env.Set("XDG_DATA_HOME", xdg.c_str());
  EXPECT_EQ(GameFolder::ForExecutable(exe).Root(), dir.path() / "xdg" / "morvolt");
  // The folder is made along with its missing parents: "xdg" did not exist before the call.
  EXPECT_TRUE(fs::is_directory(dir.path() / "xdg" / "morvolt"));

  env.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(GameFolder::ForExecutable(exe).Root(), dir.path() / "home" / ".local" / "share" / "morvolt");
  EXPECT_TRUE(fs::is_directory(dir.path() / "home" / ".local" / "share" / "morvolt"));

  env.Set("XDG_DATA_HOME", "relative/path");  // ignored, as the base directory rules say
  EXPECT_EQ(GameFolder::ForExecutable(exe).Root(), dir.path() / "home" / ".local" / "share" / "morvolt");
  // A relative value taken literally would have made this folder in the current directory.
  EXPECT_FALSE(fs::exists("relative"));
}

}  // namespace
}  // namespace mv
