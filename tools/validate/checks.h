#pragma once
// The content checks mv-validate runs.  Each reports its faults through the
// validator; none stops the others.
#include "validator.h"

namespace mv::validate {

// Every text file: no section header given twice (the game finds only the
// first, so the second section is dead).
void CheckDuplicateSections(Validator& v, const TextFile& file);
// Texts.dat holds every section the game looks for at its start: SKILLS,
// TALENTS, ABILITIES, RELATIONS, and a section for each class and race,
// named by the string table's class names (101..106) and race names
// (121..125).
void CheckRequiredSections(Validator& v);
// The skill names fit the 24 characters the character dump gives them.
void CheckSkillNameWidths(Validator& v);

// The record checks of Texts.dat (texts_checks.cpp).
void CheckTexts(Validator& v);

// What the ability records mean to the driver and the members: the member
// each number reaches, its target mode, spells and techniques, and the
// spells the books list (abilities_checks.cpp).
void CheckAbilityMembers(Validator& v);

// The item kinds of Items.dat and their pictures (items_checks.cpp).
void CheckItems(Validator& v);

// The affix lists of Affixes.dat (affixes_checks.cpp).
void CheckAffixes(Validator& v);

// The texts the item panel names slaying bonuses and on-hit effects by, for
// every item kind and affix that has one (item_texts_checks.cpp).
void CheckItemTexts(Validator& v);

// The monster content: Monsters.dat, Uniks.dat, the unique name sections
// of Texts.dat, MonInfo.dat and the monster sheet (monsters_checks.cpp and
// the files beside it).  Checks what is built; with `required`, a missing
// Monsters.dat, Uniks.dat or MonInfo.dat is a fault too.
void CheckMonsters(Validator& v, bool required);

// Whether the build insists on the monster content.  Off while its sources
// are still being written (the build then checks whatever of it exists);
// switch it on once data/monsters/, data/uniques.toml, data/moninfo/ and the
// unique name sections have landed.
inline constexpr bool kRequireMonsterContent = true;

// The room pieces of LevelGen.dat (levelgen_checks.cpp): the game's own
// reader accepts the file, every "+" stands on a piece's outer edge beside
// its floor, the legends put down only features without parameters.
void CheckLevelGen(Validator& v);

// The content numbers the builders of the settlements and the dungeons name
// (levels_numbers_checks.cpp): monster kinds, uniques, item kinds, affixes.
void CheckLevelsNumbers(Validator& v);

// The same for the builders of the tomb region, the wilds, the maze house
// and the pass (regions_numbers_checks.cpp).
void CheckRegionsNumbers(Validator& v);

// MagInfo.dat (maginfo_checks.cpp): a description "[001]".."[074]" of every
// ability, each ended by "#", with message markup only, short enough for
// the message field to show it without paging.
void CheckMagInfo(Validator& v);

// The quests (quest_checks.cpp): the journal's ten sections of Texts.dat
// (a title without a comma, 2 to 5 lines of at most 120 characters, "#"),
// the item kinds the quest givers hand out, and the affixes of the goblin
// chief's weapon.
void CheckQuests(Validator& v);

// SkillInfo.dat (skillinfo_checks.cpp): a description for the name of every
// skill and talent of Texts.dat and for nothing else, each ended by "#", of
// 2 to 8 lines of at most 44 shown characters, with colour codes only.  A
// name given a second section is CheckDuplicateSections' to report.
void CheckSkillInfo(Validator& v);

// All of the above, in order.
void RunAllChecks(Validator& v);

}  // namespace mv::validate
