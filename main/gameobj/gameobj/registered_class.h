// The three operations every registered class overrides (its class name, its attribute writer and
// its list), as a macro for the class body and one for its source file. The writer writes the
// class's own list and then its base's; a class without attributes of its own keeps an empty
// list chained to its base's.
//
//   class Rocket : public Missile {
//     QUARNEL_REGISTERED_CLASS(Rocket)
//    public: ...
//   };
//   QUARNEL_CLASS_ATTRIBUTES(Rocket, Missile, [](AttributeList& list) { ... })
#pragma once

#include "main/gameobj/gameobj/attributes.h"

#define QUARNEL_REGISTERED_CLASS(Class)                        \
 public:                                                       \
  const char* GetClassName() override { return #Class; }       \
  void WriteAttributes(DStream& text, DStream& blob) override; \
  VariableManager* GetVariableManager() override;              \
                                                               \
 private:

// The list function Class##Variables() and writer Write##Class##Attributes() are declared by
// QUARNEL_DECLARE_CLASS_LIST in the class's header.
#define QUARNEL_DECLARE_CLASS_LIST(Class) \
  VariableManager& Class##Variables();    \
  void Write##Class##Attributes(DStream& text, DStream& blob, GameObject& object);

#define QUARNEL_CLASS_ATTRIBUTES(Class, Base, ...)                                  \
  VariableManager& Class##Variables() {                                             \
    static VariableManager manager;                                                 \
    return DeclaredList(manager, &Base##Variables(), __VA_ARGS__);                  \
  }                                                                                 \
  void Write##Class##Attributes(DStream& text, DStream& blob, GameObject& object) { \
    WriteAttributeList(Class##Variables(), text, blob, object);                     \
  }                                                                                 \
  void Class::WriteAttributes(DStream& text, DStream& blob) {                       \
    Write##Class##Attributes(text, blob, *this);                                    \
    Base::WriteAttributes(text, blob);                                              \
  }                                                                                 \
  VariableManager* Class::GetVariableManager() { return &Class##Variables(); }

// A class that declares no attributes of its own.
#define QUARNEL_CLASS_WITHOUT_ATTRIBUTES(Class, Base) \
  QUARNEL_CLASS_ATTRIBUTES(Class, Base, [](AttributeList&) {})
