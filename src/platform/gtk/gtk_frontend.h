#pragma once
// The GTK front end: the game's windows as real windows.  Only this folder and
// the program's main() see GTK.
#include <memory>

#include "platform/forms.h"

namespace mv::gtk {

class Frontend : public forms::Frontend {
 public:
  // Starts GTK; null when there is no display to open.
  static std::unique_ptr<Frontend> Create(int& argc, char**& argv);

  // The program's event loop: runs until `main` is closed (its close
  // handler agreed) or the program quits.  A close asked for during a nested
  // wait is acted on here, once every wait has unwound.
  virtual void Run(forms::Form& main) = 0;
};

}  // namespace mv::gtk
