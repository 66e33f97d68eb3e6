#pragma once
// What the monster checks share: the compiled monster content read once
// (kinds, uniques, the item kinds they carry, the affix lists, the fractions'
// relations and the monster sheet), and the facts the game's scripts fix
// about particular kinds and uniques.
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "combat/monster_kind.h"
#include "content/item_kinds.h"
#include "content/records.h"
#include "platform/surface.h"
#include "validator.h"

namespace mv::validate {

inline constexpr const char* kMonstersDat = "Monsters.dat";
inline constexpr const char* kUniquesDat = "Uniks.dat";
inline constexpr const char* kMonInfoDat = "MonInfo.dat";
inline constexpr const char* kMonsterSheet = "Monsters.bmp";

// RelationTable (1..10, 1..10) and AltFractionTable (1..10) as Texts.dat
// gives them.
struct Relations {
  std::array<std::array<int, kFactionCount + 1>, kFactionCount + 1> r{};
  std::array<int, kFactionCount + 1> alt{};
  bool HostileToPlayer(int f) const { return f >= 1 && f <= kFactionCount && r[f][1] <= 2; }
  bool Hostile(int a, int b) const {
    return a >= 1 && a <= kFactionCount && b >= 1 && b <= kFactionCount && r[a][b] <= 2;
  }
};

struct MonsterContent {
  const RecordFile* kindsFile = nullptr;
  const RecordFile* uniquesFile = nullptr;
  std::vector<MonsterKind> kinds;    // 1..108 when kindsFile, element 0 unused
  std::vector<UniqueKind> uniques;   // 1..52 when uniquesFile
  std::vector<ItemKind> items;       // 1..283 when Items.dat is built
  int prefixes = -1, suffixes = -1;  // the affix lists' lengths; -1: no Affixes.dat
  std::optional<Relations> relations;
  std::optional<Surface> sheet;
  const TextFile* texts = nullptr;

  bool HasKinds() const { return kindsFile != nullptr; }
  bool HasUniques() const { return uniquesFile != nullptr; }
  bool HasItems() const { return !items.empty(); }
  const MonsterKind& Kind(int n) const { return kinds[static_cast<std::size_t>(n)]; }
  const UniqueKind& Unique(int n) const { return uniques[static_cast<std::size_t>(n)]; }
  const ItemKind& Item(int n) const { return items[static_cast<std::size_t>(n)]; }
  Location KindAt(int n) const { return kindsFile->Where(static_cast<std::size_t>(n)); }
  Location UniqueAt(int n) const { return uniquesFile->Where(static_cast<std::size_t>(n)); }
  // The base kind of a unique, when both files are there and it is in range.
  const MonsterKind* BaseOf(int u) const;
  // The kinds no random choice, group, summons or link may bring: the
  // script alone places them.
  std::set<int> scripted;
};

// ---- Facts the scripts fix ----

// The uniques a level builder or a story scene places by number.  They are
// never drawn by the random choice, so they stand above its levels.
inline constexpr int kPlacedUniques[] = {15, 16, 17, 18, 19, 20, 21, 25, 29, 33, 35, 36, 37, 38, 43};
// The goblin chief: the one placed unique that may bring a group.
inline constexpr int kChiefUnique = 25;
// The people of the village and the town: their kinds are made for them.
inline constexpr int kPersonUniques[] = {15, 17, 18, 19, 20, 21, 33, 36, 37, 38};
// Kinds only a script makes.
inline constexpr int kScriptedKinds[] = {18, 27, 32, 33, 63, 81, 107};
// A scripted kind's level: above every monster level a random choice asks for.
inline constexpr int kScriptedLevel = 200;
inline constexpr int kRandomUniqueTopLevel = 7;

// The four forms of a story name.
struct StoryName {
  const char* forms[4];
};

// One line of the facts about a kind, or about a unique and its base kind.
struct KindTalk {
  int kind;
  const char* handler;
};
inline constexpr KindTalk kKindTalk[] = {{8, "Chukcha"}, {9, "Chukcha"},  {24, "Chukcha"}, {41, "Gobagoba"},
                                         {36, "Kvaa"},   {27, "Muzhik"},  {32, "Ohotnik"}, {33, "Lekar"}};

// The village's speakers, told apart by their conversation: the handler of
// the base kind, the kind's name as the elder says it ("" for any), the
// unique's own name.
struct VillageSpeaker {
  const char* handler;
  const char* kindName;
  StoryName name;
};
inline constexpr VillageSpeaker kVillageSpeakers[] = {
    {"Shopkeeper", "торговец", {{"Тазар", "Тазара", "Тазару", "Тазаром"}}},
    {"Starosta", "", {{"Браннус", "Браннуса", "Браннусу", "Браннусом"}}},
    {"Lekar", "лекарь", {{"Дарон", "Дарона", "Дарону", "Дароном"}}},
    {"Ohotnik", "охотник", {{"Каргуд", "Каргуда", "Каргуду", "Каргудом"}}},
    {"Fermer", "фермер", {{"Негиф", "Негифа", "Негифу", "Негифом"}}},
    {"Dedok", "", {{"Чупакабра", "Чупакабру", "Чупакабре", "Чупакаброй"}}},
};
inline constexpr int kVillageUniques[] = {15, 17, 19, 20, 21, 33};
// The town's: the trader by the shop first, then the three others.
inline constexpr int kTownUniques[] = {18, 36, 37, 38};
inline constexpr const char* kTownHandlers[] = {"Shopkeeper", "Priest", "Wayfarer", "Balbes"};

struct NamedUnique {
  int unique;
  StoryName name;
};
inline constexpr NamedUnique kNamedUniques[] = {
    {16, {{"Чазор", "Чазора", "Чазору", "Чазором"}}},
    {17, {{"Тазар", "Тазара", "Тазару", "Тазаром"}}},
    {20, {{"Каргуд", "Каргуда", "Каргуду", "Каргудом"}}},
    {21, {{"Дарон", "Дарона", "Дарону", "Дароном"}}},
    {29, {{"Аракус", "Аракуса", "Аракусу", "Аракусом"}}},
    {38, {{"Кычкыдум", "Кычкыдума", "Кычкыдуму", "Кычкыдумом"}}},
    {43, {{"Джозеф Корвин", "Джозефа Корвина", "Джозефу Корвину", "Джозефом Корвиным"}}},
};

// Reads what exists of the monster content.
MonsterContent ReadMonsterContent(Validator& v);

// The checks, by concern (monsters_checks.cpp, monsters_gear.cpp,
// uniques_checks.cpp).
void CheckKinds(Validator& v, const MonsterContent& c);
void CheckUniques(Validator& v, const MonsterContent& c);
void CheckMonInfo(Validator& v, bool required);

// The attack rules, for a kind's attacks and a unique's special attack;
// `gear` is the kind whose slots 13 and 14 hold what a shot fires.
void CheckAttack(Validator& v, const MonsterContent& c, const Location& at, const std::string& who,
                 const MonsterAttack& a, const MonsterKind& gear);
// An on-hit effect id a strike knows (0: none).
bool IsOnHitId(int id);
// The equipment of a kind, and a unique's items.
void CheckKindGear(Validator& v, const MonsterContent& c, int kind);
void CheckUniqueItems(Validator& v, const MonsterContent& c, int unique);
// The slot a unique's item of that item kind goes into.
int UniqueItemSlot(const ItemKind& k);

// Shared by the checks of fixed goods: whether the game would put the affix
// record on an item of kind k (its level aside: the slot mask, a shield by
// the shield bit of the skill mask, and the skill mask of weapons and
// ammunition), and affix n of the list at record `first`, none past the
// list's end (its first record of level 0).
bool AffixFits(const std::string& record, const ItemKind& k);
const std::string* AffixRecord(const RecordFile& f, std::size_t first, int n);

// The item kinds an entry may give: its fixed kind, or every kind its random
// choice may draw (from LevelMin up, since the choice sometimes reaches
// above the window); `inWindow` gets those within the window.
std::vector<int> EntryKinds(const MonsterContent& c, const GearEntry& e, std::vector<int>* inWindow = nullptr);
// The talk handlers of the handler list and the kinds that carry them
// (talk_checks.cpp).
void CheckTalkCarriers(Validator& v, const MonsterContent& c);
// A picture of the monster sheet: even, off the player's tiles, drawn.
void CheckPicture(Validator& v, const MonsterContent& c, const Location& at, const std::string& what, int tile);

}  // namespace mv::validate
