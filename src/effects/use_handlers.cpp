#include "effects/use_handlers.h"

#include <array>

#include "core/game.h"
#include "platform/text.h"

namespace mv {

namespace {

// Kept equal to the "op" lines of data/handlers.tsv (a test compares them).
constexpr std::array<std::string_view, 73> kListedOps = {
    // The commands the inventory window completes.
    "Read", "Drink", "Dip", "Eat", "Zap", "PickUp", "Drop", "PutOn",
    // Choosers.
    "sID", "sDC", "sRC", "sHarden", "DetCurse",
    // Scrolls.
    "rEducat", "rGainExp", "rCRM", "rTelek", "BlessnSkin", "sCurse", "rIceRing", "rFireBolt", "rDesint",
    "WandExplode",
    // Potions.
    "pHeal", "qWater", "pCurePoison", "BoostSpeed", "Poison", "CureConfuz", "Paralyze", "pBlind", "SeldPot",
    "ParalyzWard", "IncrRes", "pDispel", "IncrRegen", "pGAtr", "Recovery", "pff",
    // Food and herbs.
    "eApple", "eTail", "eMagApple", "eShwApple", "eBread", "eMelon", "eBone", "eMeat", "eMeatFr", "hHellRoot",
    "hMoh", "hSeld", "hGob", "hCarrot", "hOrc", "hDarkB", "hLeaf", "eUho",
    // Written quest items.
    "ChestMsg", "MysticLetter", "Poslanie", "Fhtagn",
    // Wands.
    "wMagicBite", "wLBall", "wBlood", "wBreath", "wAcidS", "wPhoton", "wInferno", "wParalyz", "wSlow", "wCorona",
    "wOpen", "wPull"};

}  // namespace

std::span<const std::string_view> ListedItemOps() { return kListedOps; }

std::string UseHandlerName(std::string_view useHandler) { return text::Trim(useHandler); }

bool UseHandlerReady(Game& g, std::string_view name) {
  if (g.effects.Ops.Has(name)) return true;
  if (g.effects.Ops.OnUnknown) g.effects.Ops.OnUnknown(text::Trim(name));
  return false;
}

}  // namespace mv
