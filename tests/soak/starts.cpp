// The soak's starting points, made through the game library as a player
// would start a game: the start screen, then the level entered and saved.
#include <system_error>

#include "core/game.h"
#include "platform/headless/headless_frontend.h"
#include "soak/soak.h"
#include "ui/game_start.h"
#include "ui/main_form.h"
#include "ui/main_window.h"
#include "ui/start_form.h"
#include "world/transitions.h"

namespace mv::soak {

const std::vector<Kind>& Kinds() {
  // The world map, then the dispatch table's entries in its order; where a
  // builder makes a depth its own way (a first level with the way back up,
  // a bottom, a special room), that depth is a kind of its own.
  static const std::vector<Kind> kinds = {
      {"world", 1, 99, true},
      {"village", 1, 1},
      {"goblin-camp", 1, 2},
      {"town", 1, 3},
      {"stone-1", 2, 1},
      {"stone-2", 2, 2},
      {"stone-bottom-4", 2, 4},
      {"cave-1", 3, 1},
      {"cave-2", 3, 2},
      {"lair-3", 3, 3},
      {"desert-4.1", 4, 1},
      {"tomb-4.2", 4, 2},
      {"crypt-4.3", 4, 3},
      {"deep-crypt-4.5", 4, 5},
      {"canyon-4.11", 4, 11},
      {"canyon-4.12", 4, 12},
      {"canyon-4.13", 4, 13},
      {"bog-6.1", 6, 1},
      {"swamp-6.2", 6, 2},
      {"swamp-6.4", 6, 4},
      {"ruins-6.5", 6, 5},
      {"forest-7.1", 7, 1},
      {"forest-7.2", 7, 2},
      {"forest-7.3", 7, 3},
      {"forest-cave-7.4", 7, 4},
      {"maze-house-8.1", 8, 1},
      {"cellar-8.2", 8, 2},
      {"cellar-8.3", 8, 3},
      {"deep-9.1", 9, 1},
      {"deep-9.2", 9, 2},
      {"deep-bottom-9.99", 9, 99},
      {"pass-10.1", 10, 1},
      {"pass-10.2", 10, 2},
      {"pass-10.3", 10, 3},
      {"pass-10.4", 10, 4},
      {"pass-10.5", 10, 5},
      {"pass-10.6", 10, 6},
  };
  return kinds;
}

namespace {

template <class T, class Base>
T* As(Base* c) {
  return dynamic_cast<T*>(c);
}

}  // namespace

std::string MakeStart(const Kind& kind, int index, const std::filesystem::path& archive,
                      const std::filesystem::path& folder, Long seed, std::vector<Integer>& bindings) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) return "не удаётся создать папку " + folder.string();
  headless::Frontend fe;
  GameFolder gameFolder{folder};
  Game g(fe, gameFolder);
  g.ui.DataArchivePath = archive;
  MainFormLoad(g);
  g.rng.Seed(seed);
  NewGameClick(g);
  StartForm* s = g.ui.StartScreen.get();
  if (s == nullptr) return "стартовый экран не открылся";
  // Each kind's character another class and race, in turn.
  s->CharNameText->SetText("Soak");
  if (auto* l = As<headless::ComboBox>(s->GenList)) l->Choose(index % 2);
  if (auto* l = As<headless::ComboBox>(s->RaceList)) l->Choose(index % 5);
  if (auto* l = As<headless::ComboBox>(s->ClassList)) l->Choose(index % 6);
  if (auto* l = As<headless::ComboBox>(s->WpnList)) l->Choose(0);
  if (s->MslList->Visible())
    if (auto* l = As<headless::ComboBox>(s->MslList)) l->Choose(0);
  if (auto* b = As<headless::Button>(s->Command1)) b->Click();
  bindings.assign(g.settings.KeyBindings.begin(), g.settings.KeyBindings.end());
  if (g.ui.GameRunning != -1) {
    std::string why = "игра не началась";
    for (const auto& b : fe.Boxes()) why += ": " + b.text;
    return why;
  }
  if (kind.worldMap) return {};
  // Arriving as by the stairs down (entry 1), else by any other way in.
  bool entered = false;
  for (Byte entry : {Byte{1}, Byte{0}, Byte{2}})
    if (!entered) entered = ChangeLevel(g, kind.branch, kind.depth, 0, 0, entry);
  if (!entered || g.world.CurBranch != kind.branch || g.world.CurDepth != kind.depth)
    return "не удалось перейти на уровень " + std::to_string(kind.branch) + "," + std::to_string(kind.depth);
  for (const auto& b : fe.Boxes()) return "окно «" + b.title + "»: " + b.text;
  if (SaveRunningGame(g) != SaveResult::Saved) return "не удалось сохранить игру";
  return {};
}

}  // namespace mv::soak
