// Preloaded into the game by first_frame.sh: prints, at the first present of either renderer,
// the wall time since the epoch in nanoseconds, then ends the process.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

static void FirstPresent(void) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  fprintf(stderr, "first-present %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  _exit(0);
}

int SDL_UpdateWindowSurface(void* window) {
  (void)window;
  FirstPresent();
  return 0;
}

void SDL_GL_SwapWindow(void* window) {
  (void)window;
  FirstPresent();
}
