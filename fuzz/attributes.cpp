// Object attribute blocks: the input is an object's saved text block (attribute lines, script
// variables, extra data); a line starting with byte 0x01 starts its blob stream (the byte
// blocks). A probe class with a field of every attribute kind, over GameObject's own list,
// reads it as a save game's object does, beside a linked object its links can name; then the
// particle spray reads the same block, its "particles=" line taking its records from the blob,
// and runs a tick over them; so do a rocket, a grenade, a brain and a fireball, each taking one
// step of its flight.
#include "main/gameobj/gameobj/attributes.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/rdzen/stream.h"
#include "fuzz/support/fuzz_support.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/weapons/missile_classes.h"
#include "main/weapons/particle_effects.h"

namespace {

struct Pose {
  float x, y, z;
};

// Resources named in a block are looked up in a list that loads nothing.
class EmptyModels : public ObjectManager<ModelTemplate> {
 public:
  void Load(ModelTemplate&, const char*) override {}
};

EmptyModels& Models() {
  static EmptyModels list;
  return list;
}

VariableManager& ProbeVariables();

class Probe : public GameObject {
 public:
  Probe() : GameObject(nullptr) {}
  VariableManager* GetVariableManager() override { return &ProbeVariables(); }
  float speed = 0.0f;
  int32_t count = 0;
  uint8_t small = 0;
  Pose pose = {};
  char label[16] = {};
  GameObject* target = nullptr;
  Probe* partner = nullptr;
  ModelTemplate* model = nullptr;
};

VariableManager& ProbeVariables() {
  static VariableManager manager;
  return DeclaredList(manager, &GameObjectVariables(), [](AttributeList& list) {
    list.Float<&Probe::speed>("speed");
    list.Int<&Probe::count>("count");
    list.Char<&Probe::small>("small");
    list.Bytes<&Probe::pose, 12>("pose");
    list.Bytes<&Probe::label, 16>("label");
    list.Link<&Probe::target>("target");
    list.Link<&Probe::partner>("partner");
    list.Dict<&Probe::model>("model", &Models());
  });
}

// A projectile of the class restored from the block, then one step of its flight.
template <class T>
void LoadAndStep(const std::vector<FuzzFile>& parts) {
  DStream text, blob;
  text.OpenMemory(parts[0].text.data(), int32_t(parts[0].text.size()), 0);
  blob.OpenMemory(parts[1].text.data(), int32_t(parts[1].text.size()), 0);
  T missile(nullptr);
  missile.Load(text, blob);
  missile.Update();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<FuzzFile> parts =
      SplitFuzzFiles(std::string_view(reinterpret_cast<const char*>(data), size), "text");
  parts.resize(2);
  if (parts[0].text.size() > size_t(INT32_MAX) || parts[1].text.size() > size_t(INT32_MAX))
    return 0;
  RunFuzzInput([&] {
    LinkObjectAtHead(new Probe());
    Probe probe;
    DStream text, blob;
    text.OpenMemory(parts[0].text.data(), int32_t(parts[0].text.size()), 0);
    blob.OpenMemory(parts[1].text.data(), int32_t(parts[1].text.size()), 0);
    probe.Load(text, blob);
    Models().FreeAll();
    DStream sprayText, sprayBlob;
    sprayText.OpenMemory(parts[0].text.data(), int32_t(parts[0].text.size()), 0);
    sprayBlob.OpenMemory(parts[1].text.data(), int32_t(parts[1].text.size()), 0);
    ParticleHit spray(nullptr);
    spray.Load(sprayText, sprayBlob);
    spray.Update();
    LoadAndStep<Rocket>(parts);
    LoadAndStep<Grenade>(parts);
    LoadAndStep<MissileMozg>(parts);
    LoadAndStep<Kula>(parts);
  });
  return 0;
}
