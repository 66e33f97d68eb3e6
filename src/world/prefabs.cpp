/*
 * Reads the room file as raw bytes, converts them from code page 1251 to UTF-8 and parses them
 * into the room table.
 */
#include "world/prefabs.h"

#include "core/game.h"
#include "platform/text.h"
#include "world/map.h"

namespace mv {

bool LoadLevelGen(Game& g) {
  const auto bytes = g.folder.ReadAll("LevelGen.dat");
  if (!bytes) {
    g.frontend.MessageBox("Не найден файл комнат LevelGen.dat. Переустановите игру.", "Морвольт",
                          forms::BoxButtons::Ok, forms::BoxIcon::Warning);
    return false;
  }
  auto parsed = ParseLevelGen(text::FromCp1251(*bytes));
  if (auto* fault = std::get_if<LevelGenFault>(&parsed)) {
    g.frontend.MessageBox("Файл комнат LevelGen.dat повреждён: " + fault->reason + ".", "Морвольт",
                          forms::BoxButtons::Ok, forms::BoxIcon::Warning);
    return false;
  }
  // Reached only after the whole file has parsed, so no half-read table can replace the one in
  // use.
  g.world.Prefabs = std::move(std::get<std::vector<Prefab>>(parsed));
  return true;
}

}  // namespace mv
