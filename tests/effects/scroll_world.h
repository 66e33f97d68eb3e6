/*
 * Sets up a game in which a scroll's handler can be run by name. A test gives a kind its handler
 * with Kind, puts a record from Item into g.items.CurItem and runs Call, which goes straight to
 * the handler table, past the reading verb. Stow and Choose prepare a run through that verb
 * instead, by selecting a pack slot. What the inventory was told meanwhile collects in
 * window->calls.
 */
#pragma once
// The world of the scroll tests: the map-actions level with a pack, a window
// that notes what the inventory was told, the scroll effects registered, and
// helpers to read a scroll of a given blessing at a given reading level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/inventory_open.h"
#include "core/items.h"
#include "effects/item_ops.h"
#include "support/furnished_level.h"
#include "support/own_window.h"
#include "world/map_actions.h"

namespace mv::test {

inline constexpr int kSkillReading = 20;

class InventoryNotes final : public WindowLink {
 public:
  void DrawView(Integer, Integer) override {}
  void UpdateStatusBar() override {}
  void ShowInventory() override { calls.push_back("show"); }
  void InventoryViewPile(Integer StartAdr) override { calls.push_back("view " + std::to_string(StartAdr)); }
  void SetInventoryTitle(const std::string& text) override { calls.push_back("title " + text); }
  std::vector<std::string> calls;
};

struct ScrollWorld : MapWorld {
  InventoryNotes* window = nullptr;

  ScrollWorld() {
    g.ui.GameRunning = 1;
    p.Pack.SetCapacity(kPackCapacity);
    window = UseOwnWindow<InventoryNotes>(g);
    // The fresh table drops the handlers registered so far but keeps the OnUnknown callback, so a
    // missing name is still reported. The swap must come before RegisterScrollEffects, or it would
    // discard those handlers too.
    OpTypeCtrl fresh;
    fresh.OnUnknown = g.effects.Ops.OnUnknown;
    g.effects.Ops = std::move(fresh);
    RegisterScrollEffects(g);
    Skill& reading = g.records.SkillTable[kSkillReading];
    reading.Name = "Чтение";
    reading.Cap = 50;
    g.core.QuietProgress = 1;
  }

  ItemKind& Kind(Integer k, Byte cls, const char* name, Integer weight = 1, const char* handler = "") {
    ItemKind& kind = g.items.ItemKindTable[static_cast<std::size_t>(k)];
    kind.ItemClass = cls;
    kind.Name1 = kind.Name5 = kind.Name2 = name;
    kind.UnidName1 = kind.UnidName5 = kind.UnidName2 = name;
    kind.Weight = weight;
    // Pads the name with blanks to 12 characters: "rCRM" gets 8. A name longer than 12 would wrap
    // the unsigned subtraction and make the string constructor throw.
    kind.UseHandler = std::string(handler) + std::string(12 - std::string(handler).size(), ' ');
    return kind;
  }
  void EmptyPack() {
    p.Pack.Clear();
    p.Pack.SetCapacity(kPackCapacity);
  }
  void ReadingLevel(Single L) { g.records.SkillTable[kSkillReading].Level = L; }
  bool Marked(Integer kind) const { return g.items.Kind(kind).Identified == 1; }

  static ItemRecord Item(Integer kind, Byte blessing = kUncursed, Long count = 1, Byte known = 0) {
    ItemRecord it = PlainItem(kind, count);
    it.Blessing = blessing;
    it.Known = known;
    return it;
  }
  Integer Stow(const ItemRecord& it) {
    const Integer slot = p.Pack.AddItem(g, it, kMainPile);
    EXPECT_NE(slot, 0);
    return slot;
  }
  // The inventory window's choice of a pack slot, as its Enter leaves it.
  void Choose(Integer slot) {
    g.core.ViewedPile = &p.Pack;
    g.core.InvMode = kInvPack;
    g.core.SelectedRow = 2;
    g.core.InvRowItems[2] = slot;
    g.items.CurItem = p.Pack.Slot(slot);
  }
  void ChooseWorn(int equipSlot) {
    g.core.InvMode = kInvEquipment;
    g.core.SelectedRow = static_cast<Integer>(equipSlot);
    g.items.CurItem = p.GetEquip(equipSlot);
  }
  // A failed ASSERT_TRUE leaves only this helper, so the calling test runs on to its own checks.
  void Call(const char* member, Byte MMM = 0) { ASSERT_TRUE(g.effects.Ops.Call(member, MMM)); }
};

}  // namespace mv::test
