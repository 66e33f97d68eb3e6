// A stand-in for morvolt-headless that fails in one way (STANDIN_FAULT),
// or "clean" not at all, so that the soak's own checks can be seen to catch
// it.  Otherwise it
// answers as the runner does: the summary with a digest.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[argc - 1] : ".";
  const std::string fault = STANDIN_FAULT;
  if (fault == "hang") {
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  if (fault == "exit1") return 1;
  if (fault == "asan")
    std::fprintf(stderr, "==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010\n");
  if (fault == "bug") {
    // The game's log is in Windows-1251: "BUG DETECTED!!!" is plain ASCII.
    std::ofstream(folder + "/Messages.log", std::ios::binary | std::ios::app) << "BUG DETECTED!!! stand-in\r\n";
  }
  // "drift": each folder's game its own (the digest names the folder);
  // "replay": watching a recording ends in another game.
  std::string digest = "0123456789abcdef";
  if (fault == "drift") digest = folder.substr(folder.find_last_of('/') + 1);
  for (int i = 1; i < argc; ++i)
    if (fault == "replay" && std::string(argv[i]) == "--replay") digest = "replayed";
  std::printf("Seed 1\nInputState 0\nPlayer 1,1 level 1,99\nSaved 0\nKeys 1\nMessages: \nDigest %s\n", digest.c_str());
  return 0;
}
