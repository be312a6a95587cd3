// Attribute lists: each kind's text and parse rule, the block's order, the round trip of a
// class with every kind through a text and a blob stream, the rules for lines the reader does
// not take, shared resources, and damaged input.
#include "main/gameobj/gameobj/attributes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/model_template.h"
#include "tests/main/gameobj/gameobj_fixture.h"

namespace {

constexpr uint32_t kCanary = 0xC0FFEE11u;

struct Pose {
  float x, y, z;
};

// A loader that counts its loads and fails for names holding "broken".
template <class T>
class CountingList : public ObjectManager<T> {
 public:
  void Load(T&, const char* name) override {
    loads.push_back(name);
    if (strstr(name, "broken") != nullptr) RaiseError("Unable to load model: %s", name);
  }
  std::vector<std::string> loads;
};

CountingList<ModelTemplate>& Models() {
  static CountingList<ModelTemplate> list;
  return list;
}
CountingList<AnimatedTexture>& Textures() {
  static CountingList<AnimatedTexture> list;
  return list;
}

VariableManager& ProbeBaseVariables();
VariableManager& ProbeVariables();

// A base class and a class that declares "speed" again, as FlashEffect over BitmapEffect does.
class ProbeBase : public StubObject {
 public:
  using StubObject::StubObject;
  void WriteAttributes(DStream& text, DStream& blob) override {
    WriteAttributeList(ProbeBaseVariables(), text, blob, *this);
    WriteGameObjectAttributes(text, blob, *this);
  }
  VariableManager* GetVariableManager() override { return &ProbeBaseVariables(); }
  float speed = 0.0f;
  int32_t count = 0;
};

class Probe : public ProbeBase {
 public:
  using ProbeBase::ProbeBase;
  void WriteAttributes(DStream& text, DStream& blob) override {
    WriteAttributeList(ProbeVariables(), text, blob, *this);
    ProbeBase::WriteAttributes(text, blob);
  }
  VariableManager* GetVariableManager() override { return &ProbeVariables(); }
  float speed = 0.0f;
  uint8_t small = 0;
  uint32_t before = kCanary;
  Pose pose = {};
  uint32_t after = kCanary;
  GameObject* target = nullptr;
  Probe* partner = nullptr;
  ModelTemplate* model = nullptr;
  AnimatedTexture* fire = nullptr;
};

VariableManager& ProbeBaseVariables() {
  static VariableManager manager;
  return DeclaredList(manager, &GameObjectVariables(), [](AttributeList& list) {
    list.Float<&ProbeBase::speed>("speed");
    list.Int<&ProbeBase::count>("count");
  });
}

VariableManager& ProbeVariables() {
  static VariableManager manager;
  return DeclaredList(manager, &ProbeBaseVariables(), [](AttributeList& list) {
    list.Float<&Probe::speed>("speed");
    list.Char<&Probe::small>("small");
    list.Bytes<&Probe::pose, 12>("pose");
    list.Link<&Probe::target>("target");
    list.Link<&Probe::partner>("partner");
    list.Dict<&Probe::model>("model", &Models());
    list.Dict<&Probe::fire>("fire", &Textures());
  });
}

class Attributes : public GameObjectTest {
 protected:
  void SetUp() override {
    GameObjectTest::SetUp();
    Models().FreeAll();
    Models().loads.clear();
    Textures().FreeAll();
    Textures().loads.clear();
  }
  void TearDown() override {
    Models().FreeAll();
    Textures().FreeAll();
    GameObjectTest::TearDown();
  }

  static Written Block(Probe& probe) {
    return Write([&](DStream& text, DStream& blob) { probe.WriteAttributes(text, blob); });
  }
  // The value text that the block of the probe holds for the name (the first such line).
  static std::string ValueOf(Probe& probe, const std::string& name) {
    std::string text = Block(probe).text;
    size_t at = text.find(name + "=");
    while (at != std::string::npos && at != 0 && text[at - 1] != '\n')
      at = text.find(name + "=", at + 1);
    if (at == std::string::npos) return "<absent>";
    size_t start = at + name.size() + 1;
    return text.substr(start, text.find("\r\n", start) - start);
  }
  static bool LoadInto(Probe& probe, const std::string& text, const std::string& blob = "") {
    ReadStreams in(text, blob);
    return probe.GetVariableManager()->Load(in.text, in.blob, probe);
  }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

}  // namespace

TEST_F(Attributes, TheBlockRunsClassByClassNewestFirst) {
  Probe probe("p");
  std::vector<std::string> names;
  for (const std::string& line : Lines(Block(probe).text))
    names.push_back(line.substr(0, line.find('=')));
  EXPECT_EQ(names, (std::vector<std::string>{"fire", "model", "partner", "target", "pose", "small",
                                             "speed", "count", "speed", "flag", "boundingRect",
                                             "to_kill", "enabled", "nameID"}));
}

TEST_F(Attributes, EachKindWritesAndReadsItsOwnText) {
  StubObject* known = new StubObject("known");
  LinkObjectAtHead(known);
  std::string knownId = std::to_string(known->id);
  struct Case {
    const char* name;
    std::string value;    // the line's value text
    std::string written;  // what the field writes back
  } cases[] = {
      {"count", "42", "42"},
      {"count", "-7 apples", "-7"},
      {"count", "apples", "0"},
      {"count", "4294967297", "1"},  // the low 32 bits of the number read
      {"speed", "1e3", "1000.000000"},
      {"speed", " 0.1234567", "0.123457"},
      {"speed", "-", "0.000000"},
      {"small", "200", "200"},
      {"small", "-56", "200"},
      {"small", "300", "44"},
      {"small", "", "0"},
      {"target", "(null)", "(null)"},
      {"target", knownId, knownId},
      {"target", std::to_string(known->id + 1000), "(null)"},  // no live object has that id
      {"partner", knownId, "(null)"},  // not a Probe: a link of the wrong class is null
      {"model", "Rock", "Rock"},
      {"model", "(null)", "(null)"},
      {"model", "(NULL)", "(NULL)"},  // only the exact marker means none
      {"fire", "flame", "flame"},
  };
  for (const Case& c : cases) {
    Probe probe("p");
    probe.count = 99;
    EXPECT_TRUE(LoadInto(probe, std::string(c.name) + "=" + c.value + "\r\n"));
    EXPECT_EQ(ValueOf(probe, c.name), c.written) << c.name << "=" << c.value;
  }
}

TEST_F(Attributes, NamesAreExactAndALineNeedsAnEquals) {
  Probe probe("p");
  probe.count = 5;
  EXPECT_TRUE(LoadInto(probe, "Count=1\r\ncount\r\n=count=2\r\n count=3\r\nnameID=8=9\r\n"));
  EXPECT_EQ(probe.count, 5);
  EXPECT_EQ(probe.nameID, 8);  // a GameObject attribute through the chain; "=9" is left over
}

TEST_F(Attributes, EveryKindRoundTripsInAnyOrderAmongLinesItDoesNotTake) {
  auto* ally = new Probe("ally");
  LinkObjectAtHead(ally);
  Probe source("source");
  source.speed = 2.5f;
  source.ProbeBase::speed = -0.125f;
  source.count = -123456;
  source.small = 251;
  source.pose = {1.5f, -2.0f, 1e-3f};
  source.target = ally;
  source.partner = ally;
  source.nameID = 77;
  source.enabled = 0;
  source.to_kill = 1;
  source.boundingRect = {1, 2, 3, 4};
  source.flag = 9;
  LoadInto(source, "model=Barrel\r\nfire=smoke\r\n");
  Written saved = Block(source);

  std::vector<std::string> lines = Lines(saved.text);
  lines.push_back("unknown=5");
  lines.push_back("no equals sign");
  lines.push_back("=5");
  lines.push_back(std::string(260, 'x') + "count=1");  // cut at 254: the tail is not a line
  std::mt19937 random(19);
  std::shuffle(lines.begin(), lines.end(), random);
  // The two "speed" lines keep their order: the first is the class's own, the second its base's.
  auto first = std::find(lines.begin(), lines.end(), "speed=2.500000");
  auto second = std::find(lines.begin(), lines.end(), "speed=-0.125000");
  if (second < first) std::iter_swap(first, second);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  text += "\r\ncount=1\r\n";  // the next block

  Probe copy("copy");
  ReadStreams in(text, saved.blob);
  EXPECT_TRUE(copy.GetVariableManager()->Load(in.text, in.blob, copy));
  EXPECT_EQ(copy.speed, 2.5f);
  EXPECT_EQ(copy.ProbeBase::speed, -0.125f);
  EXPECT_EQ(copy.count, -123456);
  EXPECT_EQ(copy.small, 251);
  EXPECT_EQ(memcmp(&copy.pose, &source.pose, sizeof(Pose)), 0);
  EXPECT_EQ(copy.target, ally);
  EXPECT_EQ(copy.partner, ally);
  EXPECT_EQ(copy.model, source.model);
  EXPECT_EQ(copy.fire, source.fire);
  EXPECT_EQ(Models().head->useCount, 2);
  EXPECT_EQ(copy.nameID, 77);
  EXPECT_EQ(copy.enabled, 0);
  EXPECT_EQ(copy.to_kill, 1);
  EXPECT_EQ(copy.boundingRect.right, 3);
  EXPECT_EQ(copy.flag, 9);
  char line[32];
  ASSERT_NE(in.text.ReadLine(line, sizeof line), nullptr);
  EXPECT_STREQ(line, "count=1\n");
}

TEST_F(Attributes, ALineOfANameBeyondItsDescriptorsGoesToTheClassesOwn) {
  Probe probe("p");
  EXPECT_TRUE(LoadInto(probe, "speed=1\r\nspeed=2\r\nspeed=3\r\n"));
  EXPECT_EQ(probe.speed, 3.0f);
  EXPECT_EQ(probe.ProbeBase::speed, 2.0f);
  ProbeBase base("base");  // the base class alone has one "speed": every line is its own
  ReadStreams in("speed=1\r\nspeed=4\r\n", "");
  base.GetVariableManager()->Load(in.text, in.blob, base);
  EXPECT_EQ(base.speed, 4.0f);
}

// Lookups by name follow the lists: a descriptor added to a base list after a first lookup is
// found, and a cleared list's descriptors are gone.
TEST_F(Attributes, LookupsFollowListsChangedAfterAFirstLookup) {
  static VariableManager base;
  static VariableManager derived;
  DeclaredList(base, nullptr, [](AttributeList& list) { list.Int<&ProbeBase::count>("count"); });
  DeclaredList(derived, &base, [](AttributeList& list) { list.Float<&Probe::speed>("speed"); });
  EXPECT_EQ(derived.Find("extra", 0), nullptr);
  EXPECT_NE(derived.Find("count", 0), nullptr);
  AttributeList(base).Int<&ProbeBase::count>("extra");
  GOVariable* extra = derived.Find("extra", 0);
  ASSERT_NE(extra, nullptr);
  EXPECT_STREQ(extra->name, "extra");
  base.Clear();
  EXPECT_EQ(derived.Find("count", 0), nullptr);
  EXPECT_EQ(derived.Find("extra", 0), nullptr);
  EXPECT_NE(derived.Find("speed", 0), nullptr);
  derived.Clear();
}

TEST_F(Attributes, SharedResourcesAreFoundWithoutCaseAndKeepTheirFirstName) {
  Probe first("first"), second("second");
  LoadInto(first, "model=Rock\r\n");
  LoadInto(second, "model=ROCK\r\n");
  EXPECT_EQ(first.model, second.model);
  EXPECT_EQ(Models().loads, std::vector<std::string>{"Rock"});
  EXPECT_EQ(Models().head->useCount, 2);
  EXPECT_EQ(ValueOf(second, "model"), "Rock");
  ModelTemplate unlisted;
  second.model = &unlisted;  // a resource of no list entry has no name to write
  EXPECT_EQ(ValueOf(second, "model"), "(null)");
}

// A block read over a field that holds a use (an object's Init took one before a save's block
// is read) gives that use back: the same name keeps its one use and its one load, any other
// value lets the old resource go.
TEST_F(Attributes, AReadResourceTakesOverTheUseTheFieldHeld) {
  Probe probe("p");
  LoadInto(probe, "model=Rock\r\n");
  LoadInto(probe, "model=ROCK\r\n");
  ASSERT_NE(Models().head, nullptr);
  EXPECT_EQ(Models().head->useCount, 1);
  EXPECT_EQ(Models().loads, std::vector<std::string>{"Rock"});
  LoadInto(probe, "model=Stone\r\n");
  ASSERT_EQ(Models().Count(), 1);
  EXPECT_STREQ(Models().head->name, "Stone");
  EXPECT_EQ(probe.model, Models().head->object);
  for (const char* value : {"(null)", "..\\rock", "broken_rock"}) {
    LoadInto(probe, "model=Stone\r\n");
    LoadInto(probe, std::string("model=") + value + "\r\n");
    EXPECT_EQ(probe.model, nullptr) << value;
    EXPECT_EQ(Models().head, nullptr) << value;
  }
}

TEST_F(Attributes, ALoadThatThrowsLeavesTheFieldNullAndTheBlockGoesOn) {
  Probe probe("p");
  probe.model = reinterpret_cast<ModelTemplate*>(&probe);  // whatever it held before
  ClearErrorText();
  EXPECT_TRUE(LoadInto(probe, "model=broken_crate\r\ncount=4\r\n"));
  EXPECT_EQ(probe.model, nullptr);
  EXPECT_EQ(probe.count, 4);
  EXPECT_EQ(Models().head, nullptr);
  EXPECT_NE(strstr(KernelErrorText, "Unable to load model: broken_crate"), nullptr);
  LoadInto(probe, "model=broken_crate\r\n");  // not remembered: tried again
  EXPECT_EQ(Models().loads.size(), 2u);
}

TEST_F(Attributes, ResourceNamesThatCouldLeaveTheDataTreeAreRefused) {
  const std::string refused[] = {"..\\..\\etc\\passwd", "gfx\\..\\x", "/etc/passwd", "\\root",
                                 std::string(128, 'm')};
  for (const std::string& name : refused) {
    Probe probe("p");
    LoadInto(probe, "model=" + name + "\r\n");
    EXPECT_EQ(probe.model, nullptr) << name;
  }
  EXPECT_TRUE(Models().loads.empty());
  Probe longest("p");
  LoadInto(longest, "model=" + std::string(127, 'm') + "\r\n");
  EXPECT_NE(longest.model, nullptr);
}

TEST_F(Attributes, ALinkToADestroyedObjectIsWrittenAsNull) {
  Probe probe("p");
  probe.target = new StubObject("gone");
  EXPECT_EQ(ValueOf(probe, "target"), std::to_string(probe.target->id));
  delete probe.target;
  EXPECT_EQ(ValueOf(probe, "target"), "(null)");
}

TEST_F(Attributes, AByteBlockOutsideTheBlobLeavesItsFieldAndIsReported) {
  const std::string blob(20, '\x7f');
  struct Case {
    std::string position;
    bool taken;
  } cases[] = {{"8", true},   {"0", true},           {"9", false},
               {"-1", false}, {"2147483647", false}, {"99999999999", false}};
  for (const Case& c : cases) {
    Probe probe("p");
    EXPECT_EQ(LoadInto(probe, "pose=" + c.position + "\r\ncount=3\r\n", blob), c.taken)
        << c.position;
    EXPECT_EQ(probe.pose.x != 0.0f, c.taken) << c.position;
    EXPECT_EQ(probe.count, 3);
    EXPECT_EQ(probe.before, kCanary);
    EXPECT_EQ(probe.after, kCanary);
  }
  Probe closed("closed");
  ReadStreams in("pose=0\r\n", blob);
  in.blob.Close();
  EXPECT_FALSE(closed.GetVariableManager()->Load(in.text, in.blob, closed));
}

// Blocks and blobs damaged at random: every read stays inside its buffers (the sanitizer build
// checks the streams; the canaries around the byte block check the object).
TEST_F(Attributes, RandomlyDamagedBlocksAndBlobsStayInsideTheirBuffers) {
  auto* ally = new Probe("ally");
  LinkObjectAtHead(ally);
  Probe source("source");
  source.target = source.partner = ally;
  source.pose = {1, 2, 3};
  LoadInto(source, "model=Rock\r\nfire=broken_fire\r\n");
  Written saved = Block(source);
  const char noise[] = "0123456789=-\r\n(null)x.\\/";
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    std::string text = saved.text, blob = saved.blob;
    int edits = 1 + int(random() % 12);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      size_t at = random() % text.size();
      switch (random() % 4) {
        case 0:
          text[at] = noise[random() % (sizeof noise - 1)];
          break;
        case 1:
          text.insert(at, std::to_string(int32_t(random())));
          break;
        case 2:
          text.erase(at, random() % 8);
          break;
        default:
          text.insert(at, std::string(random() % 300, 'z'));
          break;
      }
    }
    if (random() % 2) blob.resize(random() % (blob.size() + 1));
    Probe probe("p");
    LoadInto(probe, text, blob);
    ASSERT_EQ(probe.before, kCanary) << round;
    ASSERT_EQ(probe.after, kCanary) << round;
  }
}
