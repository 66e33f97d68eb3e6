#include "ui/map_keys.h"

namespace mv {

void Field_KeyDown(Game&, Integer&, Integer&) {}

}  // namespace mv
