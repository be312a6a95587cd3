// The script interpreter beside Lua 5.4 on the same programs: recursive fib(25), a 10-million-step
// integer loop, a float loop and calls between two instances. Prints our time over Lua's. Then
// cross-object access (a read, a call and an assignment through ".") with 1,000 registered
// instances beside the same with 2, and their ratio. "--process" runs one program once, for
// bench/script_bench_process.py.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "main/script/name_table.h"
#include "main/script/script_source.h"
#include "main/script/scripter_registry.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

// Every activation of a script function shares its parameters, so fib keeps n in the argument
// array of the helper call before recursing; the Lua version has the same shape.
const char* kScript = R"(
int i; int s; float x;
function fib(int n) { if (n < 2) return n; return rest(n, fib(n + -1)); };
function rest(int m, int a) { return a + fib(m + -2); };
function fib25() { return fib(25); };
function fib27() { return fib(27); };
function intloop() { s = 0; for i = 1 to 10000000 do s = s + 7; return s; };
function floatloop() { x = 0.0; i = 0; while (i < 1000000) { x = x * 0.5 + 1.5; i = i + 1; }; return x; };
function floatloop10() { x = 0.0; i = 0; while (i < 10000000) { x = x * 0.5 + 1.5; i = i + 1; }; return x; };
function calls() { s = 0; for i = 1 to 1000000 do s = s + counter.bump(i); return s; };
object target;
function cross() { s = 0; for i = 1 to 100000 do { s = s + target.bump(i) + target.v; target.v = i; }; return s; };
)";
const char* kCounterScript = "int v; function bump(int v) { return v / 1000; };";

const char* kLua = R"(
local fib, rest
function fib(n) if n < 2 then return n end return rest(n, fib(n - 1)) end
function rest(m, a) return a + fib(m - 2) end
counter = {}
function counter.bump(v) return v // 1000 end
function fib25() return fib(25) end
function fib27() return fib(27) end
function intloop() local s = 0 for i = 1, 10000000 do s = s + 7 end return s end
function floatloop()
  local x, i = 0.0, 0
  while i < 1000000 do x = x * 0.5 + 1.5 i = i + 1 end
  return x
end
function floatloop10()
  local x, i = 0.0, 0
  while i < 10000000 do x = x * 0.5 + 1.5 i = i + 1 end
  return x
end
function calls() local s = 0 for i = 1, 1000000 do s = s + counter.bump(i) end return s end
)";

Scripter* ScriptInstance() {
  static MemoryScriptSource files;
  static Scripter* main = [] {
    files.Add("bench.s", kScript);
    files.Add("counter.s", kCounterScript);
    SetScriptSource(&files);
    RegisterScripterFromSource("counter", "counter");
    return RegisterScripterFromSource("bench", "bench");
  }();
  return main;
}

// The far end of a registry of 1,000: the two instances above, 997 fillers, then the target,
// registered last, so that a scan of the registry would pass every other instance first.
constexpr int kManyInstances = 1000;

void CrossObject(benchmark::State& state, int instances) {
  Scripter* scripter = ScriptInstance();
  const char* targetName = instances == 2 ? "counter" : "farcounter";
  int fillers = 0;
  for (; ScripterCount() < instances - 1; ++fillers)
    RegisterScripterFromSource(("filler" + std::to_string(fillers)).c_str(), "counter");
  if (instances != 2) RegisterScripterFromSource(targetName, "counter");
  scripter->SetVariable(InternName("target"), ScriptValue::Name(InternName(targetName)));
  int32_t id = InternName("cross");
  for (auto _ : state) benchmark::DoNotOptimize(scripter->CallFunction(id, nullptr));
  state.counters["instances"] = double(ScripterCount());
  for (int i = 0; i < fillers; ++i)
    DeleteScripter(InternName(("filler" + std::to_string(i)).c_str()));
  if (instances != 2) DeleteScripter(InternName(targetName));
}

lua_State* LuaInstance() {
  static lua_State* state = [] {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    if (luaL_dostring(L, kLua) != LUA_OK) std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
    return L;
  }();
  return state;
}

void Ours(benchmark::State& state, const char* function) {
  Scripter* scripter = ScriptInstance();
  int32_t id = InternName(function);
  for (auto _ : state) benchmark::DoNotOptimize(scripter->CallFunction(id, nullptr));
}

void Lua(benchmark::State& state, const char* function) {
  lua_State* L = LuaInstance();
  for (auto _ : state) {
    lua_getglobal(L, function);
    lua_call(L, 0, 1);
    benchmark::DoNotOptimize(lua_tonumber(L, -1));
    lua_pop(L, 1);
  }
}

const char* const kPrograms[] = {"fib25", "intloop", "floatloop", "calls"};

// Collects the times of each program's pair and prints their ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median, reported after the runs, is the figure kept.
    for (const Run& run : runs) {
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) continue;
      // Processor time: one thread each, and a neighbour's load on the core does not count.
      times_[run.run_name.str()] = run.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* program : kPrograms) {
      double ours = times_["script/" + std::string(program)];
      double lua = times_["lua/" + std::string(program)];
      if (ours > 0 && lua > 0) std::printf("%-10s ours/lua = %.2f\n", program, ours / lua);
    }
    double few = times_["script/cross/2"];
    double many = times_["script/cross/1000"];
    if (few > 0 && many > 0) std::printf("cross      1000/2 instances = %.2f\n", many / few);
  }

 private:
  std::map<std::string, double> times_;
};

// Both sides must compute the same results (our floats are single precision).
void PrintResults() {
  lua_State* L = LuaInstance();
  for (const char* program : kPrograms) {
    ScriptValue ours = ScriptInstance()->CallFunction(InternName(program), nullptr);
    lua_getglobal(L, program);
    lua_call(L, 0, 1);
    double lua = lua_tonumber(L, -1);
    lua_pop(L, 1);
    double value = ours.type == SV_FLOAT ? double(ours.f) : double(ours.i);
    std::printf("%-10s ours %.10g lua %.10g\n", program, value, lua);
  }
}

// "--process ours|lua PROGRAM": one program once, for timing whole processes side by side
// (bench/script_bench_process.py); prints the result.
int RunOnce(const std::string& side, const char* program) {
  double value;
  if (side == "ours") {
    ScriptValue ours = ScriptInstance()->CallFunction(InternName(program), nullptr);
    value = ours.type == SV_FLOAT ? double(ours.f) : double(ours.i);
    DeleteScripter(-1);
  } else {
    lua_State* L = LuaInstance();
    lua_getglobal(L, program);
    lua_call(L, 0, 1);
    value = lua_tonumber(L, -1);
    lua_close(L);
  }
  std::printf("%s %s %.10g\n", side.c_str(), program, value);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--process") return RunOnce(argv[2], argv[3]);
  PrintResults();
  for (const char* program : kPrograms) {
    benchmark::RegisterBenchmark(("script/" + std::string(program)).c_str(), Ours, program)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("lua/" + std::string(program)).c_str(), Lua, program)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("script/cross/2", CrossObject, 2)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("script/cross/1000", CrossObject, kManyInstances)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  lua_close(LuaInstance());
  DeleteScripter(-1);
  return 0;
}
