/*
 * Lays rectangular rooms and prefab pictures on free ground of a level, gives them doors, digs
 * corridors between the doors and sets the stairs. PlaceRooms drives the work: a placement that
 * finds free ground appends a zone, and the zone records with their door lists are what the
 * joining reads afterwards. Joining waits until the last room stands, because MoveGrid must by
 * then show room cells as closed and doors as diggable. JoinStrayZones mends what the random
 * joining left apart, and the stairs come last since they need the largest open region, which
 * digging changes.
 */
#include "world/rooms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/game.h"
#include "core/random.h"
#include "world/corridors.h"
#include "world/levelgen_draws.h"
#include "world/map.h"

namespace mv {
namespace {

constexpr Integer kDoorAreaMask = CellTest::InsideZone | CellTest::OpenWall;  // 640
// Cells keep their zone number in a byte and 0 means no zone, which leaves the numbers 1 to 255.
constexpr int kMaxZones = 255;

// Zones of the current level, 1..C, that have at least one door.
bool HasDoors(const WorldState& w, int z) { return z >= 1 && z < static_cast<int>(w.Zones.size()) && w.Zones[z].DoorCount > 0; }

// The door of zone z nearest (x, y) by steps along the axes, and its distance.
int NearestDoor(const WorldState& w, int z, int x, int y, int& best) {
  // best is both the limit and the result, so a caller can pass one variable through several zones
  // and keep the overall winner. -1 means no door beat it; of equal distances the first met stays.
  // From (10, 5) a door at (13, 9) counts 3 + 4 = 7.
  const Zone& zone = w.Zones[static_cast<std::size_t>(z)];
  int pick = -1;
  for (int d = 0; d < zone.DoorCount; ++d) {
    const int dist = std::abs(zone.DoorX[static_cast<std::size_t>(d)] - x) + std::abs(zone.DoorY[static_cast<std::size_t>(d)] - y);
    if (dist < best) {
      best = dist;
      pick = d;
    }
  }
  return pick;
}

bool ZoneReached(const WorldState& w, const Regions& r, int z) {
  // One reached door is enough. A zone without doors gives false, so the caller tests HasDoors
  // first.
  const Zone& zone = w.Zones[static_cast<std::size_t>(z)];
  for (int d = 0; d < zone.DoorCount; ++d)
    if (r.Reached(w, zone.DoorX[static_cast<std::size_t>(d)], zone.DoorY[static_cast<std::size_t>(d)])) return true;
  return false;
}

// The joining leaves a zone apart when its corridors ran into each other or
// found no way: each such zone is dug to the nearest door of the reached ones.
void JoinStrayZones(Game& g) {
  WorldState& w = g.world;
  const int zones = static_cast<int>(w.Zones.size());
  for (int z = 1; z < zones; ++z) {
    if (!HasDoors(w, z)) continue;
    // The regions are worked out anew for each zone with doors, since a corridor dug for an
    // earlier zone may have reached this one too.
    const Regions r = FindRegions(w);
    if (r.largest == 0 || ZoneReached(w, r, z)) continue;
    int best = std::numeric_limits<int>::max();
    int fromDoor = -1;
    int toZone = -1;
    int toDoor = -1;
    const Zone& zone = w.Zones[static_cast<std::size_t>(z)];
    for (int d = 0; d < zone.DoorCount; ++d) {
      for (int p = 1; p < zones; ++p) {
        // The partner must already be reached: digging between two stray zones would leave both
        // cut off from the rest.
        if (p == z || !HasDoors(w, p) || !ZoneReached(w, r, p)) continue;
        // NearestDoor lowers best in place, so the old value is kept to tell whether zone p
        // improved on it. The three picks change together and so describe one pair of doors.
        const int before = best;
        const int e = NearestDoor(w, p, zone.DoorX[static_cast<std::size_t>(d)], zone.DoorY[static_cast<std::size_t>(d)], best);
        if (e >= 0 && best < before) {
          fromDoor = d;
          toZone = p;
          toDoor = e;
        }
      }
    }
    // When the largest region touches no door of another zone there is nothing to dig to, and the
    // zone stays apart.
    if (toZone < 0) continue;
    const Zone& to = w.Zones[static_cast<std::size_t>(toZone)];
    DigCorridor(g, zone.DoorX[static_cast<std::size_t>(fromDoor)], zone.DoorY[static_cast<std::size_t>(fromDoor)],
                to.DoorX[static_cast<std::size_t>(toDoor)], to.DoorY[static_cast<std::size_t>(toDoor)]);
  }
}

// A random cell of the rectangle passing Mask that the largest region
// reaches, drawn as the random cell finders draw, then scanned.
std::optional<Point> ReachedCellIn(Game& g, const Regions& r, Long x1, Long y1, Long x2, Long y2, Integer mask) {
  WorldState& w = g.world;
  // The rectangle is cut to the map first; if nothing is left of it, or the level has no open
  // region, the search ends without using a random number.
  x1 = std::max<Long>(x1, 0);
  y1 = std::max<Long>(y1, 0);
  x2 = std::min<Long>(x2, w.MapMaxX);
  y2 = std::min<Long>(y2, w.MapMaxY);
  if (x2 < x1 || y2 < y1 || r.largest == 0) return std::nullopt;
  auto fits = [&](Long x, Long y) {
    return CellFits(g, static_cast<Integer>(x), static_cast<Integer>(y), mask) && r.Reached(w, static_cast<int>(x), static_cast<int>(y));
  };
  for (int t = 0; t < kRandomCellTries; ++t) {
    // The + 1 keeps the far edge in the draw: for columns 4 to 9 the index runs from 0 to 5.
    const Long x = x1 + RndIndex(g, x2 - x1 + 1);
    const Long y = y1 + RndIndex(g, y2 - y1 + 1);
    if (fits(x, y)) return Point{static_cast<Integer>(x), static_cast<Integer>(y)};
  }
  // The scan makes the answer certain: nullopt means that no cell of the rectangle fits, not that
  // the random tries were unlucky.
  for (Long x = x1; x <= x2; ++x)
    for (Long y = y1; y <= y2; ++y)
      if (fits(x, y)) return Point{static_cast<Integer>(x), static_cast<Integer>(y)};
  return std::nullopt;
}

}  // namespace

bool IsAreaFree(Game& g, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  const WorldState& w = g.world;
  if (X1 < 0 || Y1 < 0 || X2 > w.MapMaxX || Y2 > w.MapMaxY || w.MapCells.empty()) return false;
  // Widening by one cell keeps a gap between zones. With a zone ending at column 10, a rectangle
  // starting at 11 is refused and one starting at 12 can pass. At the map's edge there is no ring
  // to test, so that side stays put.
  const int x1 = X1 > 0 ? X1 - 1 : X1;
  const int y1 = Y1 > 0 ? Y1 - 1 : Y1;
  const int x2 = X2 < w.MapMaxX ? X2 + 1 : X2;
  const int y2 = Y2 < w.MapMaxY ? Y2 + 1 : Y2;
  for (int x = x1; x <= x2; ++x)
    for (int y = y1; y <= y2; ++y)
      if (w.Cell(x, y).ZoneNo != 0) return false;
  return true;
}

Integer AddZone(Game& g, Byte X1, Byte Y1, Byte X2, Byte Y2, Integer Style, Integer ZoneType) {
  WorldState& w = g.world;
  // Entry 0 of Zones stands for no zone, so 256 entries mean that the number 255 is taken; one
  // more would wrap to 0 in the cells' byte.
  if (static_cast<int>(w.Zones.size()) > kMaxZones) return 0;
  Zone z;
  z.X1 = X1;
  z.Y1 = Y1;
  z.X2 = X2;
  z.Y2 = Y2;
  z.ZoneType = ZoneType;
  z.Style = static_cast<Byte>(std::clamp<Integer>(Style, 0, 255));
  w.Zones.push_back(z);
  const auto index = static_cast<Integer>(w.Zones.size() - 1);
  // Without a cell map the zone is still recorded and numbered; there are just no cells to mark.
  if (w.MapCells.empty()) return index;
  // Cells that already had a zone are taken over by the new one, so callers who mind must ask
  // IsAreaFree beforehand.
  for (int x = X1; x <= std::min<int>(X2, w.MapMaxX); ++x)
    for (int y = Y1; y <= std::min<int>(Y2, w.MapMaxY); ++y) w.Cell(x, y).ZoneNo = static_cast<Byte>(index);
  return index;
}

bool MakeRoom(Game& g, Byte X1, Byte Y1, Byte X2, Byte Y2, Integer Style) {
  // The zone comes first because it is the step that can be refused, and a refusal must leave the
  // terrain untouched.
  if (AddZone(g, X1, Y1, X2, Y2, Style, 0) == 0) return false;
  WorldState& w = g.world;
  const Byte floor = StyleTerrain(w.FloorStyles, Style, kTerrainStoneFloor);
  const Byte wall = StyleTerrain(w.WallStyles, Style, kTerrainStoneWall);
  auto paint = [&](int x, int y, Byte t) {
    if (w.OnMap(x, y)) w.Cell(x, y).Terrain = t;
  };
  // The floor spans the cells strictly between the corners, so a rectangle less than three cells
  // wide or high comes out as wall alone.
  for (int x = X1 + 1; x <= X2 - 1; ++x)
    for (int y = Y1 + 1; y <= Y2 - 1; ++y) paint(x, y, floor);
  for (int x = X1; x <= X2; ++x) {
    paint(x, Y1, wall);
    paint(x, Y2, wall);
  }
  // The rows above already painted the corners, so the side walls start one cell in.
  for (int y = Y1 + 1; y <= Y2 - 1; ++y) {
    paint(X1, y, wall);
    paint(X2, y, wall);
  }
  return true;
}

void ClearZoneMark(Game& g, Byte X1, Byte Y1, Byte X2, Byte Y2) {
  // IsAreaFree looks at the cells' numbers alone, so the rectangle counts as free ground again,
  // while keeping the record leaves the other zones' numbers valid.
  WorldState& w = g.world;
  for (int x = X1; x <= X2; ++x)
    for (int y = Y1; y <= Y2; ++y)
      if (w.OnMap(x, y)) w.Cell(x, y).ZoneNo = 0;
}

bool AddDoor(Game& g, Integer ZoneIndex, Integer X, Integer Y) {
  WorldState& w = g.world;
  if (!w.OnMap(X, Y)) return false;
  const bool inZone = ZoneIndex >= 1 && ZoneIndex < static_cast<Integer>(w.Zones.size());
  if (inZone) {
    Zone& z = w.Zones[static_cast<std::size_t>(ZoneIndex)];
    // The test precedes the draws and writes, so a refused door leaves the cell and the random
    // sequence as they were.
    if (z.DoorCount >= kPrefabMaxDoors) return false;
    z.DoorX[z.DoorCount] = static_cast<Byte>(X);
    z.DoorY[z.DoorCount] = static_cast<Byte>(Y);
    ++z.DoorCount;
  }
  const Integer style = inZone ? w.Zones[static_cast<std::size_t>(ZoneIndex)].Style : 1;
  MapCell& c = w.Cell(X, Y);
  // The draw is made before the branch is looked at, so branch 2 uses up the same random number
  // although it gets no secret doors.
  const bool secret = Chance(g) < 0.15;
  if (secret && w.CurBranch != 2) {
    // A secret door wears wall terrain, yet its feature is not 0. That is what lets PlaceRooms
    // mark it diggable like a closed door.
    c.Feature = -1;
    c.Terrain = StyleTerrain(w.WallStyles, style, c.Terrain);
  } else {
    c.Feature = kFeatureClosedDoor;
    c.Terrain = StyleTerrain(w.FloorStyles, style, c.Terrain);
  }
  if (LuckRnd(g, 0) < w.DoorTrapChance) {
    c.Param1 = 1;
    const int ml = w.MonsterLevel;
    IntList kinds = ToIntList(1, 2, 3, 4);
    // The weights follow the monster level: level 1 gives 20, 0, 13, 0, level 3 gives 20, 12, 15,
    // 10 and level 5 gives 0, 12, 17, 10. The third is above 0 at any level from 0 up, so
    // something can be picked.
    IntList weights = ToIntList(ml < 4 ? 20 : 0, ml > 2 ? 12 : 0, ml + 12, ml > 2 ? 10 : 0);
    c.Param2 = WeightedPick(g, kinds, weights, 0);
  } else if (Chance(g) < 0.18) {
    c.Param1 = 1;
  }
  return true;
}

void StampPrefab(Game& g, Byte X, Byte Y) {
  WorldState& w = g.world;
  if (w.PrefabIndex < 0 || w.PrefabIndex >= static_cast<Integer>(w.Prefabs.size())) return;
  const Prefab& p = w.Prefabs[static_cast<std::size_t>(w.PrefabIndex)];
  // Gives 2 up to the last style, leaving out entry 1. It is drawn even if the piece names its own
  // terrains, because the zone keeps it and AddDoor reads it from there.
  const Integer style = static_cast<Integer>(RndIndex(g, w.WallStyles.UBound() - 1) + 2);
  const Byte wall = p.WallTerrain == -1 ? StyleTerrain(w.WallStyles, style, kTerrainStoneWall) : static_cast<Byte>(p.WallTerrain);
  const Byte floor = p.FloorTerrain == -1 ? StyleTerrain(w.FloorStyles, style, kTerrainStoneFloor) : static_cast<Byte>(p.FloorTerrain);
  // The zone covers the piece's whole bounding rectangle; the picture's backquote cells are handed
  // back below, which is how a piece gets an irregular outline.
  const Integer zone = AddZone(g, X, Y, static_cast<Byte>(std::min(X + w.PrefabWidth - 1, 255)),
                               static_cast<Byte>(std::min(Y + w.PrefabHeight - 1, 255)), style, 0);
  if (zone == 0) return;
  IntList candidates;
  for (int r = 0; r < w.PrefabHeight && r < static_cast<int>(p.Picture.size()); ++r) {
    const std::u32string& row = p.Picture[static_cast<std::size_t>(r)];
    for (int k = 0; k < w.PrefabWidth && k < static_cast<int>(row.size()); ++k) {
      const int x = X + k;
      const int y = Y + r;
      if (!w.OnMap(x, y)) continue;
      MapCell& c = w.Cell(x, y);
      const char32_t ch = row[static_cast<std::size_t>(k)];
      if (ch == U'`') {
        c.ZoneNo = 0;
      } else if (ch == U'#') {
        c.Terrain = wall;
      } else if (ch == U'.') {
        c.Terrain = floor;
      } else if (ch == U'+') {
        c.Terrain = wall;
        // Packs the cell into one number: (37, 12) becomes 3712, and / 100 and % 100 take it apart
        // again. This needs y below 100.
        candidates.Append(static_cast<Integer>(x * 100 + y));
      } else {
        for (const PrefabLegend& e : p.Legend) {
          // Entries with character 0 are empty, and the first match wins. A character found
          // nowhere leaves terrain and feature alone, but the cell still belongs to the zone.
          if (e.Char == 0 || e.Char != ch) continue;
          c.Terrain = static_cast<Byte>(e.Terrain);
          c.Feature = e.Feature;
          break;
        }
      }
    }
  }
  IntList none;
  // A '+' cell that is not picked stays plain wall, and a picture without such cells gets no door
  // whatever the count asks for.
  for (int d = 0; d < w.PrefabDoorCount && candidates.UBound() > 0; ++d) {
    const Integer v = WeightedPick(g, candidates, none, -1);
    AddDoor(g, zone, static_cast<Integer>(v / 100), static_cast<Integer>(v % 100));
  }
}

void PlaceStairsInRooms(Game& g) {
  WorldState& w = g.world;
  for (int s = 1; s <= kStairSlots; ++s) {
    const StairSlot& slot = w.StairSlots[static_cast<std::size_t>(s)];
    if (slot.Feature == 0) continue;
    // Each placed stair closes its cell to the next, so the regions are the
    // same for all of them: a stair is open ground.
    const Regions r = FindRegions(w);
    const LevelRect& pr = w.PlaceRect;
    // The place is given up before the mask in the last two steps: the strict mask gets a second
    // chance on the whole map, less its outermost cells, before the loose one does.
    std::optional<Point> at = ReachedCellIn(g, r, pr.X1, pr.Y1, pr.X2, pr.Y2, kStairMask);
    if (!at) at = ReachedCellIn(g, r, pr.X1, pr.Y1, pr.X2, pr.Y2, kStairFallbackMask);
    if (!at) at = ReachedCellIn(g, r, 1, 1, Long{w.MapMaxX} - 1, Long{w.MapMaxY} - 1, kStairMask);
    if (!at) at = ReachedCellIn(g, r, 1, 1, Long{w.MapMaxX} - 1, Long{w.MapMaxY} - 1, kStairFallbackMask);
    if (at) WriteStairSlot(w, slot, at->X, at->Y);
  }
}

void PlaceRooms(Game& g, Integer Tries, Integer SizeRange, Integer SizeMin) {
  WorldState& w = g.world;
  if (w.MapCells.empty()) return;
  const int maxX = w.MapMaxX;
  const int maxY = w.MapMaxY;
  const Long styles = w.WallStyles.UBound();
  for (int t = 0; t < Tries; ++t) {
    if (Chance(g) < 0.15) {
      // A piece of LevelGen.dat; without a table the attempt is spent.
      if (w.Prefabs.empty()) continue;
      // StampPrefab takes its piece, size and door count from these world fields, so they must be
      // set before it is called.
      w.PrefabIndex = static_cast<Integer>(RndIndex(g, static_cast<Long>(w.Prefabs.size())));
      const Prefab& p = w.Prefabs[static_cast<std::size_t>(w.PrefabIndex)];
      w.PrefabWidth = p.Width;
      w.PrefabHeight = p.Height;
      w.PrefabDoorCount = static_cast<Integer>(RndIndex(g, p.DoorMax - p.DoorMin + 1) + p.DoorMin);
      // Keeps two cells clear of the edges: with maxX 99 and width 10, x runs from 2 to 87 and x +
      // 10 reaches 97 at most.
      const Long x = RndIndex(g, maxX - p.Width - 3) + 2;
      const Long y = RndIndex(g, maxY - p.Height - 3) + 2;
      if (IsAreaFree(g, static_cast<Integer>(x), static_cast<Integer>(y), static_cast<Integer>(x + p.Width),
                     static_cast<Integer>(y + p.Height))) {
        StampPrefab(g, static_cast<Byte>(x), static_cast<Byte>(y));
      }
      continue;
    }
    Long wd = RndIndex(g, SizeRange) + SizeMin;
    Long ht = RndIndex(g, SizeRange) + SizeMin;
    const Long x = RndIndex(g, maxX - 5);
    const Long y = RndIndex(g, maxY - 5);
    // A room that sticks out is shortened, not moved. With maxX 99, x 93 and wd 8, wd becomes 6,
    // the least that cutting can leave since x is at most maxX - 6.
    if (x + wd > maxX) wd = maxX - x;
    if (y + ht > maxY) ht = maxY - y;
    if (!IsAreaFree(g, static_cast<Integer>(x), static_cast<Integer>(y), static_cast<Integer>(x + wd),
                    static_cast<Integer>(y + ht))) {
      continue;
    }
    const auto style = static_cast<Integer>(RndIndex(g, styles - 1) + 2);
    if (!MakeRoom(g, static_cast<Byte>(x), static_cast<Byte>(y), static_cast<Byte>(x + wd), static_cast<Byte>(y + ht), style)) {
      continue;
    }
    Long x1 = x, y1 = y, x2 = x + wd, y2 = y + ht;
    // Near the map's edge the door area loses its outer column or row, so a wall on column 0 or 1
    // gets no door.
    if (x1 < 2) ++x1;
    if (y1 < 2) ++y1;
    if (x2 > maxX - 2) --x2;
    if (y2 > maxY - 2) --y2;
    // 1 to 5 doors, fewer more likely; worked in double so that the draw's
    // largest value stays below 25.
    const int doors = std::max(1, 5 - static_cast<int>(std::floor(std::sqrt(static_cast<double>(LuckRnd(g, 0)) * 25.0))));
    // MakeRoom has just appended this zone, so it is the last one.
    const auto zone = static_cast<Integer>(w.Zones.size() - 1);
    for (int d = 0; d < doors; ++d) {
      const auto at = RandomCellIn(g, static_cast<Integer>(x1), static_cast<Integer>(y1), static_cast<Integer>(x2),
                                   static_cast<Integer>(y2), kDoorAreaMask);
      if (at) AddDoor(g, zone, at->X, at->Y);
    }
  }

  // The corridor grid.
  if (w.MoveGrid.Size() != w.MapCells.size()) w.MoveGrid.Assign(w.MapMaxX, w.MapMaxY, 0);
  for (int x = 0; x <= maxX; ++x)
    for (int y = 0; y <= maxY; ++y) {
      const MapCell& c = w.Cell(x, y);
      w.MoveGrid(x, y) = (c.ZoneNo != 0 && c.Feature == 0) ? kRoomCell : kDiggable;
    }

  // Joining: each door without a corridor is dug to a door of another zone
  // that has doors.
  const int zones = static_cast<int>(w.Zones.size()) - 1;
  IntList partners;
  for (int z = 1; z <= zones; ++z) {
    const int count = w.Zones[static_cast<std::size_t>(z)].DoorCount;
    for (int d = 1; d <= count; ++d) {
      // Bit d - 1 stands for door d. Both ends of a corridor are marked, so a door that an earlier
      // zone picked as its target is passed over here.
      if ((w.Zones[static_cast<std::size_t>(z)].Connected >> (d - 1)) & 1) continue;
      partners.Reset();
      for (int p = 1; p <= zones; ++p)
        if (p != z && HasDoors(w, p)) partners.Append(static_cast<Integer>(p));
      if (partners.UBound() == 0) break;
      const int p = partners[static_cast<int>(RndIndex(g, partners.UBound())) + 1];
      // The target door may have a corridor already; several can meet at one door.
      const int e = static_cast<int>(RndIndex(g, w.Zones[static_cast<std::size_t>(p)].DoorCount)) + 1;
      const Zone& from = w.Zones[static_cast<std::size_t>(z)];
      const Zone& to = w.Zones[static_cast<std::size_t>(p)];
      DigCorridor(g, from.DoorX[static_cast<std::size_t>(d - 1)], from.DoorY[static_cast<std::size_t>(d - 1)],
                  to.DoorX[static_cast<std::size_t>(e - 1)], to.DoorY[static_cast<std::size_t>(e - 1)]);
      // The mark is set whether or not the digging got through, which is why JoinStrayZones checks
      // the real connections afterwards.
      w.Zones[static_cast<std::size_t>(z)].Connected |= static_cast<Byte>(1u << (d - 1));
      w.Zones[static_cast<std::size_t>(p)].Connected |= static_cast<Byte>(1u << (e - 1));
    }
  }
  JoinStrayZones(g);
  PlaceStairsInRooms(g);
}

}  // namespace mv
