#pragma once
// An item's statistics: those of its kind, changed by its material and by its
// prefix and suffix.  Nothing stores the changed values; whoever wears,
// describes or measures an item builds the copy for that one item.
#include "content/item_kinds.h"
#include "content/records.h"
#include "core/items.h"
#include "platform/types.h"

namespace mv {

struct Game;

// The kind of Item changed by its material (UseMaterial not 0) and by its
// affixes (UseAffixes not 0).  Leaves the item's affix records in
// g.records.PrefixAffix and SuffixAffix; a missing affix reads as EmptyAffix.
ItemKind EffectiveStats(Game& g, const ItemRecord& Item, Integer UseMaterial, Integer UseAffixes);

// Adds one affix's modifiers into a kind record.  A special property or an
// extra damage type that finds no free entry is dropped.
void AddAffixStats(ItemKind& Kind, const Affix& A);

}  // namespace mv
