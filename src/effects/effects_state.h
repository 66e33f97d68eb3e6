#pragma once
// The three components whose members are called by name from data.
#include "platform/dispatch.h"
#include "platform/types.h"

namespace mv {

// Timed-event handlers and conversations: called with Owner, Arg1, Arg2, Arg3.
using EventControl = Registry<void(Integer, Integer, Integer, Integer)>;
// Item commands and effects.
using OpTypeCtrl = Registry<void()>;
// Combat techniques and spells.
using AbilityControl = Registry<void()>;

struct EffectsState {
  EventControl Events;
  OpTypeCtrl Ops;
  AbilityControl Abilities;
  // The ability being used (its number) and the pack position of the book it
  // is cast from (0: cast from memory).
  Integer AN = 0;
  Integer ItemP = 0;
};

}  // namespace mv
