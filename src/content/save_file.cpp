// The save file: items 1..13 (item-kind knowledge, the player, the game-wide
// state), the packed level files, -2.  A save is read and checked whole,
// its packed levels included, before anything of the game changes.
#include "content/save_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <vector>

#include "content/item_kinds.h"
#include "content/level_file.h"
#include "core/events.h"
#include "core/game.h"
#include "platform/binio.h"

namespace mv {

namespace {

// The counts here fix the layout of the record as well as its limits: WriteHead and CheckSave step
// through the same numbers of fields, so changing one moves everything after it and existing saves
// stop parsing. The kLast values are inclusive upper bounds used when a save is checked.
constexpr int kQuestWords = 100;
constexpr int kKillKinds = 108;
constexpr int kUniques = 52;
constexpr int kHotkeys = 10;
constexpr int kLastBranch = 10;
constexpr int kLastDepth = 99;
constexpr Byte kLastIdentified = 4;
constexpr Byte kLastDemoMode = 3;
constexpr Byte kLastUniqueStatus = 2;
constexpr std::size_t kPoisonerWidth = 50;

// Writes everything that precedes the packed levels. The fields carry no tags or offsets, so
// CheckSave has to read them in exactly this order and with these widths; a field added here needs
// its twin there.
void WriteHead(Game& g, BinWriter& w) {
  for (int k = 1; k <= kItemKindCount; ++k) {
    const ItemKind& kind = g.items.ItemKindTable[static_cast<std::size_t>(k)];
    w.WriteByte(kind.Identified);
    w.WriteByte(kind.Appearance);
  }
  g.player.Save(w);
  const CoreState& c = g.core;
  w.WriteByte(c.DemoMode);
  w.WriteInteger(g.world.CurBranch);
  w.WriteInteger(g.world.CurDepth);
  for (int i = 1; i <= kQuestWords; ++i) w.WriteInteger(c.QuestState[static_cast<std::size_t>(i)]);
  // The upper index is stored, not the count: a stored 2 is followed by three events, which
  // CheckSave reads with i = 0..2. A negative index is refused on loading, so the queue holds at
  // least one element.
  w.WriteInteger(static_cast<Integer>(c.GlobalEvents.UBound()));
  for (const TimedEvent& e : c.GlobalEvents.items) WriteTimedEvent(w, e);
  for (int i = 1; i <= kKillKinds; ++i) w.WriteInteger(c.KillCounts[static_cast<std::size_t>(i)]);
  for (int i = 1; i <= kUniques; ++i) w.WriteByte(c.UniqueStatus[static_cast<std::size_t>(i)]);
  for (int i = 1; i <= kUniques; ++i) w.WriteByte(c.UniqueNameVariant[static_cast<std::size_t>(i)]);
  w.WriteString(c.PoisonerName, kPoisonerWidth);
  for (Integer h : c.Hotkeys) w.WriteInteger(h);
}

// Both directions use this range, with different results: BuildSave passes over a level file
// outside it, while CheckSave refuses a whole save that contains such a level.
bool Packable(const LevelKey& k) {
  return k.branch >= 1 && k.branch <= kLastBranch && k.depth >= 1 && k.depth <= kLastDepth;
}

// The save: the level files of the save folder in its sorted listing order,
// each read by its level name as LoadLevel reads it; the current level taken
// from memory when `fromMemory`.
std::optional<std::string> BuildSave(Game& g, bool fromMemory) {
  BinWriter w;
  WriteHead(g, w);
  std::vector<std::string> names = g.folder.List("Save", "*.lev");
  const LevelKey current{g.world.CurBranch, g.world.CurDepth};
  const bool inMemory = fromMemory && Packable(current);
  // The current level may have no file yet. Its name is then added and the list sorted again, so
  // the level takes the same place in the image as it would if its file were there. A name that
  // yields no key compares unequal to the current one.
  if (inMemory && std::none_of(names.begin(), names.end(), [&](const std::string& n) { return LevelKeyOfFile(n) == current; })) {
    names.push_back(LevelName(current.branch, current.depth) + ".lev");
    std::sort(names.begin(), names.end());
  }
  std::vector<LevelKey> packed;
  for (const std::string& name : names) {
    const auto key = LevelKeyOfFile(name);
    // Two file names can yield the same key, and only the first in sorted order is packed, because
    // CheckSave refuses a save that holds a level twice.
    if (!key || !Packable(*key) || std::find(packed.begin(), packed.end(), *key) != packed.end()) continue;
    packed.push_back(*key);
    std::optional<std::string> bytes;
    if (inMemory && *key == current)
      bytes = EncodeLevel(g);
    else
      bytes = g.folder.ReadAll(LevelFilePath(LevelName(key->branch, key->depth)));
    // One unreadable level gives up the whole image. Leaving it out instead would produce a save
    // that silently lacks a level.
    if (!bytes) return std::nullopt;
    w.WriteInteger(static_cast<Integer>(key->branch));
    w.WriteInteger(static_cast<Integer>(key->depth));
    w.WriteLong(static_cast<Long>(bytes->size()));
    w.WriteBytes(*bytes);
  }
  // The marker stands where the next branch number would be. Packed branches are 1..10, so -2
  // cannot be mistaken for one.
  w.WriteInteger(kSaveEndMarker);
  return w.Take();
}

// A character's name as it names its file: nothing that could lead
// elsewhere in the folder.
bool NamesAFile(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The cast matters where char is signed: bytes from 0x80 up, as in Cyrillic names, would
  // otherwise be negative, compare below 0x20 and get the name rejected.
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

// What was read of a save, before it is restored.
struct CheckedSave {
  std::array<Byte, kItemKindCount + 1> Identified{};
  std::array<Byte, kItemKindCount + 1> Appearance{};
  // Offset of the player record in the save. CheckRecord only checks that record, so LoadGame
  // comes back to this offset to load it.
  std::size_t PlayerAt = 0;
  Byte DemoMode = 0;
  SavedPlace Place;
  std::array<Integer, kQuestWords + 1> QuestState{};
  std::vector<TimedEvent> GlobalEvents;
  std::array<Integer, kKillKinds + 1> KillCounts{};
  std::array<Byte, kUniques + 1> UniqueStatus{};
  std::array<Byte, kUniques + 1> UniqueNameVariant{};
  std::string PoisonerName;
  std::array<Integer, kHotkeys> Hotkeys{};
  struct Level {
    LevelKey key;
    std::string bytes;
  };
  std::vector<Level> Levels;
};

// Reads the save front to back into a CheckedSave and stops at the first fault, leaving its
// description in `why`. Values are gathered here rather than put into the game, which lets
// LoadGame restore them knowing that the whole file has passed.
std::optional<CheckedSave> CheckSave(Game& g, std::string_view bytes, std::string& why) {
  BinReader r(bytes);
  CheckedSave s;
  // Running out of data outranks the reason given, since values read past the end mean nothing.
  // That is why the checks of r.Ok() can pass an empty reason.
  auto refuse = [&](std::string reason) -> std::optional<CheckedSave> {
    why = r.Truncated() ? "файл обрывается на байте " + std::to_string(r.Size()) : std::move(reason);
    return std::nullopt;
  };
  // Indexed by pool, then by appearance. Within one pool a nonzero appearance belongs to a single
  // kind, while kinds of different pools may both have, say, appearance 3. Zero means none and may
  // repeat.
  std::array<std::array<bool, kAppearanceCount + 1>, 6> taken{};
  for (int k = 1; k <= kItemKindCount; ++k) {
    const Byte id = r.ReadByte();
    const Byte n = r.ReadByte();
    if (!r.Ok()) return refuse("");
    const std::string kind = "вид предмета " + std::to_string(k);
    if (id > kLastIdentified) return refuse(kind + ": опознание " + std::to_string(id));
    if (n > kAppearanceCount) return refuse(kind + ": облик " + std::to_string(n));
    if (n != 0) {
      const AppearancePool pool = PoolOfKind(k);
      if (pool == AppearancePool::None) return refuse(kind + ": облик " + std::to_string(n) + " у вида без обликов");
      bool& t = taken[static_cast<std::size_t>(pool)][n];
      if (t) return refuse(kind + ": облик " + std::to_string(n) + " уже занят");
      t = true;
    }
    s.Identified[static_cast<std::size_t>(k)] = id;
    s.Appearance[static_cast<std::size_t>(k)] = n;
  }
  s.PlayerAt = r.Tell();
  std::string player;
  if (!g.player.CheckRecord(r, &player)) return refuse(player);
  s.DemoMode = r.ReadByte();
  s.Place.Branch = r.ReadInteger();
  s.Place.Depth = r.ReadInteger();
  if (!r.Ok()) return refuse("");
  if (s.DemoMode > kLastDemoMode) return refuse("режим записи " + std::to_string(s.DemoMode));
  for (int i = 1; i <= kQuestWords; ++i) s.QuestState[static_cast<std::size_t>(i)] = r.ReadInteger();
  const Integer events = r.ReadInteger();
  if (!r.Ok()) return refuse("");
  // This has to come before the loop below, which trusts the number for how many events to read
  // and store.
  if (events < 0 || events > kMaxQueueEvents) return refuse("общая очередь событий: верхний индекс " + std::to_string(events));
  for (int i = 0; i <= events && r.Ok(); ++i) s.GlobalEvents.push_back(ReadTimedEvent(r));
  for (int i = 1; i <= kKillKinds; ++i) s.KillCounts[static_cast<std::size_t>(i)] = r.ReadInteger();
  for (int i = 1; i <= kUniques; ++i) s.UniqueStatus[static_cast<std::size_t>(i)] = r.ReadByte();
  for (int i = 1; i <= kUniques; ++i) s.UniqueNameVariant[static_cast<std::size_t>(i)] = r.ReadByte();
  s.PoisonerName = r.ReadString(kPoisonerWidth);
  for (Integer& h : s.Hotkeys) h = r.ReadInteger();
  if (!r.Ok()) return refuse("");
  for (int i = 1; i <= kKillKinds; ++i)
    if (s.KillCounts[static_cast<std::size_t>(i)] < 0)
      return refuse("убито монстров вида " + std::to_string(i) + ": " + std::to_string(s.KillCounts[static_cast<std::size_t>(i)]));
  for (int i = 1; i <= kUniques; ++i)
    if (s.UniqueStatus[static_cast<std::size_t>(i)] > kLastUniqueStatus)
      return refuse("состояние уникума " + std::to_string(i) + ": " + std::to_string(s.UniqueStatus[static_cast<std::size_t>(i)]));
  for (int d = 0; d < kHotkeys; ++d) {
    const Integer a = s.Hotkeys[static_cast<std::size_t>(d)];
    // 0 is a key with no ability; other values index AbilityTable. LoadGame uses them without a
    // further check, so this test is what keeps its index within 1..74.
    if (a < 0 || a > kAbilityCount) return refuse("клавиша " + std::to_string(d) + ": умение " + std::to_string(a));
  }

  // Each packed level takes at least eight bytes and none comes twice, so
  // the loop ends with the data.
  for (;;) {
    const Integer branch = r.ReadInteger();
    if (!r.Ok()) return refuse("");
    if (branch == kSaveEndMarker) break;
    const Integer depth = r.ReadInteger();
    const Long length = r.ReadLong();
    if (!r.Ok()) return refuse("");
    const LevelKey key{branch, depth};
    const std::string name = LevelName(branch, depth);
    if (!Packable(key)) return refuse("уровень " + name + " вне игры");
    if (std::any_of(s.Levels.begin(), s.Levels.end(), [&](const CheckedSave::Level& l) { return l.key == key; }))
      return refuse("уровень " + name + " записан дважды");
    // The length is compared with what is left before any bytes are taken, so a damaged length
    // cannot ask for more than the file holds. Testing for less than 1 first keeps negative values
    // away from the unsigned cast.
    if (length < 1 || static_cast<unsigned long>(length) > r.Remaining())
      return refuse("уровень " + name + ": длина " + std::to_string(length));
    std::string level = r.ReadBytes(static_cast<std::size_t>(length));
    std::string fault;
    if (!CheckLevel(g, level, key, fault)) return refuse("уровень " + name + ": " + fault);
    s.Levels.push_back({key, std::move(level)});
  }

  const LevelKey here{s.Place.Branch, s.Place.Depth};
  // LoadGame returns this place as the one to go on from, so its level must be among those packed.
  const auto cur = std::find_if(s.Levels.begin(), s.Levels.end(), [&](const CheckedSave::Level& l) { return l.key == here; });
  if (cur == s.Levels.end())
    return refuse("уровень, на котором стоит персонаж (" + LevelName(here.branch, here.depth) + "), не сохранён");
  // Position and size are read straight from the bytes, without loading either record: x and y
  // follow the first two bytes of the player record, and a level starts with its largest x and y.
  // The bounds are inclusive, so a maxX of 40 admits x from 0 to 40.
  BinReader at(bytes);
  at.Seek(s.PlayerAt + 2);
  const Integer x = at.ReadInteger();
  const Integer y = at.ReadInteger();
  BinReader size(cur->bytes);
  const Byte maxX = size.ReadByte();
  const Byte maxY = size.ReadByte();
  if (x < 0 || y < 0 || x > maxX || y > maxY)
    return refuse("персонаж стоит вне своего уровня, на (" + std::to_string(x) + ", " + std::to_string(y) + ")");
  return s;
}

// Takes the name shown in messages from a path with either kind of slash, dropping the extension
// in any letter case: "Save/Hero.SAV" gives "Hero".
std::string SaveNameOf(std::string_view file) {
  const std::size_t slash = file.find_last_of("/\\");
  std::string name(slash == std::string_view::npos ? file : file.substr(slash + 1));
  if (name.size() >= 4) {
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ".sav") name.resize(name.size() - 4);
  }
  return name;
}

void RefuseSave(Game& g, const std::string& name, const std::string& why) {
  g.frontend.MessageBox("Сохранение «" + name + "» повреждено и не загружено: " + why + ". Файл оставлен как был.",
                        "Загрузка", forms::BoxButtons::Ok, forms::BoxIcon::Warning);
}

}  // namespace

std::string SaveFilePath(std::string_view saveName) { return "Save/" + std::string(saveName) + ".sav"; }

std::string DemoSaveFilePath(std::string_view name) { return "Demo/" + std::string(name) + ".sav"; }

// Passing true encodes the current level from memory. SaveGame passes false and packs that level's
// file, so its caller must have written the file beforehand.
std::optional<std::string> SaveImage(Game& g) { return BuildSave(g, true); }

bool SaveGame(Game& g) {
  const std::string path = SaveFilePath(g.player.Name);
  std::optional<std::string> image;
  if (NamesAFile(g.player.Name)) image = BuildSave(g, false);
  // The conditions run in order: the folder is made and the file replaced only once the image is
  // complete, so a bad name or an unreadable level leaves the old save untouched.
  if (!image || !g.folder.MakeFolder("Save") || !g.folder.WriteAtomic(path, *image)) {
    ReportSaveFailure(g, path);
    return false;
  }
  return true;
}

bool SaveFileSound(Game& g, std::string_view saveFile) {
  const auto bytes = g.folder.ReadAll(saveFile);
  std::string why;
  return bytes && CheckSave(g, *bytes, why).has_value();
}

std::optional<SavedPlace> LoadGame(Game& g, std::string_view saveFile) {
  const std::string name = SaveNameOf(saveFile);
  const auto bytes = g.folder.ReadAll(saveFile);
  // This reason survives only when the file cannot be read; otherwise CheckSave supplies its own.
  std::string why = "файл не читается";
  std::optional<CheckedSave> s;
  if (bytes) s = CheckSave(g, *bytes, why);
  if (!s) {
    RefuseSave(g, name, why);
    return std::nullopt;
  }

  for (int k = 1; k <= kItemKindCount; ++k) {
    ItemKind& kind = g.items.ItemKindTable[static_cast<std::size_t>(k)];
    kind.Identified = s->Identified[static_cast<std::size_t>(k)];
    kind.Appearance = s->Appearance[static_cast<std::size_t>(k)];
    if (kind.Appearance != 0) ApplyAppearance(g, k);
  }
  BinReader player(*bytes);
  player.Seek(s->PlayerAt);
  g.player.Load(player);
  CoreState& c = g.core;
  // A loaded game starts unrecorded whatever the save held (a save written
  // after a replay holds 3): the start screen sets what it records.
  c.DemoMode = 0;
  c.QuestState = s->QuestState;
  c.GlobalEvents.items = std::move(s->GlobalEvents);
  c.KillCounts = s->KillCounts;
  c.UniqueStatus = s->UniqueStatus;
  c.UniqueNameVariant = s->UniqueNameVariant;
  c.PoisonerName = s->PoisonerName;
  c.Hotkeys = s->Hotkeys;
  for (int d = 0; d < kHotkeys; ++d) {
    const Integer a = c.Hotkeys[static_cast<std::size_t>(d)];
    // The ability stores the key as a digit character, not a number: slot 3 gives '3'. If two
    // slots name the same ability, the later one stays.
    if (a != 0) g.records.AbilityTable[static_cast<std::size_t>(a)].Hotkey = static_cast<Byte>('0' + d);
  }

  std::vector<std::string> written;
  // The result is tested inside the loop so that a failure is reported with a level's path. The
  // loop runs at least once, because CheckSave requires the current level to be packed.
  const bool folder = g.folder.MakeFolder("Save");
  for (const CheckedSave::Level& l : s->Levels) {
    const std::string path = LevelFilePath(LevelName(l.key.branch, l.key.depth));
    if (!folder || !g.folder.WriteAtomic(path, l.bytes)) {
      for (const std::string& done : written) g.folder.Delete(done);
      g.frontend.MessageBox("Сохранение «" + name + "» не загружено: не удалось записать файл «" + path +
                                "». Файл оставлен как был.",
                            "Загрузка", forms::BoxButtons::Ok, forms::BoxIcon::Warning);
      return std::nullopt;
    }
    // Added only after a successful write, so the cleanup above deletes just the files this load
    // has put there.
    written.push_back(path);
  }
  return s->Place;
}

}  // namespace mv
