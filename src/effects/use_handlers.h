#pragma once
// The effect member an item kind names in its UseHandler.  A verb asks
// before it uses anything up: a name no member answers is a bug in the
// content.
#include <span>
#include <string>
#include <string_view>

namespace mv {

struct Game;

// Every item command and item effect the content may name, as the handler
// list (data/handlers.tsv, component "op") gives them.
std::span<const std::string_view> ListedItemOps();

// The kind's UseHandler without its blank padding.
std::string UseHandlerName(std::string_view useHandler);

// True when g.effects.Ops answers `name`; otherwise false, after the red
// bug line.
bool UseHandlerReady(Game& g, std::string_view name);

}  // namespace mv
