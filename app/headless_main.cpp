// morvolt-headless: the game on the headless front end, played from a key
// script; see src/ui/headless_run.h and the README for its command line.
#include <iostream>
#include <string>
#include <vector>

#include "ui/headless_run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return mv::runner::Run(args, argv[0], std::cout, std::cerr);
}
