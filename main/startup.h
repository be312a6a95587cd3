// Program entry, start-up and shutdown: main's steps, the system libraries, the game
// initialisation and the one ordered exit routine.
#pragma once

#include <cstdint>

// The steps of main; returns only the exit code (the entry hands it to ProgramExit).
int RunMain(int argc, char** argv);
// Opens the system libraries and the timer in their order; a failure never returns.
void OpenSystemLibraries();
void CloseSystemLibraries();
[[noreturn]] void FatalError(const char* message, int exitCode);
void ShowErrorRequester(const char* title, const char* text);
// False when the main loop ended by a fatal error (the shutdown has run all the same).
bool InitGame();
// The ordered end of the process: system libraries, stopping sound, the kernel exit report
// (message procedures in reverse, heap report, collected texts), the platform, then exit.
[[noreturn]] void ProgramExit(int exitCode);

// Marks the installed languages and picks CurrentLanguage from the "language" value.
void MarkInstalledLanguages();
uint32_t ChooseLanguage(uint32_t wanted);

// Start-up and shutdown report each step by name to an observer (tests record the order).
using StartupObserver = void (*)(const char* step);
void SetStartupObserver(StartupObserver observer);
void ReportStartupStep(const char* step);

// The sound task is stopped on every path once it started.
void StopSoundTaskOnce();
