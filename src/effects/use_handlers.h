#pragma once
// The effect member an item kind names in its UseHandler.  A verb asks
// before it uses anything up: a name the game lists but whose effect is not
// built yet is said plainly, a name the game does not list at all is a bug
// in the content.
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

// True when g.effects.Ops answers `name`.  Otherwise false, after
// "Действие этого предмета появится в следующей версии." for a listed name,
// or the red bug line for a name on no list.
bool UseHandlerReady(Game& g, std::string_view name);

}  // namespace mv
