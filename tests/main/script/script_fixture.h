// Registers script instances from texts held in memory and collects the language's messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/script/name_table.h"
#include "main/script/script_fail_hook.h"
#include "main/script/script_source.h"
#include "main/script/script_value_text.h"
#include "main/script/scripter_registry.h"

// Gives each test an empty in-memory script source and a message list to compare against. SetUp
// installs both before scripts are registered; Register adds a text and loads it, and Call runs a
// function and returns its result as text such as "int 5". The message list outlives a test, so
// SetUp clears it.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Messages().clear();
    SetScriptSource(&files);
    SetScriptMessageSink([](const char* text) { Messages().push_back(text); });
  }
  void TearDown() override {
    DeleteScripter(-1);
    SetScriptMessageSink(nullptr);
    // The source is a member of the fixture, so the global pointer to it is dropped before it is
    // destroyed.
    SetScriptSource(nullptr);
  }

  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }
  static std::string AllMessages() {
    std::string all;
    for (const std::string& m : Messages()) all += m;
    return all;
  }

  // The script goes to "<name>.s" and is registered under name.
  Scripter* Register(const std::string& name, const std::string& text) {
    files.Add(name + ".s", text);
    return RegisterScripterFromSource(name.c_str(), name.c_str());
  }

  static std::string Call(Scripter* scripter, const char* function,
                          const ScriptValue* args = nullptr) {
    return FormatScriptValue(scripter->CallFunction(InternName(function), args));
  }

  MemoryScriptSource files;
};
