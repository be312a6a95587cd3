/*
 * Builds SMJPEG movies as byte strings, together with the test pictures, JPEG coding and ADPCM
 * sound that go into them. The writer's setters gather header bytes, data chunks and damage, and
 * return the writer so that calls chain; Bytes() then lays out the file and applies the damage.
 * Video() has to come before Picture() and Sound() before Samples(), because they leave behind the
 * size, encoding and channel states used there. APCM states run on from chunk to chunk, so such
 * sound must be added in playing order.
 */
#include "tests/support/smjpeg_writer.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

// Pads with blanks or cuts to exactly four bytes, so the fields after an id keep their offsets:
// "AB" becomes "AB  ".
std::string FourLetters(const char* text) {
  std::string id(text);
  id.resize(4, ' ');
  return id;
}

}  // namespace

std::vector<uint8_t> TestCard(int32_t width, int32_t height, int32_t phase) {
  static const uint8_t kBars[8][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235},
                                      {16, 235, 16},   {235, 16, 235}, {235, 16, 16},
                                      {16, 16, 235},   {16, 16, 16}};
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  const int32_t side = std::max(1, std::min(width, height) / 4);
  // The remainder keeps the whole square inside the picture for phases from 0 up. At 64 x 48 the
  // side is 12, so phase 10 puts it at x = 70 % 52 = 18 and y = 50 % 36 = 14.
  const int32_t squareX = (phase * 7) % std::max(1, width - side);
  const int32_t squareY = (phase * 5) % std::max(1, height - side);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
      if (y < height / 2) {
        // x stays below width, so the index stays within 0 to 7: at width 64, x = 20 picks bar 2.
        memcpy(p, kBars[x * 8 / width], 3);
      } else {
        // The lower bound of 1 on the divisors avoids dividing by zero in a picture one pixel
        // wide. Red runs from 0 to 255 and blue falls from 255 to 128.
        p[0] = uint8_t(x * 255 / std::max(1, width - 1));
        p[1] = uint8_t((y - height / 2) * 255 / std::max(1, height - height / 2));
        p[2] = uint8_t(255 - p[0] / 2);
      }
      if (x >= squareX && x < squareX + side && y >= squareY && y < squareY + side)
        p[0] = p[1] = p[2] = 250;
    }
  return rgb;
}

std::vector<uint8_t> SmoothCard(int32_t width, int32_t height, int32_t phase) {
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  // The centre moves between 0.3 and 0.65 of the width and 0.4 and 0.52 of the height. The cycles
  // of 8 and 5 together repeat after 40 phases.
  const double cx = width * (0.3 + 0.05 * (phase % 8)), cy = height * (0.4 + 0.03 * (phase % 5));
  const double radius = std::min(width, height) / 4.0;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      // The distance is measured in radii: the glow is 120 at the centre and about 44 one radius
      // away.
      const double d = std::hypot(x - cx, y - cy) / radius;
      const double glow = 120.0 * std::exp(-d * d);
      uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
      // Gradient and glow can pass 255, red coming close to 310, and converting such a double to a
      // byte is undefined, hence the cap. No channel can fall below 0.
      p[0] = uint8_t(std::min(255.0, 40.0 + 150.0 * x / width + glow));
      p[1] = uint8_t(std::min(255.0, 30.0 + 120.0 * y / height + glow));
      p[2] = uint8_t(std::min(255.0, 160.0 - 100.0 * x / width + glow * 0.5));
    }
  return rgb;
}

// Bits above the low 16 are dropped: 0x12345 is written as 23 45.
void AppendBE16(std::string& out, uint32_t value) {
  out += char((value >> 8) & 0xFF);
  out += char(value & 0xFF);
}

void AppendBE32(std::string& out, uint32_t value) {
  AppendBE16(out, value >> 16);
  AppendBE16(out, value & 0xFFFF);
}

std::string EncodeJpeg(const std::vector<uint8_t>& rgb, int32_t width, int32_t height,
                       int32_t quality) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The error handler must be set before the create call, which may already report through it.
  // This standard one ends the program on an error.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* memory = nullptr;
  unsigned long size = 0;
  // With a null pointer and size 0 the library allocates the buffer itself and leaves it to the
  // caller to free.
  jpeg_mem_dest(&info, &memory, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set before, and the quality after,
  // since the defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&rgb[size_t(info.next_scanline) * size_t(width) * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // Pointer and size are final only once compression has finished, and the bytes are copied out
  // before the buffer is freed.
  std::string jpeg(reinterpret_cast<const char*>(memory), size);
  jpeg_destroy_compress(&info);
  free(memory);
  return jpeg;
}

namespace {

// `pub` must stay the first member: the library knows just its address, and JumpBack casts that
// back to the whole struct.
struct JumpingError {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

// The library requires that error_exit does not return, so control leaves by the jump.
[[noreturn]] void JumpBack(j_common_ptr info) {
  longjmp(reinterpret_cast<JumpingError*>(info->err)->jump, 1);
}

// Only plain data here: the library's errors jump back to this frame.
bool DecodeGuarded(jpeg_decompress_struct& info, JumpingError& error, const std::string& jpeg,
                   bool fastDct, std::vector<uint8_t>& rgb) {
  // Gives 0 on the direct pass and 1 after a jump. The pixel vector belongs to the caller, so a
  // jump skips no destructor.
  if (setjmp(error.jump)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  jpeg_read_header(&info, TRUE);
  // Output settings count only between reading the header and starting; the output size used below
  // is known after the start.
  info.out_color_space = JCS_RGB;
  info.dct_method = fastDct ? JDCT_IFAST : JDCT_ISLOW;
  jpeg_start_decompress(&info);
  rgb.assign(size_t(info.output_width) * info.output_height * 3, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &rgb[size_t(info.output_scanline) * info.output_width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

std::vector<uint8_t> DecodeJpeg(const std::string& jpeg, bool fastDct) {
  jpeg_decompress_struct info;
  JumpingError error;
  info.err = jpeg_std_error(&error.pub);
  error.pub.error_exit = JumpBack;
  std::vector<uint8_t> rgb;
  // A failure midway leaves some rows filled, so they are dropped. The destroy call below serves
  // both outcomes.
  if (!DecodeGuarded(info, error, jpeg, fastDct, rgb)) rgb.clear();
  jpeg_destroy_decompress(&info);
  return rgb;
}

std::string ApcmChunkData(const std::vector<int16_t>& samples, int32_t channels,
                          AdpcmState* states) {
  std::string data;
  // The states are written before encoding, because AdpcmEncode moves them on and a decoder needs
  // the values the chunk starts from. This takes 4 bytes a channel.
  for (int32_t c = 0; c < channels; ++c) {
    AppendBE16(data, uint16_t(states[c].predictor));
    data += char(states[c].index);
    data += '\0';
  }
  // Two samples share a byte, and an odd count rounds up: 5 samples take 3 bytes.
  std::string codes((samples.size() + 1) / 2, '\0');
  AdpcmEncode(samples.data(), reinterpret_cast<uint8_t*>(codes.data()), int32_t(samples.size()),
              channels, states);
  return data + codes;
}

SmjpegWriter& SmjpegWriter::Version(uint32_t version) {
  version_ = version;
  return *this;
}

SmjpegWriter& SmjpegWriter::LengthMs(uint32_t ms) {
  lengthMs_ = ms;
  return *this;
}

SmjpegWriter& SmjpegWriter::Video(int32_t width, int32_t height, uint32_t frames,
                                  const char* encoding) {
  std::string data;
  AppendBE32(data, frames);
  AppendBE16(data, uint32_t(width));
  AppendBE16(data, uint32_t(height));
  data += FourLetters(encoding);
  width_ = width;
  height_ = height;
  return HeaderChunk("_VID", data);
}

// Restarts the channel states, and keeps at least one even for a channel count of 0, so odd
// headers can be written.
SmjpegWriter& SmjpegWriter::Sound(int32_t rate, int32_t bits, int32_t channels,
                                  const char* encoding) {
  std::string data;
  AppendBE16(data, uint32_t(rate));
  data += char(bits);
  data += char(channels);
  data += FourLetters(encoding);
  soundEncoding_ = FourLetters(encoding);
  channels_ = channels;
  states_.assign(size_t(channels > 0 ? channels : 1), AdpcmState());
  return HeaderChunk("_SND", data);
}

// Appends and never replaces, so calling Video() twice writes two "_VID" chunks.
SmjpegWriter& SmjpegWriter::HeaderChunk(const std::string& id, const std::string& data) {
  header_ += FourLetters(id.c_str());
  AppendBE32(header_, uint32_t(data.size()));
  header_ += data;
  return *this;
}

SmjpegWriter& SmjpegWriter::Frame(uint32_t ms, const std::string& jpeg) {
  return Chunk("vidD", ms, jpeg);
}

// The pixels must fill the size given to Video(); without that call it is 0 x 0, which the JPEG
// library refuses.
SmjpegWriter& SmjpegWriter::Picture(uint32_t ms, const std::vector<uint8_t>& rgb, int32_t quality) {
  return Frame(ms, EncodeJpeg(rgb, width_, height_, quality));
}

SmjpegWriter& SmjpegWriter::Samples(uint32_t ms, const std::vector<int16_t>& samples) {
  if (soundEncoding_ == "APCM")
    return Chunk("sndD", ms, ApcmChunkData(samples, channels_, states_.data()));
  return Chunk("sndD", ms,
               std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2));
}

SmjpegWriter& SmjpegWriter::Chunk(const std::string& id, uint32_t ms, const std::string& data) {
  chunks_.push_back({FourLetters(id.c_str()), ms, data});
  return *this;
}

// The chunk must have been added already, as at() throws otherwise. Its data stays whole; just the
// length field differs.
SmjpegWriter& SmjpegWriter::StateLength(size_t chunk, uint32_t length) {
  chunks_.at(chunk).statedLength = length;
  return *this;
}

// Flips add up, and the same mask twice at one offset cancels out.
SmjpegWriter& SmjpegWriter::Flip(size_t offset, uint8_t mask) {
  flips_.emplace_back(offset, mask);
  return *this;
}

SmjpegWriter& SmjpegWriter::CutTo(size_t size) {
  cut_ = size;
  return *this;
}

// 16 is the magic of 8 bytes plus version and length, and 4 is "HEND". With one video header (4 +
// 4 + 12 bytes) the data starts at 40.
size_t SmjpegWriter::DataOffset() const { return 16 + header_.size() + 4; }

// Each chunk has 12 bytes of id, stamp and length before its data. Real sizes count here, not
// stated ones. An index equal to ChunkCount() gives the place of "DONE".
size_t SmjpegWriter::ChunkOffset(size_t index) const {
  size_t at = DataOffset();
  for (size_t i = 0; i < index; ++i) at += 12 + chunks_[i].data.size();
  return at;
}

std::string SmjpegWriter::Bytes() const {
  // The explicit length is needed because the magic begins with a zero byte, which would otherwise
  // end the literal at once.
  std::string out("\x00\x0ASMJPEG", 8);
  AppendBE32(out, version_);
  AppendBE32(out, lengthMs_);
  out += header_;
  out += "HEND";
  for (const DataChunk& chunk : chunks_) {
    out += chunk.id;
    AppendBE32(out, chunk.ms);
    // A negative value means no length was stated, so a stated 0 is still written as 0.
    AppendBE32(
        out, chunk.statedLength >= 0 ? uint32_t(chunk.statedLength) : uint32_t(chunk.data.size()));
    out += chunk.data;
  }
  out += "DONE";
  // Flips come before the cut, so their offsets refer to the full file; those past its end are
  // ignored. The cut can shorten the file but not extend it.
  for (const auto& [offset, mask] : flips_)
    if (offset < out.size()) out[offset] = char(uint8_t(out[offset]) ^ mask);
  if (cut_ < out.size()) out.resize(cut_);
  return out;
}
