// SMJPEG movies built in code, for the movie tests, the fuzz seeds, the bench and the sample
// movies (tools/samplemovie): any header fields, "vidD" frames compressed by the JPEG library,
// "sndD" sound as PCM ("NONE") or IMA ADPCM ("APCM", through AdpcmEncode), chunks with chosen
// stamps in any order, and damage on demand. Pictures are RGB, 3 bytes a pixel, rows top-down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "main/sound/adpcm.h"

// A test card: colour bars over a gradient, with a bright square whose place follows `phase`,
// so that every frame of a movie differs and compresses as camera pictures do.
std::vector<uint8_t> TestCard(int32_t width, int32_t height, int32_t phase);
// Gradients with a soft bright disc whose place follows `phase`: no sharp colour edge, where
// decoders that upsample chroma differently would part.
std::vector<uint8_t> SmoothCard(int32_t width, int32_t height, int32_t phase);

// A JPEG picture of the RGB pixels (baseline, 4:2:0, at the quality given).
std::string EncodeJpeg(const std::vector<uint8_t>& rgb, int32_t width, int32_t height,
                       int32_t quality = 90);

// The JPEG library's own decode of a picture from memory, to RGB with the fast integer DCT the
// movies use (or the accurate one); empty when the library refuses it.
std::vector<uint8_t> DecodeJpeg(const std::string& jpeg, bool fastDct = true);

// An "APCM" chunk's data: each channel's state (predictor, step index, a reserved byte), then
// the codes of the interleaved samples; the states go on to the next chunk.
std::string ApcmChunkData(const std::vector<int16_t>& samples, int32_t channels,
                          AdpcmState* states);

class SmjpegWriter {
 public:
  SmjpegWriter& Version(uint32_t version);
  SmjpegWriter& LengthMs(uint32_t ms);
  // Header chunks, in the order given; "HEND" ends them.
  SmjpegWriter& Video(int32_t width, int32_t height, uint32_t frames = 0,
                      const char* encoding = "JFIF");
  SmjpegWriter& Sound(int32_t rate, int32_t bits, int32_t channels, const char* encoding);
  SmjpegWriter& HeaderChunk(const std::string& id, const std::string& data);

  // Data chunks, in the order added, with the stamps given; "DONE" ends them.
  SmjpegWriter& Frame(uint32_t ms, const std::string& jpeg);
  // The pixels at the last video header's size.
  SmjpegWriter& Picture(uint32_t ms, const std::vector<uint8_t>& rgb, int32_t quality = 90);
  // 16-bit interleaved samples as the sound header's encoding stores them ("APCM" through the
  // writer's running states, anything else as native-order PCM).
  SmjpegWriter& Samples(uint32_t ms, const std::vector<int16_t>& samples);
  SmjpegWriter& Chunk(const std::string& id, uint32_t ms, const std::string& data);

  // Damage, applied by Bytes(): a data chunk's stated length, one byte changed (XOR), the file
  // cut short.
  SmjpegWriter& StateLength(size_t chunk, uint32_t length);
  SmjpegWriter& Flip(size_t offset, uint8_t mask = 0xFF);
  SmjpegWriter& CutTo(size_t size);

  std::string Bytes() const;
  size_t ChunkCount() const { return chunks_.size(); }
  // Where data chunk `index` (its id) starts in Bytes().
  size_t ChunkOffset(size_t index) const;
  // The byte after "HEND".
  size_t DataOffset() const;

 private:
  struct DataChunk {
    std::string id;
    uint32_t ms;
    std::string data;
    int64_t statedLength = -1;
  };
  uint32_t version_ = 0;
  uint32_t lengthMs_ = 0;
  std::string header_;
  int32_t width_ = 0, height_ = 0;
  std::string soundEncoding_ = "NONE";
  int32_t channels_ = 2;
  std::vector<AdpcmState> states_;
  std::vector<DataChunk> chunks_;
  std::vector<std::pair<size_t, uint8_t>> flips_;
  size_t cut_ = SIZE_MAX;
};

// Big-endian fields appended to a byte string.
void AppendBE16(std::string& out, uint32_t value);
void AppendBE32(std::string& out, uint32_t value);
