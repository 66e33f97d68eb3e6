#include "checks.h"

namespace mv::validate {

void CheckRegionsNumbers(Validator&) {}

}  // namespace mv::validate
