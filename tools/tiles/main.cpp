// mv-tiles: paints a tile sheet from its glyph map (see glyph_map.h).
//
//   mv-tiles <glyphmap.toml | folder> <output.bmp>
//
// A folder stands for its *.toml glyph maps, read in name order, which share
// the sheet: a tile (or its mask) may be declared in only one of them.  Any
// fault is reported as "file:line: message" and nothing is written.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/surface.h"
#include "glyph_map.h"
#include "painter.h"
#include "tile_sheet.h"
#include "../tool_io.h"

namespace {

namespace fs = std::filesystem;
namespace tiles = mv::tools::tiles;

// A glyph map, or every glyph map of a folder.
std::vector<mv::tools::SourceFile> Sources(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return mv::tools::ReadSourceFolder(path, ".toml", "glyph maps");
  auto text = mv::tools::ReadFile(path);
  if (!text) throw mv::tools::Fault(path, 0, "cannot read the file");
  return {{path, std::move(*text)}};
}

// One glyph map painted on a sheet of its own, its masked pairs checked.
tiles::SheetImage PaintOne(const std::string& sourcePath, const tiles::GlyphMap& map) {
  tiles::SheetImage sheet;
  try {
    sheet = tiles::BuildSheet(map, tiles::PaintTile);
  } catch (const tiles::PaintFault& f) {
    throw mv::tools::Fault(sourcePath, f.line, f.message);
  }
  for (const tiles::TileEntry& e : map.tiles) {
    if (!e.masked) continue;
    const std::string problem = tiles::MaskedPairProblem(sheet.Take(e.n), sheet.Take(e.n + 1));
    if (!problem.empty()) throw mv::tools::Fault(sourcePath, e.line, "tile " + std::to_string(e.n) + ": " + problem);
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mv-tiles <glyphmap.toml | folder> <output.bmp>\n";
    return 2;
  }
  const std::string output = argv[2];
  tiles::SheetImage sheet;
  try {
    struct Painted {
      std::string source;
      tiles::GlyphMap map;
      tiles::SheetImage sheet;
    };
    std::vector<Painted> parts;
    // Which file and line declares each tile number, the masks included.
    std::map<int, std::pair<std::string, std::size_t>> owner;
    int highest = -1;
    for (const mv::tools::SourceFile& source : Sources(argv[1])) {
      const std::string& sourcePath = source.name;
      tiles::GlyphMap map = tiles::ParseGlyphMap(source.bytes, sourcePath);
      for (const tiles::TileEntry& e : map.tiles) {
        for (int k = 0; k <= (e.masked ? 1 : 0); ++k) {
          const auto [at, fresh] = owner.emplace(e.n + k, std::make_pair(sourcePath, e.line));
          if (!fresh) {
            throw mv::tools::Fault(sourcePath, e.line, "tile " + std::to_string(e.n + k) + " is declared also at " +
                                                           at->second.first + ":" + std::to_string(at->second.second));
          }
        }
      }
      highest = std::max(highest, map.HighestTile());
      tiles::SheetImage painted = PaintOne(sourcePath, map);
      parts.push_back({sourcePath, std::move(map), std::move(painted)});
    }
    sheet.height = tiles::SheetHeight(highest);
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * sheet.height, 0);
    for (const Painted& p : parts) {
      for (const tiles::TileEntry& e : p.map.tiles) {
        sheet.Put(e.n, p.sheet.Take(e.n));
        if (e.masked) sheet.Put(e.n + 1, p.sheet.Take(e.n + 1));
      }
    }
  } catch (const mv::tools::Fault& f) {
    std::cerr << f.what() << "\n";
    return 1;
  }
  mv::Surface surface(sheet.width, sheet.height);
  std::copy(sheet.pixels.begin(), sheet.pixels.end(), surface.Data());
  const std::vector<std::uint8_t> bmp = mv::WriteBmp(surface);
  const std::string_view bytes(reinterpret_cast<const char*>(bmp.data()), bmp.size());
  if (!mv::tools::WriteFileAtomic(output, bytes)) {
    std::cerr << output << ":0: cannot write the file\n";
    return 1;
  }
  return 0;
}
