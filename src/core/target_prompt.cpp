/*
 * Prepares the wait for a direction or a cell: it stores the operation's name in PendingAction,
 * places the cursor if a cell is wanted, and gives the prompt the focus last.
 */
#include "core/target_prompt.h"

#include <algorithm>

#include "core/game.h"
#include "core/geometry.h"
#include "core/look.h"
#include "core/messages.h"

namespace mv {

void FocusPrompt(Game& g) {
  g.ui.ActiveWindow = kWindowPrompt;
  if (g.ui.direceiver != nullptr) g.ui.direceiver->Focus();
}

void AskDirection(Game& g, const std::string& action) {
  g.core.PendingAction = action;
  ShowMessage(g, "В каком направлении?", kMsgNoLog);
  FocusPrompt(g);
}

void OpenTargetPrompt(Game& g, Integer X, Integer Y, const std::string& action) {
  const Integer los = g.player.LOS();
  PointsState& pts = g.points;
  MakeDisk(g, X, Y, los);
  OccupiedPoints(g, pts.FilteredPoints, pts.PointList);
  // The radius is passed as a Byte, so it is clamped first: 300 becomes 255 instead of wrapping to
  // 44.
  PointsInSight(g, pts.PointList, pts.FilteredPoints, X, Y, static_cast<Byte>(std::clamp<Integer>(los, 0, 255)));
  g.core.PendingAction = action;
  if (pts.PointList.UBound() > 0) {
    LookAtCell(g, pts.PointList[1].X, pts.PointList[1].Y);
    g.core.Cyc = 1;
  } else {
    LookAtCell(g, X, Y);
  }
  const Integer t = g.core.TargetMonster;
  // The range check comes before the slot is indexed.
  if (t > 0 && t <= kMonsterSlots) {
    const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(t)];
    if (m.Tip != 0 && InSight(g, X, Y, m.X, m.Y, los)) LookAtCell(g, m.X, m.Y);
  }
  FocusPrompt(g);
}

}  // namespace mv
