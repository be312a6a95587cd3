// The active-hero list: which objects are heroes of the party, their order, and the selection.
#include "main/gui/gui_utils/hero_list.h"

#include <string>

#include "main/script/global_strings.h"
#include "tests/main/gameobj/gameobj_fixture.h"
#include "tests/support/fighter_script_builder.h"
#include "tests/support/test_fighters.h"

namespace {

class HeroList : public GameObjectTest {
 protected:
  template <class F = TestHero>
  F* Hero(const std::string& name, int32_t nameId) {
    auto* hero = new F(Script(name, FighterScriptBuilder().Text()));
    hero->nameID = nameId;
    LinkObjectAtHead(hero);
    return hero;
  }
};

std::string Party() {
  std::string names;
  for (int32_t i = 0; i < ActiveHeroCount; ++i)
    names += (i ? " " : "") + std::string(ActiveHeroList[i]->GetName());
  return names;
}

}  // namespace

TEST_F(HeroList, EnabledHeroesInNameIdOrderTheSelectionKeptWhileInTheParty) {
  TestHero* cid = Hero("cid", 30);
  Hero("ann", 10);
  TestHero* bob = Hero("bob", 20);
  Hero<Fighter>("monster", 5);  // not of the hero family
  RefreshHeroList();
  EXPECT_EQ(Party(), "ann bob cid");
  EXPECT_STREQ(SelectedHero()->GetName(), "ann");
  EXPECT_STREQ(GetGlobalString("HERO_SELECTED"), "ann");
  SelectHero(cid);
  EXPECT_STREQ(GetGlobalString("HERO_SELECTED"), "cid");
  bob->enabled = 0;
  RefreshHeroList();
  EXPECT_EQ(Party(), "ann cid");
  EXPECT_EQ(SelectedHero(), cid);
  cid->enabled = 0;
  RefreshHeroList();
  EXPECT_STREQ(SelectedHero()->GetName(), "ann");
  EnableAllHeroes();
  EXPECT_EQ(Party(), "ann bob cid");
}

TEST_F(HeroList, AnEmptyPartyKeepsTheSelectedName) {
  TestHero* ann = Hero("ann", 10);
  RefreshHeroList();
  ann->enabled = 0;
  RefreshHeroList();
  EXPECT_EQ(ActiveHeroCount, 0);
  EXPECT_EQ(SelectedHero(), nullptr);
  EXPECT_STREQ(GetGlobalString("HERO_SELECTED"), "ann");
}

TEST_F(HeroList, ThePartyHasRoomForSix) {
  for (int i = 0; i < 8; ++i) Hero("h" + std::to_string(i), 100 - i);
  RefreshHeroList();
  EXPECT_EQ(ActiveHeroCount, kActiveHeroCapacity);
  EXPECT_EQ(Party(), "h7 h6 h5 h4 h3 h2");  // the first six from the head, sorted
}

// The world reset destroys the heroes without a rebuild: nothing may point at them afterwards.
TEST_F(HeroList, ADestroyedHeroLeavesThePartyAndTheSelection) {
  Hero("ann", 10);
  Hero("bob", 20);
  RefreshHeroList();
  ResetWorld();
  EXPECT_EQ(ActiveHeroCount, 0);
  EXPECT_EQ(SelectedHero(), nullptr);
}

// Dead heroes, heroes left out of the enumeration and objects that only claim the hero type
// code are not of the party.
TEST_F(HeroList, DeadAvoidingAndNonFighterHeroesStayOutOfTheParty) {
  Hero("ann", 10);
  Hero("bob", 20)->combat.dying = 1;
  *Hero("cid", 30)->avoidEnumerate = 1;
  auto* stub = new StubObject("dan");
  stub->typeCode = kTypeHero;
  stub->hero = 1;
  LinkObjectAtHead(stub);
  RefreshHeroList();
  EXPECT_EQ(Party(), "ann");
  EnableAllHeroes();
  EXPECT_EQ(Party(), "ann");
}
