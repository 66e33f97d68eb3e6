/*
 * Carries out the calls the game's rules make on the main window, so that they can redraw or drive
 * the screen through the WindowLink interface alone. Nearly every override forwards at once to a
 * free function of the UI, passing the one Game the link was built for. The link keeps no window
 * state of its own: what it shows or changes lives in that Game.
 */
#include "ui/window_link.h"

#include "core/game.h"
#include "ui/console.h"
#include "ui/inventory_screen.h"
#include "ui/prompt.h"
#include "ui/skills_screen.h"
#include "ui/status_panel.h"
#include "ui/typed_answers.h"
#include "ui/view.h"

namespace mv {

namespace {

constexpr int kKeyEnter = 13;

class MainWindowLink final : public WindowLink {
 public:
  explicit MainWindowLink(Game& g) : g_(g) {}
  // The mv:: is needed: inside the class the plain name finds this member, which hides the free
  // function that takes the Game.
  void DrawView(Integer left, Integer top) override { mv::DrawView(g_, left, top); }
  void UpdateStatusBar() override { mv::UpdateStatusBar(g_); }
  void TypeAnswer(const std::string& text) override {
    // With no input field the text is dropped without an error.
    if (g_.ui.NumberInput != nullptr) g_.ui.NumberInput->SetText(text);
  }
  void EnterAnswer() override { NumberInputKeyDown(g_, kKeyEnter, 0); }
  // ---- answer list ----
  void ToggleChat() override { mv::ToggleChat(g_); }
  bool ChatShown() const override { return ChatListShown(g_); }
  void AddChatKeyword(const std::string& keyword) override { AddChatListKeyword(g_, keyword); }
  void SetChatTag(const std::string& tag) override { g_.ui.ChatListTag = tag; }
  void SetNumberInput(const std::string& text) override { SetNumberInputText(g_, text); }
  std::string NumberInputText() const override { return mv::NumberInputText(g_); }
  void ClearMessageField() override {
    if (g_.ui.MsgField != nullptr) g_.ui.MsgField->Clear();
  }
  void ShowInventory() override { ShowInvscreen(g_); }
  void HideInventory() override { HideInvscreen(g_); }
  bool InventoryVisible() const override { return InvscreenVisible(g_); }
  void InventoryViewPile(Integer StartAdr) override { ViewPile(g_, StartAdr); }
  void SetInventoryTitle(const std::string& text) override { SetInvscreenTitle(g_, text); }
  // ---- console ----
  bool ShowBookPage(Integer ItemP) override {
    // False tells the caller that there is no console panel and no page was opened.
    if (g_.ui.Con.Panel == nullptr) return false;
    con::OpenBookPage(g_, ItemP);
    return true;
  }
  void LayOutAbilityConsole() override { con::LayOutAbilities(g_); }
  // ---- prompt ----
  void PromptKey(Integer KeyCode, Integer Shift) override {
    // Taken in a replay as well, which ignores the keys it does not feed.
    const Integer synthetic = g_.core.SyntheticKey;
    // Set to -1 only while the handler runs; the earlier value is put back afterwards, so a key
    // already being fed around this call keeps its mark.
    g_.core.SyntheticKey = -1;
    direceiver_KeyDown(g_, KeyCode, Shift);
    g_.core.SyntheticKey = synthetic;
  }

  // ---- skills screen ----
  bool SkillsVisible() const override { return mv::SkillsVisible(g_); }
  void ShowSkills() override { mv::ShowSkills(g_); }
  void RefreshSkillsTalents() override { ListLearnableTalents(g_); }
  Integer SkillsTalentCount() const override { return TalentCount(g_); }
  void ChooseSkillsRow(Integer mode, Integer id) override { mv::ChooseSkillsRow(g_, mode, id); }
  void SkillsKey(Integer key) override { SkillsKeyDown(g_, key, 0); }

 private:
  // Not owned: the Game must outlive the link.
  Game& g_;
};

}  // namespace

std::unique_ptr<WindowLink> MakeMainWindowLink(Game& g) { return std::make_unique<MainWindowLink>(g); }

}  // namespace mv
