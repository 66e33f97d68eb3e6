#include "ui/resource_pictures.h"

#include "core/game.h"

namespace mv {

const Surface& ResourcePicture(Game& /*g*/, int /*id*/) {
  static const Surface none;
  return none;
}

}  // namespace mv
