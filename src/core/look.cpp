#include "core/look.h"

#include <array>

#include "core/game.h"
#include "core/messages.h"
#include "ui/view.h"

namespace mv {

namespace {

// String-table bases of the names the cursor shows.
constexpr int kFeatureNames = 200;
constexpr int kTerrainNames = 270;
// 160 is also the word for a relation the table does not have.
constexpr int kRelationWords = 160;
constexpr int kLastRelation = 6;
constexpr int kLastFraction = 10;

// Occupant codes above this hold two monsters: first + 160 x second.
constexpr int kPairBase = 160;

// The view is 17 cells wide; the cursor is kept off its outer ring.
constexpr int kViewSpan = 16;
constexpr int kViewHalf = 8;

constexpr const char* kLookHint = "(? - посмотреть описание монстра)";
// The question marks are escaped so that no compiler reads "??)" as a trigraph.
constexpr const char* kImmortal = "|yБЕСМЕРТНЫЙ?\?\?)";

struct HealthBand {
  Long low;  // lowest percentage of the band
  const char* phrase;
};
// From the healthiest down; 0..100 is covered without gaps.
constexpr std::array<HealthBand, 6> kHealthBands{{
    {98, "не ранен\\а)."},
    {80, "слегка ранен\\а)."},
    {52, "ранен\\а)."},
    {25, "сильно ранен\\а)."},
    {8, "критично ранен\\а)."},
    {0, "почти мертв\\а)."},
}};
static_assert(kHealthBands.size() == 6);
static_assert(kHealthBands.back().low == 0);

// The attitude word's string id: a fraction without a row, or a relation
// the words do not cover, reads as the plain word 160.
int RelationWordId(const Game& g, const Monster& m) {
  if (m.Fraction < 1 || m.Fraction > kLastFraction) return kRelationWords;
  const int rel = g.content.Relation(m.Fraction, 1);
  if (rel < 1 || rel > kLastRelation) return kRelationWords;
  return kRelationWords + rel;
}

// The health phrase, or nullptr when the percentage is outside 0..100.
// Without a maximum there is no percentage: a creature with hit points
// left has more than its maximum, which the "immortal" line says (and its
// question marks say something is odd); one with none left is all but dead,
// which is what a player looking at it expects.
const char* HealthPhrase(const Monster& m) {
  Long p = 0;
  if (m.HPMax() <= 0) {
    if (m.HP() > 0) return nullptr;
  } else {
    p = RoundEven(static_cast<double>(m.HP()) / static_cast<double>(m.HPMax()) * 100.0);
  }
  if (p < 0 || p > 100) return nullptr;
  for (const HealthBand& band : kHealthBands)
    if (p >= band.low) return band.phrase;
  return nullptr;
}

bool StrictlyInside(int v, int from) { return v > from && v < from + kViewSpan; }

}  // namespace

void DescribeMonster(Game& g, Integer slot) {
  if (slot < 1 || slot > kMonsterSlots) return;
  const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(slot)];
  // A stale occupant code can point at a freed slot: there is no one to describe.
  if (m.Tip == 0) return;
  const std::string& word = g.strings.Get(RelationWordId(g, m));
  ShowMessage(g, m.Name(1, true) + " (" + ExpandActorText(g, word + ",", m, -1), kMsgNoLog);
  const char* phrase = HealthPhrase(m);
  if (phrase != nullptr)
    ShowMessage(g, ExpandActorText(g, phrase, m, -1), kMsgNewLine | kMsgNoLog);
  else
    ShowMessage(g, kImmortal, kMsgNewLine | kMsgNoLog);
}

void LookAtCell(Game& g, Integer x, Integer y) {
  WorldState& w = g.world;
  if (!w.OnMap(x, y)) return;

  // The description reads the cell as it was before the cursor moved onto it.
  const MapCell cell = w.Cell(x, y);
  if (g.core.CursorX != -1 && w.OnMap(g.core.CursorX, g.core.CursorY))
    w.Cell(g.core.CursorX, g.core.CursorY).Flags &= static_cast<Integer>(~kCellCursor);
  w.Cell(x, y).Flags |= kCellCursor;

  const Integer left = g.ui.ViewLeft;
  const Integer top = g.ui.ViewTop;
  if (StrictlyInside(x, left) && StrictlyInside(y, top))
    DrawView(g, left, top);
  else
    DrawView(g, static_cast<Integer>(x - kViewHalf), static_cast<Integer>(y - kViewHalf));

  g.core.CursorX = x;
  g.core.CursorY = y;
  if (g.ui.MsgField != nullptr) g.ui.MsgField->Clear();

  if (cell.Explored == 0) return;
  ShowMessage(g, g.strings.Get(kTerrainNames + cell.Terrain) + ".", kMsgNoLog);
  // Hidden features have negative codes and stay unnamed.
  if (cell.Feature > 0) ShowMessage(g, g.strings.Get(kFeatureNames + cell.Feature) + ".", kMsgNoLog);
  // Only memory of the cell: whoever stands there now is not seen.
  if ((cell.Flags & kCellOutOfView) != 0) return;

  const Integer c = cell.Occupant;
  if (c > kPairBase) {
    DescribeMonster(g, static_cast<Integer>(c % kPairBase));
    DescribeMonster(g, static_cast<Integer>(c / kPairBase));
  } else if (c < 0) {  // -1 the player alone, -(m + 10) the player sharing with m
    ShowMessage(g, g.player.Name + ".", 0);
    if (c < -1) DescribeMonster(g, static_cast<Integer>(-c - 10));
  } else if (c > 0) {
    DescribeMonster(g, c);
  }
  if (c != 0) ShowMessage(g, kLookHint, kMsgNoLog);
}

}  // namespace mv
