// The level file: the grid, the style and zone lists, the level's timed
// events, the level parameters, the floor piles and the monsters, ended by
// -13.  A file is read and checked whole before the current level is
// replaced, so that a damaged one changes nothing.
#include "content/level_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "content/pile.h"
#include "core/game.h"
#include "platform/binio.h"
#include "core/events.h"

namespace mv {

namespace {

// The zone number in a cell and the style in a zone are single bytes, so an entry past index 255
// could not be named. As an upper index it allows 256 entries.
constexpr int kMaxStyleOrZoneBound = 255;
// Handlers of the level queue whose Owner names a monster slot.
constexpr std::string_view kSlotOwnerEvents[] = {"PutEffect", "RemSpeed", "CorvIntro"};

// A cell takes 29 bytes: three single bytes and thirteen Integers. The order of the list must
// match the one in ReadCell.
void WriteCell(BinWriter& w, const MapCell& c) {
  w.WriteByte(c.Explored);
  w.WriteByte(c.Terrain);
  for (Integer v : {c.Feature, c.Pile, c.Occupant, c.SeenTerrain, c.SeenFeature, c.SeenItem, c.SeenOccupant, c.Overlay,
                    c.Flags, c.Param1, c.Param2, c.Param3, c.Param4})
    w.WriteInteger(v);
  w.WriteByte(c.ZoneNo);
}

// The braces hold pointers to the fields, so the loop fills them in the order WriteCell sends them
// out. Values are taken as they come; CheckLevel tests them once the whole file is read.
MapCell ReadCell(BinReader& r) {
  MapCell c;
  c.Explored = r.ReadByte();
  c.Terrain = r.ReadByte();
  for (Integer* v : {&c.Feature, &c.Pile, &c.Occupant, &c.SeenTerrain, &c.SeenFeature, &c.SeenItem, &c.SeenOccupant,
                     &c.Overlay, &c.Flags, &c.Param1, &c.Param2, &c.Param3, &c.Param4})
    *v = r.ReadInteger();
  c.ZoneNo = r.ReadByte();
  return c;
}

// The corners are bytes, like the map bounds, and the door arrays go out whole, x before y.
// ReadZone depends on this order.
void WriteZone(BinWriter& w, const Zone& z) {
  for (Byte b : {z.X1, z.Y1, z.X2, z.Y2}) w.WriteByte(b);
  w.WriteInteger(z.ZoneType);
  for (Byte b : z.DoorX) w.WriteByte(b);
  for (Byte b : z.DoorY) w.WriteByte(b);
  w.WriteByte(z.Connected);
  w.WriteByte(z.DoorCount);
  w.WriteByte(z.Style);
}

Zone ReadZone(BinReader& r) {
  Zone z;
  for (Byte* b : {&z.X1, &z.Y1, &z.X2, &z.Y2}) *b = r.ReadByte();
  z.ZoneType = r.ReadInteger();
  for (Byte& b : z.DoorX) b = r.ReadByte();
  for (Byte& b : z.DoorY) b = r.ReadByte();
  z.Connected = r.ReadByte();
  z.DoorCount = r.ReadByte();
  z.Style = r.ReadByte();
  return z;
}

// The number in front is the upper index, not the count: a list with one element is written as 0
// and then that element. CheckLevel therefore reads n + 1 values.
void WriteIds(BinWriter& w, const IdList& list) {
  w.WriteInteger(static_cast<Integer>(list.UBound()));
  for (Integer v : list.items) w.WriteInteger(v);
}

// Event names read from a file keep the blanks that fill their fixed width, so they are cut before
// being compared or shown.
std::string Trimmed(const std::string& name) {
  std::string s = name;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Compares without regard to case and after trimming, so "puteffect   " matches "PutEffect". The
// casts to unsigned char are needed because tolower is undefined for negative char values.
bool NamesSlotOwner(const std::string& name) {
  const std::string n = Trimmed(name);
  for (std::string_view h : kSlotOwnerEvents)
    if (n.size() == h.size() && std::equal(n.begin(), n.end(), h.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return true;
  return false;
}

// The upper index of a list: -1 (and the reason) when out of 0..max.
int ReadBound(BinReader& r, int max, const char* what, std::string& why) {
  const Integer n = r.ReadInteger();
  // At the end of the data `why` is left alone, since Refused makes its own text for a truncated
  // file.
  if (!r.Ok()) return -1;
  if (n < 0 || n > max) {
    why = std::string(what) + ": верхний индекс " + std::to_string(n);
    // Failing the reader makes Ok() false as well, so a caller that tests the reader and one that
    // tests for -1 reach the same result.
    r.Fail();
    return -1;
  }
  return n;
}

// Truncation wins over the reason passed in: once the data has run out, a bad value is just a
// result of that. This is why callers that have only seen Ok() fail can pass an empty reason.
std::optional<CheckedLevel> Refused(std::string& why, const BinReader& r, std::string reason) {
  why = r.Truncated() ? "файл обрывается на байте " + std::to_string(r.Size()) : std::move(reason);
  return std::nullopt;
}

std::string Cell(int x, int y) { return "клетка (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace

void WriteTimedEvent(BinWriter& w, const TimedEvent& e) {
  w.WriteString(e.Name, kEventNameLength);
  w.WriteLong(e.Time);
  for (Integer v : {e.Owner, e.Arg1, e.Arg2, e.Arg3}) w.WriteInteger(v);
}

TimedEvent ReadTimedEvent(BinReader& r) {
  TimedEvent e;
  // The name keeps its full width here, so an event written back gives the same field. Code that
  // compares it goes through NamesSlotOwner or Trimmed.
  e.Name = r.ReadString(kEventNameLength);
  e.Time = r.ReadLong();
  for (Integer* v : {&e.Owner, &e.Arg1, &e.Arg2, &e.Arg3}) *v = r.ReadInteger();
  return e;
}

std::string LevelName(int branch, int depth) { return "Lev" + std::to_string(branch) + "_" + std::to_string(depth); }

std::string LevelFilePath(std::string_view levelName) { return "Save/" + std::string(levelName) + ".lev"; }

// The inverse of LevelName plus ".lev", so "LEV1_99.LEV" gives branch 1 and depth 99, the key of
// the world map.
std::optional<LevelKey> LevelKeyOfFile(std::string_view name) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string n = lower(name);
  // The length is tested first, so that the prefix and the suffix cannot overlap and the
  // comparison at size() - 4 stays inside the string. A nine-character name passes here but leaves
  // two characters for two numbers and the bar, and fails below.
  if (n.size() < 9 || n.compare(0, 3, "lev") != 0 || n.compare(n.size() - 4, 4, ".lev") != 0) return std::nullopt;
  // Seven characters go to "lev" and ".lev": "lev12_3.lev" has eleven, which leaves the four of
  // "12_3".
  const std::string_view mid = std::string_view(n).substr(3, n.size() - 7);
  const std::size_t bar = mid.find('_');
  if (bar == std::string_view::npos) return std::nullopt;
  // Plain decimal, as LevelName writes it: no sign, no leading zero.
  auto number = [](std::string_view s, int& out) {
    // At most four digits, so the value is within 0..9999 and from_chars cannot overflow. "0"
    // passes and "01" does not, which leaves one spelling for a number.
    if (s.empty() || s.size() > 4 || (s.size() > 1 && s[0] == '0')) return false;
    if (!std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    std::from_chars(s.data(), s.data() + s.size(), out);
    return true;
  };
  LevelKey k;
  // The split is at the first bar; a second one lands in the depth part and is refused there as a
  // non-digit.
  if (!number(mid.substr(0, bar), k.branch) || !number(mid.substr(bar + 1), k.depth)) return std::nullopt;
  return k;
}

// Writes the sections in exactly the order CheckLevel reads them. Lists carry their upper index in
// front, while the piles and the monsters have no count and end with a marker.
std::string EncodeLevel(const Game& g) {
  const WorldState& w = g.world;
  BinWriter out;
  out.WriteByte(w.MapMaxX);
  out.WriteByte(w.MapMaxY);
  // Rows are the outer loop, so x runs fastest. A position that OnMap refuses still gets an empty
  // cell, because the reader expects (MapMaxX + 1) * (MapMaxY + 1) of them.
  for (int y = 0; y <= w.MapMaxY; ++y)
    for (int x = 0; x <= w.MapMaxX; ++x) WriteCell(out, w.OnMap(x, y) ? w.Cell(x, y) : MapCell{});
  WriteIds(out, w.WallStyles);
  WriteIds(out, w.FloorStyles);
  // Zone 0 must exist: an empty list would be written as -1, which ReadBound refuses when the
  // level is loaded.
  out.WriteInteger(static_cast<Integer>(w.Zones.size() - 1));
  for (const Zone& z : w.Zones) WriteZone(out, z);
  const EventQueue& events = g.core.LevelEvents;
  // Element 0 of the queue is written too, so the reader's indexes match the queue's. The owner
  // check in CheckLevel starts at 1.
  out.WriteInteger(static_cast<Integer>(events.UBound()));
  for (const TimedEvent& e : events.items) WriteTimedEvent(out, e);
  out.WriteLong(w.LevelValue1);
  out.WriteLong(w.LevelValue2);
  out.WriteByte(w.ItemLevelMin);
  out.WriteByte(w.ItemLevelMax);
  out.WriteInteger(w.DefaultMaterialCode);
  out.WriteByte(w.MonsterLevel);
  out.WriteSingle(w.MonGenChance);
  out.WriteLong(w.LevelFlags);
  out.WriteSingle(w.FarLevelChance);
  out.WriteSingle(w.UniqueChance);
  out.WriteByte(w.MonsterCount);
  g.piles.FloorPiles.Save(out);
  // The creatures travelling with the player over the world map stand on no
  // cell there; leaving them out would lose them with the save.
  const bool all = w.OnWorldMap();
  // Ascending order matters: CheckLevel refuses a slot number that is not above the one before it.
  for (int s = 1; s <= kMonsterSlots; ++s) {
    const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
    // A Tip of 0 or less marks a slot to skip. Off the world map, a monster with X at 0 still goes
    // out when its Ride is negative.
    if (m.Tip <= 0 || !(all || m.X > 0 || m.Ride < 0)) continue;
    out.WriteInteger(static_cast<Integer>(s));
    m.Save(out);
  }
  // Slot numbers start at 1, so the negative marker cannot be taken for one.
  out.WriteInteger(kLevelEndMarker);
  return out.Take();
}

// Works in two passes. First the sections are read in file order, with the tests that need nothing
// further on; then the links between them are checked, since cells come first in the file but name
// piles and monsters that come last. Callers get a level only if both passes succeed.
std::optional<CheckedLevel> CheckLevel(Game& g, std::string_view bytes, const LevelKey& level, std::string& why) {
  BinReader r(bytes);
  CheckedLevel L;
  L.MapMaxX = r.ReadByte();
  L.MapMaxY = r.ReadByte();
  const int W = L.MapMaxX;
  const int H = L.MapMaxY;
  // The bounds size everything that follows, so they are tested before any cell is read. Being
  // bytes, they allow at most 256 * 256 = 65536 cells.
  if (!r.Ok()) return Refused(why, r, "");
  L.Cells.reserve(static_cast<std::size_t>((W + 1) * (H + 1)));
  // The loop does not stop when the data ends; its length is bounded, and the Ok() test in the
  // next ReadBound catches it.
  for (int i = 0; i < (W + 1) * (H + 1); ++i) L.Cells.push_back(ReadCell(r));

  std::string bound;
  auto readIds = [&](std::vector<Integer>& out, const char* what) {
    const int n = ReadBound(r, kMaxStyleOrZoneBound, what, bound);
    // A bound of 0 is a valid list of one element, so failure is told by a negative number and not
    // by zero.
    if (n < 0) return false;
    for (int i = 0; i <= n; ++i) out.push_back(r.ReadInteger());
    return r.Ok();
  };
  if (!readIds(L.WallStyles, "список стилей стен") || !readIds(L.FloorStyles, "список стилей пола"))
    return Refused(why, r, bound);
  // This stays an upper index, not a count: a cell may name any zone from 0 to `zones`, both
  // included.
  const int zones = ReadBound(r, kMaxStyleOrZoneBound, "список зон", bound);
  if (zones < 0) return Refused(why, r, bound);
  for (int i = 0; i <= zones; ++i) L.Zones.push_back(ReadZone(r));
  const int events = ReadBound(r, kMaxQueueEvents, "очередь событий уровня", bound);
  if (events < 0) return Refused(why, r, bound);
  for (int i = 0; i <= events && r.Ok(); ++i) L.LevelEvents.push_back(ReadTimedEvent(r));
  L.LevelValue1 = r.ReadLong();
  L.LevelValue2 = r.ReadLong();
  L.ItemLevelMin = r.ReadByte();
  L.ItemLevelMax = r.ReadByte();
  L.DefaultMaterialCode = r.ReadInteger();
  L.MonsterLevel = r.ReadByte();
  L.MonGenChance = r.ReadSingle();
  L.LevelFlags = r.ReadLong();
  L.FarLevelChance = r.ReadSingle();
  L.UniqueChance = r.ReadSingle();
  L.MonsterCount = r.ReadByte();
  if (!r.Ok()) return Refused(why, r, "");
  // Four arbitrary bytes can form a NaN or an infinity, and a NaN makes ordinary range comparisons
  // false, so finiteness is tested on its own.
  for (Single v : {L.MonGenChance, L.FarLevelChance, L.UniqueChance})
    if (!std::isfinite(v)) return Refused(why, r, "параметр уровня не число");

  // The floor piles, read into a store of the same size: the live one is
  // only filled once the whole file has passed.
  L.PilesAt = r.Tell();
  PileClass piles;
  // The same capacity gives the record the same slot limits here as it will meet when LoadLevel
  // reads it into the live store.
  piles.SetCapacity(g.piles.FloorPiles.Capacity());
  if (!piles.Load(g, r, StoreRecord::Level)) return Refused(why, r, "груды предметов на полу повреждены");

  Integer last = 0;
  for (;;) {
    const Integer slot = r.ReadInteger();
    // Tested before the marker, so a number read past the end of the data cannot pass for a slot
    // or for the end of the list.
    if (!r.Ok()) return Refused(why, r, "");
    if (slot == kLevelEndMarker) break;
    // Requiring a slot above the last one also refuses duplicates: 5 followed by 5 fails. The
    // words about order are added only when the number itself is at least 1 and not above the
    // last.
    if (slot < 1 || slot > kMonsterSlots || slot <= last)
      return Refused(why, r, "номер монстра " + std::to_string(slot) + (slot <= last && slot >= 1 ? " не по порядку" : ""));
    last = slot;
    Monster m(g, slot);
    if (!m.Load(r, W, H)) return Refused(why, r, "запись монстра " + std::to_string(slot));
    // Off the world map a monster off the grid is only written when it
    // carries a rider: any other would be dropped by the next save.
    if (level != kWorldMapLevel && m.X == 0 && m.Ride >= 0)
      return Refused(why, r, "монстр " + std::to_string(slot) + " стоит вне карты");
    L.Monsters.push_back(std::move(m));
  }

  // What the cells name must be there.
  std::array<bool, kMonsterSlots + 1> loaded{};
  // The array has one element more than there are slots, so a slot number is its own index and
  // element 0 stays false.
  for (const Monster& m : L.Monsters) loaded[static_cast<std::size_t>(m.Ind)] = true;
  auto present = [&](int slot) { return loaded[static_cast<std::size_t>(slot)]; };
  for (int y = 0; y <= H; ++y)
    for (int x = 0; x <= W; ++x) {
      // The index follows the file's order: on a map with W = 79, cell (3, 2) is 2 * 80 + 3 = 163.
      const MapCell& c = L.Cells[static_cast<std::size_t>(y * (W + 1) + x)];
      if (c.Terrain < kTerrainFirst || c.Terrain > kTerrainLast)
        return Refused(why, r, Cell(x, y) + ": местность " + std::to_string(c.Terrain));
      if (c.Feature < kFeatureFirst || c.Feature > kFeatureLast)
        return Refused(why, r, Cell(x, y) + ": предмет обстановки " + std::to_string(c.Feature));
      if (c.ZoneNo > zones) return Refused(why, r, Cell(x, y) + ": зона " + std::to_string(c.ZoneNo));
      if (c.Pile != 0) {
        // Checks the link from both ends: the slot must hold an item, and its back link must be
        // the code of this very cell. Cell (12, 7) needs -1207. Cell (0, 0) has no code, so it
        // cannot hold a pile. Slot gives Kind 0 for a number out of range, so no separate range
        // test is needed.
        const auto code = FloorPileCode(x, y);
        if (!code || piles.Slot(c.Pile).Kind == 0 || piles.PrevLink(c.Pile) != *code)
          return Refused(why, r, Cell(x, y) + ": груда " + std::to_string(c.Pile) + " лежит не здесь");
      }
      // One number can name up to two monsters. 0 and -1 name none; below that the slot is -o -
      // 10, so -13 names 3. From 1 to 160 it is the slot itself. Above 160 it packs two slots: 325
      // is 2 * 160 + 5 and names 5 and 2.
      const Integer o = c.Occupant;
      std::vector<int> named;
      if (o < -1) {
        named.push_back(-o - 10);
      } else if (o > 0) {
        named.push_back(o > 160 ? o % 160 : o);
        if (o > 160) named.push_back(o / 160);
      }
      // The range test must come first, as `present` indexes without one. It also refuses codes
      // that decode to nothing: -2 gives -8, and 320 gives a remainder of 0.
      for (int m : named)
        if (m < 1 || m > kMonsterSlots || !present(m))
          return Refused(why, r, Cell(x, y) + ": нет монстра, которого она называет (" + std::to_string(o) + ")");
    }
  for (int i = 0; i <= zones; ++i) {
    const Zone& z = L.Zones[static_cast<std::size_t>(i)];
    // The highest index that exists in both lists, since a zone has one style number for walls and
    // floor. With 3 wall styles and 5 floor styles it is 2.
    const int styles = static_cast<int>(std::min(L.WallStyles.size(), L.FloorStyles.size())) - 1;
    if (z.X1 > W || z.X2 > W || z.Y1 > H || z.Y2 > H)
      return Refused(why, r, "зона " + std::to_string(i) + " выходит за карту");
    // Zone 0 is the area outside every zone; its style is always 1.
    if (i > 0 && z.Style > styles)
      return Refused(why, r, "зона " + std::to_string(i) + ": стиль " + std::to_string(z.Style));
  }
  for (int i = 1; i <= events; ++i) {
    const TimedEvent& e = L.LevelEvents[static_cast<std::size_t>(i)];
    // The owner is tested just for the handlers that take it as a monster slot; other events may
    // carry different numbers there. The test covers the range, not whether that slot is filled.
    if (NamesSlotOwner(e.Name) && (e.Owner < 1 || e.Owner > kMonsterSlots))
      return Refused(why, r, "событие " + std::to_string(i) + " (" + Trimmed(e.Name) + "): владелец " +
                                 std::to_string(e.Owner));
  }
  L.MonsterCount = static_cast<Byte>(L.Monsters.size());
  return L;
}

void ReportSaveFailure(Game& g, std::string_view file) {
  g.frontend.MessageBox("Игра не сохранена: не удалось записать файл «" + std::string(file) + "». Игра продолжается.",
                        "Сохранение", forms::BoxButtons::Ok, forms::BoxIcon::Warning);
}

// The folder must exist before the write; if it cannot be made, nothing is encoded or written.
// Either failure leads to the same single message.
bool SaveLevel(Game& g, std::string_view levelName) {
  const std::string path = LevelFilePath(levelName);
  if (!g.folder.MakeFolder("Save") || !g.folder.WriteAtomic(path, EncodeLevel(g))) {
    ReportSaveFailure(g, path);
    return false;
  }
  return true;
}

bool LoadLevel(Game& g, std::string_view levelName) {
  const std::string path = LevelFilePath(levelName);
  const auto bytes = g.folder.ReadAll(path);
  // The reason used when there are no bytes to check; otherwise CheckLevel sets its own on
  // refusal.
  std::string why = "файл не читается";
  std::optional<CheckedLevel> L;
  // A name that does not parse gets the key (0, 0). That is not the world map, so the stricter
  // rule for monsters off the grid applies.
  const LevelKey key = LevelKeyOfFile(std::string(levelName) + ".lev").value_or(LevelKey{});
  if (bytes) L = CheckLevel(g, *bytes, key, why);
  if (!L) {
    g.frontend.MessageBox("Файл уровня «" + path + "» повреждён: " + why + ".", "Морвольт", forms::BoxButtons::Ok,
                          forms::BoxIcon::Warning);
    return false;
  }
  // The point of no return: what can refuse the file has been tested above. The grid must take its
  // new size before the cells are copied, because the loops below run to the world's own bounds.
  InitMap(g, L->MapMaxX, L->MapMaxY, 1);
  WorldState& w = g.world;
  std::size_t i = 0;
  for (int y = 0; y <= w.MapMaxY; ++y)
    for (int x = 0; x <= w.MapMaxX; ++x) w.Cell(x, y) = L->Cells[i++];
  w.WallStyles.items = std::move(L->WallStyles);
  w.FloorStyles.items = std::move(L->FloorStyles);
  w.Zones = std::move(L->Zones);
  g.core.LevelEvents.items = std::move(L->LevelEvents);
  w.LevelValue1 = L->LevelValue1;
  w.LevelValue2 = L->LevelValue2;
  w.ItemLevelMin = L->ItemLevelMin;
  w.ItemLevelMax = L->ItemLevelMax;
  w.DefaultMaterialCode = L->DefaultMaterialCode;
  w.MonsterLevel = L->MonsterLevel;
  w.MonGenChance = L->MonGenChance;
  w.LevelFlags = L->LevelFlags;
  w.FarLevelChance = L->FarLevelChance;
  w.UniqueChance = L->UniqueChance;
  // The piles are read a second time from the same bytes, at the offset CheckLevel kept, because
  // its scratch store was thrown away. The result is not tested: the record has already passed the
  // same Load.
  BinReader piles(*bytes);
  piles.Seek(L->PilesAt);
  g.piles.FloorPiles.Load(g, piles, StoreRecord::Level);
  for (Monster& m : L->Monsters) {
    // The slot number is taken before the move, while the monster is still whole.
    const auto slot = static_cast<std::size_t>(m.Ind);
    g.combat.MonsterSlots[slot] = std::move(m);
  }
  // Counted, not taken from the file: a count that drifted would leave the
  // level without a free slot it believes it has.
  w.MonsterCount = L->MonsterCount;
  return true;
}

}  // namespace mv
