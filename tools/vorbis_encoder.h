// Ogg Vorbis encoding with libvorbisenc, for the tools that write sound data and the tests'
// fixtures: interleaved 16-bit frames in, the bytes of an Ogg file out.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vorbis_encoder {

struct Session {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  std::string out;

  void AppendPage(const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
  }
  // Every block the analysis has ready, as packets and then full pages.
  void Drain() {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(page);
      }
    }
  }
};

}  // namespace vorbis_encoder

// The frames encoded at a quality of -0.1 .. 1.0; "" when the encoder refuses the format.
inline std::string EncodeVorbis(int channels, int rate, const std::vector<int16_t>& frames,
                                float quality) {
  constexpr int kBlockFrames = 1024;
  vorbis_encoder::Session e;
  vorbis_info_init(&e.info);
  if (vorbis_encode_init_vbr(&e.info, channels, rate, quality) != 0) {
    vorbis_info_clear(&e.info);
    return {};
  }
  vorbis_comment_init(&e.comment);
  vorbis_analysis_init(&e.dsp, &e.info);
  vorbis_block_init(&e.dsp, &e.block);
  ogg_stream_init(&e.stream, 1);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
  ogg_stream_packetin(&e.stream, &header);
  ogg_stream_packetin(&e.stream, &comments);
  ogg_stream_packetin(&e.stream, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&e.stream, &page) != 0) e.AppendPage(page);
  const size_t total = frames.size() / size_t(channels);
  for (size_t at = 0; at < total; at += kBlockFrames) {
    const int count = int(std::min<size_t>(kBlockFrames, total - at));
    float** buffer = vorbis_analysis_buffer(&e.dsp, count);
    for (int i = 0; i < count; ++i)
      for (int c = 0; c < channels; ++c)
        buffer[c][i] = float(frames[(at + size_t(i)) * size_t(channels) + size_t(c)]) / 32768.0f;
    vorbis_analysis_wrote(&e.dsp, count);
    e.Drain();
  }
  vorbis_analysis_wrote(&e.dsp, 0);
  e.Drain();
  while (ogg_stream_flush(&e.stream, &page) != 0) e.AppendPage(page);
  ogg_stream_clear(&e.stream);
  vorbis_block_clear(&e.block);
  vorbis_dsp_clear(&e.dsp);
  vorbis_comment_clear(&e.comment);
  vorbis_info_clear(&e.info);
  return e.out;
}
