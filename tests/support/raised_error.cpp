/*
 * Clears KernelErrorText before the run, so an earlier error cannot show up in the result;
 * exceptions of types other than Exception pass through.
 */
#include "tests/support/raised_error.h"

#include "core/rdzen/log.h"

std::string RaisedErrorText(const std::function<void()>& run) {
  ClearErrorText();
  try {
    run();
  } catch (const Exception&) {
    std::string text = KernelErrorText;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  return "";
}
