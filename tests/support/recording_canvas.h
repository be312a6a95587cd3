// A canvas for the effects' drawing that records instead of drawing: every call as a line of text
// ("begin 1", "bind 7", "place 1.00 2.00 3.00 scale 1.00", "end"), each quad's corners, with
// their texture coordinates and colour word, each queued frame and each text, in order. It
// installs itself and takes itself out again. Header only.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "main/weapons/effect_canvas.h"

// Appends one line to `calls` for each drawing or placing call, while quads, rects, sprites and
// texts keep the fuller arguments in their own lists. Placing calls also overwrite `placed`, which
// therefore holds just the latest point. The camera and visibility questions are answered from
// public fields that a test sets before it runs the effect; PlacedOriginInCamera and
// CameraInPlacedFrame leave no line in `calls`.
class RecordingCanvas : public EffectCanvas {
 public:
  struct Quad {
    EffectCorner corners[4];
    uint32_t colour;
    int32_t batch;  // which DrawQuads call drew it
  };
  struct Rect {
    int32_t x, y, w, h;
    uint32_t colour;
    float depth;
  };
  struct Text3D {
    std::string text;
    uint32_t colour;
    float x, y, scale;
  };

  RecordingCanvas() { SetEffectCanvas(this); }
  // Installs null rather than the canvas that was there before, so two recorders must not overlap:
  // the end of one would uninstall the other.
  ~RecordingCanvas() override { SetEffectCanvas(nullptr); }
  // The installed pointer is this object's own address, and a copy's destructor would uninstall
  // the original.
  RecordingCanvas(const RecordingCanvas&) = delete;
  RecordingCanvas& operator=(const RecordingCanvas&) = delete;

  void BeginEffect(int32_t blendMode) override { Note("begin " + std::to_string(blendMode)); }
  void BeginOverlay(int32_t blendMode) override { Note("overlay " + std::to_string(blendMode)); }
  void EndEffect() override { Note("end"); }
  void BeginBody(int32_t blendMode) override { Note("body " + std::to_string(blendMode)); }
  void EndBody() override { Note("end body"); }
  void BindFrame(int32_t slot) override { Note("bind " + std::to_string(slot)); }
  void PlaceScaled(const Vec3& point, float scale) override {
    placed = point;
    Note("place " + Text(point) + " scale " + Text(scale));
  }
  // The rotation does not appear in the line; a test reads it from `tilt`. The other placing calls
  // leave `tilt` as it was, so it may be older than `placed`.
  void PlaceTilted(const Vec3& point, const Mat3& rotation, float scale) override {
    placed = point;
    tilt = rotation;
    Note("tilt " + Text(point) + " scale " + Text(scale));
  }
  void PlaceTurned(const Vec3& point, float heading, float scale) override {
    placed = point;
    Note("turn " + Text(point) + " heading " + Text(heading) + " scale " + Text(scale));
  }
  void PlaceEuler(const Vec3& point, const Vec3& angles, float scale) override {
    placed = point;
    Note("euler " + Text(point) + " angles " + Text(angles) + " scale " + Text(scale));
  }
  // Corners come four to a quad, so the array must hold 4 * count of them: with count 2, the
  // second quad takes corners 4 to 7.
  void DrawQuads(const EffectCorner* corners, int32_t count, uint32_t colour) override {
    for (int32_t q = 0; q < count; ++q) {
      Quad quad{{corners[q * 4], corners[q * 4 + 1], corners[q * 4 + 2], corners[q * 4 + 3]},
                colour,
                batches};
      quads.push_back(quad);
    }
    // Counts calls, not quads, so the quads of one call share a number and a call with count 0
    // still uses one up.
    ++batches;
    Note("quads " + std::to_string(count));
  }
  Vec3 PlacedOriginInCamera() override { return camera; }
  // The answer is `camera` whatever the point; the point asked about is found only in the line.
  Vec3 PlacedPointInCamera(const Vec3& local) override {
    Note("point " + Text(local));
    return camera;
  }
  Vec3 CameraInPlacedFrame() override { return eye; }
  void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, float depth) override {
    rects.push_back({x, y, w, h, colour, depth});
    Note("rect");
  }
  // The texture is ignored; the line shows frame, place and size, and the whole sprite is kept in
  // `sprites`.
  void DrawFrame(AnimatedTexture&, const EffectSprite& sprite) override {
    sprites.push_back(sprite);
    Note("frame " + std::to_string(sprite.frame) + " at " + Text(sprite.at) + " size " +
         Text(sprite.size));
  }
  void FlushFrames() override { Note("flush"); }
  void RenderModel(ModelTemplate&, const float tint[4]) override {
    Note("model tint " + Tint(tint));
  }
  void RenderModelTextured(ModelTemplate&, int32_t slot, const float tint[4]) override {
    Note("model slot " + std::to_string(slot) + " tint " + Tint(tint));
  }
  // "posed" marks a call that came with an animation player. Setting litModelShown to 0 beforehand
  // lets a test take the caller's path for a model off the screen.
  int32_t RenderModelLit(ModelTemplate&, float alpha, AnimationPlayer* player) override {
    Note(std::string("lit model alpha ") + Text(alpha) + (player != nullptr ? " posed" : ""));
    return litModelShown;
  }
  void DrawText(const char* text, uint32_t colour, float x, float y, float scale) override {
    // Stored as a std::string, so the caller may reuse its buffer afterwards.
    texts.push_back({text, colour, x, y, scale});
    Note("text");
  }

  std::string Calls() const {
    std::string text;
    for (const std::string& call : calls) text += (text.empty() ? "" : ", ") + call;
    return text;
  }
  // Forgets what was recorded and restarts the batch numbers, but keeps `placed`, `tilt` and the
  // prepared answers.
  void Clear() {
    calls.clear();
    quads.clear();
    rects.clear();
    sprites.clear();
    texts.clear();
    batches = 0;
  }
  // Two decimals keep the lines stable against tiny float differences, but also hide them: 1.004
  // reads "1.00" and -0.001 reads "-0.00". Tests that need the exact value use the stored fields.
  static std::string Text(float value) {
    char text[32];
    snprintf(text, sizeof text, "%.2f", double(value));
    return text;
  }
  static std::string Text(const Vec3& p) { return Text(p.x) + " " + Text(p.y) + " " + Text(p.z); }
  static std::string Tint(const float tint[4]) {
    return Text(tint[0]) + " " + Text(tint[1]) + " " + Text(tint[2]) + " " + Text(tint[3]);
  }

  std::vector<std::string> calls;
  std::vector<Quad> quads;
  std::vector<Rect> rects;
  std::vector<EffectSprite> sprites;
  std::vector<Text3D> texts;
  int32_t batches = 0;
  // What RenderModelLit answers: whether the model lay on the screen.
  int32_t litModelShown = 1;
  Vec3 placed = ZeroVec3;
  Mat3 tilt = IdentityMat3;
  // What the two camera questions answer.
  Vec3 camera = {0.0f, 0.0f, -0.5f};
  Vec3 eye = {0.0f, -10.0f, 5.0f};

 private:
  void Note(const std::string& call) { calls.push_back(call); }
};
