#include "world/places.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/binio.h"
#include "world/map.h"

namespace mv {
namespace {

constexpr const char* kPlacesFile = "Places.dat";

// One cell as the file stores it.
struct StoredCell {
  Byte Terrain = 0;
  Integer Feature = 0;
  std::array<Integer, 4> Params{};
};

struct StoredMap {
  Byte W = 0;
  Byte H = 0;
  std::vector<StoredCell> Cells;  // column by column, like the file
};

void Refuse(Game& g, const std::string& why) {
  g.frontend.MessageBox(why, "Морвольт", forms::BoxButtons::Ok, forms::BoxIcon::Warning);
}

// Map `place` read whole before anything of the level is touched, so that a
// damaged file changes nothing; nullopt (after the message box) when it
// cannot be read.
// The maps lie behind the index, so the index ends where the first of them
// begins: a slot past that holds a map's bytes, not an entry.  Only the
// slots below `upTo` are looked at (at most 32767 of them).
long IndexEnd(BinReader& r, long upTo) {
  long indexEnd = static_cast<long>(r.Size());
  for (long k = 1; k < upTo && 4 * k + 6 <= indexEnd; ++k) {
    r.Seek(static_cast<std::size_t>(4 * k + 2));
    const Long pk = r.ReadLong();
    if (pk > 0 && pk < indexEnd) indexEnd = pk;
  }
  return indexEnd;
}

void RefuseMissingFile(Game& g) { Refuse(g, "Не найден файл карт Places.dat. Переустановите игру."); }

std::optional<StoredMap> ReadPlace(Game& g, const std::string& bytes, Integer place) {
  const std::string number = std::to_string(place);
  const std::string damaged = "Файл карт Places.dat повреждён: карта № " + number + " ";
  BinReader r(bytes);
  const long indexEnd = IndexEnd(r, place);
  const long slot = 4L * place + 2;
  if (place < 1 || slot + 4 > indexEnd) {
    Refuse(g, "В файле карт Places.dat нет карты № " + number + ".");
    return std::nullopt;
  }
  r.Seek(static_cast<std::size_t>(slot));
  const Long p = r.ReadLong();
  // The index has an empty entry for every map the game names but no one
  // has drawn yet.
  if (p == 0) {
    Refuse(g, "Карта № " + number + " ещё не нарисована: в файле карт Places.dat её нет.");
    return std::nullopt;
  }
  if (p < 0 || static_cast<unsigned long>(p) + 6 > r.Size()) {
    Refuse(g, damaged + "указывает за конец файла.");
    return std::nullopt;
  }
  r.Seek(static_cast<std::size_t>(p));
  // Each map starts with its own number: an entry pointing at another map's
  // bytes (or into the middle of one) is a damaged index.
  const Long stored = r.ReadLong();
  if (stored != place) {
    Refuse(g, damaged + "указывает на карту № " + std::to_string(stored) + ".");
    return std::nullopt;
  }
  StoredMap m;
  m.W = r.ReadByte();
  m.H = r.ReadByte();
  const std::size_t count = static_cast<std::size_t>(m.W + 1) * static_cast<std::size_t>(m.H + 1);
  m.Cells.resize(count);
  // At most 65536 cells, each read checked: a cut map ends the loop early.
  for (std::size_t i = 0; i < count && r.Ok(); ++i) {
    StoredCell& c = m.Cells[i];
    c.Terrain = r.ReadByte();
    c.Feature = r.ReadInteger();
    if (c.Feature != 0)
      for (Integer& v : c.Params) v = r.ReadInteger();
  }
  if (!r.Ok()) {
    Refuse(g, damaged + "обрывается раньше своего конца.");
    return std::nullopt;
  }
  return m;
}

std::optional<StoredMap> ReadPlace(Game& g, Integer place) {
  const auto bytes = g.folder.ReadAll(kPlacesFile);
  if (!bytes) {
    RefuseMissingFile(g);
    return std::nullopt;
  }
  return ReadPlace(g, *bytes, place);
}

void Put(MapCell& cell, const StoredCell& c) {
  cell.Terrain = c.Terrain;
  cell.Feature = c.Feature;
  if (c.Feature == 0) return;
  cell.Param1 = c.Params[0];
  cell.Param2 = c.Params[1];
  cell.Param3 = c.Params[2];
  cell.Param4 = c.Params[3];
}

}  // namespace

bool LoadPlace(Game& g, Integer Place) {
  const auto m = ReadPlace(g, Place);
  if (!m) return false;
  InitMap(g, m->W, m->H, 1);
  std::size_t i = 0;
  for (int x = 0; x <= m->W; ++x)
    for (int y = 0; y <= m->H; ++y) Put(g.world.Cell(x, y), m->Cells[i++]);
  return true;
}

bool StampPlace(Game& g, Integer Place, Integer DX, Integer DY) {
  const auto m = ReadPlace(g, Place);
  if (!m) return false;
  WorldState& w = g.world;
  if (w.MapMaxX < m->W + DX || w.MapMaxY < m->H + DY) {
    g.frontend.MessageBox("ПЕРЕБОР!", "Морвольт", forms::BoxButtons::Ok);
  }
  // What falls outside the grid is left out; the rest is stamped.
  std::size_t i = 0;
  for (int x = 0; x <= m->W; ++x)
    for (int y = 0; y <= m->H; ++y, ++i) {
      const int cx = DX + x;
      const int cy = DY + y;
      if (w.OnMap(cx, cy)) Put(w.Cell(cx, cy), m->Cells[i]);
    }
  return true;
}

bool CheckPlaces(Game& g) {
  const auto bytes = g.folder.ReadAll(kPlacesFile);
  if (!bytes) {
    RefuseMissingFile(g);
    return false;
  }
  BinReader r(*bytes);
  // The index ends where the first map begins; each entry is judged before
  // its map moves that end, so that a bad entry is refused rather than taken
  // as the end of the index.
  long indexEnd = static_cast<long>(r.Size());
  for (long n = 1; n <= 32767 && 4 * n + 6 <= indexEnd; ++n) {
    r.Seek(static_cast<std::size_t>(4 * n + 2));
    const Long p = r.ReadLong();
    if (p == 0) continue;  // not drawn yet
    if (!ReadPlace(g, *bytes, static_cast<Integer>(n))) return false;
    indexEnd = std::min<long>(indexEnd, p);
  }
  return true;
}

bool GenWorldMap(Game& g) {
  if (!LoadPlace(g, 3)) return false;
  WorldState& w = g.world;
  // The ant hill is found by searching, the grove opens with the thicket's
  // quest; until then both look like their surroundings.
  if (w.OnMap(37, 33)) {
    w.Cell(37, 33).Terrain = 61;
    w.Cell(37, 33).Feature = 0;
  }
  if (w.OnMap(21, 29)) {
    w.Cell(21, 29).Terrain = 57;
    w.Cell(21, 29).Feature = 0;
  }
  return true;
}

}  // namespace mv
