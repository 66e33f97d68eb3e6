#include "checks.h"

namespace mv::validate {

void CheckLevelsNumbers(Validator&) {}

}  // namespace mv::validate
