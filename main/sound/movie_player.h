// The movie player: one SMJPEG movie from the folder "avi" shown on the game's display while the
// call lasts (the main loop neither ticks nor draws meanwhile), its sound through a raw stream
// clip that the sound task feeds from the decoder's ring. A key press, a mouse button press or
// the window's close gadget ends it early; the close does not end the game, while the system's
// quit request (Ctrl+C, SIGTERM) ends the movie and is posted again for the game to end.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kMoviePathRoom = 256;  // 255 characters and the NUL
constexpr int32_t kMoviePictureWidth = 640;
constexpr int32_t kMoviePictureHeight = 480;

// Plays the movie while MoviesEnabled is set and the display is open, stopping the music and
// the sounds first (neither is restarted). The three integers have no effect. Always 0.
int PlayMovie(const char* name, int32_t a, int32_t b, int32_t c);
// The decoder's frame callback: the current picture on the display.
void ShowMovieFrame();
// The raw stream's feed (the sound task): the decoder's ring into the buffer.
void MovieAudioFeed(void* decoder, uint8_t* buffer, int32_t bytes);

// "avi/" and the name lower-cased, the first ".avi" replaced by ".mjpg" and the path ending
// there ("Logo1.AVI" is "avi/logo1.mjpg"). False for a name holding "/", "\", ".." or ":" (it
// would reach outside the folder) and for a path longer than 255 characters.
bool MoviePath(const char* name, char* path, size_t room = kMoviePathRoom);

// Where the 640 x 480 movie picture goes on a display of W x H.
struct MoviePlacement {
  float scale = 1.0f;      // (H rounded down to a multiple of 120) / 480
  int32_t fixedScale = 0;  // scale in 16.16
  int32_t offsetX = 0, offsetY = 0;
  bool composite = false;  // shown scaled: the display composites and is not 640 x 480
};
MoviePlacement PlaceMovie(int32_t displayWidth, int32_t displayHeight, int32_t movieWidth,
                          int32_t movieHeight, bool canComposite);

// The movie row a line of the picture shows: the even lines only, each the next row of a movie
// up to 320 lines high, every second row of a higher one; -1 for a line left black.
int32_t MovieRowOfLine(int32_t line, int32_t movieHeight);
