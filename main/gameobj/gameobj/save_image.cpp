// The save game's reader: the text parsed once, line by line, into its image.
#include "main/gameobj/gameobj/save_image.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Empty fields are kept: "a,,b" gives "a", "" and "b", and an empty line gives one empty field.
// The views point into the line, which must outlive them.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// A decimal number as atoi takes it, held inside int32.
int32_t FieldNumber(std::string_view field) {
  // The copy supplies the terminator strtoll needs; a view into a longer line has none.
  const std::string text(field);
  // Text without a leading number gives 0, and 3000000000 is held at 2147483647.
  return int32_t(std::clamp<long long>(strtoll(text.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
}

// The part methods share one read position: each takes its lines up to its own end and Run goes on
// from there. The image fills as lines are read, so after a failure it still holds the parts
// before the fault.
class ImageReader {
 public:
  ImageReader(std::string_view text, std::string_view companion, SaveImage& image)
      : lines_(text), companion_(companion), image_(image) {}

  std::string Run() {
    if (!lines_.Next(image_.description, "the description") ||
        !lines_.Next(image_.level, "the level name"))
      return lines_.Failure();
    std::string line;
    // Running out of text here is the normal end; inside a shadows or areas part it is a failure.
    while (lines_.Next(line)) {
      if (line.empty()) continue;
      if (line[0] != '[') {
        image_.ignored.push_back(line);
        continue;
      }
      if (!Part(line)) return lines_.Failure();
    }
    return {};
  }

 private:
  bool Part(const std::string& line) {
    // The named forms are tried first because the object section below takes whatever "[" line is
    // left.
    if (kLastIdLine.Starts(line)) {
      LastIdPart counter;
      if (!kLastIdLine.Read(line, &counter.value)) return lines_.Fail("the id counter");
      image_.parts.emplace_back(counter);
      return true;
    }
    if (kShadowsLine.Starts(line)) return Shadows();
    if (kProtectionsLine.Starts(line)) return Protections(line);
    if (kAreasLine.Starts(line)) return Areas();
    ObjectSectionPart section;
    kSectionLine.Read(line, &section.name);
    if (!ParseObjectList(lines_, section.list)) return false;
    image_.parts.emplace_back(std::move(section));
    return true;
  }

  // Blocks of a location name and its shadows, up to the part's empty line.
  bool Shadows() {
    ShadowsPart part;
    std::string line;
    // After the last shadow's lines come three empty lines: the first ends the shadow, the second
    // its block, the third the part.
    while (lines_.Next(line, "the shadows")) {
      if (line.empty()) {
        image_.parts.emplace_back(std::move(part));
        return true;
      }
      ShadowBlock block{line, {}};
      while (lines_.Next(line, "the shadows") && !line.empty()) {
        SavedShadow shadow;
        if (!kIdLine.Read(line, &shadow.id))
          return lines_.Fail("a shadow's \"id:\" line \"" + line + "\"");
        shadow.lines.begin = lines_.Position();
        if (!lines_.SkipBlock("a shadow")) return false;
        shadow.lines.end = lines_.Position();
        block.shadows.push_back(shadow);
      }
      // The inner loop stops at an empty line and also when reading fails; only the empty line
      // completes the block.
      if (lines_.Failed()) return false;
      part.blocks.push_back(std::move(block));
    }
    return false;
  }

  bool Protections(const std::string& line) {
    ProtectionsPart part;
    // An offset equal to the companion's size passes, leaving 0 bytes for the table parse to
    // judge.
    if (!kProtectionsLine.Read(line, &part.offset) || part.offset < 0 ||
        size_t(part.offset) > companion_.size())
      return lines_.Fail("the protections' offset");
    const auto* bytes = reinterpret_cast<const uint8_t*>(companion_.data());
    if (!ParseProtectionImage(part.table, bytes + part.offset,
                              int64_t(companion_.size()) - part.offset))
      return lines_.Fail("the protection table in the companion");
    image_.parts.emplace_back(part);
    return true;
  }

  // Blocks of a location name (or the current location's line) and its marks, up to the part's
  // empty line.
  bool Areas() {
    AreasPart part;
    std::string line;
    while (lines_.Next(line, "the areas")) {
      if (line.empty()) {
        image_.parts.emplace_back(std::move(part));
        return true;
      }
      AreaBlock block{line.find(kCurrentMarksLine.tag) != std::string::npos, line, {}};
      while (lines_.Next(line, "the areas") && !line.empty()) {
        AreaMark mark;
        // "Town,1,2" is just a mark; "Town,01,2" is a mark and also ignored text, since it formats
        // back as "Town,1,2"; "Town,1" is ignored text alone.
        const bool read = ReadAreaMark(line, &mark);
        // A line that is not the mark's own form had something the reader passed over.
        if (!read || FormatAreaMark(mark.area, mark.mode, mark.index) != line)
          image_.ignored.push_back(line);
        // The move must follow the comparison above, which still needs the area name.
        if (read) block.marks.push_back(std::move(mark));
      }
      if (lines_.Failed()) return false;
      part.blocks.push_back(std::move(block));
    }
    return false;
  }

  SaveTextReader lines_;
  std::string_view companion_;
  SaveImage& image_;
};

}  // namespace

std::string FormatAreaMark(std::string_view area, int32_t mode, int32_t index) {
  return std::string(area) + "," + std::to_string(mode) + "," + std::to_string(index);
}

// Fields after the third are dropped, and the mark is left untouched when the answer is false.
bool ReadAreaMark(std::string_view line, AreaMark* mark) {
  const std::vector<std::string_view> fields = SplitFields(line);
  if (fields.size() < 3) return false;
  *mark = {std::string(fields[0]), FieldNumber(fields[1]), FieldNumber(fields[2])};
  return true;
}

// Parts are appended to the image, so it should come in empty.
std::string ParseSaveImage(std::string_view text, std::string_view companion, SaveImage& image) {
  return ImageReader(text, companion, image).Run();
}
