// The movie decoder's JPEG state: the library's decompressor, made once per movie, with an error
// manager that returns to the decoder and a source manager bounded by the current chunk.
#pragma once

class SmjpegDecoder;
struct MovieJpeg;

// Null when the library cannot set up.
MovieJpeg* CreateMovieJpeg(SmjpegDecoder& decoder);
void DestroyMovieJpeg(MovieJpeg* jpeg);
