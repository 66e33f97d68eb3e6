// The death of a monster: what it leaves, what the story makes of it, and
// whether the level is cleared by it.
#include "combat/monster.h"
#include "core/events.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/points.h"
#include "core/spawn.h"

namespace mv {

namespace {
constexpr int kEffSummonTime = 43;
constexpr Integer kUniqueArakus = 29;
constexpr Integer kUniqueCorvin = 43;
// The ruins where unique 29 guards the portal.
constexpr Byte kRuinsBranch = 6;
constexpr Byte kRuinsDepth = 5;
constexpr Integer kFeatureStairsUp = 15;
constexpr Integer kKindImp = 32;
constexpr Integer kKindImpElder = 33;
}  // namespace

// Everything that reads the monster's cell, items or unique number comes before Destroy frees the
// slot. LevelChecks comes after it, so its scan sees the slots as they stand once this monster is
// gone.
void Monster::Die() {
  Game& g = *game_;
  const bool onMap = (X != 0 || Y != 0) && g.world.OnMap(X, Y);
  // A creature with a summon lifetime leaves no items. If its Fraction is 1 it also gives back the
  // place it took in the player's Summons when the summon effect started.
  if (GetEffect(kEffSummonTime) != 0) {
    if (Fraction == 1) --g.player.Summons;
    if (onMap && (g.world.Cell(X, Y).Flags & kCellOutOfView) == 0) ShowMessage(g, Name(1, 0) + " исчезает в облаке дыма.", 0);
  } else {
    for (int s = 1; s <= kMonsterItemSlots; ++s) {
      const ItemRecord& item = Slots[static_cast<std::size_t>(s)];
      if (item.Kind > 0) PutItemAt(g, static_cast<Byte>(X), static_cast<Byte>(Y), item, 0);
    }
  }
  if (UnikTip > 0 && UnikTip < static_cast<Integer>(g.core.UniqueStatus.size())) g.core.UniqueStatus[static_cast<std::size_t>(UnikTip)] = 2;
  if (UnikTip == kUniqueArakus && g.world.CurBranch == kRuinsBranch && g.world.CurDepth == kRuinsDepth) {
    ShowMessage(g, "Как только ты убил\\а аракуса, его тело моментально сгорело в огне, а в зале прогремел голос:", 258);
    ShowMessage(g, "\"Я тебя на том свете достану!\"", 2);
    ShowMessage(g, "После этого портал исчез, а лестница наверх снова появилась.", 0);
    if (g.world.OnMap(39, 16)) g.world.Cell(39, 16).Feature = 0;
    if (g.world.OnMap(39, 23)) g.world.Cell(39, 23).Feature = kFeatureStairsUp;
  }
  if (UnikTip == kUniqueCorvin) {
    // Replaces the 2 written a few lines above, so this must stay after that general write. The
    // event gets the cell of death, which is still in X and Y here.
    g.core.UniqueStatus[kUniqueCorvin] = 1;
    AddEvent(g, "CorvReinc", 160, X, Y, 0, 0, kLevelQueue);
  }
  Destroy();
  LevelChecks();
}

void Monster::LevelChecks() {
  Game& g = *game_;
  auto& q = g.core.QuestState;
  const bool village = q[15] == 8 && g.world.CurBranch * g.world.CurDepth == 1;
  if (!village && g.world.CurBranch != 2) return;
  for (int i = 1; i <= kMonsterSlots; ++i) {
    const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(i)];
    // One creature on the map with a Fraction above 3 is enough to leave the quest state
    // untouched.
    if (m.X > 0 && m.Y > 0 && m.Fraction > 3) return;
  }
  if (g.world.CurBranch == 2) {
    ShowMessage(g, "|gТы чувствуешь, что истребил\\а всех тварей на этом ярусе.", 257);
    // One bit per depth: depth 1 sets 1, depth 5 sets 16. Depth 16 gives 32768, which Wrap16 folds
    // into the 16-bit range.
    if (g.world.CurDepth >= 1 && g.world.CurDepth <= 16) q[4] = Wrap16(q[4] | (Long{1} << (g.world.CurDepth - 1)));
    return;
  }
  ShowMessage(g, "|gАтака чертей на деревню отбита!", 1);
  if (const Byte imp = FindMonsterOfKind(g, kKindImp); imp > 0)
    g.combat.MonsterSlots[imp].SetAI(5, AIOListOf({51, 31, 8}));
  if (const Byte elder = FindMonsterOfKind(g, kKindImpElder); elder > 0)
    g.combat.MonsterSlots[elder].SetAI(2, AIOListOf({56, 3}));
  // Moves the quest off 8, the value tested at the top, so later deaths in the village do not
  // repeat the victory.
  q[15] = 100;
}

}  // namespace mv
