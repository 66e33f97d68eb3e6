#pragma once
// The game object: it owns every piece of mutable state, and every part of the
// game reaches that state through it.
#include <memory>

#include "combat/combat_state.h"
#include "content/content_state.h"
#include "content/item_kinds.h"
#include "content/pile.h"
#include "content/records.h"
#include "content/settings.h"
#include "content/textdata.h"
#include "core/core_state.h"
#include "core/points.h"
#include "core/window_link.h"
#include "effects/effects_state.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/rng.h"
#include "platform/strings.h"
#include "player/player.h"
#include "ui/ui_state.h"
#include "world/map.h"

namespace mv {

struct Game {
  Game(forms::Frontend& fe, GameFolder folder, StringTable strings = StringTable::Builtin());
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  forms::Frontend& frontend;
  GameFolder folder;
  StringTable strings;
  Rng rng;
  CoreState core;
  PointsState points;
  ContentState content;
  RecordsState records;
  TextDataState textdata;
  SettingsState settings;
  ItemsState items;
  PilesState piles;
  PlayerData player{*this};
  CombatState combat{*this};
  WorldState world;
  EffectsState effects;
  UiState ui;
  // The main window as the rules redraw it.
  std::unique_ptr<WindowLink> window;
};

}  // namespace mv
