/*
 * Runs an archive entry name through a series of tests and returns the first fault found, or None
 * when it passes them all.
 */
#include "platform/file_names.h"

#include "platform/text.h"

namespace mv {
namespace {

// What the game folder holds of its own beside the unpacked files.
constexpr std::string_view kGameFolderOwn[] = {"Settings.ini", "Hiscore.dat", "Messages.log",
                                               "Data.mrv",     "Save",        "Demo"};

}  // namespace

EntryNameFault CheckEntryName(std::string_view name) {
  if (name.empty()) return EntryNameFault::Empty;
  if (name == "." || name == "..") return EntryNameFault::NotAFileName;
  for (char c : name) {
    // Unsigned, or UTF-8 bytes from 0x80 up could turn negative and count as control characters.
    const auto b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\') return EntryNameFault::FolderPart;
    if (b < 0x20 || b == 0x7F) return EntryNameFault::ControlCharacter;
  }
  // Whole names are compared: "save" is refused, "Save1" passes.
  for (std::string_view own : kGameFolderOwn) {
    if (text::EqualNoCase(name, own)) return EntryNameFault::GameFolderOwn;
  }
  return EntryNameFault::None;
}

}  // namespace mv
