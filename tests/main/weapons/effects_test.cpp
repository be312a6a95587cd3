// The effect objects on built resources: the bitmap frames and the speed floor, the flash, the
// shared textures, the trail's ring, release, timeout and fade, the explosions in and out of
// combat, the wave and the shrapnel, the particles' flight, rest and alpha with their saved
// records, the flares, the hit-point text and the transformation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "main/bitmapengine/animated_texture.h"
#include "main/bitmapengine/bitmap_engine.h"
#include "main/bitmapengine/model_render.h"
#include "main/bitmapengine/model_template.h"
#include "main/gameobj/actor/morf.h"
#include "main/gameobj/gameobj/class_registry.h"
#include "main/gameobj/gameobj/game_clock.h"
#include "main/gameobj/gameobj/level.h"
#include "main/gameobj/gameobj/level_view.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/other/datafile_amiga/data_file.h"
#include "main/weapons/delayer.h"
#include "main/weapons/effect_classes.h"
#include "main/weapons/weapon_services.h"
#include "renderapi/render_state.h"
#include "renderapi/renderer_switch.h"
#include "renderapi/vertex_colour.h"
#include "tests/main/weapons/weapon_fixture.h"
#include "tests/support/effect_files.h"
#include "tests/support/recording_canvas.h"

namespace {

class EffectsTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    saved_ = {ActorScale, SpeedScale, FloorHeight, CombatMode, GameClock.LogicTickCount};
    ActorScale = 1.0f;
    SpeedScale = 1.0f;
    FloorHeight = 0.0f;
    CombatMode = 0;
    GameClock.LogicTickCount = 0;
    std::vector<DataFileFixtureEntry> entries;
    for (const auto& [name, frames] :
         std::vector<std::pair<std::string, int32_t>>{{"eight", 8},
                                                      {"one", 1},
                                                      {"empty", 0},
                                                      {"explosion1", 8},
                                                      {"KulaExpl", 4},
                                                      {"RedCircle", 4},
                                                      {"flare1", 4},
                                                      {"trail2", 8},
                                                      {"wave", 3},
                                                      {"poswiata", 1}})
      for (const DataFileFixtureEntry& entry : EffectTextureEntries(name, frames))
        entries.push_back(entry);
    for (const char* model : {"wave", "ring", "kwadrat", "nowy", "dissolve"})
      entries.push_back(EffectModelEntry(model));
    CommonDataFile.Close();
    WriteFixtureFile("effects.dat", DataFileImage(entries));
    ASSERT_EQ(CommonDataFile.Open("effects.dat", "", 0), 1);
  }
  void TearDown() override {
    ClearWorld(0);
    ResetQuadBatch();
    ActorScale = saved_.actorScale;
    SpeedScale = saved_.speedScale;
    FloorHeight = saved_.floor;
    CombatMode = saved_.combat;
    GameClock.LogicTickCount = saved_.tick;
    CommonDataFile.Close();
    WeaponTest::TearDown();
  }

  // Updates until the object marks itself, at most `limit`; the updates made.
  static int32_t UpdatesToEnd(GameObject& object, int32_t limit = 1000) {
    int32_t updates = 0;
    while (object.to_kill == 0 && updates < limit) {
      object.Update();
      ++updates;
    }
    return updates;
  }
  static int32_t TextureUses(const char* name) {
    const std::string path = std::string("gfx_3d\\Effects\\") + name + "\\" + name + ".dsc";
    for (ResourceNode<AnimatedTexture>* node = AnimatedTextureList().head; node != nullptr;
         node = node->next)
      if (ResourceNameMatches(node->name, path.c_str())) return node->useCount;
    return 0;
  }

 private:
  struct Saved {
    float actorScale, speedScale, floor;
    int32_t combat, tick;
  } saved_{};
};

// Frames of the effect after each update until it is marked: speed 0.5 over 8 frames shows
// each frame for two ticks and is marked at the 16th update; a speed of 0 plays at 0.01 (a
// hundred float steps of 0.01 stay just under 1, so the frame turns at the 101st); a texture
// without frames ends at the first update and draws nothing.
TEST_F(EffectsTest, BitmapFramesRunAtTheirSpeedUntilThePastTheLast) {
  struct Case {
    const char* texture;
    float speed;
    int32_t updates;
  };
  for (const Case& c : {Case{"eight", 0.5f, 16}, Case{"one", 0.0f, 101}, Case{"eight", -3.0f, 800},
                        Case{"empty", 1.0f, 1}}) {
    SCOPED_TRACE(std::string(c.texture) + " " + std::to_string(c.speed));
    BitmapEffect effect(ZeroVec3, c.texture, 2.0f, c.speed, 1.0f, 1.0f, 1.0f);
    ASSERT_EQ(effect.to_kill, 0);
    std::vector<int32_t> frames;
    while (effect.to_kill == 0 && frames.size() < 1000) {
      effect.Update();
      frames.push_back(effect.frame);
    }
    EXPECT_EQ(int32_t(frames.size()), c.updates);
    if (std::string(c.texture) == "eight" && c.speed == 0.5f) {
      EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8}));
    }
  }
  BitmapEffect none(ZeroVec3, "empty", 2.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  none.DrawAfter3D();
  EXPECT_EQ(QueuedQuadCount(), 0);
}

// Fade, velocity and growth apply every tick; the quad drawn has the base size times the
// factor, the alpha and the colour (an additive texture multiplies the colour by the alpha).
TEST_F(EffectsTest, ABitmapEffectMovesFadesAndGrowsAsDrawn) {
  BitmapEffect effect({1.0f, 2.0f, 3.0f}, "eight", 2.0f, 0.1f, 1.0f, 0.5f, 0.25f);
  effect.velocity = {1.0f, 0.0f, -1.0f};
  effect.fade = 0.25f;
  effect.scaleAdd = 0.5f;
  effect.Update();
  effect.Update();
  effect.DrawAfter3D();
  ASSERT_EQ(QueuedQuadCount(), 1);
  const QueuedQuad q = QueuedQuadAt(0);
  EXPECT_FLOAT_EQ(q.centre.x, 3.0f);
  EXPECT_FLOAT_EQ(q.centre.z, 1.0f);
  EXPECT_FLOAT_EQ(q.halfSize, 4.0f);  // 2 x (1 + 0.5 + 0.5)
  EXPECT_FLOAT_EQ(q.colour[0], 0.5f);
  EXPECT_FLOAT_EQ(q.colour[1], 0.25f);
  EXPECT_FLOAT_EQ(q.colour[3], 1.0f);
  effect.Update();
  effect.Update();  // intensity 0 < 0.01
  EXPECT_EQ(effect.to_kill, 1);
}

// A flash of speed 0.25 grows and shrinks in quarters, the turning update keeping full size;
// it is marked at the update that would go below 0. A speed of 0 is raised to 0.0001.
TEST_F(EffectsTest, AFlashGrowsToFullSizeAndShrinksAway) {
  FlashEffect flash({0.0f, 0.0f, 0.0f}, "eight", 8.0f, 0.25f);
  std::vector<float> scales;
  while (flash.to_kill == 0 && scales.size() < 20) {
    flash.Update();
    scales.push_back(flash.BitmapEffect::scale / 8.0f);
  }
  EXPECT_EQ(scales,
            (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f}));
  EXPECT_EQ(flash.frame, 0);
  FlashEffect slow(ZeroVec3, "eight", 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(slow.speed, 0.0001f);
  EXPECT_FLOAT_EQ(slow.BitmapEffect::speed, 1.0f);
}

// One load per name, whatever its letter case; the last user frees it; a missing file leaves
// no entry, and its effect is never added to the world.
TEST_F(EffectsTest, EffectsShareTheirTexturesByName) {
  const int32_t before = AnimatedTextureList().Count();
  auto* first = new BitmapEffect(ZeroVec3, "eight", 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  auto* second = new BitmapEffect(ZeroVec3, "EIGHT", 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(first->txt, second->txt);
  EXPECT_EQ(TextureUses("eight"), 2);
  EXPECT_EQ(AnimatedTextureList().Count(), before + 1);
  delete first;
  EXPECT_EQ(TextureUses("eight"), 1);
  delete second;
  EXPECT_EQ(AnimatedTextureList().Count(), before);

  const float white[3] = {1.0f, 1.0f, 1.0f};
  EXPECT_EQ(SpawnBitmapEffect(ZeroVec3, "missing", 1.0f, 1.0f, white), nullptr);
  EXPECT_EQ(AnimatedTextureList().Count(), before);
  EXPECT_EQ(WorldObjectListHead(), nullptr);
  BitmapEffect* kept = SpawnBitmapEffect(ZeroVec3, "one", 1.0f, 1.0f, white);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(WorldObjectListHead(), kept);
  ClearWorld(0);
  EXPECT_EQ(AnimatedTextureList().Count(), before);
}

// The ring holds at most 32 points; with updateEvery 3 only every third tick stores one though
// each call resets the timeout; an interval of 0 or less stores every tick.
TEST_F(EffectsTest, ATrailStoresPointsOnItsTicksUpToItsLength) {
  Trail big(40, "trail2");
  EXPECT_EQ(big.len, 32);
  for (int32_t i = 0; i < 40; ++i) big.AddPoint({float(i), 0.0f, 0.0f});
  EXPECT_EQ(big.realLen, 32);
  EXPECT_FLOAT_EQ(big.PointAt(big.inPos).x, 39.0f);

  struct Case {
    int32_t every, stored;
  };
  for (const Case& c : {Case{3, 3}, Case{1, 9}, Case{0, 9}, Case{-2, 9}}) {
    Trail trail(10, "trail2");
    trail.updateEvery = c.every;
    int32_t stored = 0;
    for (GameClock.LogicTickCount = 0; GameClock.LogicTickCount < 9; ++GameClock.LogicTickCount) {
      trail.timeout = 5;
      stored += trail.AddPoint({1.0f, 2.0f, 3.0f});
      EXPECT_EQ(trail.timeout, 0);
    }
    EXPECT_EQ(stored, c.stored) << c.every;
    EXPECT_EQ(trail.realLen, c.stored);
  }
}

// Released with 10 points, the trail draws one point fewer at each tick and is marked at the
// tenth; held without points, it is marked after its 36th update.
TEST_F(EffectsTest, ATrailCollapsesWhenReleasedAndEndsWhenForgotten) {
  Trail trail(10, "trail2");
  trail.displacementFactor = 0.0f;
  for (int32_t i = 0; i < 10; ++i) trail.AddPoint({float(i), 0.0f, 0.0f});
  EXPECT_EQ(trail.Quads().size(), 10u);
  trail.free = 1;
  std::vector<size_t> drawn;
  while (trail.to_kill == 0 && drawn.size() < 20) {
    trail.Update();
    drawn.push_back(trail.Quads().size());
  }
  EXPECT_EQ(drawn, (std::vector<size_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));

  Trail held(10, "trail2");
  held.AddPoint(ZeroVec3);
  EXPECT_EQ(UpdatesToEnd(held), 36);
}

// From the head the points shrink by sizeFade, fade by fadeFactor and darken by colorFade: with
// 0.25 the fifth point is black; a point's frame is its place from the head. The software
// renderer halves the alpha.
TEST_F(EffectsTest, ATrailFadesFromItsHead) {
  Trail trail(8, "trail2");
  trail.sizeFade = 0.1f;
  trail.fadeFactor = 0.5f;
  trail.colorFade = 0.25f;
  trail.size = 10.0f;
  trail.color = {1.0f, 0.5f, 1.0f};
  for (int32_t i = 0; i < 8; ++i) trail.AddPoint({float(i), 0.0f, 0.0f});
  const std::vector<TrailQuad> quads = trail.Quads();
  // The last point's alpha falls to 0.01 or less: 1/128 (1/128 halved in software).
  const bool software = IsSoftwareRenderer() != 0;
  ASSERT_EQ(quads.size(), software ? 6u : 7u);
  for (size_t i = 0; i < quads.size(); ++i) {
    EXPECT_EQ(quads[i].frame, int32_t(i));
    EXPECT_NEAR(quads[i].size, 10.0f * (1.0f - 0.1f * float(i)), 1e-4f);
    EXPECT_FLOAT_EQ(quads[i].alpha, std::pow(0.5f, float(i)) * (software ? 0.5f : 1.0f));
    EXPECT_FLOAT_EQ(quads[i].at.x, float(7 - int32_t(i)));
  }
  EXPECT_FLOAT_EQ(quads[3].colour.y, 0.125f);
  EXPECT_FLOAT_EQ(quads[4].colour.x, 0.0f);
  EXPECT_FLOAT_EQ(quads[5].colour.z, 0.0f);
}

// A trail's frames go out as one batch of their own, one frame per quad as Quads() gives them,
// in its colour and alpha; without its texture it only draws what was queued before.
TEST_F(EffectsTest, ATrailDrawsItsQuadsAsOneBatch) {
  Trail trail(4, "trail2");
  trail.fadeFactor = 0.5f;
  trail.color = {1.0f, 0.5f, 0.25f};
  trail.size = 3.0f;
  for (int32_t i = 0; i < 3; ++i) trail.AddPoint({float(i), 0.0f, 0.0f});
  RecordingCanvas canvas;
  trail.DrawAfter3D();
  EXPECT_EQ(canvas.Calls(),
            "flush, frame 0 at 2.00 0.00 0.00 size 3.00, frame 1 at 1.00 0.00 0.00 size 3.00, "
            "frame 2 at 0.00 0.00 0.00 size 3.00, flush");
  const std::vector<TrailQuad> quads = trail.Quads();
  ASSERT_EQ(canvas.sprites.size(), quads.size());
  for (size_t i = 0; i < quads.size(); ++i) {
    EXPECT_FLOAT_EQ(canvas.sprites[i].alpha, quads[i].alpha);
    EXPECT_FLOAT_EQ(canvas.sprites[i].colour.y, 0.5f);
  }
  canvas.Clear();
  AnimatedTextureList().Release(trail.txt);
  trail.txt = nullptr;
  trail.DrawAfter3D();
  EXPECT_EQ(canvas.Calls(), "flush");
}

// Outside combat one "explosion1" sprite at the point at 1.5 x explosion_scale, let in by a
// Delayer on the next tick; in combat 700 x ActorScale higher at 1.0 x; the fireball's sprite
// at the point at once. A missing texture adds nothing.
TEST_F(EffectsTest, ExplosionsPlaceTheirSpriteByTheLevel) {
  explosion_scale = 4.0f;
  explosion_speed = 2.0f;
  ActorScale = 0.5f;
  struct Case {
    int32_t combat;
    float z, scale;
  };
  for (const Case& c : {Case{0, 10.0f, 6.0f}, Case{1, 360.0f, 4.0f}}) {
    CombatMode = c.combat;
    SpawnExplosion({1.0f, 2.0f, 10.0f});
    auto* delayer = dynamic_cast<Delayer*>(WorldObjectListHead());
    ASSERT_NE(delayer, nullptr);
    auto* sprite = dynamic_cast<BitmapEffect*>(delayer->object);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->pos.z, c.z);
    EXPECT_FLOAT_EQ(sprite->scale, c.scale);
    EXPECT_FLOAT_EQ(sprite->speed, 1.0f);
    delayer->Update();
    EXPECT_EQ(WorldObjectListHead(), sprite);
    ClearWorld(0);
  }
  CombatMode = 1;
  SpawnKulaExplosion({1.0f, 2.0f, 10.0f});
  auto* ball = dynamic_cast<BitmapEffect*>(WorldObjectListHead());
  ASSERT_NE(ball, nullptr);
  EXPECT_FLOAT_EQ(ball->pos.z, 10.0f);
  EXPECT_EQ(ball->txt, AnimatedTextureList().head->object);
  ClearWorld(0);
  CommonDataFile.Close();
  SpawnExplosion(ZeroVec3);
  EXPECT_EQ(WorldObjectListHead(), nullptr);
}

// A wave of timeout 10 is three quarters grown at time 5 and marked at its 10th update; a
// timeout of 0 or less ends it at its first, unseen; without its model it is marked at once.
TEST_F(EffectsTest, AWaveGrowsFastThenSlowlyUntilItsTimeout) {
  wave_timeout = 10;
  auto wave = std::make_unique<WaveEffect>(ZeroVec3);
  ASSERT_EQ(wave->to_kill, 0);
  EXPECT_FLOAT_EQ(wave->intensity, 1.0f);
  EXPECT_FLOAT_EQ(wave->Growth(), 0.0f);
  for (int32_t i = 0; i < 5; ++i) wave->Update();
  EXPECT_FLOAT_EQ(wave->Growth(), 0.75f);
  EXPECT_EQ(5 + UpdatesToEnd(*wave), 10);
  wave.reset();
  for (int32_t timeout : {0, -4}) {
    wave_timeout = timeout;
    WaveEffect flat(ZeroVec3);
    EXPECT_EQ(UpdatesToEnd(flat), 1);
  }
  CommonDataFile.Close();
  WaveEffect none(ZeroVec3);
  EXPECT_EQ(none.to_kill, 1);
}

// The wave is drawn with its texture's frame of the tick (two ticks each) on the model, growing
// from wave_min_scale to wave_max_scale and fading as it grows; blended, without depth writes.
TEST_F(EffectsTest, AWaveDrawsItsFrameFadingAsItGrows) {
  wave_timeout = 10;
  wave_min_scale = 2.0f;
  wave_max_scale = 6.0f;
  ActorScale = 0.5f;
  WaveEffect wave({1.0f, 2.0f, 3.0f});
  for (int32_t i = 0; i < 5; ++i) wave.Update();  // grown 0.75
  GameClock.LogicTickCount = 5;                   // frame 2 of 3
  RecordingCanvas canvas;
  wave.DrawAfter3D();
  EXPECT_EQ(canvas.Calls(), "begin " + std::to_string(kBlendAlpha) +
                                ", turn 1.00 2.00 3.00 heading 0.00 scale 2.50, model slot " +
                                std::to_string(wave.txt->frames[2]) +
                                " tint 1.00 1.00 1.00 0.25, end");
  canvas.Clear();
  wave_timeout = 0;
  wave.DrawAfter3D();
  EXPECT_EQ(canvas.Calls(), "");
}

// A fragment with no speed falls by the gravity each tick; below the floor it is marked and
// lets its trail go, which then collapses by itself.
TEST_F(EffectsTest, ShrapnelFallsAndLetsItsTrailGo) {
  shrapnel_gravity = -1.0f;
  shrapnel_trail_len = 4;
  shrapnel_trail_update_every = 1;
  shrapnel_trail_color[0] = 255;
  SpeedScale = 2.0f;
  Shrapnel fragment({0.0f, 0.0f, 5.0f}, ZeroVec3);
  auto* trail = dynamic_cast<Trail*>(fragment.trail);
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(WorldObjectListHead(), trail);
  EXPECT_FLOAT_EQ(trail->color.x, 1.0f);
  std::vector<float> heights;
  while (fragment.to_kill == 0 && heights.size() < 10) {
    fragment.Update();
    heights.push_back(fragment.pos.z);
  }
  EXPECT_EQ(heights, (std::vector<float>{5.0f, 3.0f, -1.0f}));
  EXPECT_EQ(trail->free, 1);
  EXPECT_EQ(trail->realLen, 3);
  EXPECT_EQ(UpdatesToEnd(*trail), 4);
  fragment.ForgetKilledObjects();
  EXPECT_EQ(fragment.trail, nullptr);
}

// Blood: the drops fly, land (resting and fading from 1), keep alpha 1 until the fade passes
// particle_blend_start, fade towards 0 at particle_rest_time and die in their 20th tick on the
// floor (the landing one counted); the effect is marked in the first tick with none alive.
TEST_F(EffectsTest, BloodLandsRestsAndFades) {
  particle_rest_time = 20;
  particle_blend_start = 10;
  ParticleHit hit({10.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, 2, "RedCircle", 0, 0, 4.0f, 0.0f, 0.0f,
                  0.0f, 0.0f, 0.0f);
  EXPECT_EQ(calls.Text(), "StartSound(blood1)");
  hit.particles[1].position.z = 10.0f;  // the second falls later
  hit.Update();
  EXPECT_EQ(hit.particles[0].rest, 1);
  EXPECT_EQ(hit.particles[0].fade, 1);
  EXPECT_EQ(hit.particles[1].rest, 0);
  std::vector<float> alphas;
  for (int32_t tick = 0; tick < 25 && hit.particles[0].dead == 0; ++tick) {
    ResetQuadBatch();
    hit.DrawAfter3D();
    alphas.push_back(QueuedQuadAt(0).colour[0]);  // additive: the colour carries the alpha
    hit.Update();
  }
  ASSERT_EQ(alphas.size(), 19u);  // fade 1 to 19
  for (size_t i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(alphas[i], 1.0f) << i;
  EXPECT_FLOAT_EQ(alphas[10], 0.9f);
  EXPECT_FLOAT_EQ(alphas[18], 0.1f);
  EXPECT_EQ(hit.to_kill, 0);
  EXPECT_EQ(UpdatesToEnd(hit) > 0, true);
  EXPECT_EQ(hit.particles[1].dead, 1);
}

// A flare (size fade from 1) is drawn smaller each tick and dies in the air when its counter
// reaches the rest time; equal rest and blend times, or a rest time of 0, divide by nothing.
TEST_F(EffectsTest, FlaresShrinkInTheAirAndGuardedTimesDivideByNothing) {
  particle_rest_time = 5;
  particle_blend_start = 0;
  ParticleHit flare(ZeroVec3, {1.0f, 0.0f, 0.0f}, 1, "flare1", 0, 1, 4.0f, 0.0f, 10.0f, 0.0f, 1.0f,
                    0.0f);
  std::vector<float> sizes;
  while (flare.particles[0].dead == 0 && sizes.size() < 10) {
    ResetQuadBatch();
    flare.DrawAfter3D();
    sizes.push_back(QueuedQuadAt(0).halfSize);
    flare.Update();
  }
  ASSERT_EQ(sizes.size(), 4u);
  for (size_t i = 1; i < sizes.size(); ++i) EXPECT_LT(sizes[i], sizes[i - 1]);
  EXPECT_EQ(flare.particles[0].rest, 0);

  for (const auto& [rest, blend] : {std::pair{0, 0}, std::pair{10, 10}, std::pair{-3, 5}}) {
    particle_rest_time = rest;
    particle_blend_start = blend;
    ParticleHit splat(ZeroVec3, {1.0f, 0.0f, 0.0f}, 1, "RedCircle", 0, 0, 2.0f, 0.0f, 0.0f, 0.0f,
                      0.0f, 0.0f);
    splat.particles[0].fade = 7;
    splat.particles[0].sizeFade = 3;
    ResetQuadBatch();
    splat.DrawAfter3D();
    ASSERT_EQ(QueuedQuadCount(), 1);
    EXPECT_FLOAT_EQ(QueuedQuadAt(0).colour[0], 1.0f);
    EXPECT_TRUE(std::isfinite(QueuedQuadAt(0).halfSize));
  }
}

// A burst at its position: every particle starts there, upward by 2 on its draw; a direction
// of (0, 0, 0) goes straight up; a count of 0 makes one particle.
TEST_F(EffectsTest, AParticleExplosionBurstsAtItsPosition) {
  Draws() = {10, 10, 10, 0};  // direction (0, 0, 0), speed 0.3
  ParticleExplosion burst({5.0f, 6.0f, 7.0f}, 0, "RedCircle", 3.0f);
  ASSERT_EQ(burst.particles.size(), 1u);
  EXPECT_FLOAT_EQ(burst.particles[0].position.x, 5.0f);
  EXPECT_FLOAT_EQ(burst.particles[0].velocity.x, 0.0f);
  EXPECT_FLOAT_EQ(burst.particles[0].velocity.z, 2.3f);
  burst.DrawAfter3D();
  EXPECT_FLOAT_EQ(QueuedQuadAt(0).centre.y, 6.0f);
}

// The records go to the binary companion and come back as they were; a damaged line (negative,
// huge, past the companion, garbage) is taken as handled and leaves the particles alone.
TEST_F(EffectsTest, ParticlesRoundTripThroughTheCompanionAndDamagedLinesAreLeft) {
  ParticleHit hit(ZeroVec3, {1.0f, 1.0f, 0.0f}, 3, "RedCircle", 0, 0, 4.0f, 1.0f, 2.0f, 1.0f, 3.0f,
                  1.0f);
  hit.particles[1].rest = 7;
  hit.particles[2].dead = 1;
  Written out = Write([&](DStream& text, DStream& blob) {
    blob.Write("head", 4);
    hit.WriteExtraData(text, blob);
  });
  EXPECT_EQ(out.text, "particles=3,4\r\n");
  ASSERT_EQ(out.blob.size(), 4u + 3u * 44u);
  EXPECT_EQ(out.blob.substr(4 + 40, 4), std::string("\0\0\0\0", 4));
  EXPECT_EQ(out.blob.substr(4 + 2 * 44 + 40, 4), std::string("\1\0\0\0", 4));

  ParticleHit copy(nullptr);
  ReadStreams in(out.text, out.blob);
  copy.ReadExtraData(in.text, in.blob);
  ASSERT_EQ(copy.particles.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(copy.particles[i].position.x, hit.particles[i].position.x);
    EXPECT_FLOAT_EQ(copy.particles[i].position.z, hit.particles[i].position.z);
    EXPECT_FLOAT_EQ(copy.particles[i].velocity.z, hit.particles[i].velocity.z);
    EXPECT_EQ(copy.particles[i].rest, hit.particles[i].rest);
    EXPECT_EQ(copy.particles[i].dead, hit.particles[i].dead);
  }
  for (const char* line :
       {"-1,4", "4097,0", "3,5", "2,2147483600", "x,y", "3", "", "9999999999,4", "3,-4"}) {
    SCOPED_TRACE(line);
    ParticleHit damaged(nullptr);
    ReadStreams again(out.text, out.blob);
    EXPECT_EQ(damaged.ParseExtraKey("particles", line, again.blob), 1);
    EXPECT_TRUE(damaged.particles.empty());
  }
  EXPECT_EQ(copy.ParseExtraKey("other", "1,2", in.blob), 0);
  // The update walks what the array holds, whatever particleNo says.
  copy.particleNo = 1000;
  copy.Update();
  EXPECT_EQ(copy.ActiveCount(), 3);
}

// The walk marker of size 30 grows 54 ... 174, turns and shrinks to 6, marked at its 14th
// update; one of 150 grows once to 174 and ends at its 9th; a negative one is marked at once
// unless the step brings it to 0 or above, when it runs the whole course.
TEST_F(EffectsTest, TheWalkMarkerGrowsTurnsAndShrinks) {
  struct Case {
    float size;
    int32_t updates;
  };
  for (const Case& c : {Case{30.0f, 14}, Case{150.0f, 9}, Case{-30.0f, 1}, Case{-24.0f, 16}}) {
    cSix* six = CreateSix(ZeroVec3, c.size, 2);
    std::vector<float> scales;
    while (six->to_kill == 0 && scales.size() < 40) {
      six->Update();
      scales.push_back(six->scale);
    }
    EXPECT_EQ(int32_t(scales.size()), c.updates) << c.size;
    if (c.size == 30.0f) {
      EXPECT_FLOAT_EQ(scales[5], 174.0f);
      EXPECT_FLOAT_EQ(scales[12], 6.0f);
    }
    delete six;
  }
}

// The star shows its six textures two ticks each and is marked at the update that brings its
// clock to 6; a ring flies 3 x (1.05^n - 1) / 0.05 in n drawn frames, and without its model
// CreateRing answers null.
TEST_F(EffectsTest, StarsAndRingsRunTheirClocks) {
  cStar* star = CreateStar(ZeroVec3, 8.0f, 1);
  EXPECT_FLOAT_EQ(star->scale, 2.0f);
  EXPECT_EQ(UpdatesToEnd(*star), 12);
  delete star;

  cRing* ring = CreateRing({0.0f, 0.0f, 0.0f}, 0.0f);
  ASSERT_NE(ring, nullptr);
  EXPECT_NEAR(ring->add.x, 1.0f, 1e-6f);
  int32_t frames = 0;
  while (ring->to_kill == 0 && frames < 100) {
    ring->Draw3D();
    ++frames;
    if (frames == 5) {
      EXPECT_NEAR(ring->pos.x, 3.0f * (std::pow(1.05f, 5.0f) - 1.0f) / 0.05f, 1e-3f);
    }
  }
  EXPECT_EQ(frames, 23);
  delete ring;
  CommonDataFile.Close();
  EXPECT_EQ(CreateRing(ZeroVec3, 0.0f), nullptr);
}

// The flares go over the scene, additive on the square, the star red or green by its kind, the
// walk marker red for 1, green for 0 and 2 and in the model colour as it stands otherwise; the
// ring is lit at full alpha whatever the last object left.
TEST_F(EffectsTest, FlaresAndRingsDrawInTheirColours) {
  RecordingCanvas canvas;
  const std::string add = std::to_string(kBlendAdditive);
  auto square = [&](const std::string& at, const std::string& scale, int32_t slot,
                    const std::string& tint) {
    return "overlay " + add + ", euler " + at + " angles 0.00 -1.57 1.57 scale " + scale +
           ", model slot " + std::to_string(slot) + " tint " + tint + ", end";
  };
  cStar* star = CreateStar({1.0f, 2.0f, 3.0f}, 8.0f, 1);
  star->Draw3D();
  EXPECT_EQ(canvas.Calls(),
            square("1.00 2.00 3.00", "2.00", star->textures[0], "0.40 0.10 0.10 1.00"));
  delete star;
  float saved[4];
  std::copy(ModelFlatColor, ModelFlatColor + 4, saved);
  ModelFlatColor[0] = 0.5f;
  ModelFlatColor[1] = ModelFlatColor[2] = ModelFlatColor[3] = 0.25f;
  struct Case {
    int32_t kind;
    const char* tint;
  };
  for (const Case& c : {Case{0, "0.10 0.40 0.10 1.00"}, Case{1, "0.40 0.10 0.10 1.00"},
                        Case{2, "0.10 0.40 0.10 1.00"}, Case{5, "0.50 0.25 0.25 0.25"}}) {
    canvas.Clear();
    cSix* six = CreateSix(ZeroVec3, 30.0f, c.kind);
    six->Draw3D();
    EXPECT_EQ(canvas.Calls(), square("0.00 0.00 0.00", "30.00", six->texture, c.tint)) << c.kind;
    delete six;
  }
  std::copy(saved, saved + 4, ModelFlatColor);
  canvas.Clear();
  cRing* ring = CreateRing({1.0f, 0.0f, 0.0f}, 0.0f);
  ASSERT_NE(ring, nullptr);
  ring->Draw3D();
  EXPECT_EQ(canvas.Calls(), "begin " + add + ", turn 1.00 0.00 0.00 heading 3.14 scale 1.00, " +
                                "lit model alpha 1.00, end");
  delete ring;
}

// The seven phases with hpeffect_delay 0: the fade-in starts on the second tick; SetTimeout
// while holding changes the hold; the pulse copy is drawn only in phases 3 and 4; a screen
// text does not move with the scroll; the text shrinks to nothing while it fades out.
TEST_F(EffectsTest, TheHitPointTextRunsItsPhases) {
  hpeffect_delay = 0;
  hpeffect_default_timeout = 2;
  hpeffect_intensity_step = 0.5f;
  hpeffect_intensity2_step = 0.5f;
  hpeffect_scale = 1.0f;
  hpeffect_addscale = 1.0f;
  hpeffect_intensity = 1.0f;
  Font3DRecorder font;
  const float colour[3] = {1.0f, 0.0f, 0.0f};
  HPEffect* text =
      HPEffect::HPEffectAtScreen(100, 50, "a very long text of more than 31 chars", colour);
  EXPECT_EQ(std::string(text->txt), "a very long text of more than 3");
  TheBitmapEngine.scrollX = 40;
  std::vector<std::string> phases;
  while (text->to_kill == 0 && phases.size() < 40) {
    text->Update();
    if (text->mode == kHPHold && text->timeout == 1 && text->const_timeout == 2)
      text->SetTimeout(4);
    font.calls.clear();
    text->DrawAfter3D();
    std::string phase = std::to_string(text->mode) + ":" + std::to_string(font.calls.size());
    if (!font.calls.empty()) phase += "@" + std::to_string(int32_t(font.calls[0].x));
    phases.push_back(phase);
  }
  TheBitmapEngine.scrollX = 0;
  EXPECT_EQ(phases, (std::vector<std::string>{"1:0",     "1:1@100", "1:1@100", "2:1@100", "2:1@100",
                                              "2:1@100", "2:1@100", "2:1@100", "2:1@100", "3:1@100",
                                              "3:2@100", "3:2@100", "4:2@100", "4:2@100", "4:1@100",
                                              "5:1@100", "5:1@100", "5:0",     "6:0",     "6:0"}));
  EXPECT_FLOAT_EQ(text->DrawnScale(), 1.0f);
  text->mode = kHPFadeOut;
  text->intensity = 0.25f;
  text->intensity2 = 0.0f;
  EXPECT_FLOAT_EQ(text->DrawnScale(), 0.25f);
  delete text;
  HPEffect number(ZeroVec3, -12, 3, colour);
  EXPECT_EQ(std::string(number.txt), "-12");
}

// Drawn, the text is blended in its colour at the alpha intensity x hpeffect_intensity, a pulse
// copy over it at intensity2, at its point less the scroll (a screen text keeps its point).
TEST_F(EffectsTest, TheHitPointTextDrawsInItsColourAndPulse) {
  hpeffect_scale = 2.0f;
  hpeffect_addscale = 0.0f;
  hpeffect_intensity = 0.5f;
  const float colour[3] = {1.0f, 0.5f, 0.0f};
  HPEffect text(ZeroVec3, "7", 0, colour);
  text.x = 100;
  text.y = 50;
  text.mode = kHPPulseUp;
  text.intensity = 1.0f;
  text.intensity2 = 0.25f;
  TheBitmapEngine.scrollX = 40;
  TheBitmapEngine.scrollY = 10;
  RecordingCanvas canvas;
  text.DrawAfter3D();
  EXPECT_EQ(canvas.Calls(), "begin " + std::to_string(kBlendAlpha) + ", text, text, end");
  ASSERT_EQ(canvas.texts.size(), 2u);
  const uint8_t half = ColourChannelByte(0.5f), quarter = ColourChannelByte(0.25f);
  EXPECT_EQ(canvas.texts[0].colour, PackVertexColour(255, half, 0, half));
  EXPECT_EQ(canvas.texts[1].colour, PackVertexColour(255, half, 0, quarter));
  EXPECT_EQ(canvas.texts[0].text, "7");
  EXPECT_FLOAT_EQ(canvas.texts[0].x, 60.0f);
  EXPECT_FLOAT_EQ(canvas.texts[0].y, 40.0f);
  EXPECT_FLOAT_EQ(canvas.texts[1].scale, 2.0f);
  canvas.Clear();
  text.type = 1;
  text.intensity2 = 0.0f;
  text.DrawAfter3D();
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_FLOAT_EQ(canvas.texts[0].x, 100.0f);
  TheBitmapEngine.scrollX = TheBitmapEngine.scrollY = 0;
}

// The transformation: a spark starts every fourth update, all ten after 37; with delay 0 the
// new model shows from the first update and life runs; the opacity stops at 255; a pulse step
// of 0 keeps the glow at morf_gr; it is marked morf_life + 1 updates after the delay.
TEST_F(EffectsTest, TheTransformationStartsItsSparksAndFadesTheModelIn) {
  morf_gr = 0.5f;
  morf_dr = 0.0f;
  morf_life = 40;
  morf_sint = 250;
  morf_add = 3.9f;
  Morf morf({0.0f, 0.0f, 0.0f}, 0.0f, "dissolve", 0, "idle");
  auto active = [&morf] {
    int32_t n = 0;
    for (const MorfParticle& p : morf.particles) n += p.active;
    return n;
  };
  morf.Update();
  EXPECT_EQ(active(), 1);
  EXPECT_EQ(morf.sint, 253);
  EXPECT_EQ(morf.life, 39);
  EXPECT_NE(morf.glow, nullptr);
  EXPECT_NE(morf.halo, nullptr);
  for (int32_t i = 1; i < 36; ++i) morf.Update();
  EXPECT_EQ(active(), 9);
  morf.Update();
  EXPECT_EQ(active(), 10);
  EXPECT_EQ(morf.sint, 255);
  EXPECT_FLOAT_EQ(morf.gr, 0.5f);
  EXPECT_EQ(37 + UpdatesToEnd(morf), 41);
  // A delay holds the life and the opacity.
  morf_dr = 0.3f;
  Morf later(ZeroVec3, 0.0f, "", 3, "");
  for (int32_t i = 0; i < 3; ++i) later.Update();  // pulse 0.8, 1.0 (turning), 0.7
  EXPECT_EQ(later.life, 40);
  EXPECT_EQ(later.sint, 250);
  EXPECT_FLOAT_EQ(later.gr, 0.7f);
  later.Update();  // 0.4 held at morf_gr, turning again
  EXPECT_EQ(later.life, 39);
  EXPECT_FLOAT_EQ(later.gr, 0.5f);
  EXPECT_FLOAT_EQ(later.dr, 0.3f);
}

// Drawn, the transformation shows the new model at its opacity posed by its player, blended,
// then the halo stretched by morf_scale and morf_scale_z in morf_a x the pulse and the sparks
// around it, additive; during the delay only the halo and the sparks.
TEST_F(EffectsTest, TheTransformationDrawsTheModelThenTheGlow) {
  morf_gr = 0.5f;
  morf_dr = 0.0f;
  morf_life = 40;
  morf_sint = 51;
  morf_add = 0.0f;
  morf_a = 0.5f;
  morf_scale = 2.0f;
  morf_scale_z = 3.0f;
  Morf morf({1.0f, 2.0f, 3.0f}, 0.5f, "dissolve", 0, "idle");
  morf.Update();
  RecordingCanvas canvas;
  morf.DrawAfter3D();
  const MorfParticle& spark = morf.particles[0];
  const Vec3 at = {1.0f + std::cos(spark.angle) * spark.height,
                   2.0f + std::sin(spark.angle) * spark.height, 3.0f + spark.climb};
  const std::string glow = "begin " + std::to_string(kBlendAdditive) +
                           ", tilt 1.00 2.00 3.00 scale 1.00, model tint 0.25 0.25 0.25 0.25, "
                           "frame 0 at " +
                           RecordingCanvas::Text(at) + " size 80.00, end";
  EXPECT_EQ(canvas.Calls(), "begin " + std::to_string(kBlendAlpha) +
                                ", turn 1.00 2.00 3.00 heading 0.50 scale 1.00, lit model alpha "
                                "0.20 posed, end, " +
                                glow);
  EXPECT_FLOAT_EQ(canvas.tilt[0], 2.0f);
  EXPECT_FLOAT_EQ(canvas.tilt[8], 3.0f);
  ASSERT_EQ(canvas.sprites.size(), 1u);
  EXPECT_FLOAT_EQ(canvas.sprites[0].colour.z, 0.8f);
  Morf later(ZeroVec3, 0.0f, "dissolve", 2, "idle");
  later.Update();
  canvas.Clear();
  later.DrawAfter3D();
  EXPECT_EQ(canvas.calls.size(), 7u);
  EXPECT_EQ(canvas.calls[1], "end");
}

// Every effect class written and read back through the class registry writes the same lines
// again: a flash's two speeds, a hit's particles, a trail's ring.
TEST_F(EffectsTest, EveryEffectClassRoundTripsThroughTheRegistry) {
  InitClassRegistry();
  const float colour[3] = {0.5f, 0.25f, 1.0f};
  std::vector<GameObject*> objects = {
      new BitmapEffect({1.0f, 2.0f, 3.0f}, "eight", 2.0f, 0.5f, 1.0f, 0.5f, 0.25f),
      new FlashEffect({1.0f, 2.0f, 3.0f}, "one", 3.0f, 0.125f),
      new P2PBitmapEffect({1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, "one"),
      new Trail(6, "trail2"),
      new WaveEffect({1.0f, 1.0f, 1.0f}),
      new ParticleHit(ZeroVec3, {1.0f, 0.0f, 0.0f}, 3, "RedCircle", 0, 1, 2.0f, 1.0f, 1.0f, 1.0f,
                      1.0f, 1.0f),
      new ParticleExplosion(ZeroVec3, 2, "RedCircle", 1.0f),
      new cStar(ZeroVec3, 4.0f, 1),
      new cSix(ZeroVec3, 30.0f, 1),
      new cRing(ZeroVec3, 1.0f),
      new HPEffect(ZeroVec3, "99", 2, colour)};
  auto* trail = static_cast<Trail*>(objects[3]);
  trail->AddPoint({1.0f, 2.0f, 3.0f});
  trail->AddPoint({4.0f, 5.0f, 6.0f});
  objects[1]->Update();
  auto write = [](GameObject& object) {
    return Write([&](DStream& text, DStream& blob) {
      object.WriteAttributes(text, blob);
      text.WriteText("\n");
      object.WriteExtraData(text, blob);
      text.WriteText("\n");
    });
  };
  for (GameObject* object : objects) {
    SCOPED_TRACE(object->GetClassName());
    const Written out = write(*object);
    GameObject* copy = CreateObjectByClass(object->GetClassName(), nullptr);
    ASSERT_NE(copy, nullptr);
    ReadStreams in(out.text, out.blob);
    EXPECT_TRUE(copy->GetVariableManager()->Load(in.text, in.blob, *copy));
    copy->ReadExtraData(in.text, in.blob);
    const Written again = write(*copy);
    EXPECT_EQ(again.text, out.text);
    EXPECT_EQ(again.blob, out.blob);
    delete copy;
    delete object;
  }
}

}  // namespace
