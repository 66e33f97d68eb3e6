#include "ui/floor_actions.h"

namespace mv {

void SomeActions(Game&, Integer) {}

}  // namespace mv
