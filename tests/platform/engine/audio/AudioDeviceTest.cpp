/*
 * Checks two real ways of getting an audio device: the fallback to the silent null device when the
 * named card can't be opened, and OpenAL Soft running on its null backend. The OpenAL tests first
 * drive voices by hand through start, pause, stop and release, then hand the same device to an
 * AudioSystem and let engine frames drive it. Voice and buffer ids are nonzero on success, and 0
 * means nothing was made.
 */
#include "RecordingAudioDevice.h"

#include "harness/TestEngine.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/SoundBank.h"
#include "platform/engine/audio/OpenAlAudioDevice.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace rm;

namespace {

// Tests never make a sound: OpenAL Soft's null backend unless told otherwise.
// (It reads this on its first call.)
const bool kQuietOpenAl = (setenv("ALSOFT_DRIVERS", "null", 0), true);

TEST(AudioDevices, NoSoundCardFallsBackToTheNullDeviceWithOneLogLine) {
    LogCapture log;
    auto device = AudioDevice::open("no such sound card");
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->isNull());
    EXPECT_EQ(device->name(), "null");
    EXPECT_EQ(log.count("\n"), 1) << log.text();
    EXPECT_TRUE(log.contains("audio")) << log.text();
}

// Runs the real OpenAL Soft code through its null backend (ALSOFT_DRIVERS=null
// under ctest), so no sound card is needed and nothing is heard.
class OpenAl : public ::testing::Test {
protected:
    // The environment variable is set while kQuietOpenAl is initialised, ahead of the test bodies,
    // so it is in place before open() makes the first OpenAL call. A machine where the device
    // can't be opened skips these tests instead of failing them.
    void SetUp() override {
        ASSERT_TRUE(kQuietOpenAl);
        std::string error;
        device = OpenAlAudioDevice::open("", &error);
        if (!device) GTEST_SKIP() << error;
    }
    std::unique_ptr<OpenAlAudioDevice> device;
};

TEST_F(OpenAl, PlaysPausesAndTakesVoicesBack) {
    EXPECT_FALSE(device->isNull());
    EXPECT_NE(device->name().find("OpenAL"), std::string::npos);
    auto clip = SoundBank::make("ui_tap", 1);
    const auto buffer = device->createBuffer(*clip);
    ASSERT_NE(buffer, 0u);
    VoiceParams p;
    p.gain = 0.5f;
    p.pitch = 1.2f;
    p.direction = {1.0f, 0.0f, 0.0f};
    const auto a = device->startVoice(buffer, p, 0.0, false);
    // Looped, so this voice can't run out by itself and upset the counts of live voices below.
    const auto b = device->startVoice(buffer, p, 0.05, true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(device->liveVoices(), 2u);
    device->updateVoice(a, {});
    device->pauseVoice(a, true);
    device->pauseVoice(a, false);
    device->stopVoice(a);
    device->stopVoice(a);  // twice is harmless
    EXPECT_EQ(device->liveVoices(), 1u);
    device->stopVoice(b);
    EXPECT_EQ(device->liveVoices(), 0u);
    // A stopped voice's source is used again.
    const auto c = device->startVoice(buffer, p, 0.0, false);
    EXPECT_TRUE(c == a || c == b);
    device->releaseVoice(c);
    EXPECT_EQ(device->startVoice(0, p, 0.0, false), 0u);  // no such buffer
    AudioClip empty("empty", {});
    EXPECT_EQ(device->createBuffer(empty), 0u);
}

TEST_F(OpenAl, DrivesAWholeEngineFrameLoop) {
    TestEngine t;
    // The fixture's device is moved away and is null from here on. Declared after t, the audio
    // system is destroyed before the engine it refers to.
    AudioSystem audio(t.engine(), std::move(device));
    t.loadScene("test", [](SceneBuild&) {});
    auto* s = t->createObject("gun")->addComponent<AudioSource>(SoundBank::make("shot_revolver", 1));
    s->setPlayOnAwake(false);
    s->play();
    s->playOneShot(SoundBank::make("shell_drop_1", 1));
    AudioSource::playClipAtPoint(t.engine(), SoundBank::make("ricochet_1", 1), {2.0f, 0.0f, 2.0f});
    // At 0.3 s the source still counts as playing; by 1.8 s its clip and its one-shot have ended,
    // and the object made by playClipAtPoint has removed itself.
    t.stepSeconds(0.3f);
    EXPECT_TRUE(s->isPlaying());
    t.stepSeconds(1.5f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(t->find("One shot audio"));
}

} // namespace
