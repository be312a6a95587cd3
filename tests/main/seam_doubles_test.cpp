// The seams' doubles (tests/support): the newest installed answers first and hands on what it
// does not answer, one may end before a newer one, and when the last has gone the game's own
// answers again; a spawn's answer passes through the double; clips a double let the game's own
// make outlive the double.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/standin_calls.h"
#include "main/gameobj/gameobj/game_object.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/sound/objects/sound.h"
#include "main/weapons/weapon_services.h"
#include "tests/support/gui_double.h"
#include "tests/support/sound_double.h"
#include "tests/support/stub_object.h"
#include "tests/support/weapon_double.h"

namespace {

std::vector<std::string>& Notes() {
  static std::vector<std::string> notes;
  return notes;
}

class SeamDoubles : public ::testing::Test {
 protected:
  void SetUp() override {
    Notes().clear();
    SetStandInRecorder([](const char* call, const char*) { Notes().emplace_back(call); });
  }
  void TearDown() override { SetStandInRecorder(nullptr); }
};

// Writes its name into the notes, then hands the call on.
class NamedGui : public GuiDouble {
 public:
  explicit NamedGui(std::string name) : name_(std::move(name)) {}
  void SetDialogSpeakerMarker(int32_t on) override {
    Notes().push_back(name_);
    Next().SetDialogSpeakerMarker(on);
  }

 private:
  std::string name_;
};

using Names = std::vector<std::string>;

TEST_F(SeamDoubles, TheNewestAnswersFirstAndAnOlderOneMayEndFirst) {
  GuiServices* own = &Gui();
  auto older = std::make_unique<NamedGui>("older");
  {
    NamedGui newer("newer");
    EXPECT_EQ(&Gui(), &newer);
    // The game's own dialog screen takes the call last.
    Screens().dialogs.boxShown = 1;
    Gui().SetDialogSpeakerMarker(0);
    EXPECT_EQ(Notes(), (Names{"newer", "older"}));
    EXPECT_EQ(Screens().dialogs.boxShown, 0);
    older.reset();
    Notes().clear();
    Gui().SetDialogSpeakerMarker(1);
    EXPECT_EQ(Notes(), (Names{"newer"}));
    EXPECT_EQ(Screens().dialogs.boxShown, 1);
  }
  EXPECT_EQ(&Gui(), own);
}

TEST_F(SeamDoubles, ASpawnAnswersWhatTheDoubleHandsWhileTheGameStillSeesTheCall) {
  struct Handing : WeaponDouble {
    GameObject* Spawned(const char* spawn, GameObject* made) override {
      if (std::string(spawn) != "SpawnGrenade") return made;
      ownMade = made;
      return &grenade;
    }
    GameObject grenade{nullptr};
    GameObject* ownMade = nullptr;
  } weapons;
  const Vec3 at = {1.0f, 2.0f, 3.0f};
  EXPECT_EQ(Weapons().SpawnGrenade(at, {1, 2}, {3, 4}, at, 0.0f, nullptr, nullptr),
            &weapons.grenade);
  // The game's own made its grenade all the same; the rocket is the game's own answer.
  ASSERT_NE(weapons.ownMade, nullptr);
  EXPECT_STREQ(weapons.ownMade->GetClassName(), "Grenade");
  GameObject* rocket = Weapons().SpawnRocket(at, {1, 2}, {3, 4}, at, 0.0f, 0.0f, nullptr, nullptr);
  ASSERT_NE(rocket, nullptr);
  EXPECT_STREQ(rocket->GetClassName(), "Rocket");
  ClearWorld(0);
}

TEST_F(SeamDoubles, AClipOutlivesTheTestSoundThatKeptItPlaying) {
  SoundChannel channel;
  {
    TestSound sound;
    sound.clipsPlay = true;
    Sound().Start(channel, "hum", {0.0f, 0.0f, 0.0f}, 1.0f, 0);
    Sound().Update(channel);
    EXPECT_NE(channel.clip, nullptr);
    EXPECT_EQ(sound.ClipsHeld(), 1);
  }
  // The game's own plays nothing: its next update frees the clip it made.
  Sound().Update(channel);
  EXPECT_EQ(channel.clip, nullptr);
  EXPECT_EQ(channel.finished, 1);
}

}  // namespace
