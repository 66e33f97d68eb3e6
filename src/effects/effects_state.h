#pragma once
// The three components whose members are called by name from data.
#include "platform/dispatch.h"
#include "platform/types.h"

namespace mv {

// Timed-event handlers and conversations: called with Owner, Arg1, Arg2, Arg3.
using EventControl = Registry<void(Integer, Integer, Integer, Integer)>;
// Item commands and effects: called with the use mode (1 use at the target
// cell, 2 dip or explode); the commands a chosen item completes get 0.
using OpTypeCtrl = Registry<void(Byte UseMode)>;
// Combat techniques and spells: called with a cell, which a targeting
// operation may move; the item-choosing ones get (0, 0) and ignore it.
using AbilityControl = Registry<void(Integer& X, Integer& Y)>;

struct EffectsState {
  EventControl Events;
  OpTypeCtrl Ops;
  AbilityControl Abilities;
  // The ability being used (its number) and the pack position of the book it
  // is cast from (0: cast from memory).
  Integer AN = 0;
  Integer ItemP = 0;
  // The modifier mask (1 Shift, 2 Ctrl, 4 Alt) of the key that confirmed a
  // target, for the item effects and for the abilities: some pick the rider
  // or the mount of a shared cell by it.
  Integer OpShift = 0;
  Integer AbilityShift = 0;
  // The ability driver's other values for the member it calls: the spell
  // power (0 for a technique), and the practice the use earned, which the
  // member writes and FinishAbility trains.
  Integer Pow = 0;
  Integer Cast = 0;
};

}  // namespace mv
