// The attribute table: its eight modes, exercise and its thresholds, and the
// statistics each attribute's total drives.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/events.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/random.h"
#include "player/player.h"

namespace mv {

namespace {

// Keeps attribute values in cells by mode and attribute, and works out again the statistics that
// hang on a total. A change enters through Atr with a Delta: hidden and start cells are just
// stored, exercise is checked against its two thresholds, and the other modes rebuild the total.
// Around that rebuild the order matters: weapon slots and the armour cost are taken off while the
// old total stands, and RecomputeAttribute puts them back under the new one.
constexpr int kLossText = 460;  // + attribute: a point of permanent loss
constexpr int kExerciseLow = -800;
constexpr int kExerciseHigh = 1000;
constexpr int kAthletics = 16;

// Equipment slots whose weapon slots depend on strength and dexterity, in the
// order they are taken off, and put back: the launcher before the missiles,
// which take their damage percent from it.
constexpr int kStrengthSlots[] = {6, 7, 14, 13};
constexpr int kStrengthSlotsBack[] = {6, 7, 13, 14};

Integer ToInteger(double v) { return IntegerOf(RoundEven(v)); }

}  // namespace

bool AttributeCode(const std::string& answer, int& id) {
  for (int i = 0; i < kAtrCount; ++i) {
    const AttributeCodes& a = kAttributeCodes[static_cast<std::size_t>(i)];
    // The digit form is the index itself, so "3" gives id 3. When nothing matches, id keeps the
    // caller's value.
    if (answer == a.code || answer == a.letters || answer == std::string(1, static_cast<char>('0' + i))) {
      id = i;
      return true;
    }
  }
  return false;
}

Integer PlayerData::Atr(int AtrID, int AtrMode) const {
  if (AtrID < 0 || AtrID >= kAtrCount || AtrMode < 0 || AtrMode > kAtrExercise) return 0;
  const Integer v = AtrCell(AtrMode, AtrID);
  // In this mode the total is shown without its hidden part: a total of 18 with 3 hidden reads as
  // 15.
  if (AtrMode == kAtrTotal && game_->core.FakeStatsMode != 0) return IntegerOf(Long{v} - AtrCell(kAtrHidden, AtrID));
  return v;
}

// The move-cost penalty of worn armour whose toughness requirement exceeds TO.
Long PlayerData::ArmourShortfall(Integer TO) const {
  Long sum = 0;
  for (int slot = 1; slot <= kEquipSlots; ++slot) {
    const ItemRecord it = GetEquip(slot);
    if (it.Kind == 0) continue;
    const ItemKind& k = game_->items.Kind(it.Kind);
    // Each missing point costs 20: a requirement of 15 against TO 12 adds 60.
    if (k.ItemClass == 1 && k.ReqAttr1 > TO) sum += 20L * (k.ReqAttr1 - TO);
  }
  return sum;
}

void PlayerData::Atr(int AtrID, int AtrMode, Integer Delta) {
  if (AtrID < 0 || AtrID >= kAtrCount || AtrMode < 0 || AtrMode > kAtrExercise) {
    ReportBug(*game_, "Atr: нет атрибута " + std::to_string(AtrID) + "/" + std::to_string(AtrMode));
    return;
  }
  if (Delta == 0) return;
  // RecomputeAttribute moves Weapon.CW for DX and PE and does not put it back itself, so the slot
  // is guarded here for the whole call.
  const KeepSlot keep(Weapon);
  Long d = Delta;
  // The size of a loss is scaled and then rounded down: -5 at a factor of 0.5 becomes -2.
  if (AtrMode == kAtrExercise && d < 0) d = -IntFloor(DrainFactor() * static_cast<double>(-d));
  Integer& cell = AtrCell(AtrMode, AtrID);
  cell = IntegerOf(Long{cell} + d);
  if (AtrMode == kAtrHidden || AtrMode == kAtrStart) return;

  if (AtrMode == kAtrExercise) {
    if (cell < kExerciseLow) {
      ShowMessage(*game_, game_->strings.Get(kLossText + AtrID), kMsgMoreAfter);
      // The threshold's step carries the remainder over: -850 becomes 150. The nested call then
      // lowers the permanent cell and rebuilds the total.
      cell = IntegerOf(Long{cell} + 1000);
      Atr(AtrID, kAtrLoss, -1);
    } else if (cell > kExerciseHigh) {
      cell = IntegerOf(Long{cell} - 1000);
      // The gain is not immediate: a draw of 0.5 gives 110 * 10 + 800 = 1900 until the "RaiseAtr"
      // event.
      const Long delay = IntFloor(game_->rng.Rnd() * 220.0f) * 10 + 800;
      AddEvent(*game_, "RaiseAtr", delay, static_cast<Integer>(AtrID), 1, 0, 0, kGlobalQueue);
    }
    return;
  }

  // What depends on the old total comes off first.
  const Integer oldTotal = AtrCell(kAtrTotal, AtrID);
  if (AtrID == kAtrST || AtrID == kAtrDX) {
    for (int slot : kStrengthSlots) ApplyWeaponSlot(slot, -1);
  } else if (AtrID == kAtrTO) {
    MoveEC = IntegerOf(Long{MoveEC} - ArmourShortfall(oldTotal));
  }

  Long total = 0;
  for (int m = kAtrBase; m <= kAtrLoss; ++m) total += AtrCell(m, AtrID);
  // The cells keep their true sum, so a sum of -3 shows as 1 and a later gain of 2 still shows as
  // 1.
  AtrCell(kAtrTotal, AtrID) = IntegerOf(std::max<Long>(total, 1));

  RecomputeAttribute(AtrID, d);
}

// Expects the new total in place and, for ST, DX and TO, the old contributions already removed;
// calling it alone would add them twice. Delta matters for TO and MA, which move the HP and PP
// maximum by two for each point.
void PlayerData::RecomputeAttribute(int AtrID, Long Delta) {
  const auto T = [this](int id) { return static_cast<double>(AtrCell(kAtrTotal, id)); };
  const auto hpIncrement = [&] { HPIncrement = ToInteger(T(kAtrTO) * 0.38 + T(kAtrWI) * 0.17 - 5); };
  const auto ppIncrement = [&] { PPIncrement = ToInteger(T(kAtrMA) * 0.3 + T(kAtrWI) * 0.08 - 5); };
  // A total of 20 gives 1.96 + 10 + 10, rounded to 22.
  const auto naturalToHit = [](double v) { return ToInteger(std::pow(v * 0.07, 2) + v * 0.5 + 10); };
  const Integer twice = IntegerOf(2 * static_cast<long long>(Delta));
  switch (AtrID) {
    case kAtrST: {
      const double st = T(kAtrST);
      // ST 20 gives 52 + 150 + 960 = 1162.
      MaxWeight = RoundEven(13 * std::pow(st / 10, 2) + 150 + 48 * st);
      // A change of 0 leaves the load alone but compares it with the new MaxWeight, so the burden
      // stage follows.
      Weight(0);
      for (int slot : kStrengthSlotsBack) ApplyWeaponSlot(slot, +1);
      break;
    }
    case kAtrIN:
      SPPerLevel = ToInteger(T(kAtrIN) * 0.25 + 5);
      break;
    case kAtrWI:
      hpIncrement();
      ppIncrement();
      break;
    case kAtrDX: {
      const Integer th = naturalToHit(T(kAtrDX));
      for (Byte slot : {Byte{0}, Byte{1}}) {
        Weapon.CW = slot;
        Weapon.ToHitNat(th);
      }
      for (int slot : kStrengthSlotsBack) ApplyWeaponSlot(slot, +1);
      break;
    }
    case kAtrTO: {
      const double to = T(kAtrTO);
      MoveEC = IntegerOf(Long{MoveEC} + ArmourShortfall(AtrCell(kAtrTotal, kAtrTO)));
      // TO 35 gives 1 and TO 50 gives 2. The value is assigned, not added, so repeated calls do
      // not pile up.
      const Integer res = to > 26 ? ToInteger((to - 20) / 15) : Integer{0};
      for (int type = 1; type <= 3; ++type) NaturalRes[static_cast<std::size_t>(type)] = res;
      hpIncrement();
      HPMax(twice);
      break;
    }
    case kAtrAG: {
      const double ag = T(kAtrAG);
      AgiEvasion = ToInteger(std::pow(ag * 0.07, 2) + ag * 0.5 + 4);
      const double athletics = std::floor(game_->records.SkillTable[kAthletics].Level);
      BaseSpeed = ToInteger(std::floor(ag / 3 + 91) + athletics / 2);
      break;
    }
    case kAtrMA: {
      const double ma = T(kAtrMA);
      ppIncrement();
      PPMax(twice);
      // The max keeps the base of the fractional power positive; a negative base would give NaN.
      // Level enters here as well as MA.
      SpellCap = ToInteger(std::pow(ma * 0.12, 1.5) + std::pow(std::max(ma - 7, 1.0) * 0.1, 0.7) * Level - 15);
      break;
    }
    case kAtrPE: {
      const double pe = T(kAtrPE);
      SightBase = ToInteger(2 * std::sqrt(pe / 2));
      Weapon.CW = 2;
      Weapon.ToHitNat(naturalToHit(pe));
      break;
    }
    default:
      break;
  }
}

}  // namespace mv
