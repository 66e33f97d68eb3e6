#include "ui/prompt.h"

namespace mv {

void direceiver_KeyDown(Game&, Integer&, Integer&) {}

}  // namespace mv
