// The attribute list of class GameObject, which every class's list chains to.
#include "main/gameobj/gameobj/attributes.h"

VariableManager& GameObjectVariables() {
  static VariableManager manager;
  return DeclaredList(manager, nullptr, [](AttributeList& list) {
    list.Int<&GameObject::nameID>("nameID");
    list.Int<&GameObject::enabled>("enabled");
    list.Int<&GameObject::to_kill>("to_kill");
    list.Bytes<&GameObject::boundingRect, 16>("boundingRect");
    list.Char<&GameObject::flag>("flag");
  });
}

void WriteGameObjectAttributes(DStream& text, DStream& blob, GameObject& object) {
  WriteAttributeList(GameObjectVariables(), text, blob, object);
}
