// Recording a game and opening a recording to watch: the file and its two
// headers, the records as they are played, the end record, the header's
// checks, and the saves a replay must leave alone.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/save_file.h"
#include "core/demo_file.h"
#include "core/game.h"
#include "core/messages.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "support/menu_session.h"
#include "support/test_game.h"
#include "ui/game_start.h"
#include "ui/main_form.h"
#include "ui/main_window.h"
#include "ui/start_form.h"

namespace mv {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<Byte>;

// Windows virtual-key codes. The tests also write 500 + code: the key senders split it with % 500
// and / 500, so 500 + kKeyS = 583 reaches PushKey as key 83 with second argument 1.
constexpr int kKeyY = 89, kKeyN = 78, kKeyS = 83, kKeyQ = 81, kHome = 36, kEnter = 13;
// The message says that the demo cannot be watched because its file is damaged. The refusal test
// expects this same text for a bad header, a bad file name and a missing or damaged copy of the
// save.
constexpr const char* kDamaged = "Эту демку нельзя посмотреть: файл повреждён.";

// A file that cannot be opened reads as an empty string, so an empty result does not show that the
// file exists; tests that care check existence or size as well.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // The empty braces make the end-of-stream iterator, so the whole file is taken, zero bytes and
  // line ends included.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Bytes ReadBytes(const fs::path& p) {
  const std::string s = Read(p);
  return Bytes(s.begin(), s.end());
}

// Every file under Save/ and Demo/ with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  // Keys are paths relative to the root with forward slashes, such as "Save/Тоша.sav", so
  // comparing two snapshots shows added, removed and changed files at once.
  std::map<std::string, std::string> out;
  for (const char* folder : {"Save", "Demo"}) {
    // directory_iterator throws on a missing folder, so one that is not there is passed over. A
    // missing folder and an empty one therefore give the same snapshot.
    if (!fs::exists(root / folder)) continue;
    for (const auto& e : fs::directory_iterator(root / folder))
      out[fs::relative(e.path(), root).generic_string()] = Read(e.path());
  }
  return out;
}

// The save image with its recording byte read as 0, as a recorded game and
// its replay must agree.
std::optional<std::string> Image(Game& g) {
  // Recording runs with DemoMode 1 and its replay with 2, which would make otherwise equal images
  // differ. The byte is zeroed only while the image is built, then put back so that the running
  // game keeps its mode.
  const Byte mode = g.core.DemoMode;
  g.core.DemoMode = 0;
  auto image = SaveImage(g);
  g.core.DemoMode = mode;
  return image;
}

// One run of the program in a game folder.
struct Session : test::MenuSession {
  using MenuSession::MenuSession;
  // A click toggles the box, so it is clicked only when its state differs from the one wanted.
  static void Tick(StartForm& s, bool on) {
    if (s.DemoFlag->Checked() != on) static_cast<headless::CheckBox&>(*s.DemoFlag).Click();
  }
  // A name that is not in the list clicks nothing and raises no error here; the test finds out
  // from what the next button does.
  static void Pick(forms::ListBox* l, const std::string& name) {
    for (std::size_t i = 0; i < l->Count(); ++i)
      if (l->Item(i) == name) static_cast<headless::ListBox&>(*l).Click(static_cast<int>(i));
  }
  // Class and race are numbered from 1, as in the recording's header, while the combo boxes count
  // from 0: class 2 is chosen as index 1.
  void NewGame(const std::string& name, bool record, int cls = 2, int race = 3) {
    StartForm& s = OpenStart();
    s.CharNameText->SetText(name);
    static_cast<headless::ComboBox&>(*s.ClassList).Choose(cls - 1);
    static_cast<headless::ComboBox&>(*s.RaceList).Choose(race - 1);
    Tick(s, record);
    static_cast<headless::Button&>(*s.Command1).Click();
  }
  void LoadGame(const std::string& name, bool record) {
    StartForm& s = OpenStart();
    Pick(s.SavesList, name);
    Tick(s, record);
    static_cast<headless::Button&>(*s.Command2).Click();
  }
  void Watch(const std::string& name) {
    StartForm& s = OpenStart();
    Pick(s.DemoList, name);
    static_cast<headless::Button&>(*s.Command3).Click();
  }
  // Keys for the map, then the window's loop until it unloads.
  void Keys(std::initializer_list<int> codes) {
    // The keys are queued in full before the loop runs, so a question raised by one key can take
    // the next as its answer, as in {500 + kKeyS, kKeyY}.
    for (int c : codes) fe.PushKey(c % 500, c / 500);
    Pump();
  }
  // Both the close and its answer are queued before the loop starts, so the question finds its
  // answer waiting. In an unrecorded game kKeyY saves, and kKeyN quits and deletes the save.
  void CloseWith(int answer) {
    fe.PushClose();
    fe.PushKey(answer);
    RunMainWindow(*game);
  }
};

// The header's name field has a fixed width: "Тоша" becomes 4 bytes in Windows-1251 followed by
// spaces up to kDemoNameWidth. A longer name would be cut by the same resize.
Bytes Cp1251Name(const std::string& name) {
  const std::string s = text::ToCp1251(name);
  Bytes b(s.begin(), s.end());
  b.resize(kDemoNameWidth, ' ');
  return b;
}

// Lowest byte first, whatever the host's own order: 12345 is 0x3039 and gives 39 30 00 00 in hex.
// The value is made unsigned first so that the shifts bring in zeros for a negative number too.
Bytes LittleLong(Long v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {Byte(u), Byte(u >> 8), Byte(u >> 16), Byte(u >> 24)};
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The fixture gives a test its own folder, and sessions opened on it one after another share what
// is on disk. Tests that loop over cases make a further TempDir where the cases must not see each
// other's files.
struct RecordingTest : ::testing::Test {
  test::TempDir dir;
  fs::path At(const std::string& name) const { return dir.path() / name; }
  void Put(const std::string& name, const Bytes& bytes) {
    // An ofstream does not create folders, so without this the write would fail silently.
    fs::create_directories(At(name).parent_path());
    std::ofstream(At(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(RecordingTest, ANewGameRecordingHasItsThirtyByteHeaderAndTheGameIsBuiltFromItsSeed) {
  Session run(dir.path());
  Game& g = run.g();
  // The starting values 9 and 99 match neither expected result, so the checks fail if the build
  // step is never reported.
  struct AtBuild {
    Byte demoMode = 9;
    std::uint64_t draws = 99;
  } atBuild;
  // The hook samples the game in the middle of its start, which cannot be seen once NewGame has
  // returned.
  g.ui.OnStartStep = [&](std::string_view step) {
    if (step == "LoadTileSheets") atBuild = {g.core.DemoMode, g.rng.Draws()};
  };
  // The scripted draw fixes the seed: floor(0.5 * 323405346) = 161702673, stored in the header as
  // 11 63 A3 09 in hex.
  g.rng.Script({0.5f});
  run.NewGame("Тоша", true, 2, 3);
  ASSERT_EQ(g.ui.GameRunning, -1) << run.LastBox();
  const Long seed = static_cast<Long>(std::floor(0.5 * 323405346.0));
  // Gender 0, race 3, class 2, the stored weapon and missile choices.
  const Bytes header = Concat({{1}, Cp1251Name("Тоша"), {0, 3, 2, g.settings.WeaponChoice, g.settings.MissileChoice},
                               LittleLong(seed)});
  // One byte of kind, 20 of name, five of character choices and four of seed. This guards the
  // expected bytes themselves before they are compared with the file.
  ASSERT_EQ(header.size(), 30u);
  EXPECT_EQ(ReadBytes(At("Demo/Тоша.uho")), header);
  // Recording before the game is built, from a generator seeded afresh.
  EXPECT_EQ(atBuild.demoMode, 1);
  // Zero draws at this step means that nothing was drawn between seeding and building, so a replay
  // seeded from the header can build the same game.
  EXPECT_EQ(atBuild.draws, 0u);
  EXPECT_EQ(g.core.DemoMode, 1);

  // A start without the box ticked records nothing.
  test::TempDir other;
  Session plain(other.path());
  plain.NewGame("Тоша", false);
  ASSERT_EQ(plain.g().ui.GameRunning, -1);
  EXPECT_EQ(plain.g().core.DemoMode, 0);
  EXPECT_FALSE(fs::exists(other.path() / "Demo" / "Тоша.uho"));
}

TEST_F(RecordingTest, AnOldRecordingOfTheNameIsReplaced) {
  // The old file is longer than a header on purpose: appending would leave 130 bytes and writing
  // over its start would leave 100, so only a true replacement gives 30.
  Put("Demo/Тоша.uho", Bytes(100, 7));
  Session run(dir.path());
  run.NewGame("Тоша", true);
  ASSERT_EQ(run.g().ui.GameRunning, -1) << run.LastBox();
  EXPECT_EQ(ReadBytes(At("Demo/Тоша.uho")).size(), kNewGameHeaderSize);
}

TEST_F(RecordingTest, RecordsReachTheFileAsTheyArePlayed) {
  Session run(dir.path());
  Game& g = run.g();
  run.NewGame("Тоша", true);
  ASSERT_EQ(g.ui.GameRunning, -1) << run.LastBox();
  const Bytes header = ReadBytes(At("Demo/Тоша.uho"));
  ASSERT_EQ(header.size(), kNewGameHeaderSize);
  // The position is taken before the move, because the record holds the square moved to: Home goes
  // up and left, giving x - 1 and y - 1 after the leading 1.
  const Integer x = g.player.X, y = g.player.Y;
  run.Keys({kHome});
  const Bytes move = {1, Byte(x - 1), Byte(y - 1)};
  // The file is read while the game is still running, so the record must already have been written
  // out and not be waiting for the close.
  EXPECT_EQ(ReadBytes(At("Demo/Тоша.uho")), Concat({header, move}));

  // A typed answer: its length and its letters in Windows-1251.
  run.fe.PushType("ой");
  // The text and Enter are queued first, because ShowMessage returns only after it has been
  // answered.
  run.fe.PushKey(kEnter);
  ShowMessage(g, "Что сказать?", kMsgTyped);
  // The answer's record is 6, the length 2 as two bytes with the low one first, then EE and E9 for
  // the two letters.
  EXPECT_EQ(ReadBytes(At("Demo/Тоша.uho")), Concat({header, move, {6, 2, 0, 0xEE, 0xE9}}));
  // The channel is the file's records.
  EXPECT_EQ(g.core.DemoChannel, Concat({move, {6, 2, 0, 0xEE, 0xE9}}));
}

TEST_F(RecordingTest, TheEndRecordComesWithEveryWayOutButTheGamesEnd) {
  // Whether 254 is written and whether the game is saved are separate matters: refusing the save
  // on the close box still ends the recording, while answering no to the Save key leaves both the
  // window and the recording going. DemoMode drops to 0 only in the cases that save.
  const struct {
    const char* name;
    std::initializer_list<int> keys;  // then the window's loop
    bool close;                       // the close box, answered by keys
    bool ended;                       // 254 last in the file
    Byte demoAfter;
    bool saved;
  } cases[] = {
      {"close, yes", {kKeyY}, true, true, 0, true},
      {"close, no", {kKeyN}, true, true, 1, false},
      {"save and quit, yes", {500 + kKeyS, kKeyY}, false, true, 0, true},
      {"save and quit, no", {500 + kKeyS, kKeyN}, false, false, 1, false},
      {"quit, yes", {500 + kKeyQ, kKeyY}, false, true, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir d;
    Session run(d.path());
    Game& g = run.g();
    run.NewGame("Тоша", true);
    ASSERT_EQ(g.ui.GameRunning, -1) << run.LastBox();
    if (c.close) run.fe.PushClose();
    for (int k : c.keys) run.fe.PushKey(k % 500, k / 500);
    run.Pump();
    if (!c.ended) {
      EXPECT_FALSE(g.ui.Unloaded);
    }
    if (c.ended) {
      RunMainWindow(g);
      EXPECT_TRUE(g.ui.Unloaded);
    }
    const Bytes file = ReadBytes(d.path() / "Demo" / "Тоша.uho");
    ASSERT_GE(file.size(), kNewGameHeaderSize);
    // The size is checked first so that the last byte of a bare header is not taken for an end
    // record.
    EXPECT_EQ(file.size() > kNewGameHeaderSize && file.back() == kDemoEndRecord, c.ended);
    // Counting starts after the header, since a name or seed byte there may happen to be 254. The
    // count also catches an end record written twice or left in the middle.
    EXPECT_EQ(std::count(file.begin() + kNewGameHeaderSize, file.end(), kDemoEndRecord), c.ended ? 1 : 0);
    EXPECT_EQ(g.core.DemoMode, c.demoAfter);
    EXPECT_EQ(fs::exists(d.path() / "Save" / "Тоша.sav"), c.saved);
  }
}

// The end record is already written when the save fails, so it has to be removed again: a replay
// would otherwise stop there although more records follow.
TEST_F(RecordingTest, ASaveThatFailsTakesItsEndRecordBackAndTheRecordingGoesOn) {
  // The window's close and the Save key alike.
  const struct {
    const char* name;
    bool close;
    std::vector<int> keys;
  } cases[] = {{"close, yes", true, {kKeyY}}, {"save and quit, yes", false, {500 + kKeyS, kKeyY}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir d;
    Session run(d.path());
    Game& g = run.g();
    run.NewGame("Тоша", true);
    ASSERT_EQ(g.ui.GameRunning, -1) << run.LastBox();
    // The predicate picks the writes that fail by name. Only names containing ".sav" match, so the
    // recording beside it can still be written.
    g.folder.SetWriteFault([](std::string_view name) { return name.find(".sav") != std::string_view::npos; });
    if (c.close) run.fe.PushClose();
    for (int k : c.keys) run.fe.PushKey(k % 500, k / 500);
    run.Pump();
    EXPECT_FALSE(g.ui.Unloaded);
    EXPECT_EQ(g.core.DemoMode, 1);
    const Bytes file = ReadBytes(d.path() / "Demo" / "Тоша.uho");
    ASSERT_GE(file.size(), kNewGameHeaderSize);
    EXPECT_EQ(std::count(file.begin() + kNewGameHeaderSize, file.end(), kDemoEndRecord), 0);
    // File and channel must agree after the end record is taken back; removing it from only one of
    // them would leave the two out of step.
    EXPECT_EQ(Bytes(file.begin() + kNewGameHeaderSize, file.end()), g.core.DemoChannel);
    // Records go on after it: the next key is a command again.
    run.Keys({kHome});
    // A move adds three bytes, the 1 and the two coordinates. Had the failed save left a question
    // open, Home would not have been played as a command.
    EXPECT_EQ(ReadBytes(d.path() / "Demo" / "Тоша.uho").size(), file.size() + 3);
  }
}

TEST_F(RecordingTest, ARecordingThatCannotBeWrittenStopsAndTheGameGoesOn) {
  Session run(dir.path());
  Game& g = run.g();
  run.NewGame("Тоша", true);
  ASSERT_EQ(g.ui.GameRunning, -1) << run.LastBox();
  // The file's place taken by a folder: nothing can be appended.
  fs::remove(At("Demo/Тоша.uho"));
  // A folder under the recording's name makes opening it for writing fail, while the rest of the
  // game folder stays usable.
  fs::create_directory(At("Demo/Тоша.uho"));
  const Integer x = g.player.X;
  // Two moves, but one message box: the first failed write sets DemoMode to 0, so the second move
  // is not recorded and cannot fail again.
  run.Keys({kHome, kHome});
  EXPECT_NE(run.LastBox().find("Не удалось дописать демку"), std::string::npos) << run.LastBox();
  EXPECT_EQ(run.fe.Boxes().size(), 1u);
  EXPECT_EQ(g.core.DemoMode, 0);
  EXPECT_NE(g.player.X, x);
  EXPECT_EQ(g.ui.GameRunning, -1);
}

TEST_F(RecordingTest, AGameOverWritesNoEndRecord) {
  Session run(dir.path());
  Game& g = run.g();
  run.NewGame("Тоша", true);
  ASSERT_EQ(g.ui.GameRunning, -1) << run.LastBox();
  run.Keys({kHome});
  const Bytes before = ReadBytes(At("Demo/Тоша.uho"));
  // The state is set directly instead of playing on until the character dies.
  g.core.InputState = kInputGameOver;
  // The next key unloads the window; a close box asks nothing.
  run.fe.PushClose();
  run.fe.PushKey(kKeyY);
  RunMainWindow(g);
  EXPECT_TRUE(g.ui.Unloaded);
  // Had the close box asked its question, the queued answer or an end record would have made the
  // file longer.
  EXPECT_EQ(ReadBytes(At("Demo/Тоша.uho")), before);
  EXPECT_NE(before.back(), kDemoEndRecord);
}

// A saved game, by closing with "yes".
void SaveANewGame(const fs::path& folder, const std::string& name) {
  // The session ends with this function, so the caller's next one is a separate run that has only
  // the files to go by. A failed ASSERT leaves just this helper; the calling test goes on.
  Session run(folder);
  run.NewGame(name, false);
  ASSERT_EQ(run.g().ui.GameRunning, -1) << run.LastBox();
  run.CloseWith(kKeyY);
  ASSERT_TRUE(fs::exists(folder / "Save" / (name + ".sav")));
}

TEST_F(RecordingTest, ASavedGameRecordingCopiesTheSaveAndRecordsOnceTheLevelIsEntered) {
  SaveANewGame(dir.path(), "Тоша");
  const std::string save = Read(At("Save/Тоша.sav"));
  Session run(dir.path());
  Game& g = run.g();
  std::map<std::string, Byte> modeAt;
  // The mode is noted at each reported step, to show when recording begins and not only that it
  // did.
  g.ui.OnStartStep = [&](std::string_view step) { modeAt[std::string(step)] = g.core.DemoMode; };
  g.rng.Script({0.25f});
  run.LoadGame("Тоша", true);
  ASSERT_EQ(g.ui.GameRunning, -1) << run.LastBox();
  const Long seed = static_cast<Long>(std::floor(0.25 * 323405346.0));
  // Kind 2 carries no gender, race, class or weapon choices, since those come from the copied
  // save; that leaves 1 + 20 + 4 = 25 bytes. The seed is floor(80851336.5) = 80851336.
  const Bytes header = Concat({{2}, Cp1251Name("Тоша"), LittleLong(seed)});
  ASSERT_EQ(header.size(), 25u);
  EXPECT_EQ(ReadBytes(At("Demo/Тоша.uho")), header);
  EXPECT_EQ(Read(At("Demo/Тоша.sav")), save);
  EXPECT_EQ(modeAt["LoadGame"], 0);
  EXPECT_EQ(modeAt["ChangeLevel"], 0);
  // Unlike a new game, which already records while it is being built, a loaded one is still at 0
  // when it is reported as running and turns to 1 only afterwards.
  EXPECT_EQ(modeAt["GameRunning"], 0);
  EXPECT_EQ(g.core.DemoMode, 1);
  EXPECT_EQ(Read(At("Save/Тоша.sav")), save);
}

TEST_F(RecordingTest, ALoadedGameStartsUnrecordedWhateverItsSaveHeld) {
  // A save written after a replay had ended holds 3.
  {
    Session run(dir.path());
    run.NewGame("Тоша", false);
    ASSERT_EQ(run.g().ui.GameRunning, -1);
    // Setting the mode by hand before the close puts the 3 into the save without playing a replay
    // to its end.
    run.g().core.DemoMode = 3;
    run.CloseWith(kKeyY);
    ASSERT_TRUE(fs::exists(At("Save/Тоша.sav"))) << run.LastBox();
  }
  Session run(dir.path());
  run.LoadGame("Тоша", false);
  ASSERT_EQ(run.g().ui.GameRunning, -1) << run.LastBox();
  EXPECT_EQ(run.g().core.DemoMode, 0);
  // So its end is an ordinary game's: quitting deletes the save.
  run.CloseWith(kKeyN);
  EXPECT_FALSE(fs::exists(At("Save/Тоша.sav")));
}

TEST_F(RecordingTest, WatchingARecordingBuildsTheRecordedGamePausedBeforeItsFirstRecord) {
  for (const bool fromSave : {false, true}) {
    SCOPED_TRACE(fromSave ? "kind 2" : "kind 1");
    test::TempDir d;
    if (fromSave) SaveANewGame(d.path(), "Тоша");
    // Declared outside the recording session's block so that the image and the record count
    // outlive it and can be compared with the replay.
    std::optional<std::string> recorded;
    std::size_t records = 0;
    {
      Session run(d.path());
      if (fromSave)
        run.LoadGame("Тоша", true);
      else
        run.NewGame("Тоша", true, 6, 2);
      ASSERT_EQ(run.g().ui.GameRunning, -1) << run.LastBox();
      // Taken before the first key, because the replay is compared while it is still paused ahead
      // of its first record.
      recorded = Image(run.g());
      run.Keys({kHome});
      run.CloseWith(kKeyN);  // the answer, 254, and the save (if any) goes with the quit
      records = run.g().core.DemoChannel.size();
      EXPECT_EQ(run.g().core.DemoChannel.back(), kDemoEndRecord);
    }
    EXPECT_FALSE(fs::exists(d.path() / "Save" / "Тоша.sav"));
    // Another character's save of the same name must outlive the replay.
    fs::create_directories(d.path() / "Save");
    // The text is no valid save, so a replay of kind 2 that read Save/ instead of the copy in
    // Demo/ could not build the game.
    std::ofstream(d.path() / "Save" / "Тоша.sav", std::ios::binary) << "прежнее";
    const auto files = Snapshot(d.path());

    Session watch(d.path());
    Game& g = watch.g();
    watch.Watch("Тоша");
    ASSERT_EQ(g.ui.GameRunning, -1) << watch.LastBox();
    EXPECT_TRUE(g.ui.StartScreen->Unloaded);
    EXPECT_EQ(g.core.DemoMode, 2);
    // -1 stands for true here, as it does in GameRunning. The replay waits, so the checks below
    // see it before any record has been played.
    EXPECT_EQ(g.core.DemoPause, -1);
    EXPECT_EQ(g.core.DemoSpeed, 1.0f);
    EXPECT_EQ(g.ui.Kabzda->Caption(), "Скорость: 100.00%");
    EXPECT_EQ(g.player.Name, "Тоша");
    EXPECT_TRUE(g.core.DemoIn.IsOpen());
    // All the recorded bytes are still unread: opening has consumed the header and nothing after
    // it.
    EXPECT_EQ(g.core.DemoIn.Left(), records);
    // Compared inside EXPECT_TRUE, so a mismatch does not print two binary images.
    EXPECT_TRUE(Image(g) == recorded);
    // Closing during the replay asks nothing and leaves every save and
    // recording as it was.
    watch.fe.PushClose();
    RunMainWindow(g);
    EXPECT_TRUE(g.ui.Unloaded);
    EXPECT_EQ(Snapshot(d.path()), files);
  }
}

TEST_F(RecordingTest, AGameGoingOnFromAReplayNeverReplacesTheCharactersSave) {
  // One recording serves all four cases, so it must come through each replay unchanged; only the
  // save is set up anew for every case.
  test::TempDir d;
  {
    Session run(d.path());
    run.NewGame("Тоша", true);
    ASSERT_EQ(run.g().ui.GameRunning, -1);
    run.CloseWith(kKeyN);
  }
  const struct {
    const char* name;
    bool saveThere;
    int key;  // the close's answer, or the Save key then yes
    bool saved;
  } cases[] = {
      {"close yes over a save", true, 0, false},
      {"close yes, no save yet", false, 0, true},
      {"save key over a save", true, 500 + kKeyS, false},
      {"save key, no save yet", false, 500 + kKeyS, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have left a save behind. Removing a file that is not there is no error.
    fs::remove(d.path() / "Save" / "Тоша.sav");
    if (c.saveThere) std::ofstream(d.path() / "Save" / "Тоша.sav", std::ios::binary) << "прежнее";
    Session watch(d.path());
    Game& g = watch.g();
    watch.Watch("Тоша");
    ASSERT_EQ(g.ui.GameRunning, -1) << watch.LastBox();
    // Set by hand, so that the case begins in the state after a replay without its records being
    // played.
    g.core.DemoMode = 3;  // the replay has ended; the game goes on
    if (c.key == 0) {
      watch.CloseWith(kKeyY);
    } else {
      watch.Keys({c.key, kKeyY});
      RunMainWindow(g);
    }
    EXPECT_TRUE(g.ui.Unloaded);
    // A save is there at the end in all four cases, either the old one or a new one; its contents
    // tell which.
    ASSERT_EQ(fs::exists(d.path() / "Save" / "Тоша.sav"), c.saveThere || c.saved);
    const std::string bytes = Read(d.path() / "Save" / "Тоша.sav");
    if (c.saveThere) {
      EXPECT_EQ(bytes, "прежнее");
    } else {
      // The placeholder text is far shorter than 100 bytes, so the size shows that a real save was
      // written.
      EXPECT_GT(bytes.size(), 100u);
    }
    // The recording itself is never written by its replay.
    EXPECT_EQ(ReadBytes(d.path() / "Demo" / "Тоша.uho").back(), kDemoEndRecord);
  }
}

TEST_F(RecordingTest, ADamagedHeaderIsRefusedBeforeAnythingIsUnpacked) {
  const Bytes name = Cp1251Name("Тоша");
  auto kind1 = [&](Byte gender, Byte race, Byte cls, Byte wpn, Byte msl) {
    return Concat({{1}, name, {gender, race, cls, wpn, msl}, LittleLong(12345)});
  };
  // The bad-field cases start from these values and change one field each, so the refusal can be
  // traced to that field. Class 2 is the archer, for whom missile 0 is not allowed.
  const Bytes good1 = kind1(0, 1, 2, 1, 1);
  const Bytes good2 = Concat({{2}, name, LittleLong(12345)});
  auto withName = [&](const std::string& n) {
    Bytes b = Concat({{1}, Cp1251Name(n), {0, 1, 1, 1, 0}, LittleLong(1)});
    return b;
  };
  struct Case {
    std::string name;
    std::string entry;
    Bytes bytes;
    // nullopt means that no copy is put beside the recording, which is different from a copy with
    // damaged contents.
    std::optional<std::string> copy;  // Demo/<entry>.sav
  };
  std::vector<Case> cases = {
      {"kind 3", "Тоша", Concat({{3}, Bytes(good1.begin() + 1, good1.end())}), std::nullopt},
      {"kind 0", "Тоша", Concat({{0}, Bytes(good1.begin() + 1, good1.end())}), std::nullopt},
      {"a name with a slash", "Тоша", withName("../Тоша"), std::nullopt},
      {"the name ..", "Тоша", withName(".."), std::nullopt},
      {"a blank name", "Тоша", withName(""), std::nullopt},
      {"gender 2", "Тоша", kind1(2, 1, 2, 1, 1), std::nullopt},
      {"race 0", "Тоша", kind1(0, 0, 2, 1, 1), std::nullopt},
      {"race 6", "Тоша", kind1(0, 6, 2, 1, 1), std::nullopt},
      {"class 7", "Тоша", kind1(0, 1, 7, 1, 1), std::nullopt},
      {"weapon 5 of four", "Тоша", kind1(0, 1, 2, 5, 1), std::nullopt},
      {"missile 0 for an archer", "Тоша", kind1(0, 1, 2, 1, 0), std::nullopt},
      {"a saved game without its copy", "Тоша", good2, std::nullopt},
      {"a saved game with a damaged copy", "Тоша", good2, std::string("повреждено")},
      {"a file name that is no character's", "Тоша.x", good1, std::nullopt},
  };
  // Every cut of a good header of either kind.
  for (std::size_t n = 0; n < good1.size(); ++n)
    cases.push_back({"kind 1 cut at " + std::to_string(n), "Тоша", Bytes(good1.begin(), good1.begin() + n), {}});
  // Starts at 1 because a cut at 0 is the same empty file that the kind 1 loop already tries. The
  // copy "x" is there so that its absence is not what gets these refused.
  for (std::size_t n = 1; n < good2.size(); ++n)
    cases.push_back({"kind 2 cut at " + std::to_string(n), "Тоша", Bytes(good2.begin(), good2.begin() + n), "x"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir d;
    fs::create_directories(d.path() / "Save");
    // For kind 2 this also sets a trap: a save of the right name exists in Save/, but it must not
    // stand in for the missing copy in Demo/.
    std::ofstream(d.path() / "Save" / "Тоша.sav", std::ios::binary) << "прежнее";
    fs::create_directories(d.path() / "Demo");
    std::ofstream(d.path() / "Demo" / (c.entry + ".uho"), std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    if (c.copy) std::ofstream(d.path() / "Demo" / (c.entry + ".sav"), std::ios::binary) << *c.copy;
    const auto files = Snapshot(d.path());

    Session watch(d.path());
    Game& g = watch.g();
    const std::string before = g.player.Name;
    watch.Watch(c.entry);
    EXPECT_EQ(watch.LastBox(), kDamaged);
    EXPECT_EQ(g.ui.GameRunning, 0);
    ASSERT_TRUE(g.ui.StartScreen);
    // The start screen stays open after a refusal, so another game or recording can still be
    // chosen.
    EXPECT_FALSE(g.ui.StartScreen->Unloaded);
    EXPECT_EQ(g.core.DemoMode, 0);
    EXPECT_FALSE(g.core.DemoIn.IsOpen());
    EXPECT_EQ(g.player.Name, before);
    // The snapshot covers only Save/ and Demo/, so files that would be unpacked into the game
    // folder itself need checks of their own.
    EXPECT_FALSE(g.folder.Exists("Texts.dat"));
    EXPECT_FALSE(g.folder.Exists("Features.bmp"));
    EXPECT_TRUE(g.folder.List("Save", "*.lev").empty());
    EXPECT_EQ(Snapshot(d.path()), files);
  }
}

}  // namespace
}  // namespace mv
