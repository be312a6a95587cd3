// Attribute descriptors and attribute lists: every registered class lists the fields of its
// saved state, by name and kind, in a VariableManager chained to its base class's. An object's
// attribute block is one "name=value" line per field, class by class from the object's own up
// to GameObject, newest declared first; byte blocks go to the blob stream, their line naming
// the position.
//
//   VariableManager& ItemVariables() {
//     static VariableManager manager;
//     return DeclaredList(manager, &GameObjectVariables(), [](AttributeList& list) {
//       list.Char<&Item::ownedByHero>("ownedByHero");
//       list.Bytes<&Item::p, 8>("p");
//     });
//   }
//
// A descriptor reaches its field through an accessor made from a member pointer (never a byte
// offset into a polymorphic class); its kind fixes the field's type and width.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/rdzen/log.h"
#include "main/bitmapengine/resource_list.h"
#include "main/gameobj/gameobj/attribute_index.h"
#include "main/gameobj/gameobj/game_object.h"

class DStream;

constexpr int32_t kAttributeNameSize = 64;  // 63 characters and the terminator
// Attribute lines keep at most 254 characters; the rest of a longer line is dropped.
constexpr int32_t kAttributeLineBuffer = 255;

// One saved field. Descriptors live in the descriptor pool and have no destructor.
class GOVariable {
 public:
  virtual int32_t Size() const = 0;
  // Appends the value text; a byte block also appends its bytes to the blob.
  virtual void Write(GameObject& object, DStream& text, DStream& blob) = 0;
  // Sets the field from the value text. False: a byte block outside the blob stream, which
  // leaves the field as it was.
  virtual bool Parse(GameObject& object, const char* value, DStream& blob) = 0;
  // The byte block's count, 0 for any other kind: a save's image asks it of every line.
  virtual int32_t BlockBytes() const { return 0; }

  char name[kAttributeNameSize];
  GOVariable* older = nullptr;  // declared just before, in the same list
  GOVariable* newer = nullptr;

 protected:
  explicit GOVariable(const char* attributeName);
  ~GOVariable() = default;
};

template <class T>
using FieldAccess = T& (*)(GameObject&);

// "%d"; text without a number gives 0.
class GOIntVariable : public GOVariable {
 public:
  GOIntVariable(const char* attributeName, FieldAccess<int32_t> access)
      : GOVariable(attributeName), field(access) {}
  int32_t Size() const override { return 4; }
  void Write(GameObject& object, DStream& text, DStream& blob) override;
  bool Parse(GameObject& object, const char* value, DStream& blob) override;
  FieldAccess<int32_t> field;
};

// "%f" (six decimals); read as a decimal number, exponent allowed.
class GOFloatVariable : public GOVariable {
 public:
  GOFloatVariable(const char* attributeName, FieldAccess<float> access)
      : GOVariable(attributeName), field(access) {}
  int32_t Size() const override { return 4; }
  void Write(GameObject& object, DStream& text, DStream& blob) override;
  bool Parse(GameObject& object, const char* value, DStream& blob) override;
  FieldAccess<float> field;
};

// One byte (a flag or a small count): "%d" of 0 to 255; the low 8 bits of the number read.
class GOCharVariable : public GOVariable {
 public:
  GOCharVariable(const char* attributeName, FieldAccess<uint8_t> access)
      : GOVariable(attributeName), field(access) {}
  int32_t Size() const override { return 1; }
  void Write(GameObject& object, DStream& text, DStream& blob) override;
  bool Parse(GameObject& object, const char* value, DStream& blob) override;
  FieldAccess<uint8_t> field;
};

// count raw bytes in the blob stream; the line holds their position there.
class GOBytesVariable : public GOVariable {
 public:
  GOBytesVariable(const char* attributeName, void* (*access)(GameObject&), int32_t bytes)
      : GOVariable(attributeName), field(access), count(bytes) {}
  int32_t Size() const override { return count; }
  void Write(GameObject& object, DStream& text, DStream& blob) override;
  bool Parse(GameObject& object, const char* value, DStream& blob) override;
  int32_t BlockBytes() const override { return count; }
  void* (*field)(GameObject&);
  int32_t count;
  // A char array: its last byte is a terminator after every load, whatever the file held.
  bool text = false;
};

// A pointer to another object, saved as its id; "(null)" for none or a destroyed target.
class GOLinkVariable : public GOVariable {
 public:
  GOLinkVariable(const char* attributeName, GameObject* (*get)(GameObject&),
                 void (*set)(GameObject&, GameObject*))
      : GOVariable(attributeName), read(get), store(set) {}
  int32_t Size() const override { return 4; }
  void Write(GameObject& object, DStream& text, DStream& blob) override;
  bool Parse(GameObject& object, const char* value, DStream& blob) override;
  GameObject* (*read)(GameObject&);
  // A target of the wrong class for the field is stored as null.
  void (*store)(GameObject&, GameObject*);
};

// Dictionary values read from files that could leave the data tree or overflow a list entry's
// name are refused.
bool IsAcceptableResourceName(const char* name);

// A shared resource (a model or an animated texture), saved by the name it was first loaded
// under; reading looks the name up in the manager's list without regard to case, or loads it.
template <class T>
class GODictVariable : public GOVariable {
 public:
  GODictVariable(const char* attributeName, FieldAccess<T*> access, ObjectManager<T>* list)
      : GOVariable(attributeName), field(access), manager(list) {}
  int32_t Size() const override { return 4; }
  void Write(GameObject& object, DStream& text, DStream& blob) override;
  bool Parse(GameObject& object, const char* value, DStream& blob) override;
  FieldAccess<T*> field;
  ObjectManager<T>* manager;

 private:
  // A counted use of the named resource; null for "(null)", a refused name or a failed load.
  T* AcquireNamed(const char* value);
};

// The attribute list of one class, chained to its base class's.
class VariableManager {
 public:
  VariableManager();
  // Reads one attribute block, up to its empty line or the end of the stream. Lines are found
  // by name, in any order; unknown names and lines without "=" are skipped. The n-th line of a
  // name goes to the n-th descriptor of that name in chain order (the class's own first), later
  // ones to the first. False when a byte block lay outside the blob stream (the field keeps its
  // value; game.log names it).
  virtual bool Load(DStream& text, DStream& blob, GameObject& object);

  // Links a descriptor at the newest end of the list.
  void Append(GOVariable* descriptor);
  // Unlinks the descriptors newest first and gives them back to the pool.
  void Clear();
  // The occurrence-th descriptor of that name in chain order, or the first when fewer exist.
  GOVariable* Find(const char* attributeName, int32_t occurrence) const;
  // The chain's descriptors by name, brought up to date with the lists.
  const AttributeIndex& Index() const;

  GOVariable* head = nullptr;  // the newest descriptor
  VariableManager* base = nullptr;
  bool declared = false;

 private:
  mutable AttributeIndex index_;
};

// Writes the manager's own list, newest to oldest (not its base's).
void WriteAttributeList(const VariableManager& manager, DStream& text, DStream& blob,
                        GameObject& object);

// Memory for one descriptor from the pool (blocks of 4096 bytes).
void* AllocateDescriptor(size_t bytes);
// Clears every list in the reverse order of the managers' construction and frees the pool:
// the program's exit, and the state reset.
void FreeAttributeLists();

template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using Class = C;
  using Field = T;
};

// A field of a record that the class holds by value, for a class that groups its fields:
//   list.Int<In<&Actor::walk, &ActorWalkState::actMap>>("actMap");
template <auto Outer, auto Inner>
struct NestedMember {
  static constexpr auto outer = Outer;
  static constexpr auto inner = Inner;
};
template <auto Outer, auto Inner>
inline constexpr NestedMember<Outer, Inner> In{};
template <auto Outer, auto Inner>
struct MemberOf<NestedMember<Outer, Inner>> {
  static_assert(std::is_same_v<typename MemberOf<decltype(Outer)>::Field,
                               typename MemberOf<decltype(Inner)>::Class>,
                "the inner field belongs to the outer member's record");
  using Class = typename MemberOf<decltype(Outer)>::Class;
  using Field = typename MemberOf<decltype(Inner)>::Field;
};

template <auto Member>
using MemberClass = typename MemberOf<std::remove_cv_t<decltype(Member)>>::Class;
template <auto Member>
using MemberField = typename MemberOf<std::remove_cv_t<decltype(Member)>>::Field;

// The field of a class's object; the manager of a class is only ever used with its objects.
template <auto Member>
MemberField<Member>& FieldOfObject(GameObject& object) {
  using Class = MemberClass<Member>;
  static_assert(std::is_base_of_v<GameObject, Class>, "attributes are game-object fields");
  using M = std::remove_cv_t<decltype(Member)>;
  if constexpr (std::is_member_object_pointer_v<M>)
    return static_cast<Class&>(object).*Member;
  else
    return (static_cast<Class&>(object).*M::outer).*M::inner;
}

// Declares a class's descriptors in their order.
class AttributeList {
 public:
  explicit AttributeList(VariableManager& manager) : manager_(manager) {}

  template <auto Member>
  void Int(const char* attributeName) {
    static_assert(std::is_same_v<MemberField<Member>, int32_t>);
    Add(new (AllocateDescriptor(sizeof(GOIntVariable)))
            GOIntVariable(attributeName, &FieldOfObject<Member>));
  }
  template <auto Member>
  void Float(const char* attributeName) {
    static_assert(std::is_same_v<MemberField<Member>, float>);
    Add(new (AllocateDescriptor(sizeof(GOFloatVariable)))
            GOFloatVariable(attributeName, &FieldOfObject<Member>));
  }
  template <auto Member>
  void Char(const char* attributeName) {
    static_assert(std::is_same_v<MemberField<Member>, uint8_t>);
    Add(new (AllocateDescriptor(sizeof(GOCharVariable)))
            GOCharVariable(attributeName, &FieldOfObject<Member>));
  }
  // count is the block's size as the save format fixes it; the field must have exactly it.
  template <auto Member, int32_t Count>
  void Bytes(const char* attributeName) {
    using Field = MemberField<Member>;
    static_assert(sizeof(Field) == size_t(Count), "the block's size is fixed by the saves");
    static_assert(std::is_trivially_copyable_v<Field>, "a byte block holds no pointers");
    auto* descriptor = new (AllocateDescriptor(sizeof(GOBytesVariable))) GOBytesVariable(
        attributeName, [](GameObject& o) -> void* { return &FieldOfObject<Member>(o); }, Count);
    descriptor->text = std::is_same_v<std::remove_extent_t<Field>, char>;
    Add(descriptor);
  }
  template <auto Member>
  void Link(const char* attributeName) {
    using Field = MemberField<Member>;
    using Target = std::remove_pointer_t<Field>;
    static_assert(std::is_pointer_v<Field> && std::is_base_of_v<GameObject, Target>);
    Add(new (AllocateDescriptor(sizeof(GOLinkVariable))) GOLinkVariable(
        attributeName, [](GameObject& o) -> GameObject* { return FieldOfObject<Member>(o); },
        [](GameObject& o, GameObject* target) {
          if constexpr (std::is_same_v<Target, GameObject>)
            FieldOfObject<Member>(o) = target;
          else
            FieldOfObject<Member>(o) = dynamic_cast<Field>(target);
        }));
  }
  template <auto Member, class T>
  void Dict(const char* attributeName, ObjectManager<T>* list) {
    static_assert(std::is_same_v<MemberField<Member>, T*>);
    Add(new (AllocateDescriptor(sizeof(GODictVariable<T>)))
            GODictVariable<T>(attributeName, &FieldOfObject<Member>, list));
  }

 private:
  void Add(GOVariable* descriptor) { manager_.Append(descriptor); }
  VariableManager& manager_;
};

// The manager with its base set and its list declared, on first use and after a reset.
VariableManager& DeclaredList(VariableManager& manager, VariableManager* base,
                              void (*declare)(AttributeList&));

// The list of class GameObject: nameID, enabled, to_kill, boundingRect, flag.
VariableManager& GameObjectVariables();
void WriteGameObjectAttributes(DStream& text, DStream& blob, GameObject& object);

// The dictionary kinds' steps, shared by both resource types.
namespace attribute_dict {
void WriteName(DStream& text, const char* nameOrNull);
// Logs the refusal of a value read from a file.
void ReportRefusedName(const GOVariable& descriptor, const char* value);
}  // namespace attribute_dict

template <class T>
void GODictVariable<T>::Write(GameObject& object, DStream& text, DStream& blob) {
  ResourceNode<T>* node = manager != nullptr ? manager->NodeOf(field(object)) : nullptr;
  attribute_dict::WriteName(text, node != nullptr ? node->name : nullptr);
}

// A load that raises leaves the field null and the block goes on: the loader's own report is
// in the log and the collected error text, and the list keeps nothing of it. The use the field
// held (the object's Init takes one before a save's block is read) goes back once the read
// resource has its own, so a resource named again is not loaded again.
template <class T>
bool GODictVariable<T>::Parse(GameObject& object, const char* value, DStream& blob) {
  T*& resource = field(object);
  T* const held = resource;
  resource = nullptr;
  if (manager == nullptr) return true;
  resource = AcquireNamed(value);
  manager->Release(held);
  return true;
}

template <class T>
T* GODictVariable<T>::AcquireNamed(const char* value) {
  if (std::strcmp(value, "(null)") == 0) return nullptr;
  if (!IsAcceptableResourceName(value)) {
    attribute_dict::ReportRefusedName(*this, value);
    return nullptr;
  }
  try {
    return manager->Acquire(value);
  } catch (const Exception&) {
    return nullptr;
  }
}
