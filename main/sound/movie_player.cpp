/*
 * Plays one movie from start to finish inside a single blocking call. PlayMovie fills the shared
 * screen state, then advances the decoder, which hands each picture back through ShowMovieFrame.
 * Window messages are read both between advances and from the decoder's wait hook, so input is
 * noticed even while it waits. Sound is pulled the other way, by a raw stream clip calling
 * MovieAudioFeed. A MovieSession owns the decoder, pixels, picture and clip, and its destructor
 * undoes the setup on every return after it is created.
 */
#include "main/sound/movie_player.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/startup_globals.h"
#include "core/ut/game_log.h"
#include "main/sound/music_player.h"
#include "main/sound/smjpeg_decoder.h"
#include "main/sound/sound_channel.h"
#include "main/sound/sound_clip.h"
#include "main/sound/sound_effects.h"
#include "platform/graphics.h"
#include "platform/input_events.h"
#include "platform/intuition.h"
#include "platform/picasso96.h"
#include "renderapi/render_amiga/display.h"
#include "renderapi/render_system.h"

namespace {

constexpr char kFolder[] = "avi/";
constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr int32_t kTallestSpacedMovie = 320;
// 1/480 as the single-precision constant the scale is made with.
constexpr float kOneOver480 = 0.0020833334f;

// What ShowMovieFrame draws from, valid while a movie plays.
struct MovieScreen {
  int32_t width = 0, height = 0;
  const uint8_t* rgb = nullptr;
  BitMap* picture = nullptr;
  Window* window = nullptr;
  MoviePlacement placement;
};
constinit MovieScreen screen;

// What the player read of the window while the movie played.
struct MovieInput {
  Window* window = nullptr;
  bool interrupted = false;
  bool quitRequested = false;
};

// Every message waiting is taken and answered; presses and the close end the movie, releases
// and everything else are let go.
void ReadMovieMessages(MovieInput& input) {
  IntuiMessage message;
  while (GetWindowMessage(input.window, &message)) {
    // A release carries the up bit in its code, so letting go of a key held since before the movie
    // does not end it.
    const bool released = (message.code & IECODE_UP_PREFIX) != 0;
    switch (message.messageClass) {
      case IDCMP_CLOSEWINDOW:
        input.interrupted = true;
        // Once set, the quit request stays set, so an ordinary close read later cannot cancel it.
        input.quitRequested = input.quitRequested || message.code == kCloseFromSystem;
        break;
      case IDCMP_RAWKEY:
        if (!released && message.code != kTypedTextRawKey) input.interrupted = true;
        break;
      case IDCMP_MOUSEBUTTONS:
        if (!released) input.interrupted = true;
        break;
      default:
        break;
    }
  }
}

// The decoder's waits keep the window answered, and end when the movie is interrupted.
bool MovieWaitHook(void* user) {
  MovieInput& input = *static_cast<MovieInput*>(user);
  ReadMovieMessages(input);
  return input.interrupted;
}

bool RefusedName(const char* name) {
  return strchr(name, '/') != nullptr || strchr(name, '\\') != nullptr ||
         strchr(name, ':') != nullptr || strstr(name, "..") != nullptr;
}

int32_t DisplayWidth() {
  return CurrentDescriptor != nullptr ? CurrentDescriptor->width : WindowInnerWidth(Display.window);
}
int32_t DisplayHeight() {
  return CurrentDescriptor != nullptr ? CurrentDescriptor->height
                                      : WindowInnerHeight(Display.window);
}

// Everything a movie holds, given back in the order the sound task needs: the stream stopped
// and freed before the decoder it reads is closed.
struct MovieSession {
  std::unique_ptr<SmjpegDecoder> decoder = std::make_unique<SmjpegDecoder>();
  std::vector<uint8_t> rgb;
  BitMap* picture = nullptr;
  SoundClip* clip = nullptr;

  // The pixel vector is destroyed only after this body has run, so the decoder is closed while its
  // output memory still exists. The clip is null when the movie failed to open or sound effects
  // are off.
  ~MovieSession() {
    if (clip != nullptr) {
      decoder->ClearAudio();
      decoder->EndMovie();
      clip->Free();
      delete clip;
    }
    decoder->Close();
    p96FreeBitMap(picture);
    screen = MovieScreen();
  }
};

void StartSound(MovieSession& session) {
  SmjpegDecoder& decoder = *session.decoder;
  if (!SoundEffectsEnabled) {
    decoder.ClearAudio();
    decoder.Start(1);
    return;
  }
  session.clip = new SoundClip;
  // The clip keeps the decoder's address for its feed, so the decoder has to outlive the clip.
  session.clip->InitRawStream(MovieAudioFeed, &decoder);
  // Starting a stream fills both its buffers through the feed, so the decoder is started before
  // the clip plays.
  decoder.Start(1);
  // A stream that does not play (sound off for the run, the effects volume at 0) takes nothing
  // from the ring, so the decoder is told there is no sound.
  if (session.clip->Play(0, 0, 1.0, 0.0) == 0) decoder.ClearAudio();
}

void Present() {
  const MoviePlacement& p = screen.placement;
  if (p.composite)
    BltBitMapScaled(screen.picture, screen.window, p.offsetX, p.offsetY, p.fixedScale);
  else
    BltBitMapRastPort(screen.picture, 0, 0, screen.window, p.offsetX, p.offsetY, kMoviePictureWidth,
                      kMoviePictureHeight);
}

}  // namespace

bool MoviePath(const char* name, char* path, size_t room) {
  if (name == nullptr || room == 0 || RefusedName(name)) return false;
  std::string built = std::string(kFolder) + name;
  // The cast to an unsigned byte matters because tolower is undefined for negative characters.
  std::transform(built.begin(), built.end(), built.begin(),
                 [](char c) { return char(tolower(uint8_t(c))); });
  // The search follows the lower-casing, so any spelling of the extension matches. A name without
  // it keeps its own ending: "Logo1" becomes "avi/logo1".
  if (const size_t at = built.find(".avi"); at != std::string::npos)
    built = built.substr(0, at) + ".mjpg";
  // A length equal to the room is refused too, as the NUL needs a place. The output is untouched
  // on failure.
  if (built.size() >= room) return false;
  memcpy(path, built.c_str(), built.size() + 1);
  return true;
}

MoviePlacement PlaceMovie(int32_t displayWidth, int32_t displayHeight, int32_t movieWidth,
                          int32_t movieHeight, bool canComposite) {
  MoviePlacement p;
  // A 1280 x 1024 display gives 960 rows, a scale of 2 and a fixedScale of 131072. A 640 x 240
  // movie then lands at offsetX 0 and offsetY 32, since (1024 - 2 * 2 * 240) / 2 is 32.
  const int32_t rows = displayHeight / 120 * 120;  // rounded down to whole 120-line steps
  p.scale = float(rows) * kOneOver480;
  p.fixedScale = int32_t(p.scale * 65536.0f);
  if (canComposite) {
    p.offsetX = int32_t((float(displayWidth) - p.scale * float(movieWidth)) * 0.5f);
    // The height counts twice because each movie row takes two picture lines, one of them black.
    p.offsetY = int32_t((float(displayHeight) - p.scale * 2.0f * float(movieHeight)) * 0.5f);
  } else {
    p.offsetX = (displayWidth - movieWidth) / 2;
    p.offsetY = (displayHeight - 2 * movieHeight) / 2;
  }
  // At exactly 640 x 480 the scale is 1, so a plain copy gives the same picture.
  p.composite =
      canComposite && !(displayWidth == kMoviePictureWidth && displayHeight == kMoviePictureHeight);
  return p;
}

int32_t MovieRowOfLine(int32_t line, int32_t movieHeight) {
  if (line < 0 || line >= kMoviePictureHeight || line % 2 != 0) return -1;
  const int32_t row = movieHeight <= kTallestSpacedMovie ? line / 2 : line;
  return row < movieHeight ? row : -1;
}

void ShowMovieFrame() {
  // The screen state is empty outside a movie, which makes a call then do nothing.
  if (screen.picture == nullptr || screen.rgb == nullptr || screen.window == nullptr) return;
  p96RectFill(screen.picture, 0, 0, kMoviePictureWidth, kMoviePictureHeight, kOpaqueBlack);
  // A movie wider than the picture loses its right edge; the row stride below still uses the full
  // movie width.
  const int32_t columns = std::min(screen.width, kMoviePictureWidth);
  for (int32_t line = 0; line < kMoviePictureHeight; line += 2) {
    const int32_t row = MovieRowOfLine(line, screen.height);
    // Rows only increase with the line, so the first missing one means the rest stays black from
    // the fill.
    if (row < 0) break;
    p96WriteRGBPixelArrayToBitMap(screen.rgb + int64_t(row) * screen.width * 3, screen.width * 3,
                                  screen.picture, 0, line, columns, 1);
  }
  if (VsyncSetting != 0) WaitTOF();
  Present();
}

void MovieAudioFeed(void* decoder, uint8_t* buffer, int32_t bytes) {
  static_cast<SmjpegDecoder*>(decoder)->ReadAudio(buffer, bytes);
}

int PlayMovie(const char* name, int32_t, int32_t, int32_t) {
  Window* window = Display.window;
  if (window == nullptr || MoviesEnabled == 0 || name == nullptr) return 0;
  char path[kMoviePathRoom];
  if (!MoviePath(name, path)) {
    GameLogPrintf("Movie: the name \"%.64s\" is refused", name);
    return 0;
  }
  // This comes before the file is opened, so a movie that cannot be opened still silences the
  // game.
  TheMusicPlayer.StopAll();
  StopAllSounds();
  MovieSession session;
  SmjpegDecoder& decoder = *session.decoder;
  if (decoder.Open(path) != 0) {
    GameLogPrintf("Movie: %s", decoder.ErrorText());
    return 0;
  }
  // The vector must not be resized afterwards: both the screen state and the decoder keep its data
  // pointer.
  session.rgb.assign(size_t(decoder.Width()) * size_t(decoder.Height()) * 3, 0);
  session.picture =
      p96AllocBitMap(kMoviePictureWidth, kMoviePictureHeight, 24, 0, window, RGBFB_R8G8B8);
  if (session.picture == nullptr) return 0;
  p96RectFill(Display.bitMap, 0, 0, DisplayWidth(), DisplayHeight(), kOpaqueBlack);
  ClearWindowArea(window);
  // This must be filled before decoding starts, because the frame callback draws from it alone.
  screen = {decoder.Width(),
            decoder.Height(),
            session.rgb.data(),
            session.picture,
            window,
            PlaceMovie(DisplayWidth(), DisplayHeight(), decoder.Width(), decoder.Height(),
                       HardwareCompositing != 0)};
  GameLogPrintf("Movie: %s plays", path);
  decoder.SetOutput(session.rgb.data(), ShowMovieFrame);
  MovieInput input{window};
  decoder.SetWaitHook(MovieWaitHook, &input);
  StartSound(session);
  while (!decoder.Done()) {
    decoder.Advance(1, 1);
    ReadMovieMessages(input);
    // An interruption does not leave the loop itself; the decoder is told to finish its audio and
    // the loop runs on until it reports being done.
    if (input.interrupted) decoder.FinishAudio();
  }
  decoder.FinishAudio();
  GameLogPrintf("Movie: %s, %dx%d, %d frames shown%s", path, int(decoder.Width()),
                int(decoder.Height()), int(decoder.FramesDecoded()),
                input.interrupted ? ", interrupted" : "");
  // The message was taken from the queue while the movie played, so without posting it again the
  // game would not see the quit.
  if (input.quitRequested) PushSystemQuit();
  return 0;
}
