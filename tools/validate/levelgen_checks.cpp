// The checks of LevelGen.dat: the file is read with the game's own reader,
// which refuses what the game would refuse at its start; then the rules of
// our pieces that the reader does not need: every "+" stands on the piece's
// outer edge beside its floor, and the legend puts down only features that
// want no parameters.
#include <set>
#include <string>
#include <variant>

#include "checks.h"
#include "world/prefabs.h"

namespace mv::validate {
namespace {

constexpr const char* kLevelGen = "LevelGen.dat";

// Features a piece may put down: trees, cactus, palm, empty caches and
// chests, the fence, the corpse and the joke chest.
const std::set<int> kPlainFeatures = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 34, 35, 37};

char32_t At(const Prefab& p, int k, int r) {
  if (r < 0 || r >= p.Height || k < 0 || k >= p.Width) return U'`';
  const std::u32string& row = p.Picture[static_cast<std::size_t>(r)];
  return k < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(k)] : U' ';
}

}  // namespace

void CheckLevelGen(Validator& v) {
  const TextFile* file = v.Text(kLevelGen);
  if (!file) return;  // not built
  std::string text;
  for (const Line& l : file->Lines()) text += l.text + "\n";
  auto parsed = ParseLevelGen(text);
  auto where = [&](std::size_t line) {
    return line >= 1 && line <= file->Lines().size() ? file->Lines()[line - 1].where : file->Origin();
  };
  if (const auto* fault = std::get_if<LevelGenFault>(&parsed)) {
    v.Error(where(fault->line), "the game refuses LevelGen.dat: " + fault->reason);
    return;
  }
  const auto& pieces = std::get<std::vector<Prefab>>(parsed);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Prefab& p = pieces[i];
    const auto section = file->FindSection(p.Name);
    const Location at = section ? where(*section) : where(i + 2);
    for (const PrefabLegend& e : p.Legend) {
      if (!kPlainFeatures.count(e.Feature)) {
        v.Error(at, "piece [" + p.Name + "]: its legend puts down feature " + std::to_string(e.Feature) +
                        ", which needs parameters a piece cannot give");
      }
    }
    static constexpr int kSide[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int r = 0; r < p.Height; ++r)
      for (int k = 0; k < p.Width; ++k) {
        if (At(p, k, r) != U'+') continue;
        bool outside = false;
        bool floor = false;
        for (const auto& d : kSide) {
          const char32_t n = At(p, k + d[0], r + d[1]);
          outside = outside || n == U'`';
          floor = floor || n == U'.';
        }
        if (!outside || !floor) {
          v.Error(at, "piece [" + p.Name + "]: the \"+\" in column " + std::to_string(k + 1) + " of picture line " +
                          std::to_string(r + 1) + " must stand on the outer edge beside floor");
        }
      }
  }
}

}  // namespace mv::validate
