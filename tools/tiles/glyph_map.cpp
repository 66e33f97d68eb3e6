/*
 * Turns the TOML text of a glyph map into checked tile and layer values for the painter.
 * ParseGlyphMap walks the tiles, ReadTile reads one tile and ReadLayer one layer; they fetch keys
 * through a shared Reader, which holds the source name and throws a Fault with the line at fault.
 * Parsing stops at the first fault, so no partial map is returned. Tile numbers are compared as
 * the tiles come in, with a masked tile also taking the number after its own.
 */
#include "glyph_map.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "../toml_support.h"

namespace mv::tools::tiles {
namespace {

constexpr std::string_view kTileKeys[] = {"n", "masked", "outline", "background", "layer"};
constexpr std::string_view kLayerKeys[] = {"glyph", "shape", "font",  "bold",  "size",   "color",
                                           "color2", "x",    "y",     "w",     "h",      "dx",
                                           "dy",    "angle", "width", "count", "seed",   "variant",
                                           "stroke", "dither", "points"};
// Keys only one kind of layer reads: naming them on the other is a slip.
constexpr std::string_view kGlyphOnlyKeys[] = {"font", "bold"};
constexpr std::string_view kShapeOnlyKeys[] = {"color2", "x", "y", "w", "h", "width", "count",
                                               "seed",   "variant", "stroke", "points"};

// N is deduced from the array, so a braced list such as {"tile"} can be passed to OnlyKeys as well
// as a named table.
template <std::size_t N>
bool Among(const std::string_view (&names)[N], std::string_view key) {
  return std::find(std::begin(names), std::end(names), key) != std::end(names);
}

class Reader {
 public:
  explicit Reader(std::string_view source) : source_(source) {}

  // Being noreturn, it lets the readers below use a value straight after the check that guards it.
  [[noreturn]] void Fail(std::size_t line, const std::string& message) const { throw Fault(source_, line, message); }

  template <std::size_t N>
  void OnlyKeys(const toml::table& t, const std::string_view (&known)[N]) const {
    for (auto&& [k, v] : t) {
      if (!Among(known, k.str())) Fail(LineOf(k.source()), "unknown key \"" + std::string(k.str()) + "\"");
    }
  }

  // An absent key gives nullopt and an empty text gives "", so callers can tell the two apart.
  std::optional<std::string> Text(const toml::table& t, std::string_view key) const {
    const toml::node* n = t.get(key);
    if (!n) return std::nullopt;
    if (!n->is_string()) Fail(LineOf(*n), "\"" + std::string(key) + "\" must be a text");
    return std::string(n->as_string()->get());
  }

  bool Flag(const toml::table& t, std::string_view key, bool otherwise) const {
    const toml::node* n = t.get(key);
    if (!n) return otherwise;
    if (!n->is_boolean()) Fail(LineOf(*n), "\"" + std::string(key) + "\" must be true or false");
    return n->as_boolean()->get();
  }

  double Number(const toml::node& n, std::string_view key, double min, double max) const {
    double v = 0;
    if (n.is_integer()) {
      v = static_cast<double>(n.as_integer()->get());
    } else if (n.is_floating_point()) {
      v = n.as_floating_point()->get();
    } else {
      Fail(LineOf(n), "\"" + std::string(key) + "\" must be a number");
    }
    // Both bounds are allowed. TOML can spell nan, which compares false with either bound, so the
    // finite test is what catches it.
    if (!std::isfinite(v) || v < min || v > max) {
      Fail(LineOf(n), "\"" + std::string(key) + "\" must lie from " + Show(min) + " to " + Show(max));
    }
    return v;
  }

  double Number(const toml::table& t, std::string_view key, double otherwise, double min, double max) const {
    const toml::node* n = t.get(key);
    return n ? Number(*n, key, min, max) : otherwise;
  }

  int Whole(const toml::table& t, std::string_view key, int otherwise, int min, int max) const {
    const toml::node* n = t.get(key);
    if (!n) return otherwise;
    // Tested before Number, which would also take a float: 3.0 is refused here even though it has
    // no fraction.
    if (!n->is_integer()) Fail(LineOf(*n), "\"" + std::string(key) + "\" must be a whole number");
    // The range check comes before the cast, so a huge integer is reported and never squeezed into
    // an int.
    return static_cast<int>(Number(*n, key, min, max));
  }

  std::optional<Rgba> Colour(const toml::table& t, std::string_view key) const {
    const auto text = Text(t, key);
    if (!text) return std::nullopt;
    const auto c = ParseColour(*text);
    if (!c) Fail(LineOf(*t.get(key)), "\"" + std::string(key) + "\" must be \"#rrggbb\" or \"#rrggbbaa\"");
    return c;
  }

  // The tables of an array written [[header]]; nullptr when there are none.
  const toml::array* Tables(const toml::table& t, std::string_view key, std::string_view header) const {
    const toml::node* n = t.get(key);
    if (!n) return nullptr;
    const toml::array* a = n->as_array();
    // Once this passes, the callers can use as_table() on the elements without a null check.
    if (!a || !a->is_array_of_tables()) {
      Fail(LineOf(*n), "\"" + std::string(key) + "\" must be written [[" + std::string(header) + "]]");
    }
    return a;
  }

 private:
  // Trims the six decimals of std::to_string for messages: "-360.000000" loses its trailing zeros
  // to become "-360.", then the point. The search stops at the point, so the zero in 360 stays.
  static std::string Show(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  std::string source_;
};

// Shapes and glyphs may reach a little outside their cell (a glyph's shift,
// a box that crosses the edge), never far.
constexpr double kReach = 4 * kTileSide;

// Starts from Layer's own defaults and hands each one back as the fallback, so an absent key
// leaves its member as declared in the header.
Layer ReadLayer(const Reader& r, const toml::table& t) {
  Layer l;
  l.line = LineOf(t);
  r.OnlyKeys(t, kLayerKeys);
  const auto glyph = r.Text(t, "glyph");
  const auto shape = r.Text(t, "shape");
  // Equal presence means both keys or neither, and the two cases share one message.
  if (glyph.has_value() == shape.has_value()) r.Fail(l.line, "a layer takes either \"glyph\" or \"shape\"");
  for (auto&& [k, v] : t) {
    const bool misplaced = glyph ? Among(kShapeOnlyKeys, k.str()) : Among(kGlyphOnlyKeys, k.str());
    if (misplaced) {
      r.Fail(LineOf(k.source()), "\"" + std::string(k.str()) + "\" is not read by a " + (glyph ? "glyph" : "shape"));
    }
  }
  if (glyph) {
    // A glyph is a letter or an emoji (some are several characters joined).
    if (glyph->empty() || glyph->size() > 32) r.Fail(LineOf(*t.get("glyph")), "a glyph is 1 to 32 bytes of text");
    l.glyph = *glyph;
    if (auto font = r.Text(t, "font")) l.font = *font;
    // Layer's default font is not empty, so an empty name here can only come from the key, and
    // get("font") is not null.
    if (l.font.empty()) r.Fail(LineOf(*t.get("font")), "the font name is empty");
    l.bold = r.Flag(t, "bold", false);
  } else {
    l.shape = *shape;
    if (!Among(kShapeNames, l.shape)) r.Fail(LineOf(*t.get("shape")), "unknown shape \"" + l.shape + "\"");
  }
  l.size = r.Number(t, "size", l.size, 1, kReach);
  if (auto c = r.Colour(t, "color")) l.color = *c;
  if (auto c = r.Colour(t, "color2")) l.color2 = *c;
  l.x = r.Number(t, "x", l.x, -kReach, kReach);
  l.y = r.Number(t, "y", l.y, -kReach, kReach);
  l.w = r.Number(t, "w", l.w, 0, kReach);
  l.h = r.Number(t, "h", l.h, 0, kReach);
  l.dx = r.Number(t, "dx", l.dx, -kReach, kReach);
  l.dy = r.Number(t, "dy", l.dy, -kReach, kReach);
  l.angle = r.Number(t, "angle", l.angle, -360, 360);
  l.width = r.Number(t, "width", l.width, 0, kTileSide);
  // Bounded so that no shape's loop can run long.
  l.count = r.Whole(t, "count", l.count, 0, 1024);
  // The upper bound is 1073741824, which still fits an int.
  l.seed = r.Whole(t, "seed", l.seed, 0, 1 << 30);
  l.variant = r.Whole(t, "variant", l.variant, 0, 15);
  l.stroke = r.Flag(t, "stroke", false);
  l.dither = r.Flag(t, "dither", false);
  if (const toml::node* n = t.get("points")) {
    const toml::array* a = n->as_array();
    // Counts single numbers, not pairs: 4 numbers are 2 points, 64 are 32, and an odd count would
    // leave an x without its y.
    if (!a || a->size() % 2 != 0 || a->size() < 4 || a->size() > 64) {
      r.Fail(LineOf(*n), "\"points\" must be a list of 2 to 32 pairs x, y");
    }
    for (const toml::node& p : *a) l.points.push_back(r.Number(p, "points", -kReach, kReach));
  }
  // The poly painter reads the first two numbers without looking at the size, so a list must be
  // there.
  if (l.shape == "poly" && l.points.empty()) r.Fail(l.line, "a poly needs \"points\"");
  return l;
}

TileEntry ReadTile(const Reader& r, const toml::table& t) {
  TileEntry e;
  e.line = LineOf(t);
  r.OnlyKeys(t, kTileKeys);
  e.masked = r.Flag(t, "masked", false);
  // A masked tile also needs n + 1, so its own number ends at 9998 and its mask at 9999.
  const int top = e.masked ? kMaxTile - 1 : kMaxTile;
  const toml::node* n = t.get("n");
  if (!n) r.Fail(e.line, "missing key \"n\"");
  if (!n->is_integer()) r.Fail(LineOf(*n), "\"n\" must be a whole number");
  // Kept at 64 bits until the range is checked, so the message shows the number as written and the
  // later cast to int loses nothing.
  const std::int64_t v = n->as_integer()->get();
  if (v < 0 || v > top) {
    r.Fail(LineOf(*n), "tile " + std::to_string(v) + " is out of range 0.." + std::to_string(top) +
                           (e.masked ? " (a masked tile needs n + 1 for its mask)" : ""));
  }
  e.n = static_cast<int>(v);
  e.outline = r.Colour(t, "outline");
  // Checked after "masked" is read, so the order of the keys in the source does not matter.
  if (e.outline && !e.masked) r.Fail(LineOf(*t.get("outline")), "only a masked tile takes an outline");
  e.background = r.Colour(t, "background");
  if (const toml::array* layers = r.Tables(t, "layer", "tile.layer")) {
    for (const toml::node& l : *layers) e.layers.push_back(ReadLayer(r, *l.as_table()));
  }
  if (!e.background && e.layers.empty()) r.Fail(e.line, "tile " + std::to_string(e.n) + " paints nothing");
  return e;
}

}  // namespace

// Reads two hex digits a channel, in either case: "#8a5a2b" gives 138, 90, 43 and, with no fourth
// pair, the preset alpha 255.
std::optional<Rgba> ParseColour(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  std::uint8_t parts[4] = {0, 0, 0, 255};
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    int d = 0;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    // Digits 1 and 2 go to part 0, 3 and 4 to part 1, and so on.
    std::uint8_t& p = parts[(i - 1) / 2];
    // The high digit overwrites the part and the low one is or-ed in: '8' gives 0x80, then 'a'
    // gives 0x8a. Overwriting also clears the preset alpha, which or-ing alone would leave at 255.
    p = static_cast<std::uint8_t>((i % 2 == 1) ? d << 4 : (p | d));
  }
  return Rgba{parts[0], parts[1], parts[2], parts[3]};
}

// A masked tile 12 counts as 13, so that a sheet sized by this result has room for the mask.
int GlyphMap::HighestTile() const {
  int top = -1;
  for (const TileEntry& e : tiles) top = std::max(top, e.n + (e.masked ? 1 : 0));
  return top;
}

GlyphMap ParseGlyphMap(std::string_view text, std::string_view sourceName) {
  const Reader r(sourceName);
  const toml::table root = ParseToml(text, sourceName);
  r.OnlyKeys(root, {"tile"});
  GlyphMap map;
  const toml::array* tiles = r.Tables(root, "tile", "tile");
  if (!tiles) r.Fail(0, "no [[tile]] given");
  // Which entry holds each tile number, the masks included.
  std::map<int, const TileEntry*> owner;
  // The owner map keeps pointers into this vector. Without room reserved for all the tiles, a
  // push_back could move the entries and leave those pointers dangling.
  map.tiles.reserve(tiles->size());
  for (const toml::node& node : *tiles) {
    map.tiles.push_back(ReadTile(r, *node.as_table()));
    const TileEntry& e = map.tiles.back();
    // Step 0 claims the tile's own number, step 1 its mask's.
    for (int k = 0; k <= (e.masked ? 1 : 0); ++k) {
      // A number already taken keeps its first owner, and "at" then points to that entry. If
      // masked tile 12 comes first, a later tile 13 finds 12 as owner and is told that 13 is its
      // mask.
      const auto [at, fresh] = owner.emplace(e.n + k, &e);
      if (fresh) continue;
      const TileEntry& other = *at->second;
      const bool otherMask = other.masked && other.n + 1 == e.n + k;
      std::string what = "tile " + std::to_string(e.n + k);
      what += otherMask ? " is the mask of tile " + std::to_string(other.n) : " is already used";
      what += " (line " + std::to_string(other.line) + ")";
      // The clash is on this tile's mask, not its own number. With a plain tile 13 first, a masked
      // 12 reports "the mask of tile 12: tile 13 is already used", followed by the other's line.
      if (k == 1) what = "the mask of tile " + std::to_string(e.n) + ": " + what;
      r.Fail(e.line, what);
    }
  }
  return map;
}

}  // namespace mv::tools::tiles
