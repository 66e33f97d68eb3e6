#pragma once
// The drawn place maps of data/places/ as the place compiler's tests change
// them: a map source with its picture addressable by cell, the fault the
// compiler finds in it, and a table of one-cell changes with the fault each
// must bring (or none).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/places/places_compile.h"
#include "../../tools/tool_io.h"
#include "content/cell_kinds.h"

namespace mv::places_test {

inline const std::filesystem::path kData = std::filesystem::path(MORVOLT_FIXTURES) / ".." / ".." / "data";

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A map source with its picture rows addressable by cell.
struct MapSource {
  std::vector<std::string> lines;
  std::size_t picture = 0;  // the index of the line "picture"

  explicit MapSource(const std::string& file) {
    std::istringstream in(ReadAll(kData / "places" / file));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == "picture") picture = i;
  }
  char& At(int x, int y) { return lines[picture + 1 + static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; }
  std::string Text() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
};

// The compiler's fault with the map; "" when it compiles.
inline std::string FaultOf(const MapSource& m) {
  const tools::CellKindTables kinds{DefaultTerrainKinds(), DefaultFeatureKinds()};
  try {
    tools::CompilePlaces({{"m.txt", m.Text()}}, kinds, nullptr);
  } catch (const tools::Fault& f) {
    return f.what();
  }
  return "";
}

// One cell of a map redrawn, and the start of the fault it brings ("" when
// the map stays good).
struct CellEdit {
  const char* file;
  const char* what;
  int x, y;
  char to;
  const char* fault;
};

inline void ExpectCellEdits(std::span<const CellEdit> cases) {
  for (const CellEdit& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << ": " << c.what);
    MapSource m(c.file);
    ASSERT_GT(m.picture, 0u);
    m.At(c.x, c.y) = c.to;
    const std::string fault = FaultOf(m);
    if (*c.fault == 0) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
  }
}

}  // namespace mv::places_test
