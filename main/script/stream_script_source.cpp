/*
 * Serves named script resources as readers that hand out one line at a time. Every Open builds a
 * new reader owning its own DStream, so the one shared source object keeps no state between opens.
 */
#include "main/script/stream_script_source.h"

#include "core/rdzen/stream.h"
#include "main/other/datafile_amiga/open_script.h"

namespace {

class StreamScriptReader : public ScriptReader {
 public:
  char* ReadLine(char* out, int32_t length) override { return stream.ReadLine(out, length); }
  DStream stream{"script"};
};

class StreamSource : public ScriptSource {
 public:
  std::unique_ptr<ScriptReader> Open(const char* name) override {
    auto reader = std::make_unique<StreamScriptReader>();
    OpenScriptStream(reader->stream, name);
    // A failed open gives null; the reader and its stream are destroyed on return.
    if (reader->stream.kodw != kStreamOk) return nullptr;
    return reader;
  }
};

}  // namespace

void OpenScriptStream(DStream& stream, const char* name) { OpenScript(stream, name); }

ScriptSource& StreamScriptSource() {
  static StreamSource source;
  return source;
}
