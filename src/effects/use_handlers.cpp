/*
 * Looks up an item's handler name among the registered effects and exposes the compiled-in list of
 * names.
 */
#include "effects/use_handlers.h"

#include <array>

#include "core/game.h"
#include "platform/text.h"

namespace mv {

namespace {

// The "op" list of data/handlers.tsv.
constexpr std::array<std::string_view, 73> kListedOps = {
#include "handlers/op.inc"
};
// A list shorter than the array leaves its last view empty and stops the build; a longer one
// cannot initialise it.
static_assert(!kListedOps.back().empty(), "data/handlers.tsv lists fewer item commands");

}  // namespace

std::span<const std::string_view> ListedItemOps() { return kListedOps; }

std::string UseHandlerName(std::string_view useHandler) { return text::Trim(useHandler); }

bool UseHandlerReady(Game& g, std::string_view name) {
  if (g.effects.Ops.Has(name)) return true;
  // With no reporter set, the answer is still false.
  if (g.effects.Ops.OnUnknown) g.effects.Ops.OnUnknown(text::Trim(name));
  return false;
}

}  // namespace mv
