// mv-validate: checks the compiled content and reports every fault as
// "source-file:line: what is wrong"; any fault fails the build.
//
//   mv-validate <content-folder> <handlers.tsv> <strings.tsv> [<stamp>]
//
// The stamp file is written when all is well, so the build knows the check
// was made.
#include <exception>
#include <fstream>
#include <iostream>

#include "checks.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: mv-validate <content-folder> <handlers.tsv> <strings.tsv> [<stamp>]\n";
    return 2;
  }
  mv::validate::Validator v({argv[1], argv[2], argv[3]});
  try {
    mv::validate::RunAllChecks(v);
  } catch (const std::exception& e) {
    // A check that trips over content it did not expect is a fault too.
    std::cerr << argv[1] << ": a check stopped: " << e.what() << "\n";
    return 1;
  }
  for (const std::string& e : v.Errors()) std::cerr << e << "\n";
  if (!v.Errors().empty()) {
    std::cerr << v.Errors().size() << " fault(s) in the content\n";
    return 1;
  }
  if (argc == 5) {
    std::ofstream stamp(argv[4], std::ios::trunc);
    stamp << "content checked\n";
    if (!stamp) {
      std::cerr << argv[4] << ": cannot write the stamp\n";
      return 1;
    }
  }
  return 0;
}
