// The library reports errors by calling our error_exit, which must not return. Throwing a C++
// exception through the library's C frames is not safe, so error_exit longjmps back to the
// frame that called the library; that frame holds nothing that needs destroying.
#include "core/gr2d/jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first; jerror.h needs jpeglib.h.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "core/gr2d/kanwa/kanwa.h"
#include "core/gr2d/kanwa/pixel_converter.h"
#include "core/rdzen/log.h"
#include "core/rdzen/stream.h"

namespace {

constexpr int32_t kInputBufferBytes = 4096;

struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

struct StreamSource {
  jpeg_source_mgr pub;
  BStream* stream;
  JOCTET buffer[kInputBufferBytes];
};

// Everything one operation needs; each operation has its own, so decoders do not share state.
struct JpegJob {
  jpeg_decompress_struct info;
  ErrorManager error;
  StreamSource source;
};

void LogLibraryMessage(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  GlobalLog.Printf("JPEG: %s", text);
}

[[noreturn]] void ErrorExit(j_common_ptr info) {
  LogLibraryMessage(info);
  longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void OutputMessage(j_common_ptr info) { LogLibraryMessage(info); }

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

StreamSource& SourceOf(j_decompress_ptr info) {
  return *reinterpret_cast<StreamSource*>(info->src);
}

boolean FillInputBuffer(j_decompress_ptr info) {
  StreamSource& s = SourceOf(info);
  const int32_t left = s.stream->Size() - s.stream->Tell();
  if (left <= 0) ERREXIT(info, JERR_INPUT_EOF);
  const int32_t n = std::min(kInputBufferBytes, left);
  const int32_t codeBefore = s.stream->kodw;
  bool failed = false;
  try {
    s.stream->Read(s.buffer, n);
  } catch (const Exception&) {
    failed = true;  // the stream has reported it; end the decode through the library
  }
  if (failed || (s.stream->kodw != codeBefore && s.stream->kodw != kStreamOk))
    ERREXIT(info, JERR_FILE_READ);
  s.pub.next_input_byte = s.buffer;
  s.pub.bytes_in_buffer = size_t(n);
  return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  StreamSource& s = SourceOf(info);
  if (size_t(count) <= s.pub.bytes_in_buffer) {
    s.pub.next_input_byte += count;
    s.pub.bytes_in_buffer -= size_t(count);
    return;
  }
  const int64_t target = int64_t(s.stream->Tell()) - int64_t(s.pub.bytes_in_buffer) + count;
  if (target >= s.stream->Size()) ERREXIT(info, JERR_INPUT_EOF);
  s.stream->Seek(int32_t(target));
  s.pub.bytes_in_buffer = 0;
  FillInputBuffer(info);
}

// Only plain data here: ErrorExit may jump over this frame's callers back to a setjmp.
void CreateDecoder(JpegJob& job, BStream& stream) {
  memset(&job.info, 0, sizeof job.info);
  job.info.err = jpeg_std_error(&job.error.pub);
  job.error.pub.error_exit = ErrorExit;
  job.error.pub.output_message = OutputMessage;
  // The installed library's own version and structure size.
  jpeg_create_decompress(&job.info);
  job.source.stream = &stream;
  job.source.pub.init_source = InitSource;
  job.source.pub.fill_input_buffer = FillInputBuffer;
  job.source.pub.skip_input_data = SkipInputData;
  job.source.pub.resync_to_restart = jpeg_resync_to_restart;
  job.source.pub.term_source = TermSource;
  job.source.pub.bytes_in_buffer = 0;
  job.source.pub.next_input_byte = nullptr;
  job.info.src = &job.source.pub;
  // Also overrides the JPEGMEM environment variable the library reads at creation.
  job.info.mem->max_memory_to_use = long(kJpegMemoryLimit);
}

// A frame header may claim up to 65535x65535; a progressive picture of that size would make
// the library allocate its whole coefficient buffer before finding the data missing.
bool SizeUsable(const jpeg_decompress_struct& info) {
  if (info.image_width <= JDIMENSION(kMaxJpegSide) && info.image_height <= JDIMENSION(kMaxJpegSide))
    return true;
  GlobalLog.Printf("JPEG: picture of %ux%u pixels is larger than %dx%d", unsigned(info.image_width),
                   unsigned(info.image_height), int(kMaxJpegSide), int(kMaxJpegSide));
  return false;
}

// The library's red, green, blue byte order as a 3-byte little-endian pixel.
KanwaPixelFormat LibraryRgbFormat() {
  KanwaPixelFormat f;
  f.SetLayout(3, 0, 8, 8, 8, 16, 8);
  return f;
}

int ReadSizeGuarded(JpegJob& job, BStream& stream, int32_t& width, int32_t& height) {
  if (setjmp(job.error.jump)) return 0;
  CreateDecoder(job, stream);
  jpeg_read_header(&job.info, TRUE);
  if (!SizeUsable(job.info)) return 0;
  width = int32_t(job.info.image_width);
  height = int32_t(job.info.image_height);
  return width != 0 && height != 0;
}

int DecodeGuarded(JpegJob& job, BStream& stream, Kanwa& canvas, const PixelConverter& converter) {
  if (setjmp(job.error.jump)) return 0;
  CreateDecoder(job, stream);
  jpeg_read_header(&job.info, TRUE);
  if (!SizeUsable(job.info)) return 0;
  // Grey-scale and YCbCr both come out as RGB; CMYK cannot and is refused by the library.
  job.info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&job.info);
  const jpeg_decompress_struct& d = job.info;
  GlobalLog.Printf("JPEG: sx=%d sy=%d   c=%d", int(d.output_width), int(d.output_height),
                   d.output_components);
  if (d.output_width == 0 || d.output_height == 0 || d.output_components != 3) return 0;
  JSAMPARRAY row = (*job.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&job.info),
                                                 JPOOL_IMAGE, d.output_width * 3, 1);
  const int32_t rows = std::min(int32_t(d.output_height), canvas.height);
  const int32_t columns = std::min(int32_t(d.output_width), canvas.width);
  for (int32_t y = 0; y < rows; ++y) {
    jpeg_read_scanlines(&job.info, row, 1);
    if (columns > 0) converter.Convert(canvas.Row(y), row[0], columns);
  }
  // With rows left unread this reports "Application transferred too few scanlines".
  jpeg_finish_decompress(&job.info);
  return 1;
}

}  // namespace

int JpegReadSize(BStream& stream, int32_t& width, int32_t& height) {
  width = height = 0;
  const int32_t start = stream.Tell();
  JpegJob* job = new JpegJob;
  int result = ReadSizeGuarded(*job, stream, width, height);
  if (!result) width = height = 0;
  jpeg_destroy_decompress(&job->info);
  delete job;
  stream.Seek(start);
  return result;
}

int JpegLoadIntoKanwa(BStream& stream, Kanwa& canvas) {
  const int32_t start = stream.Tell();
  PixelConverter converter;
  converter.Set(canvas.format, LibraryRgbFormat());
  JpegJob* job = new JpegJob;
  int result = DecodeGuarded(*job, stream, canvas, converter);
  jpeg_destroy_decompress(&job->info);
  delete job;
  stream.Seek(start);
  return result;
}
