// The whole-save check over the parsed image, part by part in the file's order: shadows and
// marks may only name what an earlier part made, as the load builds them in that order.
#include "main/gameobj/gameobj/save_check.h"

#include <map>
#include <set>
#include <string>

#include "core/rdzen/log.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/location_snapshots.h"
#include "main/gameobj/gameobj/save_image.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/script/script_loader.h"

namespace {

// An exclusive limit: 63 characters pass, 64 do not.
constexpr size_t kNameLimit = 64;

// Refusing separators, colons and ".." keeps the name a single path component. The test for ".."
// is a plain search, so a name like "a..b" is refused too.
bool AcceptableName(const std::string& name, size_t limit) {
  return !name.empty() && name.size() < limit && name.find("..") == std::string::npos &&
         name.find_first_of("/\\:") == std::string::npos;
}

// Script file names name a pack and a file inside it ("dat\Level\other.dat?door.obs").
bool AcceptableScriptName(const std::string& name) {
  // Separators are allowed inside, because the name holds a pack's path, but not at the start,
  // where they would make the path absolute.
  return !name.empty() && name.size() < size_t(kScriptFileNameLength) &&
         name.find("..") == std::string::npos && name.find(':') == std::string::npos &&
         name[0] != '/' && name[0] != '\\';
}

// For a level "Town" this probes "dat\Town\other.dat". The probe is a local DataFile, so
// LocationDataFile is not involved. A zero result and a raise both count as absent, which turns
// the raise into an ordinary check failure.
bool LevelDataPresent(const std::string& level) {
  std::string path = "dat\\" + level + "\\other.dat";
  std::string source = "dat\\" + level + "\\other";
  DataFile probe;
  try {
    return probe.Open(path.c_str(), source.c_str(), 0) != 0;
  } catch (const Exception&) {
    return false;
  }
}

// Walks the image once and stops at the first failure. The members below the functions collect
// what earlier parts made (ids, world classes, locations), and later parts are tested against
// them, so the result depends on the order of the parts.
class ImageCheck {
 public:
  ImageCheck(const SaveImage& image, std::string_view companion)
      : image_(image), companionSize_(int64_t(companion.size())) {}

  std::string Run() {
    // The visit picks the Part overload for the type each variant holds. Complete runs only after
    // every part has passed, as it judges the totals; an empty failure_ at the end means success.
    if (Level()) {
      for (const SavePart& part : image_.parts)
        if (!std::visit([this](const auto& p) { return Part(p); }, part)) return failure_;
      Complete();
    }
    return failure_;
  }

 private:
  // Returns false so that a check can be written as "condition || Fail(...)", which builds the
  // message only when the condition fails.
  bool Fail(const std::string& what) {
    failure_ = what;
    return false;
  }

  bool Level() {
    // The name is tested before LevelDataPresent puts it into a path.
    if (!AcceptableName(image_.level, kNameLimit))
      return Fail("the level name \"" + image_.level + "\"");
    return LevelDataPresent(image_.level) ||
           Fail("the level's data file of \"" + image_.level + "\"");
  }

  bool Header(const SavedHeader& header) {
    if (FindClassTableRow(header.className.c_str()) == nullptr ||
        FindClassRecord(header.className.c_str()) == nullptr)
      return Fail("the class \"" + header.className + "\" is not registered");
    if (header.scripted && !AcceptableScriptName(header.scriptFile))
      return Fail("the script name \"" + header.scriptFile + "\"");
    if (header.scripted && !AcceptableName(header.scriptName, kNameLimit))
      return Fail("a header's \"name:\" line");
    if (header.id < 0) return Fail("a header's \"id:\" line");
    // ids_ is shared by all sections, so an id used in a location and again in the world is a
    // duplicate as well. insert reports false in second when the id is already there.
    return ids_.insert(header.id).second || Fail("the id " + std::to_string(header.id) + " twice");
  }

  bool Blocks(const SavedBody& body) {
    // The offset is tested first, so the subtraction cannot go below zero, and no sum of offset
    // and count can overflow. With a companion of 100 bytes and offset 90, a count of 10 fits and
    // 11 fails.
    for (const SavedBlock& block : body.byteBlocks)
      if (block.offset < 0 || block.offset > companionSize_ ||
          block.count > companionSize_ - block.offset)
        return Fail("the byte block " + block.attribute + " of object " + std::to_string(body.id) +
                    " lies outside the companion");
    return true;
  }

  bool Part(const ObjectSectionPart& section) {
    const bool isWorld = section.name == kWorldSectionName;
    if (isWorld && world_) return Fail("a second world section");
    if (!isWorld && !AcceptableName(section.name, kNameLimit))
      return Fail("the section name \"" + section.name + "\"");
    for (const SavedHeader& header : section.list.headers)
      if (!Header(header)) return false;
    for (const SavedBody& body : section.list.bodies)
      if (!Blocks(body)) return false;
    if (!isWorld) {
      // Stored cut to the same length that KnownLocation cuts its argument to; the two must stay
      // equal or long names would no longer be found.
      locations_.insert(section.name.substr(0, kSnapshotNameLength));
      return true;
    }
    world_ = true;
    // Shadow records carry only an id, so the class is kept by id for the actor test. Objects of
    // other sections are left out, since a shadow must belong to a world object.
    for (const SavedHeader& header : section.list.headers)
      worldClasses_[header.id] = header.className;
    return true;
  }

  bool Part(const LastIdPart& counter) {
    // Only recorded here; the comparison with the ids waits for Complete, when every section has
    // been seen. If the part is repeated, the last value counts.
    lastId_ = counter.value;
    lastIdSeen_ = true;
    return true;
  }

  // Only an actor answers MakeShadow with a shadow.
  bool Part(const ShadowsPart& shadows) {
    for (const ShadowBlock& block : shadows.blocks) {
      if (!KnownLocation(block.location))
        return Fail("shadows of \"" + block.location + "\", which no section made");
      for (const SavedShadow& shadow : block.shadows) {
        auto world = worldClasses_.find(shadow.id);
        if (world == worldClasses_.end())
          return Fail("a shadow of id " + std::to_string(shadow.id) + ", no saved world object");
        if (!ClassDescendsFrom(world->second.c_str(), "Actor"))
          return Fail("a shadow of id " + std::to_string(shadow.id) + ", a " + world->second +
                      " that keeps no shadows");
      }
    }
    return true;
  }

  bool Part(const ProtectionsPart&) {
    protections_ = true;
    return true;
  }

  bool Part(const AreasPart& areas) {
    for (const AreaBlock& block : areas.blocks) {
      // A current block holds the marks of the live area polygons, not of a snapshot, so it needs
      // no known location and the capacity of a snapshot's array does not bind it.
      if (!block.current && !KnownLocation(block.location))
        return Fail("areas of \"" + block.location + "\", which no section made");
      for (const AreaMark& mark : block.marks)
        if (mark.area.size() > size_t(kSnapshotNameLength))
          return Fail("the area name \"" + mark.area + "\" is too long");
      if (!block.current && block.marks.size() > size_t(kSnapshotAreaStateCapacity))
        return Fail("more than 32 area marks of one location");
    }
    return true;
  }

  // FindSnapshot compares the first 32 characters.
  bool KnownLocation(const std::string& name) const {
    return locations_.count(name.substr(0, kSnapshotNameLength)) != 0;
  }

  // Shadows and areas may be absent; only these three parts are required. The set is sorted, so
  // rbegin gives the highest id: with 41 as the highest, the counter must be 42 or more.
  bool Complete() {
    if (!world_) return Fail("the world section is missing");
    if (!lastIdSeen_) return Fail("the id counter is missing");
    if (!protections_) return Fail("the protections are missing");
    // Every id the game gave is below its counter; an id at the counter would be given again.
    if (!ids_.empty() && *ids_.rbegin() >= lastId_)
      return Fail("the id " + std::to_string(*ids_.rbegin()) + " is not below the id counter");
    return true;
  }

  const SaveImage& image_;
  int64_t companionSize_;
  std::string failure_;
  std::set<int32_t> ids_;
  std::map<int32_t, std::string> worldClasses_;
  std::set<std::string> locations_;
  bool world_ = false;
  bool lastIdSeen_ = false;
  bool protections_ = false;
  int32_t lastId_ = 0;
};

}  // namespace

std::string CheckSaveImage(const SaveImage& image, std::string_view companion) {
  return ImageCheck(image, companion).Run();
}
