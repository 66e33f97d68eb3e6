#include "core/demo_file.h"

#include "core/game.h"

namespace mv {

void WriteDemoCommand(Game& g, std::span<const Byte> record) {
  if (g.core.DemoMode != 1) return;
  g.core.DemoChannel.insert(g.core.DemoChannel.end(), record.begin(), record.end());
}

void WriteDemoCommand(Game& g, const std::string& record) {
  const auto* p = reinterpret_cast<const Byte*>(record.data());
  WriteDemoCommand(g, std::span<const Byte>(p, record.size()));
}

void WriteDemoCell(Game& g, Byte code, Integer x, Integer y) {
  // Cells of a level are 0..255 on both axes.
  const Byte bytes[3] = {code, static_cast<Byte>(x), static_cast<Byte>(y)};
  WriteDemoCommand(g, std::span<const Byte>(bytes, 3));
}

}  // namespace mv
