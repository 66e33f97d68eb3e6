#include "core/init_tables.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "combat/destroyer.h"
#include "content/cell_kinds.h"
#include "content/pile.h"
#include "content/records.h"
#include "core/game.h"

namespace mv {

namespace {

constexpr int kMonsterKindCount = 108;
constexpr int kUniqueCount = 52;
// Material lore learns more slowly than the other skills.
constexpr int kSkillMatLore = 22;
constexpr Integer kSkillBase = 1000;
constexpr Integer kMatLoreBase = 1500;
// A random material of level 1 to 15 until a level builder says otherwise.
constexpr Integer kStartMaterialCode = 115;
// No attribute raised yet.
constexpr Byte kNoAttributeRaised = 100;

static_assert(std::tuple_size_v<decltype(CoreState::AbilityOrder)> == kAbilityCount + 1);

void FillList(IdList& list, const std::vector<Integer>& values) {
  list.Reset();
  for (Integer v : values) list.Append(v);
}

void OrderAbilities(Game& g) {
  std::vector<std::int64_t> keys(kAbilityCount + 1, 0);
  for (int n = 1; n <= kAbilityCount; ++n) {
    const Ability& a = g.records.AbilityTable[static_cast<std::size_t>(n)];
    // Compared as the 16-bit number the table keeps it in.
    keys[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(a.Level + 40 * a.Kind);
  }
  const std::vector<Integer> order = OrderByKey(keys);
  g.core.AbilityOrder.fill(0);
  for (std::size_t i = 0; i < order.size(); ++i) g.core.AbilityOrder[i + 1] = order[i];
}

void OrderMonstersByXP(Game& g) {
  std::vector<std::int64_t> keys(kMonsterKindCount + 1, 0);
  for (int k = 1; k <= kMonsterKindCount; ++k) keys[static_cast<std::size_t>(k)] = g.content.MonsterKinds[k].XPValue;
  FillList(g.core.MonsterKindsByXP, OrderByKey(keys));

  std::vector<std::int64_t> ukeys(kUniqueCount + 1, 0);
  for (int u = 1; u <= kUniqueCount; ++u) ukeys[static_cast<std::size_t>(u)] = g.content.Uniques[u].XPValue;
  ukeys[kOrderedAs120Unique] = 120;
  FillList(g.core.UniquesByXP, OrderByKey(ukeys));
  auto& uniques = g.content.Uniques.uniques;
  if (uniques.size() > static_cast<std::size_t>(kOrderedAs120Unique)) uniques[kOrderedAs120Unique].XPValue = 0;
}

void EmptySharedLists(Game& g) {
  g.world.LevelMonTypes.Reset();
  g.world.LevelMonWeights.Reset();
  g.core.GlobalEvents.Reset();
  g.core.LevelEvents.Reset();
  g.points.FriendIds.Reset();
  g.points.FoeIds.Reset();
  g.core.MarkedItems.Reset();
  g.ui.RayPath.Reset();
  // The view's sprite lists have no placeholder: it walks them from the first entry.
  g.ui.SpriteLayer1.clear();
  g.ui.SpriteLayer2.clear();
  g.ui.EffectSprites.clear();
  g.core.CursorX = -1;
}

}  // namespace

std::vector<Integer> OrderByKey(std::span<const std::int64_t> keys) {
  std::vector<Integer> order;
  for (std::size_t n = 1; n < keys.size(); ++n) order.push_back(static_cast<Integer>(n));
  std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) {
    return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
  });
  return order;
}

bool InitTables(Game& g) {
  // 1. Statistics count every item property.
  g.core.FakeStatsMode = 0;
  // 2. Cell kinds.
  g.world.TerrainTable = DefaultTerrainKinds();
  g.world.FeatureTable = DefaultFeatureKinds();
  // 3. Skills, talents, materials.
  if (!ReadSkills(g) || !ReadTalents(g) || !ReadMaterials(g)) return false;
  // 4. The console over the map shows the ability list from now on.
  if (g.window) g.window->LayOutAbilityConsole();
  // 5-6. Abilities and their listing order.
  if (!ReadAbilities(g)) return false;
  OrderAbilities(g);
  // 7. The journal keys are kJournalKeys; the Corvin topic is open.
  g.core.QuestState[kCorvinQuest] = 3;
  // 8. EmptyAffix is a constant with its multipliers at 1.0.
  // 9. Blessing values.
  FillList(g.core.BlessingValues, {0, 1, 2});
  // 10. Shared lists and the look cursor.
  EmptySharedLists(g);
  // 11. The trap's attack object; the windows bind its reports.
  g.ui.Trap = std::make_unique<Destroyer>(g);
  g.ui.Trap->Weapons(1);
  // 12. Every monster slot knows its number.
  for (std::size_t i = 1; i < g.combat.MonsterSlots.size(); ++i) g.combat.MonsterSlots[i].Ind = static_cast<Integer>(i);
  // 13. Default material.
  g.world.DefaultMaterialCode = kStartMaterialCode;
  // 14. The affix file.
  if (!OpenAffixes(g)) {
    g.frontend.MessageBox("Нет файла Affixes.dat: игру не начать.", "Ошибка данных", forms::BoxButtons::Ok,
                          forms::BoxIcon::Error);
    return false;
  }
  // 15. The item stores.
  g.piles.FloorPiles.SetCapacity(kFloorCapacity);
  g.player.Pack.SetCapacity(kPackCapacity);
  // 16. Skills start untrained.
  for (int s = 1; s <= kSkillCount; ++s) {
    Skill& sk = g.records.SkillTable[static_cast<std::size_t>(s)];
    sk.Level = 0.0f;
    sk.Base = kSkillBase;
  }
  g.records.SkillTable[kSkillMatLore].Base = kMatLoreBase;
  g.core.LastRaisedAttribute = kNoAttributeRaised;
  // 17. Faction relations.
  if (!ReadRelations(g)) return false;
  // 18-19. Experience orders.
  OrderMonstersByXP(g);
  return true;
}

}  // namespace mv
