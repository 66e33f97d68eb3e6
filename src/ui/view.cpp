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
constexpr std::uint64_t kPaintPile = std::uint64_t{1} << 48;
constexpr std::uint64_t kPaintShade = std::uint64_t{1} << 49;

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

using PaintArray = std::array<std::uint64_t, kViewCells * kViewCells>;

// The ray through the cell centres, about three pixels wide, on the shown
// picture, as the note holds it.
void DrawRay(Game& g, const UiState::ViewNote& note) {
  UiState& ui = g.ui;
  if (ui.Field == nullptr) return;
  const IdList& ray = note.Ray;
  constexpr std::array<std::array<int, 2>, 4> kOffsets{{{16, 16}, {15, 15}, {17, 17}, {15, 17}}};
  const Pixel colour = PixelFromLong(note.RayColor);
  Surface& screen = ui.Field->Image();
  for (int i = 3; i + 1 <= ray.UBound(); i += 2) {
    for (const auto& o : kOffsets) {
      auto px = [&](int x) { return (x - note.Left) * kTilePixels + o[0]; };
      auto py = [&](int y) { return (y - note.Top) * kTilePixels + o[1]; };
      const int x0 = px(ray[i - 2]), y0 = py(ray[i - 1]), x1 = px(ray[i]), y1 = py(ray[i + 1]);
      screen.DrawLine(x0, y0, x1, y1, colour);
      MarkLineCells(ui.ShownPaint, x0, y0, x1, y1);
    }
  }
}

bool HasRay(const IdList& ray) { return ray.UBound() >= 4; }

std::uint64_t CellPaint(const MapCell& cell) {
  auto bits = [](Integer v) { return std::uint64_t{static_cast<std::uint16_t>(v)}; };
  return bits(cell.SeenTerrain) | bits(cell.SeenFeature) << 16 | bits(cell.SeenItem) << 32 |
         std::uint64_t{(cell.Flags & kCellPileOfMany) != 0} << 48 | std::uint64_t{(cell.Flags & kCellOutOfView) != 0} << 49;
}
// The tiles back out of a cell's value.
Integer PaintedTile(std::uint64_t paint, int shift) {
  return static_cast<Integer>(static_cast<std::uint16_t>(paint >> shift));
}

// Marks the view cells a sprite's 32 x 32 pixels reach into.
void MarkCovered(PaintArray& paint, const std::vector<SpriteEntry>& list) {
  auto cellOf = [](int pixel) { return pixel >= 0 ? pixel / kTilePixels : -1 - (-1 - pixel) / kTilePixels; };
  for (const SpriteEntry& e : list) {
    const int x = e.Pos / 100 * kTilePixels + e.DX, y = e.Pos % 100 * kTilePixels + e.DY;
    for (int c = std::max(0, cellOf(x)); c <= std::min(kViewCells - 1, cellOf(x + kTilePixels - 1)); ++c)
      for (int r = std::max(0, cellOf(y)); r <= std::min(kViewCells - 1, cellOf(y + kTilePixels - 1)); ++r)
        paint[static_cast<std::size_t>(c * kViewCells + r)] |= kPaintCovered;
  }
}

// Paints the back buffer's cells from their values: a cell whose value
// stays and that no sprite covers, now or at the last painting, keeps its
// pixels.
void PaintCells(Game& g, const PaintArray& paint) {
  UiState& ui = g.ui;
  Surface& back = ui.BackBufferDC;
  const Surface& features = ui.FeatureSheetDC;
  const bool keep = ui.BackValid && ui.BackPixels == back.Data();
  for (int c = 0; c < kViewCells; ++c) {
    for (int r = 0; r < kViewCells; ++r) {
      const auto i = static_cast<std::size_t>(c * kViewCells + r);
      const std::uint64_t v = paint[i];
      if (keep && v == ui.BackPaint[i] && (v & kPaintCovered) == 0) continue;
      const auto col = static_cast<Integer>(c), row = static_cast<Integer>(r);
      if ((v & kPaintOffMap) != 0) {
        back.FillRect(c * kTilePixels, r * kTilePixels, kTilePixels, kTilePixels, 0);
        continue;
      }
      const Integer terrain = PaintedTile(v, 0), feature = PaintedTile(v, 16), item = PaintedTile(v, 32);
      DrawTile(g, col, row, features, terrain, -1, 0, 0);
      if (feature > 0) DrawTile(g, col, row, features, feature, static_cast<Integer>(feature + 1), 0, 0);
      if (item >= 0) DrawTile(g, col, row, ui.ItemSheetDC, item, static_cast<Integer>(item + 1), 0, 0);
      if ((v & kPaintPile) != 0) DrawTile(g, col, row, features, kTilePileOfMany, kTilePileOfMany + 1, 0, 0);
      if ((v & kPaintShade) != 0) DrawTile(g, col, row, features, kTileBlack, kTileShadeMask, 0, 0);
    }
  }
  ui.BackPaint = paint;
  ui.BackValid = true;
  ui.BackPixels = back.Data();
}

// Draws the noted sprites over the back buffer in the order of `phase` and
// copies it to the field: whole, or with the new values of the cells, only
// the cells that can differ from what the field holds.
void ShowView(Game& g, Byte phase, const PaintArray* paint) {
  UiState& ui = g.ui;
  const UiState::ViewNote& note = ui.PendingView;
  if (ui.BackBufferDC.Empty()) return;
  if (phase == 2) {
    DrawSprites(g, note.Layer2);
    DrawSprites(g, note.Layer1);
  } else {
    DrawSprites(g, note.Layer1);
    DrawSprites(g, note.Layer2);
  }
  DrawSprites(g, note.Effects);
  // A tick's sprites can be others than the redraw's (queued since): the
  // cells they reach are painted and copied anew by the next redraw.
  auto markCovered = [&note](PaintArray& values) {
    for (const auto* list : {&note.Layer1, &note.Layer2, &note.Effects}) MarkCovered(values, *list);
  };
  if (paint == nullptr) markCovered(ui.BackPaint);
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
  if (paint != nullptr) {
    ui.ShownPaint = *paint;
    ui.ShownValid = true;
    ui.ShownPixels = field.Data();
  } else {
    markCovered(ui.ShownPaint);
  }
}

// Reads of the field paint what is noted first.
void HookField(Game& g) {
  UiState& ui = g.ui;
  if (ui.Field == nullptr || ui.ViewHookedField == ui.Field) return;
  ui.Field->OnBeforeShow([&g] { ComposeView(g); });
  ui.ViewHookedField = ui.Field;
}

Byte NextPhase(Byte phase) { return phase == 2 ? 1 : 2; }

}  // namespace

std::optional<Surface> LoadBitmapDC(Game& g, const std::string& file) {
  const auto bytes = g.folder.ReadAll(file);
  if (!bytes) return std::nullopt;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  return ReadBmp(std::span<const std::uint8_t>(data, bytes->size()));
}

bool LoadTileSheets(Game& g) {
  UiState& ui = g.ui;
  ComposeView(g);  // what is noted is painted with the sheets it was noted with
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
  ComposeView(g);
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
  UiState::ViewNote& note = ui.PendingView;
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
  // The sprites first: a cell is painted anew when its tiles changed or a
  // sprite covers it, now or at the last painting.
  PaintArray& paint = note.Paint;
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

  // The note replaces any earlier one nobody looked at: the cell values
  // the last painting left describe the pixels, so this one alone paints
  // the same picture.
  note.Layer1 = ui.SpriteLayer1;
  note.Layer2 = ui.SpriteLayer2;
  note.Effects = ui.EffectSprites;
  note.DrawPhase = ui.AnimPhase;
  ui.AnimPhase = NextPhase(ui.AnimPhase);
  note.Left = ui.ViewLeft;
  note.Top = ui.ViewTop;
  note.RayColor = ui.RayColor;
  const bool ray = ui.Field != nullptr && HasRay(ui.RayPath);
  if (ray) {
    note.Ray.items = ui.RayPath.items;
  } else {
    note.Ray.Reset();
  }
  note.Draw = true;
  note.Animate = false;
  HookField(g);
  if (ui.Field != nullptr) {
    ui.Field->Refresh();
    if (ray) ui.Field->Refresh();
  }
}

void AnimateView(Game& g) {
  UiState& ui = g.ui;
  UiState::ViewNote& note = ui.PendingView;
  if (ui.BackBufferDC.Empty()) return;  // no game has drawn its view yet
  // Ticks with the same sprites leave the picture of the last one alone
  // (each sprite's pixels are set by the last one drawn there); sprites
  // queued since the redraw need what is noted painted first.
  if (note.Layer1 != ui.SpriteLayer1 || note.Layer2 != ui.SpriteLayer2 || note.Effects != ui.EffectSprites) {
    ComposeView(g);
    note.Layer1 = ui.SpriteLayer1;
    note.Layer2 = ui.SpriteLayer2;
    note.Effects = ui.EffectSprites;
  }
  note.AnimatePhase = ui.AnimPhase;
  ui.AnimPhase = NextPhase(ui.AnimPhase);
  note.Animate = true;
  HookField(g);
  if (ui.Field != nullptr) ui.Field->Refresh();
}

void ComposeView(Game& g) {
  UiState& ui = g.ui;
  UiState::ViewNote& note = ui.PendingView;
  if (!note.Draw && !note.Animate) return;
  const bool draw = note.Draw, animate = note.Animate;
  note.Draw = note.Animate = false;  // the field's reads below paint nothing again
  ++ui.ViewCompositions;
  if (ui.BackBufferDC.Empty()) return;
  if (draw) {
    PaintCells(g, note.Paint);
    ShowView(g, note.DrawPhase, &note.Paint);
    // A tick after the redraw copies the back buffer over the ray.
    if (!animate) DrawRay(g, note);
  }
  if (animate) ShowView(g, note.AnimatePhase, nullptr);
}

}  // namespace mv
