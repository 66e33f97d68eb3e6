/*
 * Keeps a recording in two matching copies, the bytes held in CoreState and the file on disk.
 * OpenDemoFile stores a header built by one of the two header functions, after which records pass
 * through WriteDemoCommand, to the channel first and the file second. A record that cannot be
 * written or taken back on disk ends in StopRecording, which closes the file and sets DemoMode to
 * 0. ReadDemoHeader goes the other way and also gives the offset where the records start.
 */
#include "core/demo_file.h"

#include <cmath>
#include <filesystem>

#include "core/game.h"
#include "platform/binio.h"

namespace mv {

namespace {

constexpr double kSeedRange = 323405346.0;

std::string AsText(std::span<const Byte> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<Byte> AsBytes(const std::string& s) {
  const auto* p = reinterpret_cast<const Byte*>(s.data());
  return std::vector<Byte>(p, p + s.size());
}

// The recording cannot be kept: the player is told, the game goes on
// unrecorded.
void StopRecording(Game& g) {
  // Copied before CloseDemoFile clears it, since the message names the file.
  const std::string file = g.core.DemoFile;
  CloseDemoFile(g);
  g.core.DemoMode = 0;
  g.frontend.MessageBox("Не удалось дописать демку «" + file + "»: запись остановлена, игра продолжается.", "Демка",
                        forms::BoxButtons::Ok, forms::BoxIcon::Warning);
}

}  // namespace

void WriteDemoCommand(Game& g, std::span<const Byte> record) {
  CoreState& c = g.core;
  if (c.DemoMode != 1) return;
  c.DemoChannel.insert(c.DemoChannel.end(), record.begin(), record.end());
  // With no file open the record stays in the channel alone.
  if (!c.DemoFile.empty() && !g.folder.Append(c.DemoFile, AsText(record))) StopRecording(g);
}

void WriteDemoCommand(Game& g, const std::string& record) {
  const auto* p = reinterpret_cast<const Byte*>(record.data());
  WriteDemoCommand(g, std::span<const Byte>(p, record.size()));
}

void WriteDemoCell(Game& g, Byte code, Integer x, Integer y) {
  // Cells of a level are 0..255 on both axes.
  const Byte bytes[3] = {code, static_cast<Byte>(x), static_cast<Byte>(y)};
  WriteDemoCommand(g, std::span<const Byte>(bytes, 3));
}

void UnwriteDemoCommand(Game& g, std::size_t n) {
  CoreState& c = g.core;
  // Asking for more than the channel holds empties it; without the minimum the unsigned
  // subtraction would wrap to a huge size.
  c.DemoChannel.resize(c.DemoChannel.size() - std::min(n, c.DemoChannel.size()));
  if (c.DemoFile.empty()) return;
  // The file is rebuilt from the header and the shortened channel, so both must match what was
  // written.
  std::string whole = AsText(c.DemoHeader) + AsText(c.DemoChannel);
  if (!g.folder.WriteAtomic(c.DemoFile, whole)) StopRecording(g);
}

std::string DemoFilePath(std::string_view name) {
  return (std::filesystem::path("Demo") / (std::string(name) + ".uho")).generic_string();
}

Long DrawDemoSeed(Game& g) {
  const Long seed = static_cast<Long>(std::floor(static_cast<double>(g.rng.Rnd()) * kSeedRange));
  // Play must start from the generator state the stored seed gives; a draw of 0.5 yields
  // 161702673.
  g.rng.Seed(seed);
  return seed;
}

std::vector<Byte> NewGameHeader(std::string_view name, Byte gender, Byte race, Byte cls, Byte weapon, Byte missile,
                                Long seed) {
  BinWriter w;
  w.WriteByte(kDemoNewGame);
  w.WriteString(name, kDemoNameWidth);
  // ReadDemoHeader takes these five back in the same order; 1 + 20 + 5 + 4 bytes make
  // kNewGameHeaderSize.
  for (Byte b : {gender, race, cls, weapon, missile}) w.WriteByte(b);
  w.WriteLong(seed);
  return AsBytes(w.Take());
}

std::vector<Byte> SavedGameHeader(std::string_view name, Long seed) {
  BinWriter w;
  w.WriteByte(kDemoSavedGame);
  w.WriteString(name, kDemoNameWidth);
  w.WriteLong(seed);
  return AsBytes(w.Take());
}

bool OpenDemoFile(Game& g, std::string_view name, std::vector<Byte> header) {
  CloseDemoFile(g);
  const std::string path = DemoFilePath(name);
  if (!g.folder.MakeFolder("Demo") || !g.folder.Delete(path) || !g.folder.WriteAtomic(path, AsText(header)))
    return false;
  // Set only once the header is on disk, so a failure leaves DemoFile empty and the old channel
  // untouched.
  g.core.DemoFile = path;
  g.core.DemoHeader = std::move(header);
  g.core.DemoChannel.clear();
  return true;
}

void CloseDemoFile(Game& g) {
  g.core.DemoFile.clear();
  g.core.DemoHeader.clear();
}

std::optional<DemoHeaderData> ReadDemoHeader(std::string_view bytes) {
  BinReader r(bytes);
  DemoHeaderData h;
  h.Kind = r.ReadByte();
  if (!r.Ok() || (h.Kind != kDemoNewGame && h.Kind != kDemoSavedGame)) return std::nullopt;
  h.Name = r.ReadStringTrimmed(kDemoNameWidth);
  if (h.Kind == kDemoNewGame) {
    h.Gender = r.ReadByte();
    h.Race = r.ReadByte();
    h.Class = r.ReadByte();
    h.Weapon = r.ReadByte();
    h.Missile = r.ReadByte();
  }
  h.Seed = r.ReadLong();
  if (!r.Ok()) return std::nullopt;
  h.Size = r.Tell();
  return h;
}

}  // namespace mv
