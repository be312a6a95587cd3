// Movie pictures through the JPEG library. The library reports errors by calling our
// error_exit, which must not return (the library's own would end the process); it longjmps back
// to the one frame that called the library, which holds nothing that needs destroying, and the
// picture is abandoned. The source manager reads only the current "vidD" chunk's bytes and ends
// a short chunk with an end-of-image marker, so the library never reads the next chunk.
#include "main/sound/smjpeg_jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first; jerror.h needs jpeglib.h.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "core/ut/game_log.h"
#include "main/sound/smjpeg_decoder.h"

namespace {

constexpr int32_t kSourceBufferBytes = 4096;
// The decoder's working memory, as the game's other JPEG pictures have it.
constexpr long kWorkingMemory = long(128) << 20;

struct MovieErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
  char text[JMSG_LENGTH_MAX];
};

struct MovieSource {
  jpeg_source_mgr pub;
  SmjpegDecoder* decoder;
  int64_t bytesLeft;  // of the current chunk, not yet in the buffer
  bool truncated;     // a read failed: the movie ends
  JOCTET buffer[kSourceBufferBytes];
};

enum class FrameResult { kDecoded, kWrongSize, kFailed };

[[noreturn]] void MovieErrorExit(j_common_ptr info) {
  MovieErrorManager* error = reinterpret_cast<MovieErrorManager*>(info->err);
  (*info->err->format_message)(info, error->text);
  longjmp(error->jump, 1);
}

void MovieOutputMessage(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  GameLogPrintf("Movie JPEG: %s", text);
}

MovieSource& SourceOf(j_decompress_ptr info) { return *reinterpret_cast<MovieSource*>(info->src); }

// A read inside the chunk failed: the picture is abandoned and the movie ends.
[[noreturn]] void Truncated(j_decompress_ptr info) {
  MovieSource& s = SourceOf(info);
  s.truncated = true;
  s.decoder->SetError(-1, "Truncated SMJPEG file - aborting.");
  s.decoder->EndMovie();
  ERREXIT(info, JERR_INPUT_EOF);
  __builtin_unreachable();
}

void MovieSourceInit(j_decompress_ptr) {}
void MovieSourceTerm(j_decompress_ptr) {}

boolean MovieSourceFill(j_decompress_ptr info) {
  MovieSource& s = SourceOf(info);
  s.pub.next_input_byte = s.buffer;
  if (s.bytesLeft <= 0) {
    // The picture completes with what the chunk held.
    s.buffer[0] = 0xFF;
    s.buffer[1] = JPEG_EOI;
    s.pub.bytes_in_buffer = 2;
    return TRUE;
  }
  const int64_t count = std::min<int64_t>(kSourceBufferBytes, s.bytesLeft);
  if (!s.decoder->ReadBytes(s.buffer, count)) Truncated(info);
  s.bytesLeft -= count;
  s.pub.bytes_in_buffer = size_t(count);
  return TRUE;
}

// Skips inside the chunk: what the buffer holds first, the rest in the file; never past the
// chunk's end.
void MovieSourceSkip(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  MovieSource& s = SourceOf(info);
  if (size_t(count) <= s.pub.bytes_in_buffer) {
    s.pub.next_input_byte += count;
    s.pub.bytes_in_buffer -= size_t(count);
    return;
  }
  const int64_t inFile = std::min<int64_t>(count - int64_t(s.pub.bytes_in_buffer), s.bytesLeft);
  s.pub.bytes_in_buffer = 0;
  if (!s.decoder->SkipBytes(inFile)) Truncated(info);
  s.bytesLeft -= inFile;
  MovieSourceFill(info);
}

}  // namespace

struct MovieJpeg {
  jpeg_decompress_struct info;
  MovieErrorManager error;
  MovieSource source;
};

namespace {

// Only plain data here: the library's errors jump back to this frame.
bool CreateGuarded(MovieJpeg& j) {
  if (setjmp(j.error.jump)) return false;
  jpeg_create_decompress(&j.info);
  return true;
}

void SetUp(MovieJpeg& j, SmjpegDecoder& decoder) {
  memset(&j.info, 0, sizeof j.info);
  j.info.err = jpeg_std_error(&j.error.pub);
  j.error.pub.error_exit = MovieErrorExit;
  j.error.pub.output_message = MovieOutputMessage;
  j.source.decoder = &decoder;
  j.source.bytesLeft = 0;
  j.source.truncated = false;
  j.source.pub.init_source = MovieSourceInit;
  j.source.pub.fill_input_buffer = MovieSourceFill;
  j.source.pub.skip_input_data = MovieSourceSkip;
  j.source.pub.resync_to_restart = jpeg_resync_to_restart;
  j.source.pub.term_source = MovieSourceTerm;
  j.source.pub.bytes_in_buffer = 0;
  j.source.pub.next_input_byte = nullptr;
}

// Only plain data here, as in CreateGuarded.
FrameResult DecodeGuarded(MovieJpeg& j, uint8_t** rows, int32_t width, int32_t height) {
  if (setjmp(j.error.jump)) return FrameResult::kFailed;
  jpeg_read_header(&j.info, TRUE);
  j.info.out_color_space = JCS_RGB;
  j.info.dct_method = JDCT_IFAST;
  jpeg_start_decompress(&j.info);
  // The row table holds exactly the header's size.
  if (int64_t(j.info.output_width) != width || int64_t(j.info.output_height) != height ||
      j.info.output_components != 3)
    return FrameResult::kWrongSize;
  while (j.info.output_scanline < j.info.output_height)
    jpeg_read_scanlines(&j.info, rows + j.info.output_scanline,
                        j.info.output_height - j.info.output_scanline);
  jpeg_finish_decompress(&j.info);
  return FrameResult::kDecoded;
}

}  // namespace

MovieJpeg* CreateMovieJpeg(SmjpegDecoder& decoder) {
  MovieJpeg* j = new MovieJpeg;
  SetUp(*j, decoder);
  if (!CreateGuarded(*j)) {
    delete j;
    return nullptr;
  }
  j->info.src = &j->source.pub;
  // Also overrides the JPEGMEM environment variable the library reads at creation.
  j->info.mem->max_memory_to_use = kWorkingMemory;
  return j;
}

void DestroyMovieJpeg(MovieJpeg* jpeg) {
  if (jpeg == nullptr) return;
  jpeg_destroy_decompress(&jpeg->info);
  delete jpeg;
}

void SmjpegDecoder::DecodeFrame(uint32_t length) {
  MovieJpeg& j = *jpeg_;
  j.source.bytesLeft = length;
  j.source.truncated = false;
  j.source.pub.bytes_in_buffer = 0;
  j.source.pub.next_input_byte = nullptr;
  const FrameResult result = DecodeGuarded(j, rows_, width_, height_);
  if (result != FrameResult::kDecoded) jpeg_abort_decompress(&j.info);
  if (j.source.truncated) return;
  if (result == FrameResult::kWrongSize) {
    GameLogPrintf("Movie: the frame at %u ms is %ux%u, not %dx%d; skipped", unsigned(timestamp_),
                  unsigned(j.info.output_width), unsigned(j.info.output_height), int(width_),
                  int(height_));
  } else if (result == FrameResult::kFailed) {
    GameLogPrintf("Movie: the frame at %u ms is damaged (%s); skipped", unsigned(timestamp_),
                  j.error.text);
    SetError(0, "Warning: Damaged video frame at %u ms: %s\n", unsigned(timestamp_), j.error.text);
  }
  // The library may stop before the chunk's end; the next chunk starts after it.
  SkipBytes(j.source.bytesLeft);
  j.source.bytesLeft = 0;
  if (result != FrameResult::kDecoded) return;
  if (lineDoubling_) SpreadRows();
  ++framesDecoded_;
  if (frameCallback_ != nullptr) frameCallback_();
}

// From the last row up, so no row is overwritten before it is copied.
void SmjpegDecoder::SpreadRows() {
  if (output_ == nullptr) return;
  for (int32_t i = height_ - 1; i >= 0; --i) {
    uint8_t* from = output_ + int64_t(i) * rowBytes_;
    memmove(output_ + int64_t(2 * i) * rowBytes_, from, size_t(rowBytes_));
    memcpy(output_ + int64_t(2 * i + 1) * rowBytes_, output_ + int64_t(2 * i) * rowBytes_,
           size_t(rowBytes_));
  }
}
