#include "ui/inventory_screen.h"

#include "core/game.h"
#include "ui/item_info.h"

namespace mv {

namespace {

// Rows on the left, the item panel on the right.
constexpr int kRowTop = 92, kRowPitch = 34, kPanelLeft = 470;

forms::Label& AddLabel(forms::Form& f, forms::Rect r, const std::string& text = {}) {
  forms::Label& l = f.AddLabel(r);
  l.SetCaption(text);
  return l;
}

}  // namespace

InvscreenForm& LoadInvscreen(Game& g) {
  if (g.ui.Invscreen) return *g.ui.Invscreen;
  auto s = std::make_shared<InvscreenForm>();
  s->Form = g.frontend.CreateForm({160, 40, kPanelLeft + 330, kRowTop + 15 * kRowPitch + 12});
  forms::Form& f = *s->Form;
  f.SetCaption(kInvscreenCaption);
  s->LblClassName = &AddLabel(f, {8, 6, 452, 42}, kInvscreenCaption);
  for (int c = 0; c < 10; ++c) s->FilterPict[static_cast<std::size_t>(c)] = &f.AddPictureBox({8 + c * 36, 54, 32, 32});
  for (int i = 1; i <= 15; ++i) {
    const int y = kRowTop + (i - 1) * kRowPitch;
    const auto k = static_cast<std::size_t>(i);
    s->ItemPicture[k] = &f.AddPictureBox({8, y, 32, 32});
    s->EqLabel[k] = &AddLabel(f, {44, y + 8, 104, 18});
    s->ItemSlot[k] = &AddLabel(f, {150, y + 8, 250, 18});
    s->Weight[k] = &AddLabel(f, {404, y + 8, 56, 18});
  }
  const int x = kPanelLeft;
  s->ItemLabel = &AddLabel(f, {x, 8, 320, 40});
  s->WeightLabel = &AddLabel(f, {x, 54, 110, 18}, "Масса");
  s->WeightText = &AddLabel(f, {x + 114, 54, 200, 18});
  s->DmgLabel = &AddLabel(f, {x, 78, 110, 18}, "Повреждение");
  for (int i = 0; i < 4; ++i) {
    const auto k = static_cast<std::size_t>(i);
    s->DmgImg[k] = &f.AddPictureBox({x + 114, 78 + i * 22, 16, 16});
    s->DmgText[k] = &AddLabel(f, {x + 134, 78 + i * 22, 180, 18});
  }
  s->SpeedLabel = &AddLabel(f, {x, 170, 110, 18}, "Скорость атаки");
  s->SpeedText = &AddLabel(f, {x + 114, 170, 200, 18});
  s->ACLabel = &AddLabel(f, {x, 194, 110, 18}, "Броня");
  for (int i = 1; i <= 3; ++i) {
    const auto k = static_cast<std::size_t>(i);
    s->ACImg[k] = &f.AddPictureBox({x + 114 + (i - 1) * 64, 194, 16, 16});
    s->ACText[k] = &AddLabel(f, {x + 134 + (i - 1) * 64, 194, 40, 18});
  }
  s->EVLabel = &AddLabel(f, {x, 218, 110, 18}, "Уклонение");
  s->EVText = &AddLabel(f, {x + 114, 218, 200, 18});
  s->ToHitLabel = &AddLabel(f, {x, 242, 110, 18}, "Точность");
  s->ToHitText = &AddLabel(f, {x + 114, 242, 200, 18});
  s->Features = &f.AddRichText({x, 270, 320, kRowTop + 15 * kRowPitch - 270});
  g.ui.Invscreen = s;
  return *s;
}

void ShowInvscreen(Game& g) {
  InvscreenForm& s = LoadInvscreen(g);
  s.Form->Show();
  if (g.ui.Main) g.ui.Main->SetEnabled(false);
  g.ui.ActiveWindow = kWindowInventory;
}

void HideInvscreen(Game& g) {
  if (!g.ui.Invscreen) return;
  g.ui.Invscreen->Form->Hide();
  if (g.ui.Main) g.ui.Main->SetEnabled(true);
  g.ui.ActiveWindow = kWindowMap;
  if (g.ui.Field != nullptr) g.ui.Field->Focus();
}

bool InvscreenVisible(const Game& g) { return g.ui.Invscreen && g.ui.Invscreen->Form->Visible(); }

void ViewPile(Game& g, Integer StartAdr) { g.core.InvPileStart = StartAdr; }

void SetInvscreenTitle(Game& g, const std::string& text) { LoadInvscreen(g).LblClassName->SetCaption(text); }

void InvscreenKeyDown(Game& /*g*/, int /*KeyCode*/, int /*Shift*/) {}

void UnloadInvscreen(Game& g) { g.ui.Invscreen.reset(); }

}  // namespace mv
