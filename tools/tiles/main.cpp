// mv-tiles: paints a tile sheet from its glyph map (see glyph_map.h).
//
//   mv-tiles <glyphmap.toml> <output.bmp>
//
// Any fault is reported as "file:line: message" and nothing is written.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/surface.h"
#include "glyph_map.h"
#include "painter.h"
#include "tile_sheet.h"
#include "../tool_io.h"

int main(int argc, char** argv) {
  namespace tiles = mv::tools::tiles;
  if (argc != 3) {
    std::cerr << "usage: mv-tiles <glyphmap.toml> <output.bmp>\n";
    return 2;
  }
  const std::string sourcePath = argv[1];
  const std::string output = argv[2];
  tiles::SheetImage sheet;
  try {
    const auto text = mv::tools::ReadFile(sourcePath);
    if (!text) throw mv::tools::Fault(sourcePath, 0, "cannot read the file");
    const tiles::GlyphMap map = tiles::ParseGlyphMap(*text, sourcePath);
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
