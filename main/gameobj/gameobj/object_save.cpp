// Object save records and the object sections they make up.
#include "main/gameobj/gameobj/object_save.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"
#include "core/ut/game_log.h"
#include "main/gameobj/actor/actor_level.h"
#include "main/gameobj/gameobj/attributes.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/location_snapshots.h"
#include "main/gameobj/gameobj/object_files.h"
#include "main/gameobj/gameobj/report_message.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/other/datafile_amiga/parked_game_state.h"
#include "main/script/name_table.h"
#include "main/script/script_reuse.h"
#include "main/script/scripter.h"
#include "main/weapons/delayer.h"

namespace {

constexpr int32_t kScriptVariableLineBuffer = 128;

[[noreturn]] void Corrupt() { RaiseError("Save file currupt"); }

void StripLineEnd(char* line) {
  size_t length = strlen(line);
  if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
}

// False at the end of the stream.
bool ReadRecordLine(DStream& text, char* line, int32_t size) {
  if (text.ReadLine(line, size) == nullptr) return false;
  StripLineEnd(line);
  return true;
}

// The class line comes from ParseObjectList, which had to read it to see whether the headers were
// over.
bool ParseHeader(SaveTextReader& lines, const std::string& classLine, SavedHeader& header) {
  if (!kClassLine.Read(classLine, &header.className))
    return lines.Fail("a header without \"class:\"");
  std::string line;
  if (!lines.Next(line, "the headers")) return false;
  // A scripted object has the lines class, script, name, id; one without a script has class, id.
  // If this match fails, the same line is tried as the id below, so nothing is skipped.
  if (kScriptLine.Read(line, &header.scriptFile)) {
    header.scripted = true;
    if (!lines.Next(line, "the headers")) return false;
    if (!kScriptNameLine.Read(line, &header.scriptName))
      return lines.Fail("a header's \"name:\" line");
    if (!lines.Next(line, "the headers")) return false;
  }
  return kIdLine.Read(line, &header.id) || lines.Fail("a header's \"id:\" line");
}

// Up to the block's empty line; the byte blocks are found through the class's list as its
// loader finds them (the n-th line of a name is the n-th descriptor of that name).
bool ParseAttributeBlock(SaveTextReader& lines, const ClassTableRow* row, SavedBody& body) {
  // A class without a table row has no index. Its lines are still read up to the empty one, so
  // that the caller stands at the next block.
  const AttributeIndex* index = row != nullptr ? &row->list().Index() : nullptr;
  // Lines seen so far of each name the list holds.
  std::vector<int32_t> seen(index != nullptr ? size_t(index->NameCount()) : 0, 0);
  std::string line;
  while (lines.Next(line, "an attribute block")) {
    if (line.empty()) return true;
    const size_t equals = line.find('=');
    if (equals == std::string::npos || index == nullptr) continue;
    std::string name = line.substr(0, equals);
    const AttributeIndex::Entry* entry = index->Find(name.c_str());
    if (entry == nullptr) continue;
    // The counter rises for every known name, whether or not it holds bytes: the first "pos" line
    // takes At(0), the second At(1). Counting only byte blocks would pair later lines with the
    // wrong descriptor.
    const int32_t bytes = entry->At(seen[size_t(entry->number)]++)->BlockBytes();
    if (bytes == 0) continue;
    body.byteBlocks.push_back(
        {std::move(name), save_record::ParseSigned(line.substr(equals + 1)), bytes});
  }
  return false;
}

bool ParseBody(SaveTextReader& lines, const SavedObjectList& list, SavedBody& body) {
  auto header = std::find_if(list.headers.begin(), list.headers.end(),
                             [&](const SavedHeader& h) { return h.id == body.id; });
  auto twice = std::find_if(list.bodies.begin(), list.bodies.end(),
                            [&](const SavedBody& b) { return b.id == body.id; });
  if (header == list.headers.end() || twice != list.bodies.end())
    return lines.Fail("a body of id " + std::to_string(body.id) + " that matches no header");
  // The range runs from just after the id line to the end of the extra-data block.
  // ReadObjectBodies later cuts exactly this piece out of the text for LoadBody.
  body.blocks.begin = lines.Position();
  if (!ParseAttributeBlock(lines, FindClassTableRow(header->className.c_str()), body) ||
      !lines.SkipBlock("a script-variable block") || !lines.SkipBlock("an extra-data block"))
    return false;
  body.blocks.end = lines.Position();
  return true;
}

// The text of one variable's line, empty when the variable is not written.
std::string ScriptVariableLine(Scripter& script, int32_t declaredType, int32_t nameId) {
  if (nameId < 0) return {};
  const char* name = NameText(nameId);
  if (name[0] == '\0') return {};
  ScriptValue value = script.GetVariable(nameId);
  char number[64];
  // The declared type picks the format and the present value is converted to it: an int variable
  // holding 2.7 is written as 2, a float variable holding the int 3 as 3.000000.
  switch (declaredType) {
    case SV_INT:
      snprintf(number, sizeof number, "%d", value.type == SV_FLOAT ? int32_t(value.f) : value.i);
      return std::string(name) + "=" + number + "\n";
    case SV_FLOAT:
      snprintf(number, sizeof number, "%f", value.type == SV_INT ? float(value.i) : value.f);
      return std::string(name) + "=" + number + "\n";
    case SV_STRING: {
      // A string variable may hold a name or a text; with any other value, or a null text, the
      // line ends after the "=".
      const char* text = value.type == SV_NAME     ? NameText(value.id)
                         : value.type == SV_STRING ? value.s
                                                   : "";
      std::string kept(text != nullptr ? text : "");
      // A line break inside the text would make its rest read as another variable, so "a\nb" is
      // kept as "a".
      kept = kept.substr(0, kept.find_first_of("\r\n"));
      return std::string(name) + "=" + kept + "\n";
    }
    default:
      return {};
  }
}

// The walk's context: Scripter::ForEachVariable passes only one pointer.
struct VariableWalk {
  Scripter* script;
  std::string lines;
};

void CollectVariableLine(int32_t declaredType, int32_t nameId, void* user) {
  auto* walk = static_cast<VariableWalk*>(user);
  walk->lines += ScriptVariableLine(*walk->script, declaredType, nameId);
}

std::string ScriptVariableLines(Scripter& script) {
  VariableWalk walk{&script, {}};
  script.ForEachVariable(CollectVariableLine, &walk);
  return walk.lines;
}

// The type of the first declaration of the name that has one: a string variable that holds
// no text yet still takes the saved text.
int32_t DeclaredType(const Scripter& script, int32_t nameId) {
  for (const Declaration* d = script.declarations; d != nullptr; d = d->next)
    if (d->nameId == nameId && d->declaredType != SV_NONE) return d->declaredType;
  return SV_NONE;
}

// Sets ScriptNameHasLocation for one script load: the saved file name already holds its pack.
class SavedScriptName {
 public:
  SavedScriptName() { ScriptNameHasLocation = 1; }
  // Runs when the script load throws, too. It writes 0 and not the earlier value, so two of these
  // must not be nested.
  ~SavedScriptName() { ScriptNameHasLocation = 0; }
  SavedScriptName(const SavedScriptName&) = delete;
  SavedScriptName& operator=(const SavedScriptName&) = delete;
};

// Builds the object with its saved id; the counter stays where it was.
GameObject* CreateWithId(const char* className, Scripter* script, int32_t savedId) {
  int32_t counter = NextObjectId;
  // The saved id is lent to the counter for the length of the constructor: with the counter at 500
  // and a saved id of 42 the object gets 42, and the next new object still starts from 500.
  NextObjectId = savedId;
  GameObject* object = nullptr;
  try {
    object = CreateObjectByClass(className, script);
  } catch (...) {
    // Without this a failed creation would leave the counter at the saved id, and later objects
    // would repeat ids in use.
    NextObjectId = counter;
    throw;
  }
  NextObjectId = counter;
  return object;
}

// Takes every object out of the world list, in order.
std::vector<GameObject*> TakeWorldObjects() {
  std::vector<GameObject*> objects;
  // Unlinking moves the head on until the list is empty. From then on only the returned vector
  // knows the objects, so the caller must link or destroy them.
  while (GameObject* object = WorldList.head) {
    UnlinkObject(object);
    objects.push_back(object);
  }
  return objects;
}

// Puts a list of objects back as the world list's head, keeping its own links.
void RestoreWorldHead(GameObject* head) {
  WorldList.head = head;
  ++WorldList.epoch;
}

// A Delayer holds its object: the object is not also a member of the list.
void TakeHeldObjectsOut() {
  // Collected first and unlinked afterwards, so the walk does not change the list it is going
  // through.
  std::vector<GameObject*> held;
  ForEachWorldObject([&](GameObject& object) {
    if (object.GetTypeCode() != kTypeDelayer) return;
    auto* delayer = dynamic_cast<Delayer*>(&object);
    if (delayer != nullptr && delayer->object != nullptr) held.push_back(delayer->object);
  });
  for (GameObject* object : held) UnlinkObject(object);
}

}  // namespace

void WriteScriptVariables(GameObject& object, DStream& text) {
  if (object.scripter != nullptr) text.WriteText(ScriptVariableLines(*object.scripter).c_str());
  // The empty line ends the block and is written even without a script, because ParseBody expects
  // this block for each object.
  text.WriteText("\n");
}

void ReadScriptVariables(GameObject& object, DStream& text) {
  char line[kScriptVariableLineBuffer];
  while (ReadRecordLine(text, line, sizeof line)) {
    if (line[0] == '\0') return;
    char* equals = strchr(line, '=');
    // An object without a script still has its lines read up to the empty one, which leaves the
    // stream at the next block.
    if (equals == nullptr || object.scripter == nullptr) continue;
    *equals = '\0';
    const char* value = equals + 1;
    int32_t nameId = FindNameId(line);
    if (nameId < 0) {
      ReportMessage("Cannot find variable '%s'.\n", line);
      continue;
    }
    Scripter& script = *object.scripter;
    // Either the present value or the declaration can show that the variable is a string.
    // Everything else, ints included, is set from a float: "5" goes in as 5.0.
    if (script.GetVariable(nameId).type == SV_STRING || DeclaredType(script, nameId) == SV_STRING)
      script.SetVariable(nameId, ScriptValue::String(value));
    else
      script.SetVariable(nameId, ScriptValue::Float(strtof(value, nullptr)));
  }
}

// All headers come before the first body, so a load can create every object before it fills any of
// them. Both loops apply the same IsSaved test; if an object answered differently in the second,
// ParseObjectList would refuse the section.
void WriteObjectList(GameObject* first, DStream& text, DStream& blob) {
  GameLogPrintf("Saving object list\n");
  for (GameObject* object = first; object != nullptr; object = object->next)
    if (object->IsSaved()) object->SaveHeader(text, blob);
  text.WriteText("\n");
  for (GameObject* object = first; object != nullptr; object = object->next) {
    if (!object->IsSaved()) continue;
    GameLogPrintf("Saving object: %xh\n",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(object)));
    GameLogPrintf("Type: %d\n", object->GetTypeCode());
    object->SaveBody(text, blob);
    GameLogPrintf("Object ok\n");
  }
  kListEnd.Write(text);
  GameLogPrintf("List ok\n");
}

void WriteLocationSection(LocationSnapshot& snapshot, DStream& text, DStream& blob) {
  kSectionLine.Write(text, snapshot.name);
  WriteObjectList(snapshot.objects, text, blob);
}

bool ParseObjectList(SaveTextReader& lines, SavedObjectList& list) {
  std::string line;
  while (true) {
    if (!lines.Next(line, "the headers")) return false;
    if (line.empty()) break;
    SavedHeader header;
    if (!ParseHeader(lines, line, header)) return false;
    list.headers.push_back(std::move(header));
  }
  while (true) {
    if (!lines.Next(line, "the bodies")) return false;
    if (kListEnd.Starts(line)) break;
    SavedBody body;
    if (!kIdLine.Read(line, &body.id)) return lines.Fail("a body without its \"id:\" line");
    if (!ParseBody(lines, list, body)) return false;
    list.bodies.push_back(std::move(body));
  }
  // Body ids are distinct and each has a header, so equal counts mean one body for each header.
  // Two headers with the same id cannot pass, since that id is allowed a single body.
  return list.bodies.size() == list.headers.size() || lines.Fail("a header without its body");
}

void ReadObjectHeaders(const SavedObjectList& list) {
  ScriptReuseScope reuse;  // many objects share a script file
  for (const SavedHeader& header : list.headers) {
    Scripter* script = nullptr;
    if (header.scripted) {
      // Lives to the end of this block, so the flag covers this one script load and not the
      // creation below.
      SavedScriptName saved;
      script = LoadObjectScript(header.scriptName.c_str(), header.scriptFile.c_str());
    }
    GameObject* object = CreateWithId(header.className.c_str(), script, header.id);
    // The tail keeps the saved order. Linking before Init also means that an object whose Init
    // throws is already in the world list, where ReadObjectSection finds and destroys it.
    LinkObjectAtTail(object);
    object->Init();
    object->ReadNameID();
  }
}

void ReadObjectBodies(const SavedObjectList& list, std::string_view text, DStream& blob) {
  for (const SavedBody& body : list.bodies) {
    GameObject* object = nullptr;
    for (GameObject* o = WorldList.head; o != nullptr; o = o->next)
      if (o->id == body.id) {
        object = o;
        break;
      }
    // The bounds are tested before the range is cut out, so the length below cannot be negative or
    // reach past the text.
    if (object == nullptr || body.blocks.end > text.size() || body.blocks.begin > body.blocks.end)
      Corrupt();
    DStream blocks("save body");
    blocks.OpenMemory(text.data() + body.blocks.begin, int32_t(body.blocks.end - body.blocks.begin),
                      0);
    object->LoadBody(blocks, blob);
  }
}

// Creating objects and finding them by id both work on the world list, so the section is built in
// an emptied one while `previous` keeps the old head. On success the world section stays there as
// the new world; any other section is moved into a snapshot and the old world put back.
void ReadObjectSection(const std::string& name, const SavedObjectList& list, std::string_view text,
                       DStream& blob) {
  GameObject* previous = WorldList.head;
  RestoreWorldHead(nullptr);
  const bool world = name == kWorldSectionName;
  try {
    ReadObjectHeaders(list);
    if (world) {
      RefreshHeroList();
      // Goes over a copy of the list and tests each object first, since a Restore may destroy
      // objects further on.
      for (GameObject* object : [] {
             std::vector<GameObject*> list;
             for (GameObject* o = WorldList.head; o != nullptr; o = o->next) list.push_back(o);
             return list;
           }())
        if (IsLiveObject(object)) object->Restore();
    }
    ReadObjectBodies(list, text, blob);
    // Only now: ReadObjectBodies looks each object up in the world list, so a held one must stay
    // there until its body is loaded.
    TakeHeldObjectsOut();
  } catch (...) {
    // Destroys what was built so far and puts the old list back, so a failed section leaves the
    // earlier world linked as it was.
    for (GameObject* object : TakeWorldObjects()) DestroyObject(object);
    RestoreWorldHead(previous);
    throw;
  }
  if (world) {
    // The list that was there (empty in a game load) is dropped.
    while (GameObject* object = previous) {
      // The link is read before the object that holds it is deleted.
      previous = object->next;
      delete object;
    }
    for (GameObject* object = WorldList.head; object != nullptr; object = object->next)
      ResetActorForNewLevel(*object);
    return;
  }
  std::vector<GameObject*> objects = TakeWorldObjects();
  RestoreWorldHead(previous);
  LocationSnapshot* old = FindSnapshot(name.c_str());
  // Removes a stored record of the same name, objects included, so that FindSnapshot has one match
  // and not an outdated second one.
  if (old != nullptr) {
    if (old->prev != nullptr) old->prev->next = old->next;
    if (old->next != nullptr) old->next->prev = old->prev;
    if (LocationSnapshots == old) LocationSnapshots = old->next;
    ClearSnapshot(*old);
    delete old;
  }
  auto* snapshot = new LocationSnapshot;
  InitSnapshot(*snapshot, name.c_str());
  GameObject* last = nullptr;
  // Linked in order, unlike the head pushes of a location that is left: A, B, C stays A, B, C, the
  // order in which WriteObjectList walks the list.
  for (GameObject* object : objects) {
    object->prev = last;
    object->next = nullptr;
    if (last != nullptr)
      last->next = object;
    else
      snapshot->objects = object;
    last = object;
  }
  LinkSnapshot(snapshot);
}

void ReadObjectSection(const char* name, DStream& text, DStream& blob) {
  const int32_t start = text.Tell();
  std::string rest(size_t(std::max(0, text.Size() - start)), '\0');
  if (!rest.empty()) text.Read(rest.data(), int32_t(rest.size()));
  SaveTextReader lines(rest);
  SavedObjectList list;
  // The whole section is checked before the first object is made, so text that does not parse
  // leaves the world untouched.
  if (!ParseObjectList(lines, list)) Corrupt();
  // The read above took everything to the end of the stream. Going back to just after this section
  // lets the next one be read: a start of 100 and a parsed length of 250 give 350.
  text.Seek(start + int32_t(lines.Position()));
  ReadObjectSection(name, list, rest, blob);
}

void WriteScriptVariableFile(GameObject& object) {
  if (object.scripter == nullptr) return;
  std::string path =
      std::string("dat\\Common\\scripts\\variables\\") + NameText(object.scripter->nameId) + ".var";
  DStream file;
  file.Open(path.c_str(), 'c', 0);
  // A file that cannot be opened is passed over without an error.
  if (file.kodw != kStreamOk) return;
  std::string lines = ScriptVariableLines(*object.scripter);
  // Unlike WriteScriptVariables this adds no empty line at the end: the file holds nothing but the
  // variables.
  file.Write(lines.data(), int32_t(lines.size()));
  file.Close();
}
