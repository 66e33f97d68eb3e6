// mv-scenario: see support/scenario.h.
#include <iostream>
#include <string>
#include <vector>

#include "support/scenario.h"

// Passes the arguments after the program's name to Run and exits with its result.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return mv::scenario::Run(args, argv[0], std::cout, std::cerr);
}
