// morvolt_soak: see tests/soak/soak.h.
#include <iostream>
#include <string>
#include <vector>

#include "soak/soak.h"

// Passes on the arguments without the program's own name; argv[0] goes separately, as the soak's
// path.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return mv::soak::Run(args, argv[0], std::cout, std::cerr);
}
