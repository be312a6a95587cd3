// The class registry: the table's classes in order with their bases, type codes and lists;
// creation by exact name; re-registration by name in any case; each class's attribute block in
// the order of its chain; duplicate names within a chain come back into both fields; text
// blocks are terminated after a load.
#include "main/gameobj/gameobj/class_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "main/class_table.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/game_object.h"
#include "main/sound/objects/looping_sound.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/missile_classes.h"
#include "tests/main/gameobj/gameobj_fixture.h"

namespace {

// Checks the table of game classes against what registration, creation and saving make of it. Row
// finds a class by exact name and gives null for an unknown one, which is also how a walk up the
// bases ends, at the root whose base is not in the table. Two views of a chain are compared: the
// descriptor lists linked through base, and the names in the text that an object writes.
// InitClassRegistry runs before each test, because the table and the class list are read straight
// away. Classes that bind script variables are checked through their lists and not created here.
const ClassTableRow* Row(const std::string& name) {
  int32_t count = 0;
  const ClassTableRow* table = RegisteredClassTable(&count);
  for (int32_t i = 0; i < count; ++i)
    if (name == table[i].name) return &table[i];
  return nullptr;
}

// The names a block of the class holds, in written order: each list of the chain newest first.
std::vector<std::string> ChainNames(const ClassTableRow& row) {
  // Reads the lists without an object, so classes that need a script, such as Hero, can be covered
  // too. A name appears twice when two classes of the chain declare it.
  std::vector<std::string> names;
  for (VariableManager* list = &row.list(); list != nullptr; list = list->base)
    for (GOVariable* d = list->head; d != nullptr; d = d->older) names.push_back(d->name);
  return names;
}

// Does not follow base, unlike ChainNames, so the result is what this one class adds, and it can
// be zero.
int32_t OwnCount(VariableManager& list) {
  int32_t count = 0;
  for (GOVariable* d = list.head; d != nullptr; d = d->older) ++count;
  return count;
}

// Classes whose constructors bind script variables: made with scripts in the save tests.
bool NeedsScript(const std::string& name) {
  // Hero, whose base is Fighter, reaches Actor and gives true; an unknown name ends the walk at
  // once with false. Each row's base must be a non-null string, since Row takes a std::string.
  for (const ClassTableRow* row = Row(name); row != nullptr; row = Row(row->base))
    for (const char* bound : {"Actor", "Item", "ActiveArea", "BitmapAnimation", "Level"})
      if (std::string(row->name) == bound) return true;
  return false;
}

class ClassRegistryTest : public GameObjectTest {
 protected:
  void SetUp() override {
    GameObjectTest::SetUp();
    InitClassRegistry();
  }
  // The text must close its last line with \r\n as well, since the next start is taken as end + 2.
  // Lines without an equals sign are passed over.
  static std::vector<std::string> LineNames(const std::string& text) {
    std::vector<std::string> names;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find("\r\n", at);
      std::string line = text.substr(at, end - at);
      if (line.find('=') != std::string::npos) names.push_back(line.substr(0, line.find('=')));
      at = end + 2;
    }
    return names;
  }
};

TEST_F(ClassRegistryTest, TheTableRegistersItsClassesInOrderEachChainedToItsBase) {
  int32_t count = 0;
  const ClassTableRow* table = RegisteredClassTable(&count);
  // An ASSERT, because the fixed indexes below would run past the end of a shorter table.
  ASSERT_EQ(count, kTableClassCount + 42);
  EXPECT_STREQ(table[0].name, "GameObject");
  EXPECT_STREQ(table[15].name, "Hero");
  EXPECT_STREQ(table[35].name, "LoopingSound");
  EXPECT_STREQ(table[36].name, "WeaponPistol");
  EXPECT_STREQ(table[kTableClassCount - 1].name, "WeaponMessiahRight");
  // The class list walks from the newest registration to the oldest.
  const ClassRecord* record = ClassListHead();
  // The newest record is matched with the last row and so on down; the null expected after the
  // loop shows that the list holds no registrations beyond the table's rows.
  for (int32_t i = count - 1; i >= 0; --i, record = record->next) {
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->name, table[i].name);
  }
  EXPECT_EQ(record, nullptr);
  for (int32_t i = 0; i < count; ++i) {
    const ClassTableRow& row = table[i];
    SCOPED_TRACE(row.name);
    const ClassTableRow* base = Row(row.base);
    EXPECT_EQ(row.list().base, base != nullptr ? &base->list() : nullptr);
    EXPECT_EQ(OwnCount(row.list()), row.ownAttributes);
    // The list checks above have already run for the skipped classes; only the part that makes an
    // object without a script is left out.
    if (NeedsScript(row.name)) continue;
    GameObject* object = CreateObjectByClass(row.name, nullptr);
    EXPECT_STREQ(object->GetClassName(), row.name);
    EXPECT_EQ(object->GetTypeCode(), row.typeCode);
    // Compared by address: the object must hand out the very list the table names, as an equal
    // copy would not be the one that other lists are chained to.
    EXPECT_EQ(object->GetVariableManager(), &row.list());
    Written block =
        Write([&](DStream& text, DStream& blob) { object->WriteAttributes(text, blob); });
    // A class whose WriteAttributes left out its base, or wrote the base before its own list,
    // would fail on this comparison.
    EXPECT_EQ(LineNames(block.text), ChainNames(row));
    delete object;
  }
}

// A class counts as descending from itself. Names are compared with case, so "actor" is unknown,
// and an unknown name does not descend even from GameObject.
TEST_F(ClassRegistryTest, ADescentFollowsTheTablesBases) {
  struct Case {
    const char* name;
    const char* ancestor;
    bool descends;
  } cases[] = {{"Actor", "Actor", true},         {"Hero", "Actor", true},
               {"FighterLamare", "Actor", true}, {"TimeBombLarge", "Fighter", true},
               {"Hero", "GameObject", true},     {"Item", "Actor", false},
               {"Weapon", "Item", true},         {"GameObject", "Actor", false},
               {"Nothing", "GameObject", false}, {"actor", "Actor", false}};
  for (const Case& c : cases)
    EXPECT_EQ(ClassDescendsFrom(c.name, c.ancestor), c.descends) << c.name << " " << c.ancestor;
  EXPECT_EQ(FindClassTableRow("Nothing"), nullptr);
  ASSERT_NE(FindClassTableRow("Hero"), nullptr);
  EXPECT_STREQ(FindClassTableRow("Hero")->base, "Fighter");
}

// ActiveArea shows the smallest block: its five lines, flag to nameID, are GameObject's own, so it
// adds none. Of WeaponPistol's 19 lines, 14 therefore come from the classes above GameObject.
// nameID ends all nine cases because GameObject's list comes last in the chain and nameID is its
// oldest entry.
TEST_F(ClassRegistryTest, BlocksHoldTheListsOfTheWholeChain) {
  struct Case {
    const char* name;
    size_t lines;
    const char* first;
    const char* last;
  } cases[] = {
      {"Hero", 119, "examGO", "nameID"},      {"WeaponPistol", 19, "explodeY", "nameID"},
      {"FlashEffect", 22, "mode", "nameID"},  {"StunBomb", 37, "dir", "nameID"},
      {"Molotov", 38, "fire", "nameID"},      {"CombatLevel", 9, "oldPc", "nameID"},
      {"ActiveArea", 5, "flag", "nameID"},    {"FighterGarcia", 118, "stateEffectDone", "nameID"},
      {"Actor", 94, "nazwaOstAnim", "nameID"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> names = ChainNames(*Row(c.name));
    // An ASSERT, since front and back below need a vector that is not empty.
    ASSERT_EQ(names.size(), c.lines);
    EXPECT_EQ(names.front(), c.first);
    EXPECT_EQ(names.back(), c.last);
  }
}

TEST_F(ClassRegistryTest, CreationComparesTheNameExactlyAndReRegistrationIgnoresCase) {
  EXPECT_THROW(CreateObjectByClass("trail", nullptr), Exception);
  EXPECT_EQ(FindClassRecord("trail"), nullptr);
  const ClassRecord* head = ClassListHead();
  // The name in other case finds the existing record and replaces its creator: the list head stays
  // the same, and "Trail" now makes a Shrapnel. The record must keep its first spelling, or the
  // exact comparison would no longer find "Trail".
  RegisterClass("TRAIL", [](Scripter* script) -> GameObject* { return new Shrapnel(script); });
  EXPECT_EQ(ClassListHead(), head);
  GameObject* object = CreateObjectByClass("Trail", nullptr);
  EXPECT_STREQ(object->GetClassName(), "Shrapnel");
  delete object;
}

// FlashEffect and BitmapEffect both declare "speed", Grenade and Missile both "dir": the n-th
// line of a name goes to the n-th field of that name.
TEST_F(ClassRegistryTest, FieldsOfDuplicateNamesComeBackInBothClasses) {
  FlashEffect flash(nullptr);
  // The two fields get different values, so lines read back in swapped order would show.
  flash.FlashEffect::speed = 1.5f;
  flash.BitmapEffect::speed = 2.5f;
  Grenade grenade(nullptr);
  grenade.Grenade::dir = {1, 2, 3};
  grenade.Missile::dir = {4, 5, 6};
  Written block = Write([&](DStream& text, DStream& blob) {
    flash.WriteAttributes(text, blob);
    // An empty line ends a block, which lets one text stream hold both. The loads below share that
    // stream, so they must run in the order of writing.
    text.WriteText("\n");
    grenade.WriteAttributes(text, blob);
    text.WriteText("\n");
  });
  FlashEffect flashBack(nullptr);
  Grenade grenadeBack(nullptr);
  ReadStreams in(block.text, block.blob);
  EXPECT_TRUE(flashBack.GetVariableManager()->Load(in.text, in.blob, flashBack));
  EXPECT_TRUE(grenadeBack.GetVariableManager()->Load(in.text, in.blob, grenadeBack));
  EXPECT_EQ(flashBack.FlashEffect::speed, 1.5f);
  EXPECT_EQ(flashBack.BitmapEffect::speed, 2.5f);
  EXPECT_EQ(grenadeBack.Grenade::dir.z, 3.0f);
  EXPECT_EQ(grenadeBack.Missile::dir.z, 6.0f);
}

TEST_F(ClassRegistryTest, TextBlocksAreTerminatedAfterALoad) {
  LoopingSound sound(nullptr);
  // Filled to the last byte with no terminator, so a load that merely copied the bytes would leave
  // both names running on past their fields. After the load they measure 63 and 127 characters,
  // with a zero behind them.
  memset(sound.name, 'n', sizeof sound.name);
  memset(sound.soundName, 's', sizeof sound.soundName);
  Written block = Write([&](DStream& text, DStream& blob) { sound.WriteAttributes(text, blob); });
  LoopingSound back(nullptr);
  ReadStreams in(block.text, block.blob);
  ASSERT_TRUE(back.GetVariableManager()->Load(in.text, in.blob, back));
  EXPECT_EQ(std::string(back.GetName()), std::string(63, 'n'));
  EXPECT_EQ(strlen(back.soundName), 127u);
}

}  // namespace
