#pragma once
// What the game's rules need of the main window besides its controls: the
// map view and the status panel redrawn.  The window implements it and the
// game object holds it, so code below the windows never names them, and a
// test can count the redraws.
#include <string>

#include "platform/types.h"

namespace mv {

class WindowLink {
 public:
  virtual ~WindowLink() = default;
  // Redraws the view with (left, top) as its top-left cell.
  virtual void DrawView(Integer left, Integer top) = 0;
  // Rewrites the status panel from the player's current values.
  virtual void UpdateStatusBar() = 0;
  // A replay answers a typed question: the text goes into the typed-answer
  // box, and after a pause Enter is pressed in it.  A window without the box
  // ignores both.
  virtual void TypeAnswer(const std::string& /*text*/) {}
  virtual void EnterAnswer() {}

  // ---- answer list ----
  // The keywords a conversation offers under its label "Что ответить?".
  // ToggleChat shows the list emptied, or hides it; either way its Tag goes
  // back to "0" (a click closes the list; "1" keeps it open).
  virtual void ToggleChat() {}
  virtual bool ChatShown() const { return false; }
  virtual void AddChatKeyword(const std::string& /*keyword*/) {}
  virtual void SetChatTag(const std::string& /*tag*/) {}
  // The typed-answer box's text, set before a question and read after it.
  virtual void SetNumberInput(const std::string& /*text*/) {}
  virtual std::string NumberInputText() const { return {}; }
  // Empties the message field.
  virtual void ClearMessageField() {}

  // ---- The inventory window (loaded on first use) ----
  // Shows it modeless over the disabled main window, which gives it the keys.
  virtual void ShowInventory() {}
  // Puts it away: the main window enabled again and its map focused.
  virtual void HideInventory() {}
  virtual bool InventoryVisible() const { return false; }
  // Lists the viewed pile from pile slot StartAdr (or the equipment) and
  // refreshes the item panel.
  virtual void InventoryViewPile(Integer /*StartAdr*/) {}
  // The line over the list: the opener's prompt, or a refusal.
  virtual void SetInventoryTitle(const std::string& /*text*/) {}

  // ---- The table console over the map ----
  // A spell book's page for the book in pack slot ItemP (0: for learning),
  // whose kind is in WorkKind; false while the window has no console.  The
  // message field is emptied first: the caller prints its help lines after.
  virtual bool ShowBookPage(Integer /*ItemP*/) { return false; }
  // Every game start lays the console out for the ability list.
  virtual void LayOutAbilityConsole() {}

  // ---- The direction and target prompt ----
  // A key (combined code and modifier mask) handed to the prompt's key
  // handler as if pressed there, a replay's included: the aimed shot
  // confirms its target with Enter this way.
  virtual void PromptKey(Integer /*KeyCode*/, Integer /*Shift*/) {}

  // ---- The skills and talents screen (loaded on first use) ----
  virtual bool SkillsVisible() const { return false; }
  // Shows it; its activation draws both lists afresh.
  virtual void ShowSkills() {}
  // Rebuilds its talent list from the character as it stands.
  virtual void RefreshSkillsTalents() {}
  // The number of positions in its talent list.
  virtual Integer SkillsTalentCount() const { return 0; }
  // Gives the keys to list `mode` (0 skills, 1 talents) and selects its row
  // `id` (a skill number, or a position in the talent list).
  virtual void ChooseSkillsRow(Integer /*mode*/, Integer /*id*/) {}
  // A key to its key handler.
  virtual void SkillsKey(Integer /*key*/) {}
};

}  // namespace mv
