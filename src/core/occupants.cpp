/*
 * Packs who stands on a map cell into one number and takes it apart again. Here 0 is an empty
 * cell, 1 to 159 one monster, first + 160 x second two monsters, -1 the player, and -(m + 10) the
 * player sharing with m. A cell holds at most two.
 */
#include "core/occupants.h"

#include "core/messages.h"

namespace mv {

namespace {
constexpr Long kPair = 160;
}  // namespace

Integer AddOccupant(Game& g, Integer Code, Integer Id) {
  if (Code == 0) return Id;
  // Monster 5 joined by 7 becomes 5 + 160 x 7 = 1125; joined by the player it becomes -15.
  if (Code >= 1 && Code <= kPair) {
    if (Id == kOccupantPlayer) return static_cast<Integer>(-(Code + 10));
    return Wrap16(Code + kPair * Id);
  }
  if (Code == kOccupantPlayer) return static_cast<Integer>(-(Id + 10));
  ShowMessage(g, "|rПОПЫТКА ПОСТАВИТЬ МОНСТРА НА КЛЕТКУ С ДВУМЯ МОНСТРАМИ!", 0);
  return Code;
}

Integer RemoveOccupant(Game& g, Integer Code, Integer Id) {
  if (Code == Id) return 0;
  if (Code < kOccupantPlayer) return Id == kOccupantPlayer ? static_cast<Integer>(-Code - 10) : kOccupantPlayer;
  const Integer first = static_cast<Integer>(Code % kPair);
  const Integer second = static_cast<Integer>(Code / kPair);
  if (Id == first) return second;
  if (Id == second) return first;
  ShowMessage(g, "|rПОПЫТКА УБРАТЬ МОНСТРА ИЗ КЛЕТКИ, НА КОТОРОЙ ЕГО И ТАК НЕТ!", 0);
  return Code;
}

}  // namespace mv

#include "core/game.h"

namespace mv {

// -2 stands for a cell off the map or an Id not on it, apart from 0 for no companion and -1 for
// the player.
Integer OtherOccupant(const Game& g, Integer X, Integer Y, Integer Id) {
  if (!g.world.OnMap(X, Y)) return -2;
  const Long c = g.world.Cell(X, Y).Occupant;
  // Division and remainder truncate toward zero, as the codes are built.
  if (Id == c % kPair) return static_cast<Integer>(c / kPair);
  if (Id == c / kPair) return static_cast<Integer>(c % kPair);
  if (Id == c) return 0;
  if (Id + c == -10) return -1;
  if (c < -1 && Id == -1) return static_cast<Integer>(-c - 10);
  return -2;
}

Integer OccupantPart(Integer Code, Integer Which) {
  // A lone occupant is returned whatever Which asks for.
  if (Code >= 1 && Code < kPair) return Code;
  if (Code > kPair) return static_cast<Integer>(Which == 0 ? Code % kPair : Code / kPair);
  if (Code == 0 || Code == kOccupantPlayer) return Code;
  if (Code < kOccupantPlayer) {
    if (Which == 0) return static_cast<Integer>(-Code - 10);
    return Which > 0 ? kOccupantPlayer : Integer{0};
  }
  return 0;  // 160 never occurs
}

}  // namespace mv
