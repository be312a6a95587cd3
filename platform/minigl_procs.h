// MiniGL stand-in: its table of GL entry points by name. A test can put its own resolver in
// place of the GL library's.
#pragma once

using MiniGLProcResolver = void* (*)(const char* name);

// The entry point of that name in the current GL context; null when there is none.
void* MiniGLProcAddress(const char* name);
// Null restores the lookup through SDL.
void SetMiniGLProcResolver(MiniGLProcResolver resolver);
