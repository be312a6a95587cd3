// What every program of a sanitizer build sets up before main: include once, in the file that
// holds main(). Nothing in other builds.
#pragma once

#include <dlfcn.h>

#include <initializer_list>

// gcc names AddressSanitizer builds by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define QUARNEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARNEL_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(QUARNEL_ADDRESS_SANITIZER)
// Leak detection runs however a program is started. This toolchain's LeakSanitizer takes a
// library's thread-local block that malloc placed 16 bytes into a page (LLVM's, under Mesa's
// llvmpipe) for an old glibc layout and crashes reading the range it guesses ("Tracer caught
// signal 11"). Untracked, those blocks are still plain heap blocks that glibc's thread vector
// points to, so the scan reaches them and what they hold.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=1:intercept_tls_get_addr=0";
}

namespace {
// Mesa's drivers are unloaded when the last GL context goes, and the blocks their static data
// still holds would then be reported as leaks of unknown code. Loaded here never to be
// unloaded, those blocks stay reachable, so only our own leaks are reported. The GL and EGL
// dispatch libraries too: unloaded after a video restart, their thread-local storage stays
// listed and LeakSanitizer's scan of it crashes. Loading them starts no GL context.
struct KeepGraphicsDriversLoaded {
  KeepGraphicsDriversLoaded() {
    for (const char* library : {"libGL.so.1", "libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(library, RTLD_LAZY | RTLD_NODELETE);
  }
};
const KeepGraphicsDriversLoaded keepGraphicsDriversLoaded;
}  // namespace
#endif
