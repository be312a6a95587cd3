// Resource lists: sharing by name with use counts, failed loads, freeing, and the exit routine's
// order across lists.
#include "main/bitmapengine/resource_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rdzen/log.h"

namespace {

// What the fake resources and lists did, in order.
std::vector<std::string> events;

struct FakeResource {
  std::string loadedAs;
  int32_t loads = 0;
};
// The log shows the name stored by Load, so a test can tell which object went, even one whose load
// failed.
void FreeResourceContents(FakeResource& resource) { events.push_back("free " + resource.loadedAs); }

class FakeList : public ObjectManager<FakeResource> {
 public:
  // Logs the call and stores the name before it may raise an error. A load that fails therefore
  // still has a name to show when its contents are freed.
  void Load(FakeResource& resource, const char* name) override {
    events.push_back(std::string("load ") + name);
    resource.loadedAs = name;
    ++resource.loads;
    // Any name containing "broken" fails, which the tests see as a thrown Exception.
    if (std::string(name).find("broken") != std::string::npos)
      RaiseError("Unable to load: %s", name);
  }
};

class ResourceList : public testing::Test {
 protected:
  // The log is shared by the whole file. The fixture's list is destroyed after a test's body and
  // logs its remaining frees then, so the log is emptied before each test.
  void SetUp() override { events.clear(); }
  // Gives -1 for an object without a node, so a missing entry can't be mistaken for a count.
  int32_t UseCount(const FakeResource* resource) const {
    const ResourceNode<FakeResource>* node = list.NodeOf(resource);
    return node != nullptr ? node->useCount : -1;
  }
  FakeList list;
};

TEST_F(ResourceList, NamesDifferingInCaseShareOneObjectUnderTheFirstName) {
  FakeResource* first = list.Acquire("Models\\Hero.msh");
  FakeResource* second = list.Acquire("MODELS\\HERO.MSH");
  EXPECT_EQ(first, second);
  EXPECT_EQ(UseCount(first), 2);
  EXPECT_STREQ(list.head->name, "Models\\Hero.msh");
  EXPECT_EQ(events, std::vector<std::string>{"load Models\\Hero.msh"});
}

TEST_F(ResourceList, TheLastReleaseFreesAndALaterAcquireLoadsAgain) {
  FakeResource* a = list.Acquire("a");
  list.Acquire("a");
  list.Release(a);
  // Two acquires gave a count of 2, so the first release only lowers it to 1 and the entry stays.
  EXPECT_EQ(UseCount(a), 1);
  EXPECT_EQ(list.Count(), 1);
  list.Release(a);
  EXPECT_EQ(list.Count(), 0);
  FakeResource* again = list.Acquire("A");
  // A count of 1 rather than 2 shows a fresh object. The address isn't compared, because memory
  // just freed may be handed out again.
  EXPECT_EQ(again->loads, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"load a", "free a", "load A"}));
}

TEST_F(ResourceList, ReleasingWhatIsNotListedChangesNothing) {
  FakeResource* a = list.Acquire("a");
  FakeResource stranger;
  list.Release(&stranger);
  list.Release(nullptr);
  EXPECT_EQ(UseCount(a), 1);
  list.Release(a);
  list.Release(a);  // no longer listed
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"load a", "free a"}));
}

TEST_F(ResourceList, AFailedLoadLeavesNothingAndIsTriedAgain) {
  list.Acquire("kept");
  // The count stays 1 and "kept" stays at the head, yet the log has a free after the load:
  // contents are freed even when loading them failed.
  EXPECT_THROW(list.Acquire("broken.msh"), Exception);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_STREQ(list.head->name, "kept");
  EXPECT_THROW(list.Acquire("broken.msh"), Exception);
  EXPECT_EQ(events, (std::vector<std::string>{"load kept", "load broken.msh", "free broken.msh",
                                              "load broken.msh", "free broken.msh"}));
}

// The newest entry is at the head; links stay consistent whichever entry goes.
TEST_F(ResourceList, EntriesAreLinkedNewestFirstAndUnlinkedFromAnywhere) {
  struct Case {
    const char* released;
    std::vector<std::string> left;  // from the head
  } cases[] = {{"c", {"b", "a"}}, {"b", {"c", "a"}}, {"a", {"c", "b"}}};
  for (const Case& c : cases) {
    FakeList local;
    FakeResource* byName[3];
    // Acquiring a, b, c gives the list c, b, a from the head. The name is a temporary string, so
    // the later comparisons hold only if each node keeps its own copy.
    for (int i = 0; i < 3; ++i) byName[i] = local.Acquire(std::string(1, char('a' + i)).c_str());
    // The letter picks the array slot: "b" minus 'a' is 1, the middle entry.
    local.Release(byName[c.released[0] - 'a']);
    std::vector<std::string> forward, backward;
    const ResourceNode<FakeResource>* last = nullptr;
    for (const ResourceNode<FakeResource>* n = local.head; n != nullptr; n = n->next) {
      forward.push_back(n->name);
      last = n;
    }
    // Walks back from the last node and inserts each name at the front, so both walks must give
    // the same order if next and previous agree.
    for (const ResourceNode<FakeResource>* n = last; n != nullptr; n = n->previous)
      backward.insert(backward.begin(), n->name);
    EXPECT_EQ(forward, c.left) << c.released;
    EXPECT_EQ(backward, c.left) << c.released;
    EXPECT_EQ(local.head->previous, nullptr);
  }
}

TEST_F(ResourceList, NamesLongerThanANodeKeepsFindTheirOwnNode) {
  const std::string longName(200, 'x');
  FakeResource* first = list.Acquire(longName.c_str());
  // Differs from the first name only from character 150 on. A node keeps 127 characters, so both
  // names are cut to the same text and share one node.
  FakeResource* second = list.Acquire((longName.substr(0, 150) + "YYY").c_str());
  EXPECT_EQ(first, second);
  EXPECT_EQ(std::string(list.head->name), longName.substr(0, 127));
  // One character shorter than the kept name, so it must get its own entry; a match on a mere
  // prefix would show up here.
  EXPECT_NE(list.Acquire(longName.substr(0, 126).c_str()), first);
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(ResourceList, FreeingAListFreesObjectsStillInUse) {
  {
    // A list in an inner scope, so that its destructor has logged its frees before the events are
    // compared.
    FakeList local;
    local.Acquire("a");
    local.Acquire("b");
    local.Acquire("b");
    local.FreeAll();
    EXPECT_EQ(local.head, nullptr);
    local.Acquire("c");
  }  // the destructor frees the rest
  EXPECT_EQ(events,
            (std::vector<std::string>{"load a", "load b", "free b", "free a", "load c", "free c"}));
}

TEST_F(ResourceList, ReloadingLoadsEveryEntryAgainUnderItsNodesName) {
  FakeResource* a = list.Acquire("A.spr");
  list.Acquire("b.spr");
  list.Acquire("a.SPR");
  events.clear();
  // Goes from the newest entry to the oldest, with no free in between. The third acquire only
  // raised the use count, so the name passed to Load is still "A.spr", the first spelling.
  list.ReloadAll();
  EXPECT_EQ(events, (std::vector<std::string>{"load b.spr", "load A.spr"}));
  EXPECT_EQ(a->loads, 2);
  EXPECT_EQ(UseCount(a), 2);
}

// A model releases its animation into the animation list when it is freed, so the exit routine
// empties the model list first whatever the order the lists were entered in.
struct FakeAnimation {};
void FreeResourceContents(FakeAnimation&) { events.push_back("free animation"); }
class FakeAnimationList : public ObjectManager<FakeAnimation> {
 public:
  void Load(FakeAnimation&, const char*) override {}
};
// Defined before the model list and so destroyed after it: a model freed by that list's destructor
// can still release its animation here.
FakeAnimationList animations;

struct FakeModel {
  FakeAnimation* animation = nullptr;
};
void FreeResourceContents(FakeModel& model) {
  events.push_back("free model");
  // Runs while the model list is being emptied, and may free the animation at once if this was its
  // last use.
  animations.Release(model.animation);
}
class FakeModelList : public ObjectManager<FakeModel> {
 public:
  void Load(FakeModel& model, const char* name) override {
    // Each loaded model holds one use of the animation with its own name, which freeing the model
    // gives back.
    model.animation = animations.Acquire(name);
  }
};
FakeModelList models;

TEST_F(ResourceList, TheExitRoutineEmptiesModelsBeforeTheirAnimations) {
  // Animations are registered first on purpose: if the lists were emptied in order of
  // registration, both "free animation" events would come before any model's.
  RegisterResourceList(ResourceListOrder::kAnimations, animations);
  RegisterResourceList(ResourceListOrder::kModels, models);
  RegisterResourceList(ResourceListOrder::kModels, models);  // once is enough
  models.Acquire("walker");
  models.Acquire("walker");
  models.Acquire("flyer");
  FreeResourceLists();
  EXPECT_EQ(models.head, nullptr);
  EXPECT_EQ(animations.head, nullptr);
  // The flyer goes first as the newest, then the walker, freed once despite its two uses. Each
  // model held the only use of its animation, so that is freed right after it.
  EXPECT_EQ(events, (std::vector<std::string>{"free model", "free animation", "free model",
                                              "free animation"}));
}

}  // namespace
