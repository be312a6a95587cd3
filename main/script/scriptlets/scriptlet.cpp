#include "main/script/scriptlets/scriptlet.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/rdzen/state_reset.h"
#include "main/gameobj/actor/actor.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/other/datafile_amiga/open_script.h"
#include "main/script/global_strings.h"
#include "main/script/script_services.h"
#include "main/script/scriptlets/scriptlet_internal.h"
#include "main/script/scriptlets/scriptlets.h"
#include "main/sound/objects/sound.h"

constinit ScriptletModule Scriptlets;

namespace {

// Stamps each UpdateScriptlets call, so a scriptlet is stepped at most once per call and one
// begun inside a call waits for the next.
uint32_t UpdateCount = 0;

void ResetModule() {
  auto drop = [](Scriptlet* s) {
    while (s != nullptr) {
      Scriptlet* next = s->next;
      delete s;
      s = next;
    }
  };
  drop(Scriptlets.ScriptletRunningList);
  drop(Scriptlets.endedList);
  Scriptlets = ScriptletModule();
  UpdateCount = 0;
}
StateReset scriptletsReset(ResetLayer::kScripted, ResetModule);

// What the world reset stops: registered after the program's reset, so the test programs' reset
// finds no music slot to switch back to.
std::string DescribeGameScriptlets() {
  int32_t running = 0;
  for (Scriptlet* s = Scriptlets.ScriptletRunningList; s != nullptr; s = s->next) ++running;
  return "running=" + std::to_string(running) + " noSkip=" + std::to_string(Scriptlets.NoSkipFlag) +
         " skip=" + std::to_string(Scriptlets.SkipRequest) +
         " hold=" + std::to_string(Scriptlets.ScriptletHoldFlag);
}
StateReset gameScriptletsReset(ResetLifetime::kGame, ResetLayer::kScripted, "scriptlets",
                               ResetScriptlets, DescribeGameScriptlets);

void Unlink(Scriptlet* s, Scriptlet*& head) {
  if (s->prev != nullptr) s->prev->next = s->next;
  if (s->next != nullptr) s->next->prev = s->prev;
  if (head == s) head = s->next;
  s->prev = s->next = nullptr;
}

void LinkAtHead(Scriptlet* s, Scriptlet*& head) {
  s->prev = nullptr;
  s->next = head;
  if (head != nullptr) head->prev = s;
  head = s;
}

// A scriptlet whose step is on the call stack is only marked; its stepper frees it.
void StopAllScriptlets() {
  while (Scriptlet* s = Scriptlets.ScriptletRunningList) {
    Unlink(s, Scriptlets.ScriptletRunningList);
    if (s->stepping != 0) {
      s->ended = 1;
      LinkAtHead(s, Scriptlets.endedList);
    } else {
      delete s;
    }
  }
}

// Called by whoever set the stepping flag, once the step has returned.
void FreeIfEnded(Scriptlet* s) {
  if (s->ended == 0) return;
  Unlink(s, Scriptlets.endedList);
  delete s;
}

void StripLineEnd(char* line) {
  size_t length = strlen(line);
  while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
    line[--length] = '\0';
}

// Saturating decimal digits from p; p moves past them.
int32_t ReadDecimal(const char*& p) {
  int64_t value = 0;
  while (isdigit(static_cast<unsigned char>(*p))) {
    if (value < int64_t(INT32_MAX) + 1) value = value * 10 + (*p - '0');
    ++p;
  }
  return value > INT32_MAX ? INT32_MAX : int32_t(value);
}

}  // namespace

void CopyScriptletName(char* to, const char* from, int32_t size) {
  if (size <= 0) return;
  if (from == nullptr) from = "";
  size_t length = strnlen(from, size_t(size - 1));
  memcpy(to, from, length);
  to[length] = '\0';
}

void ScanScriptletArguments(char* line, ScriptletArguments& out) {
  out.count = 0;
  char* p = strchr(line, '(');
  if (p == nullptr) return;
  ++p;
  // After an argument (or an unclosed string) scanning goes on after the next comma.
  auto afterComma = [](char* from) -> char* {
    char* comma = strchr(from, ',');
    return comma != nullptr ? comma + 1 : nullptr;
  };
  while (p != nullptr && *p != '\0' && out.count < kScriptletArgumentCapacity) {
    ScriptletArgument& argument = out.items[out.count];
    if (*p == '"') {
      char* close = strchr(p + 1, '"');
      if (close == nullptr) {
        p = afterComma(p + 1);
        continue;
      }
      *close = '\0';
      argument = {true, p + 1, 0};
      ++out.count;
      p = afterComma(close + 1);
    } else if (*p == '#') {
      char name[kScriptletNameSize];
      int32_t length = 0;
      const char* q = p + 1;
      for (; isalnum(static_cast<unsigned char>(*q)) || *q == '_'; ++q)
        if (length < kScriptletNameSize - 1) name[length++] = *q;
      name[length] = '\0';
      argument = {true, GetGlobalString(name), 0};
      ++out.count;
      p = afterComma(const_cast<char*>(q));
    } else if (isdigit(static_cast<unsigned char>(*p)) ||
               (*p == '-' && isdigit(static_cast<unsigned char>(p[1])))) {
      bool negative = *p == '-';
      const char* q = negative ? p + 1 : p;
      int32_t value = ReadDecimal(q);
      argument = {false, "", negative ? -value : value};
      ++out.count;
      p = afterComma(const_cast<char*>(q));
    } else {
      ++p;
    }
  }
}

void InitScriptlets() {}

int32_t ScriptletRunning() { return Scriptlets.ScriptletRunningList != nullptr ? 1 : 0; }

void BeginScriptlet(const char* name) {
  Scriptlets.SkipRequest = 0;
  Scriptlets.ScriptletHoldFlag = 0;
  Scriptlets.ScriptletMusicSlot = -1;
  StopAllScriptlets();
  auto* s = new Scriptlet;
  s->updateStamp = UpdateCount;
  char path[kScriptletPathSize];
  snprintf(path, sizeof path, "scriptlets\\%s", name != nullptr ? name : "");
  if (strstr(path, ".scr") == nullptr) {
    size_t length = strlen(path);
    if (length + 4 < sizeof path) memcpy(path + length, ".scr", 5);
  }
  CopyScriptletName(s->path, path, kScriptletPathSize);
  LoadScriptletPoints(*s, s->path);
  OpenDataStream(s->stream, s->path);
  if (s->stream.kodw != kStreamOk) s->finished = 1;
  s->ready = 1;
  s->waitKind = WAIT_NONE;
  LinkAtHead(s, Scriptlets.ScriptletRunningList);
}

void QueueScriptlet(const char* name) {
  if (Scriptlets.ScriptletRunningList == nullptr) {
    BeginScriptlet(name);
    return;
  }
  CopyScriptletName(Scriptlets.QueuedScriptletName, name, kScriptletNameSize);
}

void ResetScriptlets() {
  if (Scriptlets.ScriptletMusicSlot >= 0)
    Sound().SelectSlot(TheMusicPlayer, Scriptlets.ScriptletMusicSlot, 5);
  Scriptlets.NoSkipFlag = 0;
  Scriptlets.SkipRequest = 0;
  Scriptlets.ScriptletHoldFlag = 0;
  StopAllScriptlets();
  ForEachWorldObject([](GameObject& object) {
    if (object.IsActor() == 0) return;
    auto& actor = static_cast<Actor&>(object);
    actor.QueueSetIdleAnimation("");
    actor.QueueSetCustomWalk("", 0.0f);
    actor.QueueEnableIdle(1);
  });
  SetZoom(1.0f, zoom_speed);
  AutoCameraOff = 0;
}

void UpdateScriptlets() {
  if (Scriptlets.ScriptletRunningList == nullptr) return;
  uint32_t call = ++UpdateCount;
  // The list may change under any step (a command may begin or reset scriptlets), so each
  // round starts again from the head and takes the first scriptlet not yet stepped.
  for (;;) {
    Scriptlet* s = Scriptlets.ScriptletRunningList;
    while (s != nullptr && (s->stepping != 0 || s->updateStamp >= call)) s = s->next;
    if (s == nullptr) break;
    s->updateStamp = call;
    int32_t done = s->finished != 0 ? 1 : StepScriptlet(*s);
    if (s->ended != 0) {
      FreeIfEnded(s);
    } else if (done != 0) {
      Unlink(s, Scriptlets.ScriptletRunningList);
      delete s;
    }
  }
  if (Scriptlets.ScriptletRunningList != nullptr) return;
  ResetScriptlets();
  if (strlen(Scriptlets.QueuedScriptletName) > 2) {
    char name[kScriptletNameSize];
    CopyScriptletName(name, Scriptlets.QueuedScriptletName, kScriptletNameSize);
    Scriptlets.QueuedScriptletName[0] = '\0';
    BeginScriptlet(name);
  }
  Scriptlets.QueuedScriptletName[0] = '\0';
}

void SkipScriptlet() {
  if (Scriptlets.NoSkipFlag != 0) return;
  if (dialog_sound_control != 0) Sound().SkipVoice(TheMusicPlayer);
  Scriptlets.SkipRequest = 1;
  Scriptlet* s = Scriptlets.ScriptletRunningList;
  // A head whose step is on the call stack goes on in skip mode from there.
  if (s == nullptr || s->stepping != 0 || s->finished != 0) return;
  s->stepping = 1;
  if (ExecScriptletLine(*s) == 0) s->finished = 1;
  s->stepping = 0;
  FreeIfEnded(s);
}

int32_t ExecScriptletLine(Scriptlet& s) {
  char* text = nullptr;
  for (;;) {
    if (s.finished != 0 || s.stream.kodw != kStreamOk) return 0;
    if (s.stream.ReadLine(s.line, kScriptletLineSize) == nullptr) return 0;
    StripLineEnd(s.line);
    text = s.line;
    while (*text == ' ' || *text == '\t') ++text;
    if (strncmp(text, "//", 2) != 0) break;
  }
  bool skipMode = Scriptlets.SkipRequest != 0;
  // A wait still pending when the skip began is passed over with the rest.
  if (skipMode) s.waitKind = WAIT_NONE;
  ScriptletOutcome outcome = RunScriptletCommand(s, text, skipMode);
  if (outcome == ScriptletOutcome::kWaits) s.waitTicks = 0;
  if (skipMode) {
    // A wait passed over in skip mode never runs its deferred action later.
    if (outcome == ScriptletOutcome::kWaits) s.waitKind = WAIT_NONE;
    if (Scriptlets.ScriptletHoldFlag == 0) s.ready = 1;
  } else if (outcome != ScriptletOutcome::kWaits) {
    s.ready = 1;
  }
  return 1;
}

int32_t StepScriptlet(Scriptlet& s) {
  s.stepping = 1;
  int32_t answer = 0;
  for (;;) {
    bool endOfFile = false;
    while (s.ready != 0 && s.ended == 0) {
      s.ready = 0;
      if (ExecScriptletLine(s) == 0) {
        endOfFile = true;
        break;
      }
    }
    if (endOfFile || s.ended != 0 || s.finished != 0) {
      answer = 1;
      break;
    }
    if (Scriptlets.ScriptletHoldFlag != 0) {
      Scriptlets.ScriptletHoldFlag = 0;
      break;
    }
    bool ended = EvaluateScriptletWait(s);
    Scriptlets.ScriptletHoldFlag = 0;
    if (s.ended != 0) {
      answer = 1;
      break;
    }
    if (!ended) break;
    // An ended wait leaves nothing behind to run again.
    s.waitKind = WAIT_NONE;
    s.ready = 1;
  }
  s.stepping = 0;
  return answer;
}
