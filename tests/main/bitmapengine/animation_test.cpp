// Skeletal animations: loading sequences, events and key data; playing, blending, seeking and
// interpolating with a recording sound seam and an injected random source; root motion; and
// damaged animation files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/random_source.h"
#include "core/rdzen/log.h"
#include "main/bitmapengine/animation_player.h"
#include "tests/main/bitmapengine/model_fixture.h"

namespace {

// Binds one player to the animation of the hero model. Its sequences are "idle" (frames 10 to 12),
// "walk" (0 to 5, with all the events) and "one" (frame 7 alone), and the expected numbers in the
// tests below rest on these ranges.
class AnimationTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    UseData(HeroEntries(ModelFileBytes(HeroModel())));
    hero = ModelManager().Acquire("gfx_3d\\hero.msh");
    ASSERT_NE(hero, nullptr);
    animation = hero->animation;
    player.SetTemplate(animation);
  }
  void TearDown() override {
    // The player points into the template that the model owns, so it lets go before the base class
    // tears the models down.
    player.SetTemplate(nullptr);
    ModelTest::TearDown();
  }
  // Gives the address of a frame's stored poses. Comparing it with from, to or output shows that
  // the player refers to the key data itself and not to an interpolated copy in one of its
  // buffers.
  const BonePose* Pose(int32_t frame) const { return animation->FramePoses(frame); }
  // Where bone 0's translation of the drawn pose stands (the numbered poses put the frame
  // there).
  float DrawnFrame() const { return player.output->b[9]; }

  ModelTemplate* hero = nullptr;
  AnimationTemplate* animation = nullptr;
  AnimationPlayer player;
};

// The random source is a plain function without arguments, so the value it returns is handed over
// through this variable.
int fixedRandom = 0;
int FixedRandom() { return fixedRandom; }

}  // namespace

TEST_F(AnimationTest, SequencesAndTheirEventsLoadInFrameOrder) {
  ASSERT_EQ(animation->sequenceCount, 3);
  EXPECT_EQ(animation->totalEventCount, 4);
  const AnimationSequence* walk = animation->FindSequence("WALK");
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(animation->FindSequenceIndex("Walk"), 1);
  EXPECT_EQ(animation->FindSequence("run"), nullptr);
  EXPECT_EQ(animation->FindSequenceIndex("run"), -1);
  EXPECT_EQ(walk->firstFrame, 0);
  EXPECT_EQ(walk->lastFrame, 5);
  ASSERT_EQ(walk->eventCount, 4);
  // Read step1, step2 (frame 5), early (2), step3 (5): among equal frames the last read first.
  const char* order[] = {"early", "step3", "step2", "step1"};
  // The first event of a run on the same frame holds how many more follow it: step3 has 2 (step2
  // and step1), while the followers and the lone "early" hold 0.
  const int32_t runs[] = {0, 2, 0, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(walk->eventList[i].sound, order[i]) << i;
    EXPECT_EQ(walk->eventList[i].runCount, runs[i]) << i;
  }
  EXPECT_EQ(animation->sequences[0].eventCount, 0);
}

TEST_F(AnimationTest, ALoopingSequenceStepsThroughItsFramesAndBackToItsFirst) {
  // After the name come loop, immediate, reverse, the number of blend frames and noEvents. An
  // immediate play puts the first frame's stored pose straight into output, with no blend.
  ASSERT_EQ(player.Play("idle", 1, 1, 0, 0, 0), 1);
  EXPECT_EQ(player.frame, 10);
  EXPECT_EQ(player.output, Pose(10));
  const int32_t expected[] = {11, 12, 10, 11};
  // Each tick starts from the pose the previous one went to, so the wrap runs from 12 to 10 like
  // any other step.
  const int32_t fromFrames[] = {10, 11, 12, 10};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(player.Update({0, 0, 0}), 0);
    EXPECT_EQ(player.frame, expected[i]);
    EXPECT_EQ(player.from, Pose(fromFrames[i]));
    EXPECT_EQ(player.to, Pose(expected[i]));
    if (i == 2) {  // from 12 back to 10, halfway
      fraction = 0.5f;
      player.Interpolate();
      // 12 + 0.5 x (10 - 12) = 11: the wrap is interpolated between the last and the first frame,
      // not skipped.
      EXPECT_FLOAT_EQ(DrawnFrame(), 11.0f);
      EXPECT_FLOAT_EQ(player.output[1].b[10], 1.0f);  // bone 1 stays bone 1
    }
  }
}

TEST_F(AnimationTest, ALoopingSequencePlayedBackwardsStepsDownAndBackToItsLast) {
  ASSERT_EQ(player.Play("idle", 1, 1, 1, 0, 0), 1);
  // In reverse the sequence begins on its last frame, and the wrap goes from 10 to 12.
  EXPECT_EQ(player.frame, 12);
  const int32_t expected[] = {11, 10, 12, 11};
  const int32_t fromFrames[] = {12, 11, 10, 12};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(player.Update({0, 0, 0}), 0);
    EXPECT_EQ(player.state, kAnimationPlaying);
    EXPECT_EQ(player.frame, expected[i]);
    EXPECT_EQ(player.from, Pose(fromFrames[i]));
    EXPECT_EQ(player.to, Pose(expected[i]));
  }
}

TEST_F(AnimationTest, APlayerInterpolatesByTheFractionIntoAlternatingBuffers) {
  player.Play("walk", 0, 1, 0, 0, 0);
  player.Update({0, 0, 0});  // 0 -> 1
  fraction = 0.25f;
  player.Interpolate();
  EXPECT_EQ(player.output, player.bufferA);
  // From frame 0 to frame 1 at a quarter of the tick: 0 + 0.25 x 1.
  EXPECT_FLOAT_EQ(DrawnFrame(), 0.25f);
  // A blend from playing starts at the current frame's pose.
  player.Play("idle", 1, 0, 0, 3, 0);
  EXPECT_EQ(player.state, kAnimationBlending);
  EXPECT_EQ(player.from, Pose(1));
  // A blend over n frames moves by 1 / (n + 1) in each tick, here 1 / 4, and begins one step
  // before 0.
  EXPECT_FLOAT_EQ(player.blendStep, 0.25f);
  EXPECT_FLOAT_EQ(player.blendPosition, -0.25f);
  fraction = 0.5f;
  player.Interpolate();  // f = 0.5 x 0.25 - 0.25: leans back past the start
  EXPECT_EQ(player.output, player.bufferA);
  // With f = -0.125 the start weighs 1.125 and the target -0.125: 1.125 x 1 - 0.125 x 10 = -0.125,
  // the value the next blend starts from.
  EXPECT_FLOAT_EQ(DrawnFrame(), 1.125f * 1.0f - 0.125f * 10.0f);
  // A blend from a blend starts at the drawn pose, so the next result goes to the other buffer.
  player.Play("walk", 0, 0, 0, 1, 0);
  EXPECT_EQ(player.from, player.bufferA);
  player.Interpolate();  // f = 0.5 x 0.5 - 0.5
  // The blend reads its start from buffer A, so writing there would destroy the start while it is
  // still needed; the result has to go to buffer B.
  EXPECT_EQ(player.output, player.bufferB);
  // The blend over one frame has the step 1 / 2, so f = -0.25; walk's first pose is numbered 0 and
  // adds nothing, which leaves 1.25 x -0.125.
  EXPECT_FLOAT_EQ(DrawnFrame(), 1.25f * -0.125f);
}

TEST_F(AnimationTest, ABlendOfZeroFramesTakesTwoTicksThenPlaysAndAdvances) {
  player.Play("idle", 1, 1, 0, 0, 0);
  ASSERT_EQ(player.Play("walk", 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(player.state, kAnimationBlending);
  EXPECT_FLOAT_EQ(player.blendStep, 1.0f);
  // The position goes from -1 to 0 to 1 in two ticks, during which the frame stays at walk's
  // first; only the third tick finds the blend complete and advances to frame 1.
  EXPECT_FLOAT_EQ(player.blendPosition, -1.0f);
  EXPECT_EQ(player.from, Pose(10));
  EXPECT_EQ(player.to, Pose(0));
  EXPECT_EQ(player.Update({0, 0, 0}), 0);
  EXPECT_FLOAT_EQ(player.blendPosition, 0.0f);
  EXPECT_EQ(player.Update({0, 0, 0}), 0);
  EXPECT_FLOAT_EQ(player.blendPosition, 1.0f);
  EXPECT_EQ(player.frame, 0);
  EXPECT_EQ(player.Update({0, 0, 0}), 0);
  EXPECT_EQ(player.state, kAnimationPlaying);
  EXPECT_EQ(player.frame, 1);
  EXPECT_FLOAT_EQ(player.blendStep, 1.0f);
  // A negative blend count blends as 0 frames.
  player.Play("idle", 1, 0, 0, -1, 0);
  // 1 / (-1 + 1) would divide by zero, so a negative count must give the same step as 0.
  EXPECT_FLOAT_EQ(player.blendStep, 1.0f);
}

TEST_F(AnimationTest, EndsSeeksRepeatsAndUnknownNames) {
  // A one-frame sequence without loop ends on its first tick.
  player.Play("one", 0, 1, 0, 0, 0);
  EXPECT_EQ(player.Update({0, 0, 0}), 1);
  EXPECT_EQ(player.state, kAnimationIdle);
  // With both ends on pose 7, interpolation shows the last frame whatever the fraction is.
  EXPECT_EQ(player.from, Pose(7));
  EXPECT_EQ(player.to, Pose(7));
  EXPECT_EQ(player.Update({0, 0, 0}), 1);  // idle

  // Reverse without loop runs down to the first frame and ends there.
  player.Play("walk", 0, 1, 1, 0, 0);
  EXPECT_EQ(player.frame, 5);
  // Five ticks go from frame 5 down to 0 and return 0; the sixth returns 1 and is not counted. The
  // limit of 20 keeps the loop finite if the end never comes.
  int32_t ticks = 0;
  while (player.Update({0, 0, 0}) == 0 && ticks < 20) ++ticks;
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(player.frame, 0);

  // Offsets outside the sequence are held to its frames 0 to 5. The two extremes of int32_t are
  // there so that adding an offset to a frame number cannot overflow unnoticed; the smallest is
  // written as a subtraction because its magnitude does not fit a positive int.
  struct Seek {
    int32_t offset, frame;
  } seeks[] = {{3, 3}, {100, 5}, {-3, 0}, {0x7FFFFFFF, 5}, {-0x7FFFFFFF - 1, 0}};
  for (const Seek& s : seeks) {
    player.Seek(s.offset);
    EXPECT_EQ(player.frame, s.frame) << s.offset;
    // The sequence had run to its end, so the seek also sets an idle player playing again.
    EXPECT_EQ(player.state, kAnimationPlaying);
    EXPECT_EQ(player.output, Pose(s.frame));
    EXPECT_EQ(player.to, Pose(s.frame));
  }

  // The sequence already playing takes only loop and reverse.
  player.Play("walk", 0, 1, 0, 0, 0);
  player.Update({0, 0, 0});
  EXPECT_EQ(player.Play("walk", 1, 1, 1, 0, 0), 1);
  // A restart in reverse would stand on frame 5; staying on frame 1 shows that the position was
  // kept.
  EXPECT_EQ(player.frame, 1);
  EXPECT_EQ(player.loop, 1);
  EXPECT_EQ(player.reverse, 1);
  EXPECT_EQ(player.lastPlayFound, 1);

  // An unknown name changes nothing but the drawn pose of an immediate play.
  player.output = nullptr;
  EXPECT_EQ(player.Play("fly", 0, 1, 0, 0, 0), 0);
  EXPECT_EQ(player.lastPlayFound, 0);
  // The output was cleared just before the call, so this can hold only if the failed play set it
  // to the pose the player was heading for.
  EXPECT_EQ(player.output, player.to);
  EXPECT_EQ(player.frame, 1);
  EXPECT_STREQ(player.sequence->name, "walk");
}

TEST_F(AnimationTest, OneOfTheEventsOfAFrameStartsItsSoundChosenAtRandom) {
  SetGameRandomSource(FixedRandom);
  // The number picks an event of the run by its remainder: the order is step3, step2, step1, so 5
  // % 3 = 2 gives step1 and 7 % 3 = 1 gives step2.
  struct Case {
    int random;
    const char* sound;
  } cases[] = {{0, "step3"}, {1, "step2"}, {2, "step1"}, {5, "step1"}, {7, "step2"}};
  for (const Case& c : cases) {
    fixedRandom = c.random;
    sounds.clear();
    // Playing idle in between makes walk a change of sequence, so each case begins at frame 0
    // again.
    player.Play("idle", 1, 1, 0, 0, 0);
    player.Play("walk", 0, 1, 0, 0, 0);
    for (int tick = 0; tick < 6; ++tick) player.Update({1, 2, 3});
    // Six ticks take walk through to its end once: one sound for frame 2 and one for the three
    // events of frame 5. The size is asserted because both entries are read below.
    ASSERT_EQ(sounds.size(), 2u) << c.random;
    EXPECT_EQ(sounds[0].name, "early");  // frame 2, alone
    EXPECT_EQ(sounds[1].name, c.sound) << c.random;
    // The position handed to Update is the one the sound is started at.
    EXPECT_FLOAT_EQ(sounds[1].position.z, 3.0f);
    EXPECT_FLOAT_EQ(sounds[1].volume, 1.0f);
  }
  // Taking the fixed function away hands the choice back to the seeded source, which the second
  // half depends on.
  SetGameRandomSource(nullptr);

  // The seeded source chooses the same way every time; noEvents starts nothing.
  std::vector<std::string> runs[2];
  for (std::vector<std::string>& run : runs) {
    SeedGameRandom(1234);
    // Eight choices among three sounds make two equal runs by chance unlikely (1 in 6561 for even
    // choices).
    for (int repeat = 0; repeat < 8; ++repeat) {
      sounds.clear();
      player.Play("one", 0, 1, 0, 0, 0);
      player.Play("walk", 0, 1, 0, 0, 0);
      for (int tick = 0; tick < 6; ++tick) player.Update({0, 0, 0});
      // at() throws if the second sound is missing, where [] would read past the end.
      run.push_back(sounds.at(1).name);
    }
  }
  EXPECT_EQ(runs[0], runs[1]);
  sounds.clear();
  player.Play("idle", 1, 1, 0, 0, 0);
  player.Play("walk", 0, 1, 0, 0, 1);
  for (int tick = 0; tick < 6; ++tick) player.Update({0, 0, 0});
  EXPECT_TRUE(sounds.empty());
}

TEST_F(AnimationTest, DisabledOrFrozenPlayersKeepTheDrawnPose) {
  player.Play("walk", 0, 1, 0, 0, 0);
  player.Update({0, 0, 0});
  fraction = 0.5f;
  player.Interpolate();
  // Both the pointer and the value behind it are checked below, because a disabled player must
  // neither switch buffers nor rewrite the one on display.
  const BonePose* drawn = player.output;
  EXPECT_FLOAT_EQ(drawn->b[9], 0.5f);
  DisableAnimations = 1;
  player.Update({0, 0, 0});
  player.Interpolate();
  EXPECT_EQ(player.output, drawn);
  EXPECT_FLOAT_EQ(drawn->b[9], 0.5f);
  // The switch is global, so it is put back for the rest of this test and for the tests that
  // follow.
  DisableAnimations = 0;

  player.frozen = 1;
  int32_t frame = player.frame;
  // A frozen player reports 0, as one still playing does, but keeps its frame and sets both ends
  // to the same pose, so no movement is left to interpolate.
  EXPECT_EQ(player.Update({0, 0, 0}), 0);
  EXPECT_EQ(player.frame, frame);
  EXPECT_EQ(player.from, player.to);
  player.Interpolate();
  EXPECT_EQ(player.output, drawn);
}

TEST_F(AnimationTest, RebindingStartsOverAndAnUnboundPlayerPlaysNothing) {
  player.Play("walk", 0, 0, 0, 2, 0);
  player.SetTemplate(nullptr);
  EXPECT_EQ(player.sequence, nullptr);
  EXPECT_EQ(player.output, nullptr);
  EXPECT_EQ(player.bufferA, nullptr);
  EXPECT_EQ(player.state, kAnimationIdle);
  EXPECT_EQ(player.Play("walk", 0, 1, 0, 0, 0), 0);
  EXPECT_EQ(player.FindSequence("walk"), nullptr);
  // Seek and Interpolate return nothing to compare; the test is that they survive a player without
  // template, sequence or buffers.
  player.Seek(2);
  EXPECT_EQ(player.Update({0, 0, 0}), 1);
  player.Interpolate();
  player.SetTemplate(animation);
  // Binding makes new buffers with one pose for each of the animation's two bones.
  EXPECT_EQ(player.bufferPoses, 2);
}

TEST_F(AnimationTest, AnAnimationWithoutSequencesPlaysNothing) {
  std::vector<DataFileFixtureEntry> entries = HeroEntries(ModelFileBytes(HeroModel()));
  entries.push_back({"gfx_3d\\empty.ani", AnimationFileBytes({})});
  // Valid key data is paired with an empty sequence list, so the 20 frames load although no
  // sequence uses them.
  entries.push_back({"gfx_3d\\empty.bfr", entries[2].data});
  UseData(entries);
  AnimationTemplate* empty = AnimationList().AcquireForBones("gfx_3d\\empty.ani", 2);
  EXPECT_EQ(empty->sequenceCount, 0);
  EXPECT_EQ(empty->frameCount, 20);
  AnimationPlayer other;
  other.SetTemplate(empty);
  for (const char* name : {"idle", "walk", ""}) EXPECT_EQ(other.Play(name, 1, 1, 0, 0, 0), 0);
  AnimationList().Release(empty);
}

TEST_F(AnimationTest, RootMotionFollowsBoneZeroAndNeverTurnsByNaN) {
  // One bone, frames: 0 facing x at (1, 2, 3); 1 without a heading; 2 facing z at (4, 6, 8);
  // 3 almost along (0.1, 0.3).
  const float poses[4][12] = {{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3},
                              {0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
                              {0, 0, 1, 0, 1, 0, 1, 0, 0, 4, 6, 8},
                              {0.1f, 0, 0, 0, 1, 0, 0.3f, 0, 1, 0, 0, 0}};
  // Flattens the four poses into 4 x 12 = 48 floats. In each pose, elements 0 and 6 carry the
  // heading and elements 9 to 11 the translation.
  std::vector<float> key(&poses[0][0], &poses[0][0] + 48);
  std::vector<AnimationFileSequence> sequences = {{"a", 0, 2},    {"b", 0, 0},    {"c", 2, 2},
                                                  {"flat", 1, 1}, {"same", 3, 3}, {"same2", 3, 3}};
  std::vector<DataFileFixtureEntry> entries = {
      {"gfx_3d\\root.ani", AnimationFileBytes(sequences)},
      {"gfx_3d\\root.bfr", KeyDataBytes(4, key, NumberedBoxes(4))}};
  UseData(entries);
  AnimationTemplate* root = AnimationList().AcquireForBones("gfx_3d\\root.ani", 1);
  // The offset leads from the first frame of the second sequence to the last frame of the first:
  // (4, 6, 8) - (1, 2, 3) = (3, 4, 5). It is stored in the first sequence.
  root->ComputeSequenceOffset("a", "b");
  const AnimationSequence& a = *root->FindSequence("a");
  EXPECT_FLOAT_EQ(a.dx, 3.0f);
  EXPECT_FLOAT_EQ(a.dy, 4.0f);
  EXPECT_FLOAT_EQ(a.dz, 5.0f);
  EXPECT_FLOAT_EQ(a.turn, -kPiF / 2);     // from x towards z: v.x u.y - v.y u.x < 0
  root->ComputeSequenceOffset("b", "c");  // from z back to x
  EXPECT_FLOAT_EQ(root->FindSequence("b")->turn, kPiF / 2);
  // Frame 1 has a heading of length 0, which cannot be normalised without dividing by zero; the
  // turn must come out as exactly 0.
  root->ComputeSequenceOffset("flat", "a");
  EXPECT_EQ(root->FindSequence("flat")->turn, 0.0f);
  // A heading compared with itself has a dot product of 1, which rounding can carry just past 1
  // and so out of the range of an arc cosine. The turn must still be finite and close to 0.
  root->ComputeSequenceOffset("same", "same2");
  EXPECT_TRUE(std::isfinite(root->FindSequence("same")->turn));
  EXPECT_NEAR(root->FindSequence("same")->turn, 0.0f, 1e-3f);
  root->ComputeSequenceOffset("a", "missing");  // changes nothing
  EXPECT_FLOAT_EQ(a.dx, 3.0f);
  AnimationList().Release(root);
}

TEST(AnimationNames, KeyDataNamesReplaceTheExtensionOfTheFileName) {
  // Only a dot after the last backslash begins an extension: "gfx.3d\hero" keeps its folder name
  // and has .bfr appended, and "hero.a.b" loses only ".b".
  struct Case {
    const char* animation;
    const char* key;
  } cases[] = {{"gfx_3d\\hero.ani", "gfx_3d\\hero.bfr"},
               {"gfx_3d\\hero.a.b", "gfx_3d\\hero.a.bfr"},
               {"gfx_3d\\hero.", "gfx_3d\\hero.bfr"},
               {"gfx.3d\\hero", "gfx.3d\\hero.bfr"},
               {"hero", "hero.bfr"}};
  for (const Case& c : cases) {
    char out[64];
    ASSERT_TRUE(KeyDataName(c.animation, out, sizeof out)) << c.animation;
    EXPECT_STREQ(out, c.key);
  }
  char small[8];
  // The result needs 15 characters and a terminator, so 8 bytes are too few and the function
  // returns false.
  EXPECT_FALSE(KeyDataName("gfx_3d\\hero.ani", small, sizeof small));
}

// Every cut of the animation file, and counts that run past its end, are the read past the
// end of the loader's memory stream (unnamed, code 21); cuts of the key data and frames that
// do not fit fail with a message naming the entry. Nothing stays listed.
TEST_F(AnimationTest, DamagedAnimationsFailCleanly) {
  std::string sequences = AnimationFileBytes(HeroSequences());
  std::string keys = KeyDataBytes(20, NumberedPoses(20, 2), NumberedBoxes(20));
  const std::string kReadPastTheEnd = "stream \"\" : odczyt poza strumieniem\n";
  struct Variant {
    std::string ani, bfr, error;
  };
  std::vector<Variant> variants;
  // The loop stops short of the full size, so each cut really lacks at least one byte.
  for (size_t cut = 0; cut < sequences.size(); ++cut)
    variants.push_back({sequences.substr(0, cut), keys, kReadPastTheEnd});
  // Cuts at whole 4-byte words. The full key data is 2404 bytes: 4 for the frame count, 20 x 2 x
  // 48 = 1920 for the poses and 480 for the boxes.
  for (size_t cut = 0; cut < keys.size(); cut += 4)
    variants.push_back({sequences, keys.substr(0, cut), "bfr"});
  auto withSequence = [](const AnimationFileSequence& s) {
    std::vector<AnimationFileSequence> list = HeroSequences();
    list.push_back(s);
    return AnimationFileBytes(list);
  };
  // Valid frames are 0 to 19, so a last frame of 20 is the smallest one that is out of range.
  variants.push_back({withSequence({"far", 3, 20}), keys, "sequence far has frames 3..20 of 20"});
  variants.push_back({withSequence({"neg", -1, 2}), keys, "sequence neg has frames -1..2 of 20"});
  // Idle's event count stands at byte 24 of the file, and the four bytes written there are
  // 0x7FFFFFFF in little-endian order: a count no file of this size can satisfy.
  std::string manyEvents = sequences;
  manyEvents.replace(4 + 4 + 4 + 12, 4, std::string("\xff\xff\xff\x7f", 4));  // idle's count
  variants.push_back({manyEvents, keys, kReadPastTheEnd});
  std::string manySequences = sequences;
  // 0x00010000, or 65536 sequences. The explicit length 4 is needed because the text begins with
  // zero bytes, at which the string would otherwise end.
  manySequences.replace(0, 4, std::string("\x00\x00\x01\x00", 4));
  variants.push_back({manySequences, keys, kReadPastTheEnd});
  std::string negativeEvents = sequences;
  negativeEvents.replace(4 + 4 + 4 + 12, 4, std::string("\xff\xff\xff\xff", 4));
  variants.push_back({negativeEvents, keys, "sequence idle has -1 events"});
  std::string negativeSequences = sequences;
  negativeSequences.replace(0, 4, std::string("\xfe\xff\xff\xff", 4));
  variants.push_back({negativeSequences, keys, "-2 sequences"});
  std::string negativeFrames = keys;
  negativeFrames.replace(0, 4, std::string("\xff\xff\xff\xff", 4));
  variants.push_back({sequences, negativeFrames, "-1 frames of 2 bones"});
  // Four bytes too many are refused as well: the size has to match the frame count exactly, 2404
  // and not 2408.
  variants.push_back(
      {sequences, keys + "pad!", "holds 2408 bytes: 20 frames of 2 bones need 2404"});

  std::vector<DataFileFixtureEntry> entries = HeroEntries(ModelFileBytes(HeroModel()));
  for (size_t i = 0; i < variants.size(); ++i) {
    entries.push_back({"gfx_3d\\v" + std::to_string(i) + ".ani", variants[i].ani});
    entries.push_back({"gfx_3d\\v" + std::to_string(i) + ".bfr", variants[i].bfr});
  }
  // The player is unbound before the models are freed, and the hero has to go because the loop
  // below expects an empty animation list after each failure.
  player.SetTemplate(nullptr);
  ModelManager().FreeAll();
  UseData(entries);
  for (size_t i = 0; i < variants.size(); ++i) {
    std::string name = "gfx_3d\\v" + std::to_string(i) + ".ani";
    // Clears the message of the previous variant, so the text checked below belongs to this load
    // alone.
    ClearErrorText();
    EXPECT_THROW(AnimationList().AcquireForBones(name.c_str(), 2), Exception) << name;
    std::string text = KernelErrorText;
    if (variants[i].error == kReadPastTheEnd) {
      EXPECT_EQ(text, kReadPastTheEnd) << name;
      EXPECT_EQ(KernelErrorCode, 21) << name;
    } else {
      // The dot after the number keeps v1 from matching v12, and leaving out the extension accepts
      // either file of the pair.
      EXPECT_NE(text.find("gfx_3d\\v" + std::to_string(i) + "."), std::string::npos)
          << name << ": " << text;
      EXPECT_NE(text.find(variants[i].error), std::string::npos) << name << ": " << text;
    }
    EXPECT_EQ(AnimationList().Count(), 0) << name;
  }
}
