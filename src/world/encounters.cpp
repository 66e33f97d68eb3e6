/*
 * Runs what happens when the player enters a scripted zone, talks, rests or studies an item.
 * Entering a zone dispatches on its type, and a script that should not run again changes that type
 * in the level's own zone list. Talk resolves the cell's occupant to a monster slot and checks the
 * handler's name before calling it through the event table. Resting alternates a look for foes
 * with a slice of time, and it also stops once a script or event has set the input state to game
 * over.
 */
#include "world/encounters.h"

#include <string>

#include "core/clock.h"
#include "core/demo_file.h"
#include "core/events.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/points.h"
#include "platform/text.h"

namespace mv {

namespace {

// The tomb's trigger closes the way in behind the player and hides the way out.
constexpr Integer kTombDoorX = 11;
constexpr Integer kTombDoorY = 13;
constexpr Byte kOrnamentalWall = 6;
constexpr Integer kBlockedGrid = 500;
constexpr Integer kTombExitX = 31;
constexpr Integer kTombExitY = 18;
constexpr Integer kSecretDoor = -1;
constexpr Long kTombTrapDelay = 24;

constexpr int kCorpseQuest = 9;
constexpr int kPassQuest = 17;
// Stored in DeathCause, so winning is reported through the same field as dying.
constexpr Integer kVictory = 241;

constexpr Byte kTalkRecord = 5;

void SealTomb(Game& g, Zone& zone) {
  WorldState& w = g.world;
  if (w.OnMap(kTombDoorX, kTombDoorY)) {
    w.Cell(kTombDoorX, kTombDoorY).Terrain = kOrnamentalWall;
    // The move grids hold their own values beside the terrain, so both are blocked here as well;
    // otherwise they would keep the values from before the wall went up.
    for (LevelGrid* grid : {&w.MoveGrid, &w.MoveGridDoors})
      if (grid->Contains(kTombDoorX, kTombDoorY)) (*grid)(kTombDoorX, kTombDoorY) = kBlockedGrid;
  }
  if (w.OnMap(kTombExitX, kTombExitY)) w.Cell(kTombExitX, kTombExitY).Feature = kSecretDoor;
  ShowMessage(g, "Внезапно, каменный блок сзади тебя закрывает проход!", kMsgMoreAfter);
  ShowMessage(g, "У тебя плохие предчувствия по поводу этого...", 0);
  AddEvent(g, "TombTrap", kTombTrapDelay, 0, 0, 0, 0, kLevelQueue);
  // EnterZone has no case for this type, so the trap is sprung and its event queued only once.
  zone.ZoneType = kZoneSealedTomb;
}

void FindCorpse(Game& g, Zone& zone) {
  ShowMessage(g, "На песке лежит труп неудачливого приключенца.", kMsgMoreAfter);
  ShowMessage(g,
              "Труп практически полностью обглодан стервятниками, но можно определить, что человека убили не "
              "очень давно.",
              0);
  // In any other quest state the zone keeps its type, and the body is described again on the next
  // visit. Only state 1 moves on to 2 and retires the zone.
  if (g.core.QuestState[kCorpseQuest] != 1) return;
  ShowMessage(g, "Наверное, это труп Кави. Нужно рассказать Браннусу о увиденном.", kMsgMoreBefore);
  g.core.QuestState[kCorpseQuest] = 2;
  zone.ZoneType = 0;
}

void EndTheGame(Game& g) {
  ShowMessage(g, "Поздравляем! Ты прошёл горный перевал, а значит, ты прошёл игру. Ибо дальше пока пустота.",
              kMsgMoreAfter);
  g.core.QuestState[kPassQuest] = 100;
  g.core.DeathCause = kVictory;
  g.core.InputState = kInputGameOver;
}

// True when a foe of the player's side stands in the player's sight.
bool FoesInSight(Game& g) {
  PointsState& ps = g.points;
  const PlayerData& p = g.player;
  const Integer r = p.LOS();
  // Each call narrows the result of the one before: the disk, its occupied cells, those in sight,
  // then the foes on them. The order matters, and the shared lists in g.points are overwritten, so
  // a caller must not expect their contents to survive.
  MakeDisk(g, p.X, p.Y, r);
  OccupiedPoints(g, ps.FilteredPoints, ps.PointList);
  PointsInSight(g, ps.FilteredPoints2, ps.FilteredPoints, p.X, p.Y, static_cast<Byte>(r));
  FoesOnPoints(g, ps.FoeIds, ps.FilteredPoints2, 1);
  return ps.FoeIds.UBound() > 0;
}

}  // namespace

bool IsTalkHandler(std::string_view Name) {
  const std::string key = text::Lower(text::Trim(Name));
  for (std::string_view n : kTalkHandlers)
    if (text::Lower(n) == key) return true;
  return false;
}

void EnterZone(Game& g, Byte ZoneIndex, Integer /*X*/, Integer /*Y*/) {
  auto& zones = g.world.Zones;
  if (zones.empty()) return;
  // Taken by reference, because the scripts retire a zone by writing its ZoneType.
  Zone& zone = zones[ZoneIndex < zones.size() ? ZoneIndex : 0];
  switch (zone.ZoneType) {
    case kZoneTombTrigger: SealTomb(g, zone); break;
    case kZoneCorpse: FindCorpse(g, zone); break;
    case kZoneGameEnd: EndTheGame(g); break;
    default: break;
  }
}

void TalkTo(Game& g, Integer X, Integer Y) {
  // Written before any check, so an attempt that finds nobody is recorded too.
  WriteDemoCell(g, kTalkRecord, X, Y);
  const Integer code = g.world.OnMap(X, Y) ? g.world.Cell(X, Y).Occupant : 0;
  // Code 165 means slot 5, while 160 and below stand unchanged. Negative codes, and multiples of
  // 160 that come out as 0, fail the range test below and count as nobody.
  const Integer slot = code > 160 ? code % 160 : code;
  const Monster* m = nullptr;
  if (slot >= 1 && slot <= kMonsterSlots) m = &g.combat.MonsterSlots[static_cast<std::size_t>(slot)];
  if (m == nullptr || m->Tip == 0) {
    ShowMessage(g, "Нет здесь никого!", 0);
    return;
  }
  const std::string handler = text::TrimRight(g.content.MonsterKinds[m->Tip].TalkHandler);
  // This name is not in the handler list, so it must be caught before the list check, which would
  // report it as a data error.
  if (text::Lower(handler) == "noans") {
    ShowMessage(g, "И молчание было тебе ответом.", 0);
    return;
  }
  // Only conversations may be started here: a kind naming any other member
  // (a timed event, say) is a data error, not a script to run.
  if (!IsTalkHandler(handler)) {
    ReportBug(g, "Нет обработчика разговора \"" + handler + "\"!");
    return;
  }
  if (g.ui.MsgField != nullptr) g.ui.MsgField->Clear();
  g.effects.Events.Call(handler, slot, 0, 0, 0);
}

void RestTurns(Game& g, Integer N) {
  g.player.MoveType = 0;
  // Passing time can end the game, so the state is tested before every slice.
  for (Integer i = 0; i < N && g.core.InputState != kInputGameOver; ++i) {
    // Looking comes before time passes, so with a foe already in sight the rest costs nothing.
    // Both ways out set MoveType back to 1.
    if (FoesInSight(g)) {
      ShowMessage(g, "Враги рядом!", kMsgNoLog);
      g.player.MoveType = 1;
      return;
    }
    PassTime(g, 1000);
  }
  g.player.MoveType = 1;
}

void LearnItemTruth(Game& g, ItemRecord& Item, Byte& Bits) {
  // All requested bits must be known for the refund. With Bits 3, Known 7 gives 7 & 3 = 3 and
  // returns the use, while Known 1 gives 1 and goes on to learn, leaving Known at 3.
  if ((Item.Known & Bits) == Bits) {
    ShowMessage(g, "Ты и так уже всё знаешь об этом предмете!", 0);
    ++g.core.UsesLeft;
    return;
  }
  // The title is built twice, here from the old knowledge and again after the update, so this
  // message must come before Known changes.
  ShowMessage(g, "Ты узнал, что " + ItemTitle(g, Item) + " -", 0);
  Item.Known = static_cast<Byte>(Item.Known | Bits);
  // The table is shared by all items of a kind, and the range test keeps an item of kind 0 or an
  // unknown kind from indexing it.
  if (Item.Kind >= 1 && Item.Kind <= kItemKindCount) {
    Byte& identified = g.items.ItemKindTable[static_cast<std::size_t>(Item.Kind)].Identified;
    if (identified == 2 || identified == 4) identified = 1;
  }
  ShowMessage(g, "это на самом деле " + ItemTitle(g, Item) + ".", 0);
}

}  // namespace mv
