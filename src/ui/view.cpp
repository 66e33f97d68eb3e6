#include "ui/view.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/game.h"
#include "platform/surface.h"

namespace mv {

namespace {

// Effects the view marks on a creature.
constexpr int kEffProne = 19;
constexpr int kEffEntangled = 39;

// A sheet that cannot be read is tried again a few times (a file still being
// written by the unpacking), then the start gives up.
constexpr int kSheetAttempts = 3;

// Tile n's corner on its sheet, in 16-bit arithmetic as the sheets are numbered.
int TileLeft(Integer tile) { return kTilePixels * (tile % kSheetColumns); }
int TileTop(Integer tile) { return kTilePixels * (tile / kSheetColumns); }

void PaintTile(Surface& dest, int x, int y, const Surface& sheet, Integer tile, Integer maskTile) {
  if (maskTile < 0) {
    dest.Blit(sheet, TileLeft(tile), TileTop(tile), kTilePixels, kTilePixels, x, y);
  } else {
    dest.MaskedBlit(sheet, TileLeft(tile), TileTop(tile), sheet, TileLeft(maskTile), TileTop(maskTile),
                    kTilePixels, kTilePixels, x, y);
  }
}

const Surface* SheetOf(const UiState& ui, int sheet) {
  switch (sheet) {
    case kSheetFeatures: return &ui.FeatureSheetDC;
    case kSheetItems: return &ui.ItemSheetDC;
    case kSheetMonsters: return &ui.MonsterSheetDC;
    default: return nullptr;
  }
}

void Queue(std::vector<SpriteEntry>& list, Integer pos, int code, Integer dx, Integer dy) {
  list.push_back(SpriteEntry{pos, static_cast<Integer>(code), dx, dy});
}

bool IsMonsterSlot(int who) { return who >= 1 && who <= kMonsterSlots; }

// The sprites of one creature: who -1 the player, 1..120 a monster slot.
void QueueCreatureSprite(Game& g, Integer col, Integer row, int who, int layer, Byte offset) {
  UiState& ui = g.ui;
  Integer dx = 0, dy = 0;
  if (offset != 0) dx = dy = static_cast<Integer>(layer == 1 ? -offset : offset);
  const auto p = static_cast<Integer>(col * 100 + row);
  std::vector<SpriteEntry>& list = layer == 1 ? ui.SpriteLayer1 : ui.SpriteLayer2;
  auto marks = [&](auto& creature) {
    if (creature.GetEffect(kEffProne) > 1) Queue(list, p, kTileProne, dx, dy);
    if (creature.GetEffect(kEffEntangled) >= 1) Queue(list, p, kTileRoots, dx, dy);
  };
  if (who == -1) {
    Queue(list, p, 20000 + g.player.Image, dx, dy);
    marks(g.player);
    return;
  }
  if (!IsMonsterSlot(who)) return;  // a damaged occupant code shows nobody
  Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(who)];
  if (m.Ride < 1 || !IsMonsterSlot(m.Ride)) {
    Queue(list, p, 20000 + m.Image, dx, dy);
  } else {
    const Monster& mount = g.combat.MonsterSlots[static_cast<std::size_t>(m.Ride)];
    const MonsterKind& kind = g.content.MonsterKinds[m.Tip];
    Queue(list, p, 20000 + mount.Image, dx, dy);
    const int raise = (kind.TraitBits & kTraitTallRider) != 0 ? 16 : 12;
    Queue(list, p, 20000 + kind.OverlayImage, dx, static_cast<Integer>(dy - raise));
  }
  if (m.Fraction == 1) Queue(list, p, kTileAlly, dx, dy);
  marks(m);
}

void QueueOccupant(Game& g, Integer c, Integer r, Integer code) {
  if (code == 0) return;
  if (code > 160) {
    QueueCreatureSprite(g, c, r, code % 160, 1, 2);
    QueueCreatureSprite(g, c, r, code / 160, 2, 2);
  } else if (code < -1) {
    QueueCreatureSprite(g, c, r, -1, 1, 5);
    QueueCreatureSprite(g, c, r, -10 - code, 2, 2);
  } else {
    QueueCreatureSprite(g, c, r, code, 1, 0);
  }
}

void DrawSprites(Game& g, const std::vector<SpriteEntry>& list) {
  for (const SpriteEntry& e : list) {
    const Surface* sheet = SheetOf(g.ui, e.Code / 10000);
    if (e.Code < 0 || sheet == nullptr) continue;
    const auto tile = static_cast<Integer>(e.Code % 10000);
    DrawTile(g, static_cast<Integer>(e.Pos / 100), static_cast<Integer>(e.Pos % 100), *sheet, tile,
             static_cast<Integer>(tile + 1), e.DX, e.DY);
  }
}

// A view cell's value for ShownPaint: black past the level's edge, or the
// tiles of its cell; the sprites add kPaintCovered.
constexpr std::uint64_t kPaintOffMap = std::uint64_t{1} << 63;
constexpr std::uint64_t kPaintCovered = std::uint64_t{1} << 62;

// The ray's lines are on the field only: the cells they cross are copied
// afresh by the next redraw, as a covered cell is.  A line's pixels stay in
// the box of its ends.
void MarkLineCells(std::array<std::uint64_t, kViewCells * kViewCells>& shown, int x0, int y0, int x1, int y1) {
  const int left = std::max(std::min(x0, x1), 0), right = std::min(std::max(x0, x1), kViewPixels - 1);
  const int top = std::max(std::min(y0, y1), 0), bottom = std::min(std::max(y0, y1), kViewPixels - 1);
  for (int c = left / kTilePixels; left <= right && c <= right / kTilePixels; ++c)
    for (int r = top / kTilePixels; top <= bottom && r <= bottom / kTilePixels; ++r)
      shown[static_cast<std::size_t>(c * kViewCells + r)] |= kPaintCovered;
}

// The ray through the cell centres, about three pixels wide, on the shown picture.
void DrawRay(Game& g) {
  UiState& ui = g.ui;
  if (ui.Field == nullptr) return;
  const IdList& ray = ui.RayPath;
  constexpr std::array<std::array<int, 2>, 4> kOffsets{{{16, 16}, {15, 15}, {17, 17}, {15, 17}}};
  const Pixel colour = PixelFromLong(ui.RayColor);
  Surface& screen = ui.Field->Image();
  bool drawn = false;
  for (int i = 3; i + 1 <= ray.UBound(); i += 2) {
    for (const auto& o : kOffsets) {
      auto px = [&](int x) { return (x - ui.ViewLeft) * kTilePixels + o[0]; };
      auto py = [&](int y) { return (y - ui.ViewTop) * kTilePixels + o[1]; };
      const int x0 = px(ray[i - 2]), y0 = py(ray[i - 1]), x1 = px(ray[i]), y1 = py(ray[i + 1]);
      screen.DrawLine(x0, y0, x1, y1, colour);
      MarkLineCells(ui.ShownPaint, x0, y0, x1, y1);
    }
    drawn = true;
  }
  if (drawn) ui.Field->Refresh();
}

std::uint64_t CellPaint(const MapCell& cell) {
  auto bits = [](Integer v) { return std::uint64_t{static_cast<std::uint16_t>(v)}; };
  return bits(cell.SeenTerrain) | bits(cell.SeenFeature) << 16 | bits(cell.SeenItem) << 32 |
         std::uint64_t{(cell.Flags & kCellPileOfMany) != 0} << 48 | std::uint64_t{(cell.Flags & kCellOutOfView) != 0} << 49;
}

// Marks the view cells a sprite's 32 x 32 pixels reach into.
void MarkCovered(std::array<std::uint64_t, kViewCells * kViewCells>& paint, const std::vector<SpriteEntry>& list) {
  auto cellOf = [](int pixel) { return pixel >= 0 ? pixel / kTilePixels : -1 - (-1 - pixel) / kTilePixels; };
  for (const SpriteEntry& e : list) {
    const int x = e.Pos / 100 * kTilePixels + e.DX, y = e.Pos % 100 * kTilePixels + e.DY;
    for (int c = std::max(0, cellOf(x)); c <= std::min(kViewCells - 1, cellOf(x + kTilePixels - 1)); ++c)
      for (int r = std::max(0, cellOf(y)); r <= std::min(kViewCells - 1, cellOf(y + kTilePixels - 1)); ++r)
        paint[static_cast<std::size_t>(c * kViewCells + r)] |= kPaintCovered;
  }
}

// Draws the sprites over the back buffer and copies it to the field: whole,
// or with the new values of the cells, only the cells that can differ from
// what the field holds.
void ShowView(Game& g, const std::array<std::uint64_t, kViewCells * kViewCells>* paint) {
  UiState& ui = g.ui;
  if (ui.BackBufferDC.Empty()) return;  // no game has drawn its view yet
  if (ui.AnimPhase == 2) {
    DrawSprites(g, ui.SpriteLayer2);
    DrawSprites(g, ui.SpriteLayer1);
  } else {
    DrawSprites(g, ui.SpriteLayer1);
    DrawSprites(g, ui.SpriteLayer2);
  }
  DrawSprites(g, ui.EffectSprites);
  ui.AnimPhase = ui.AnimPhase == 2 ? 1 : 2;
  if (ui.Field == nullptr) return;
  Surface& field = ui.Field->Image();
  if (paint == nullptr || !ui.ShownValid || ui.ShownPixels != field.Data()) {
    field.Blit(ui.BackBufferDC, 0, 0, kViewPixels, kViewPixels, 0, 0);
  } else {
    for (std::size_t i = 0; i < paint->size(); ++i) {
      const std::uint64_t now = (*paint)[i], then = ui.ShownPaint[i];
      if (now == then && (now & kPaintCovered) == 0) continue;
      const int x = static_cast<int>(i) / kViewCells * kTilePixels, y = static_cast<int>(i) % kViewCells * kTilePixels;
      field.Blit(ui.BackBufferDC, x, y, kTilePixels, kTilePixels, x, y);
    }
  }
  // A copy on an animation tick keeps the values: its sprites are the
  // covered cells' of the last redraw.
  if (paint != nullptr) {
    ui.ShownPaint = *paint;
    ui.ShownValid = true;
    ui.ShownPixels = field.Data();
  }
  ui.Field->Refresh();
}

}  // namespace

std::optional<Surface> LoadBitmapDC(Game& g, const std::string& file) {
  const auto bytes = g.folder.ReadAll(file);
  if (!bytes) return std::nullopt;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  return ReadBmp(std::span<const std::uint8_t>(data, bytes->size()));
}

bool LoadTileSheets(Game& g) {
  UiState& ui = g.ui;
  struct Sheet {
    const char* file;
    Surface* into;
  };
  const std::array<Sheet, 3> sheets{{{"features.bmp", &ui.FeatureSheetDC},
                                     {"monsters.bmp", &ui.MonsterSheetDC},
                                     {"items.bmp", &ui.ItemSheetDC}}};
  for (const Sheet& s : sheets) {
    std::optional<Surface> loaded;
    for (int attempt = 0; attempt < kSheetAttempts && !loaded; ++attempt) loaded = LoadBitmapDC(g, s.file);
    if (!loaded || loaded->Empty()) {
      FreeTileSheets(g);
      g.frontend.MessageBox(std::string("Не удалось прочитать рисунки карты: файл «") + s.file +
                                "» не найден или повреждён. Игра не может начаться.",
                            "Морвольт", forms::BoxButtons::Ok, forms::BoxIcon::Error);
      return false;
    }
    *s.into = std::move(*loaded);
  }
  ui.BackBufferDC = Surface(kViewPixels, kViewPixels);
  ui.ShownValid = ui.BackValid = false;  // new sheets paint the same cells anew
  return true;
}

void FreeTileSheets(Game& g) {
  UiState& ui = g.ui;
  ui.FeatureSheetDC = Surface();
  ui.ItemSheetDC = Surface();
  ui.MonsterSheetDC = Surface();
  ui.BackBufferDC = Surface();
  ui.ShownValid = ui.BackValid = false;
}

void DrawTile(Game& g, Integer col, Integer row, const Surface& sheet, Integer tile, Integer maskTile,
              Integer dx, Integer dy) {
  PaintTile(g.ui.BackBufferDC, col * kTilePixels + dx, row * kTilePixels + dy, sheet, tile, maskTile);
}

void DrawTileAt(Surface& dest, const Surface& sheet, Integer tile, Integer maskTile) {
  PaintTile(dest, 0, 0, sheet, tile, maskTile);
}

void DrawView(Game& g, Integer left, Integer top) {
  UiState& ui = g.ui;
  const WorldState& w = g.world;
  ++ui.DrawCount;
  ui.ViewLeft = left;
  ui.ViewTop = top;
  ui.SpriteLayer1.clear();
  ui.SpriteLayer2.clear();
  ui.EffectSprites.clear();
  // A level narrower or lower than the view starts at its first column or
  // row; the cells past its edge stay black.
  auto clamp = [](Integer v, int maxIndex) {
    if (v < 0) return Integer{0};
    if (v + kViewCells - 1 > maxIndex) return static_cast<Integer>(std::max(0, maxIndex - (kViewCells - 1)));
    return v;
  };
  ui.ViewLeft = clamp(ui.ViewLeft, w.MapMaxX);
  ui.ViewTop = clamp(ui.ViewTop, w.MapMaxY);

  if (ui.BackBufferDC.Empty()) ui.BackBufferDC = Surface(kViewPixels, kViewPixels);
  Surface& back = ui.BackBufferDC;
  const Surface& features = ui.FeatureSheetDC;
  // The sprites first: a cell is painted anew when its tiles changed or a
  // sprite covers it, now or at the last redraw.
  std::array<std::uint64_t, kViewCells * kViewCells> paint{};
  for (int c = 0; c < kViewCells; ++c) {
    for (int r = 0; r < kViewCells; ++r) {
      const int x = ui.ViewLeft + c, y = ui.ViewTop + r;
      std::uint64_t& shown = paint[static_cast<std::size_t>(c * kViewCells + r)];
      if (!w.OnMap(x, y)) {
        shown = kPaintOffMap;
        continue;
      }
      const MapCell& cell = w.Cell(x, y);
      shown = CellPaint(cell);
      const auto p = static_cast<Integer>(c * 100 + r);
      if (cell.Overlay > 0) Queue(ui.EffectSprites, p, cell.Overlay, 0, 0);
      if (cell.Overlay < 0) Queue(ui.EffectSprites, p, 10000 - cell.Overlay, 0, 0);
      if ((cell.Flags & kCellOutOfView) == 0) QueueOccupant(g, static_cast<Integer>(c), static_cast<Integer>(r), cell.Occupant);
      if ((cell.Flags & kCellCursor) != 0) Queue(ui.EffectSprites, p, kTileCursor, 0, 0);
    }
  }
  for (const auto* list : {&ui.SpriteLayer1, &ui.SpriteLayer2, &ui.EffectSprites}) MarkCovered(paint, *list);

  const bool keep = ui.BackValid && ui.BackPixels == back.Data();
  for (int c = 0; c < kViewCells; ++c) {
    for (int r = 0; r < kViewCells; ++r) {
      const auto i = static_cast<std::size_t>(c * kViewCells + r);
      if (keep && paint[i] == ui.BackPaint[i] && (paint[i] & kPaintCovered) == 0) continue;
      const int x = ui.ViewLeft + c, y = ui.ViewTop + r;
      const auto col = static_cast<Integer>(c), row = static_cast<Integer>(r);
      if (!w.OnMap(x, y)) {
        back.FillRect(c * kTilePixels, r * kTilePixels, kTilePixels, kTilePixels, 0);
        continue;
      }
      const MapCell& cell = w.Cell(x, y);
      DrawTile(g, col, row, features, cell.SeenTerrain, -1, 0, 0);
      if (cell.SeenFeature > 0) DrawTile(g, col, row, features, cell.SeenFeature, cell.SeenFeature + 1, 0, 0);
      if (cell.SeenItem >= 0) DrawTile(g, col, row, ui.ItemSheetDC, cell.SeenItem, cell.SeenItem + 1, 0, 0);
      if ((cell.Flags & kCellPileOfMany) != 0) DrawTile(g, col, row, features, kTilePileOfMany, kTilePileOfMany + 1, 0, 0);
      if ((cell.Flags & kCellOutOfView) != 0) DrawTile(g, col, row, features, kTileBlack, kTileShadeMask, 0, 0);
    }
  }
  ui.BackPaint = paint;
  ui.BackValid = true;
  ui.BackPixels = back.Data();
  ShowView(g, &paint);
  DrawRay(g);
}

void AnimateView(Game& g) { ShowView(g, nullptr); }

}  // namespace mv
