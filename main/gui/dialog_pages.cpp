/*
 * Cuts a dialog text into pages and works out how long each is shown. WrapDialogPage gives the
 * offset of the next page, and the other two functions step through the text by it until it is -1.
 */
#include "main/gui/dialog_pages.h"

#include <cstring>

#include "main/gui/font/gui_fonts.h"

namespace {

constexpr int32_t kFont = 1, kWidth = 395, kLines = 2;
constexpr int32_t kPageCapacity = 2048;
constexpr double kLastPageExtra = 0.5;

}  // namespace

int32_t WrapDialogPage(const char* text, char* out, int32_t capacity) {
  int32_t rest = -1;
  WrapGuiText(kFont, kWidth, text, out, capacity, kLines, &rest);
  // A rest that does not move on would never end; the page then ends the text.
  return rest > 0 ? rest : -1;
}

int32_t CountDialogPages(const char* text) {
  char page[kPageCapacity];
  int32_t pages = 1;
  for (int32_t rest = WrapDialogPage(text, page, kPageCapacity); rest >= 0;
       rest = WrapDialogPage(text, page, kPageCapacity)) {
    text += rest;
    ++pages;
  }
  return pages;
}

std::vector<float> DialogPageTimes(const char* text, double seconds) {
  std::vector<float> times;
  const double length = double(strlen(text));
  double left = seconds;
  char page[kPageCapacity];
  for (;;) {
    const int32_t rest = WrapDialogPage(text, page, kPageCapacity);
    if (rest < 0) break;
    // For 80 characters and a 4 second voice, a first page of 60 gets 3 seconds and the last page
    // 1 + 0.5. The length is that of the whole text, taken before `text` moves on.
    const double share = seconds * rest / length;
    times.push_back(float(share));
    left -= share;
    text += rest;
  }
  times.push_back(float(left + kLastPageExtra));
  return times;
}
