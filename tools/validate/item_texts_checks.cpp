// The texts the item panel names an item's properties by: every slaying
// bonus of an item kind or an affix needs its creature class's name (string
// 350 + class), every on-hit effect its infinitive (string 900 + code).  A
// missing one would leave a line reading "+2 повреждений против " or
// "Шанс 8% " with nothing after it.
#include <cstdint>
#include <cstring>
#include <string>

#include "checks.h"
#include "content/item_kinds.h"
#include "platform/text.h"

namespace mv::validate {
namespace {

constexpr const char* kItems = "Items.dat";
constexpr const char* kAffixes = "Affixes.dat";
constexpr std::size_t kAffixRecord = 117;
constexpr int kCreatureClassNames = 350;
constexpr int kHitEffectNames = 900;
constexpr int kLastHitEffect = 25;

// Where an affix record keeps its two slaying bonuses and its on-hit effect.
constexpr std::size_t kAffixSpecCode[] = {93, 94};
constexpr std::size_t kAffixSpecValue[] = {95, 99};
constexpr std::size_t kAffixSpecAdd[] = {103, 105};
constexpr std::size_t kAffixHitEffect = 107;

std::uint32_t UnsignedAt(const std::string& r, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(r[at + static_cast<std::size_t>(i)]);
  return v;
}

float SingleAt(const std::string& r, std::size_t at) {
  const std::uint32_t bits = UnsignedAt(r, at, 4);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void NeedText(Validator& v, const Location& where, const std::string& who, const char* what, int code, int id) {
  if (!text::Trim(v.String(id)).empty()) return;
  v.Error(where, who + ": " + what + " " + std::to_string(code) + " has no text: string " + std::to_string(id) +
                     " is missing");
}

// An entry whose multiplier and addition are both 0 is empty: its class is
// never shown.
void CheckBane(Validator& v, const Location& where, const std::string& who, int code, float mult, int add) {
  if (mult == 0.0f && add == 0) return;
  NeedText(v, where, who, "the slaying bonus against creature class", code, kCreatureClassNames + code);
}

// Codes past the last effect a strike knows would name whatever string
// follows the infinitives.
void CheckHitEffect(Validator& v, const Location& where, const std::string& who, int code) {
  if (code <= 0) return;
  if (code > kLastHitEffect) {
    v.Error(where, who + ": the on-hit effect " + std::to_string(code) + " is none a strike knows (1.." +
                       std::to_string(kLastHitEffect) + ")");
    return;
  }
  NeedText(v, where, who, "the on-hit effect", code, kHitEffectNames + code);
}

}  // namespace

void CheckItemTexts(Validator& v) {
  if (const RecordFile* items = v.Records(kItems, kItemKindRecordSize)) {
    for (std::size_t n = 1; n <= items->Count(); ++n) {
      const ItemKind k = DecodeItemKind(items->Record(n));
      const std::string who = "kind " + std::to_string(n);
      for (std::size_t e = 1; e < k.SpecCode.size(); ++e)
        CheckBane(v, items->Where(n), who, k.SpecCode[e], k.SpecValue[e], k.SpecAdd[e]);
      CheckHitEffect(v, items->Where(n), who, k.HitEffect);
    }
  }
  if (const RecordFile* affixes = v.Records(kAffixes, kAffixRecord)) {
    for (std::size_t n = 1; n <= affixes->Count(); ++n) {
      const std::string& r = affixes->Record(n);
      const std::string who = "affix record " + std::to_string(n);
      for (std::size_t j = 0; j < 2; ++j) {
        const auto add = static_cast<std::int16_t>(UnsignedAt(r, kAffixSpecAdd[j], 2));
        CheckBane(v, affixes->Where(n), who, static_cast<unsigned char>(r[kAffixSpecCode[j]]),
                  SingleAt(r, kAffixSpecValue[j]), add);
      }
      CheckHitEffect(v, affixes->Where(n), who, static_cast<unsigned char>(r[kAffixHitEffect]));
    }
  }
}

}  // namespace mv::validate
