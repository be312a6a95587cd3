// Resources loaded once per name and shared by a use count: models, animations, sprites and
// animated textures each have one such list.
#pragma once

#include <cstdint>

constexpr int32_t kResourceNameSize = 128;  // 127 significant characters and the terminator

template <class T>
struct ResourceNode {
  char name[kResourceNameSize];  // as first acquired
  T* object;                     // owned by the node
  int32_t useCount;
  ResourceNode* previous;
  ResourceNode* next;
};

// The name cut to what a node keeps (127 characters).
void CopyResourceNodeName(char* destination, const char* name);
// Whether a wanted name is the node's: letter case aside, and only as far as the node keeps
// it, so a name longer than a node holds still finds its own node.
bool ResourceNameMatches(const char* stored, const char* wanted);

// One list, newest at the head. Acquire and Release are the steps every user follows (users
// that walk and link the list themselves keep the same order); Load fills a default-constructed
// T from the named resource and raises Exception when it cannot. FreeResourceContents (declared
// with each T) empties an object.
template <class T>
class ObjectManager {
 public:
  constexpr ObjectManager() = default;
  ObjectManager(const ObjectManager&) = delete;
  ObjectManager& operator=(const ObjectManager&) = delete;
  virtual void Load(T& object, const char* name) = 0;
  virtual ~ObjectManager() { FreeAll(); }

  // The listed object of that name with one more user, or a new one loaded and listed with one
  // user. A load that raises leaves nothing behind (the half-loaded object is freed) and passes
  // the exception on; a later Acquire tries again.
  T* Acquire(const char* name) {
    if (name == nullptr) name = "";
    for (ResourceNode<T>* node = head; node != nullptr; node = node->next) {
      if (!ResourceNameMatches(node->name, name)) continue;
      ++node->useCount;
      return node->object;
    }
    auto* node = new ResourceNode<T>{};
    CopyResourceNodeName(node->name, name);
    node->object = new T();
    try {
      Load(*node->object, name);
    } catch (...) {
      FreeResourceContents(*node->object);
      delete node->object;
      delete node;
      throw;
    }
    node->previous = nullptr;
    node->next = head;
    if (head != nullptr) head->previous = node;
    head = node;
    node->useCount = 1;
    return node->object;
  }

  // One user less; the last one frees the object. An object not listed (null included) changes
  // nothing.
  void Release(const T* object) {
    ResourceNode<T>* node = NodeOf(object);
    if (node == nullptr || --node->useCount > 0) return;
    Unlink(node);
    Destroy(node);
  }

  // Loads every listed object again under its node's name (after its source was reconverted).
  // A load that raises passes the exception on; the objects not reloaded by then are emptied,
  // so none is left pointing into data that is gone.
  void ReloadAll() {
    ResourceNode<T>* node = head;
    try {
      for (; node != nullptr; node = node->next) Load(*node->object, node->name);
    } catch (...) {
      for (; node != nullptr; node = node->next) FreeResourceContents(*node->object);
      throw;
    }
  }

  // Frees every listed object, whatever its use count.
  void FreeAll() {
    while (head != nullptr) {
      ResourceNode<T>* node = head;
      Unlink(node);
      Destroy(node);
    }
  }

  ResourceNode<T>* NodeOf(const T* object) const {
    if (object == nullptr) return nullptr;
    for (ResourceNode<T>* node = head; node != nullptr; node = node->next)
      if (node->object == object) return node;
    return nullptr;
  }
  int32_t Count() const {
    int32_t count = 0;
    for (const ResourceNode<T>* node = head; node != nullptr; node = node->next) ++count;
    return count;
  }

  ResourceNode<T>* head = nullptr;

 private:
  void Unlink(ResourceNode<T>* node) {
    if (node->next != nullptr) node->next->previous = node->previous;
    if (node->previous != nullptr) node->previous->next = node->next;
    if (head == node) head = node->next;
    node->previous = node->next = nullptr;
  }
  static void Destroy(ResourceNode<T>* node) {
    FreeResourceContents(*node->object);
    delete node->object;
    delete node;
  }
};

// The explicit exit routine empties the lists in this order, while the display is still open
// (no static destructor frees a resource): a model releases its animation into the animation
// list, so models go before animations; sprites and animated textures hold compositor slots and
// textures, so all of them go before the texture manager shuts down.
enum class ResourceListOrder : int32_t { kModels, kAnimations, kSprites, kAnimatedTextures };

using ResourceListEmptier = void (*)(void* list);
// Enters a list for the exit routine (once; entering it again changes nothing). Owners enter
// their list when they make it, best from a static initialiser: a state reset (tests) keeps what
// the static initialisers entered and drops the rest.
void RegisterResourceList(ResourceListOrder order, void* list, ResourceListEmptier empty);
template <class T>
void RegisterResourceList(ResourceListOrder order, ObjectManager<T>& list) {
  RegisterResourceList(order, &list,
                       [](void* entered) { static_cast<ObjectManager<T>*>(entered)->FreeAll(); });
}
// Empties every entered list in the order above; the lists stay entered.
void FreeResourceLists();
