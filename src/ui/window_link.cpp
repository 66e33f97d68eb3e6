#include "ui/window_link.h"

#include "ui/status_panel.h"
#include "ui/view.h"

namespace mv {

namespace {

class MainWindowLink final : public WindowLink {
 public:
  explicit MainWindowLink(Game& g) : g_(g) {}
  void DrawView(Integer left, Integer top) override { mv::DrawView(g_, left, top); }
  void UpdateStatusBar() override { mv::UpdateStatusBar(g_); }

 private:
  Game& g_;
};

}  // namespace

std::unique_ptr<WindowLink> MakeMainWindowLink(Game& g) { return std::make_unique<MainWindowLink>(g); }

}  // namespace mv
