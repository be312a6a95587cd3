// A budget of processor time for script calls, so that an endless script loop is not a
// finding: once it is spent, the running calls are abandoned as when a depth bound is passed
// (every loop and call of the interpreter stops at ScriptRun.abandoned), and `Spent` tells the
// harness to start no more calls. A profiling timer repeats the abandonment every few
// milliseconds after that, since the outermost call clears the flag when it ends.
#pragma once

#include <signal.h>
#include <sys/time.h>

#include "main/script/script_run_state.h"

class ScriptBudget {
 public:
  explicit ScriptBudget(int milliseconds) {
    spent_ = 0;
    struct sigaction action = {};
    action.sa_handler = OnTimer;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPROF, &action, &previous_);
    itimerval timer = {};
    timer.it_value.tv_sec = milliseconds / 1000;
    timer.it_value.tv_usec = suseconds_t(milliseconds % 1000) * 1000;
    timer.it_interval.tv_usec = 5000;
    setitimer(ITIMER_PROF, &timer, nullptr);
  }
  ~ScriptBudget() {
    itimerval off = {};
    setitimer(ITIMER_PROF, &off, nullptr);
    sigaction(SIGPROF, &previous_, nullptr);
  }
  ScriptBudget(const ScriptBudget&) = delete;
  ScriptBudget& operator=(const ScriptBudget&) = delete;

  static bool Spent() { return spent_ != 0; }

 private:
  static void OnTimer(int) {
    spent_ = 1;
    *static_cast<volatile bool*>(&ScriptRun.abandoned) = true;
  }

  static inline volatile sig_atomic_t spent_ = 0;
  struct sigaction previous_ = {};
};
