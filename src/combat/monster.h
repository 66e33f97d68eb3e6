#pragma once
// One monster slot.  The 120 slots exist for the whole game, each made once
// with its Ind; a free slot has Tip 0.  The fields, Destroy, Move, Name and
// the record are here and in monster.cpp, monster_record.cpp and
// monster_dump.cpp; the statistics in monster_stats.cpp, the item slots in
// monster_gear.cpp and the death in monster_death.cpp.
#include <array>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "combat/destroyer.h"
#include "combat/monster_kind.h"
#include "core/items.h"
#include "platform/types.h"

namespace mv {

struct Game;
class BinReader;
class BinWriter;

// One element of a list in AIO: nothing, an Integer or a Long.
using AIOScalar = std::variant<std::monostate, Integer, Long>;
// A list in AIO.  Tagged lists (record tag 0x200C) hold tagged elements;
// plain ones (0x2002) hold Integers only.
struct AIOList {
  bool Tagged = true;
  Long LowerBound = 0;
  std::vector<AIOScalar> Items;
  friend bool operator==(const AIOList&, const AIOList&) = default;
};
// The argument of a monster's standing order: nothing, a number or a list.
using AIOValue = std::variant<std::monostate, Integer, Long, AIOList>;
// The tagged list of Integers (v1, v2, ...) from index 0, as the game's own orders build it.
AIOValue AIOListOf(std::initializer_list<Integer> values);

// The record tags of AIO's values.
inline constexpr Integer kAIOEmpty = 0;
inline constexpr Integer kAIOInteger = 2;
inline constexpr Integer kAIOLong = 3;
inline constexpr Integer kAIOIntegerList = 0x2002;
inline constexpr Integer kAIOTaggedList = 0x200C;
// Longest list a record may hold.
inline constexpr Long kAIOMaxItems = 255;

// The monster record before AIO and after it; the whole record is
// kMonsterRecordFixedBytes + the bytes of AIO.
inline constexpr std::size_t kMonsterRecordFixedBytes = 685;
// The weapon slots of a monster's attack object.
inline constexpr Byte kMonsterWeaponSlots = 3;
inline constexpr int kMonsterItemSlots = 20;
inline constexpr int kMonsterWornSlots = 15;

// The kind's attack n (1..8); an empty record outside.
inline const MonsterAttack& KindAttack(const MonsterKind& k, int n) {
  static const MonsterAttack none;
  return (n >= 1 && n <= 8) ? k.Attacks[static_cast<std::size_t>(n)] : none;
}
// The kind's WeaponClassMods(skill, row); 0 outside 1..13 x 1..4 (a worn item of no skill).
inline Integer WeaponClassMod(const MonsterKind& k, int skill, int row) {
  if (skill < 1 || skill > 13 || row < 1 || row > 4) return 0;
  return k.WeaponClassMods[static_cast<std::size_t>(skill)][static_cast<std::size_t>(row)];
}

class Monster {
 public:
  // A new object: Weapon with its three slots, every other field 0 and the
  // texts blank.
  Monster(Game& game, Integer ind);

  // Public fields.
  Integer Ind = 0;
  Integer X = 0;
  Integer Y = 0;
  Integer Image = 0;
  Integer Tip = 0;
  Integer UnikTip = 0;
  Integer RegenRate = 0;
  Integer Elk = 0;
  Integer IN_Notele = 0;
  Integer IN_Vampir = 0;
  Integer MoveEC = 0;
  Long Energy = 0;
  Byte Fraction = 0;
  Integer zHP = 0;
  Integer CritEV = 0;
  Integer ShieldEV = 0;
  Integer Blocks = 0;
  // Above 0: the mount's slot (this one rides); below 0: minus the rider's slot.
  Integer Ride = 0;
  Byte AI = 0;
  Byte AIState = 0;
  AIOValue AIO;
  Byte wX = 0;
  Byte wY = 0;
  Integer wI = 0;
  Integer wP = 0;
  Destroyer Weapon;

  // Fills this free slot from kind NewTip standing at (X, Y); the caller sets
  // the cell's occupant.  A number that names no kind gets the warning box and
  // false, and the slot stays free.
  bool Create(Integer NewTip, Integer NewX, Integer NewY);
  // Turns a monster just made from the unique's base kind into unique NewTip.
  void Unique(Integer NewTip);

  // The monster acts while it holds at least 600 energy (monster_turn.cpp).
  void DoSomething();
  // One attack on creature i (-1 the player, 1..120 a monster slot) with one
  // of the kind's attack records, chosen by usability, condition and weight
  // (monster_attack.cpp).
  void Attack(Integer i);

  // The small actions a turn and an attack are made of (monster_actions.cpp).
  // Each spends the monster's energy itself or leaves it to Move.  Public so
  // that the turn, the attack and their tests reach them.
  void StepToward(Byte TX, Byte TY, Integer& Moved, Byte MinAttitude);
  void RandomStep(Byte MinAttitude);
  void StepInDirection(Integer DX, Integer DY, Byte MinAttitude);
  void CloseDoorNearby();
  void SummonHelper(Integer Group, Integer Power, Integer Radius);
  // The words of a spell being cast; SeenA and SeenT whether the caster and
  // the target are in the player's view.
  void Mumble(Integer SeenA, Integer SeenT);
  // The standing order and its argument; the route starts again.
  void SetAI(Byte NewOrder, AIOValue Way);
  // Frees the slot.  A free slot stays as it is.
  void Destroy();
  // One step or jump (Tele not 0) to the cell (X, Y), which the caller found free.
  void Move(Integer NewX, Integer NewY, Byte Tele);

  // Statistics.  The setters add their argument.
  Integer LOS() const;
  Integer HP() const { return HPNow; }
  void HP(Integer Delta);  // at 0 or below the monster dies
  Integer HPMax() const { return HPMaxValue; }
  void HPMax(Integer Delta);
  Integer Atr(int AtrID) const;
  void Atr(int AtrID, Integer Delta);
  Integer Speed() const;
  void Speed(Integer Delta);
  Integer Evasion() const;
  void Evasion(Integer Delta);
  Integer Shield() const;
  Integer Res(int Index) const;
  void Res(int Index, Integer Delta);
  Integer ResSpc(int Index) const;
  void ResSpc(int Index, Integer Delta);
  static constexpr int kFirstEffect = 15;
  static constexpr int kLastEffect = 43;
  Integer GetEffect(int id) const;
  void GetEffect(int id, Integer Delta);
  // Lowers every attack cooldown above 0 by m; it may go below 0.
  void CoolDown(Integer m);
  // The cooldown of attack 1..8 of the kind (the attack choice sets them).
  Integer AttackCooldown(int attack) const;
  void SetAttackCooldown(int attack, Integer v);

  // Name form Index 1..4; ShowAll not 0 gives a unique's full name.  "" for a free slot.
  std::string Name(int Index, Integer ShowAll) const;

  // The record, then the attack object's.  Load refuses a record that does
  // not fit this slot or the game's tables: false, and the slot is left free.
  void Save(BinWriter& w) const;
  bool Load(BinReader& r);
  // The same for a level of columns 0..MaxX and rows 0..MaxY, not yet the
  // current one (a level file checked before it replaces the level).
  bool Load(BinReader& r, int MaxX, int MaxY);
  // Appends the statistics dump to "ПРЕВЕД.txt".
  void Preved();

  // A status effect (monster_effects.cpp).  i is the effect id; a positive Ef
  // applies or strengthens, a negative one shortens or ends, 0 means what the
  // effect says (a poison tick, a teleport at once); Pow is tested against the
  // monster's defences; Arg depends on the effect.  An id without a rule, and
  // any call on a free slot, does nothing.  Sets EffectNoticed.
  void Effect(int i, Integer Ef, Integer Pow, Integer Arg);

  // For the game's own objects (creation, the attack choice, the level
  // builder, the main window): the item slots 1..20 and the attack loader.
  ItemRecord GetSlotItem(int Slot) const;
  void SetSlotItem(int Slot, const ItemRecord& Item);
  void SetAttack(const MonsterAttack& Attack, Byte Slot);

 private:
  // The decision before each action of the turn, and its parts (monster_turn.cpp).
  void ChooseAction();
  void FollowOrder();
  void FollowRoute();
  void MountTarget();

  void ApplySlotItem(Byte Slot, Integer Sign);
  void Die();
  void LevelChecks();
  // The armour move penalty of the worn slots, as put on now.
  Integer ArmourPenalty(int Slot) const;
  const MonsterKind& Kind() const;

  Game* game_;

  Byte RouteStep = 0;
  std::array<Integer, kLastEffect + 1> EffectCounters{};  // 15..43
  std::array<std::string, 4> UniqueNames;
  std::array<Integer, 8> Atrs{};
  std::array<ItemRecord, kMonsterItemSlots + 1> Slots{};  // 1..20
  std::array<Integer, 11> Resist{};                       // 1..10
  std::array<Integer, 7> ResistSpc{};                     // 1..6
  Integer HPNow = 0;
  Integer HPMaxValue = 0;
  Integer SpeedBase = 0;
  Integer SpeedBonus = 0;
  Integer EvasionBase = 0;
  Integer EvasionBonus = 0;
  Integer ToHitBase = 0;
  Integer ToHitBonus = 0;
  std::array<Integer, 9> AttackCooldowns{};  // 1..8
  Byte Blinker = 0;
  // Not stored: the move penalty each worn armour added, taken off as it went on.
  std::array<Integer, kMonsterWornSlots + 1> ArmourMoveCost{};

  // The rules of Effect, one per effect id (monster_effects.cpp).
  friend struct MonsterEffectRules;
  // Not stored: the ToHitMod weapon slots 0 and 1 had before blindness or
  // confusion dimmed them, and the value those left, so that the end puts the
  // exact value back.  Without it (after a load) the end divides the factor out.
  struct ToHitKeep {
    Single Before = 1.0f;
    Single Left = 1.0f;
    bool Kept = false;
  };
  std::array<ToHitKeep, 2> DimmedToHit{};
};

}  // namespace mv
