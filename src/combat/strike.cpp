#include "combat/destroyer.h"

#include "core/game.h"

namespace mv {

void Destroyer::Strike(Integer i, Long Fl) {
  (void)i;
  (void)Fl;
}

}  // namespace mv
