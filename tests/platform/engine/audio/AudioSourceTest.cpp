/*
 * Tests AudioSource and AudioListener as components in a running engine, with an AudioSystem that
 * plays into a recording device. A test creates a source, calls play or playOneShot, steps the
 * engine, and reads both the source's state and the journal of what the device was given. The
 * stepping matters: voices, gains and positions reach the device in the audio step of a frame.
 * Other tests cover what happens when an object is switched off, when the audio system goes away
 * early, and when there was none at all.
 */
#include "RecordingAudioDevice.h"

#include "harness/TestEngine.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

using namespace rm;
using rm::test::RecordingAudioDevice;
using rm::test::testClip;

namespace {

class Sources : public ::testing::Test {
protected:
    TestEngine t;  // first: the audio system must go before the engine
    RecordingAudioDevice::Journal j;
    // Held by pointer so that a test can drop the system while the scene and its sources live on.
    // Declared after the journal, it is destroyed before it, and its device with it.
    std::unique_ptr<AudioSystem> audio = std::make_unique<AudioSystem>(t.engine(), std::make_unique<RecordingAudioDevice>(j));

    void SetUp() override { t.loadScene("test", [](SceneBuild&) {}); }

    AudioSource* source(AudioClipPtr clip, const std::string& name = "speaker") {
        auto* s = t->createObject(name)->addComponent<AudioSource>(std::move(clip));
        // Turned off before the first step, or the source would start by itself there and tests
        // couldn't tell that from their own play().
        s->setPlayOnAwake(false);
        return s;
    }
};

struct ClockCase {
    float pitch;
    float timeScale;
    double clip;
    double ends;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << "pitch " << c.pitch << ", time scale " << c.timeScale << ", clip " << c.clip << " s";
}

class SourceClock : public Sources, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SourceClock, PlayingTimeFollowsPitchNotTimeScale) {
    const auto [pitch, timeScale, length, ends] = GetParam();
    t->time().setTimeScale(timeScale);
    auto* s = source(testClip("c", length));
    s->setPitch(pitch);
    s->play();
    EXPECT_TRUE(s->isPlaying());
    // A frame is 0.02 s, so this stops one frame before the end and the next call runs one frame
    // past it. With pitch 2 and time scale 0 a 1 s clip still ends at 0.5 s: after 0.48 s the
    // source reads 0.96 s, though game time stands still.
    t.stepSeconds(float(ends) - 0.02f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), (ends - 0.02) * pitch, 1e-4);
    t.stepSeconds(0.04f);
    EXPECT_FALSE(s->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Audio, SourceClock,
                         ::testing::Values(ClockCase{1.0f, 1.0f, 1.0, 1.0}, ClockCase{2.0f, 1.0f, 1.0, 0.5},
                                           ClockCase{0.5f, 1.0f, 0.5, 1.0}, ClockCase{2.0f, 0.0f, 1.0, 0.5},
                                           ClockCase{1.0f, 0.25f, 0.6, 0.6}),
                         [](const auto& info) {
                             return "pitch_x" + std::to_string(int(info.param.pitch * 10)) + "_timescale_x" +
                                    std::to_string(int(info.param.timeScale * 100));
                         });

TEST_F(Sources, LoopKeepsPlaying) {
    auto* s = source(testClip("loop", 0.5));
    s->setLoop(true);
    s->play();
    t.stepSeconds(3.1f);
    EXPECT_TRUE(s->isPlaying());
    // 3.1 s is six passes of 0.5 s and 0.1 s of the seventh, on a single device start.
    EXPECT_NEAR(s->time(), 0.1, 1e-3);
    EXPECT_EQ(j.starts, 1);
    // Turning the loop off lets the current pass be the last.
    s->setLoop(false);
    // From 0.1 s this reaches 0.46 s, just inside the pass; 0.06 s more crosses 0.5 s, and the
    // source ends there instead of wrapping.
    t.stepSeconds(0.36f);
    EXPECT_TRUE(s->isPlaying());
    t.stepSeconds(0.06f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Sources, OneShotsOverlapEachOtherAndTheClip) {
    auto shot = testClip("shot", 0.5);
    auto* s = source(testClip("music", 5.0));
    s->setVolume(0.8f);
    s->play();
    s->playOneShot(shot, 0.5f);
    t.stepSeconds(0.2f);
    s->playOneShot(shot);
    // One frame, so that the second shot also reaches the device: the clip and two shots make
    // three live voices.
    t.step();
    EXPECT_EQ(j.live(), 3);
    // Counted by gain because the order of the voices doesn't matter here. The source's volume
    // scales its one-shots too: 0.8 * 0.5 = 0.4, and 0.8 for the shot played without a scale.
    std::map<float, int> gains;
    for (auto& [id, v] : j.voices)
        if (v.clip == "shot") ++gains[v.params.gain];
    EXPECT_EQ(gains, (std::map<float, int>{{0.4f, 1}, {0.8f, 1}}));

    // The clip stopped, the one-shots still count as playing.
    s->setClip(testClip("other", 1.0));
    EXPECT_TRUE(s->isPlaying());
    t.stepSeconds(0.6f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(j.live(), 0);
    s->playOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Sources, StopEndsEverythingPauseHolds) {
    auto* s = source(testClip("c", 1.0));
    s->play();
    s->playOneShot(testClip("shot", 1.0));
    t.stepSeconds(0.2f);
    // Pause takes the one-shots along with the clip, as the journal shows below, and unpause
    // resumes the clip from 0.2 s.
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    t.stepSeconds(1.0f);
    EXPECT_NEAR(s->time(), 0.2, 1e-3);
    for (auto& [id, v] : j.voices) EXPECT_TRUE(v.paused) << v.clip;
    s->unpause();
    EXPECT_TRUE(s->isPlaying());
    t.stepSeconds(0.2f);
    EXPECT_NEAR(s->time(), 0.4, 1e-3);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    t.step();
    EXPECT_EQ(j.live(), 0);
    // play() starts over from the top.
    s->play();
    t.step();
    // One frame of 0.02 s from the start: neither the 0.4 s reached before the stop nor the
    // earlier pause is carried over.
    EXPECT_NEAR(s->time(), 0.02, 1e-4);
}

TEST_F(Sources, GlobalVolumeScalesTheDeviceGain) {
    auto* s = source(testClip("c", 10.0));
    s->setVolume(0.8f);
    s->play();
    t.step();
    EXPECT_FLOAT_EQ(j.liveVoice("c")->params.gain, 0.8f);
    AudioListener::setVolume(t.engine(), 0.25f);
    t.step();
    EXPECT_FLOAT_EQ(AudioListener::volume(t.engine()), 0.25f);
    // 0.8 * 0.25 = 0.2: the source's own volume is left as it was and the global one is multiplied
    // in.
    EXPECT_FLOAT_EQ(j.liveVoice("c")->params.gain, 0.2f);
    // Sound off: silent but still playing, as the game's switch expects.
    AudioListener::setVolume(t.engine(), 0.0f);
    t.step();
    EXPECT_EQ(j.liveVoice("c")->params.gain, 0.0f);
    EXPECT_TRUE(s->isPlaying());
    // It carries over scene loads (it is the engine's, not the scene's).
    t.loadScene("next", [](SceneBuild&) {});
    EXPECT_EQ(AudioListener::volume(t.engine()), 0.0f);
}

struct DistanceCase {
    float distance;
    float gain;
};

void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.distance << " m -> " << c.gain; }

class SourceDistance : public Sources, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(SourceDistance, FallsOffBetweenMinAndMaxDistance) {
    // The listener rides a camera far from the origin, facing +X.
    auto* ears = t->createObject("camera");
    ears->transform().setPosition({100.0f, 2.0f, -50.0f});
    ears->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    ears->addComponent<AudioListener>();
    auto* s = source(testClip("c", 10.0));
    s->setSpatialBlend(1.0f);
    s->setMinDistance(2.0f);
    s->setMaxDistance(20.0f);
    s->setVolume(0.5f);
    // Placed along +X, the way the listener faces, so the direction in listener space is +Z and
    // the distance is the case's own number. At 4 m the fall-off is 2 / 4 = 0.5, and with volume
    // 0.5 the device gets 0.25. At 40 m it is held at the 20 m value, 0.1.
    s->transform().setPosition({100.0f + GetParam().distance, 2.0f, -50.0f});
    s->play();
    t.step();
    const auto* v = j.liveVoice("c");
    ASSERT_TRUE(v);
    EXPECT_NEAR(v->params.gain, 0.5f * GetParam().gain, 1e-4f);
    EXPECT_NEAR(v->params.direction.z, 1.0f, 1e-3f);  // straight ahead
    // Walking up to it: position follows the listener's transform.
    ears->transform().setPosition(s->transform().position() - glm::vec3(1.0f, 0.0f, 0.0f));
    t.step();
    // One metre is inside the minimum distance of 2, so only the source's volume of 0.5 is left.
    // The source wasn't touched, so the new gain comes from the listener's move.
    EXPECT_NEAR(j.liveVoice("c")->params.gain, 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Audio, SourceDistance,
                         ::testing::Values(DistanceCase{1.0f, 1.0f}, DistanceCase{4.0f, 0.5f}, DistanceCase{10.0f, 0.2f},
                                           DistanceCase{40.0f, 0.1f}),
                         [](const auto& info) { return std::to_string(int(info.param.distance)) + "m"; });

TEST_F(Sources, FlatSourcesIgnoreDistanceAndRolloffCanBeLinear) {
    auto* flat = source(testClip("flat", 10.0));
    flat->transform().setPosition({0.0f, 0.0f, 300.0f});
    flat->play();
    auto* lin = source(testClip("linear", 10.0));
    lin->setSpatialBlend(1.0f);
    lin->setRolloff(AudioRolloff::Linear);
    lin->setMinDistance(0.0f);
    lin->setMaxDistance(10.0f);
    lin->transform().setPosition({-7.5f, 0.0f, 0.0f});
    lin->play();
    t.step();
    EXPECT_FLOAT_EQ(j.liveVoice("flat")->params.gain, 1.0f);
    // 7.5 m along a range from 0 to 10 leaves (10 - 7.5) / 10 = 0.25. The flat source, 300 m away,
    // keeps its full gain.
    EXPECT_NEAR(j.liveVoice("linear")->params.gain, 0.25f, 1e-3f);
    EXPECT_NEAR(j.liveVoice("linear")->params.direction.x, -1.0f, 1e-3f);  // on the left
}

TEST_F(Sources, PlayClipAtPointCleansUpAfterItself) {
    auto* s = AudioSource::playClipAtPoint(t.engine(), testClip("boom", 0.3), {3.0f, 0.0f, 4.0f}, 0.5f);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->spatialBlend(), 1.0f);
    t.step();
    EXPECT_NEAR(j.liveVoice("boom")->params.gain, 0.5f / 5.0f, 1e-4f);  // 5 m from the origin
    // Held with everything else while the window is away: not cleaned up.
    AudioListener::setPause(t.engine(), true);
    t.stepSeconds(1.0f);
    EXPECT_TRUE(t->find("One shot audio"));
    EXPECT_TRUE(AudioListener::pause(t.engine()));
    AudioListener::setPause(t.engine(), false);
    // The 1 s pause doesn't count towards the 0.3 s clip. Played time is 0.02 + 0.2 = 0.22 s here,
    // so the object is still there; 0.2 s more makes 0.42 and it is gone, its source no longer
    // counted by the system.
    t.stepSeconds(0.2f);
    EXPECT_TRUE(t->find("One shot audio"));
    t.stepSeconds(0.2f);
    EXPECT_FALSE(t->find("One shot audio"));
    EXPECT_EQ(audio->sourceCount(), 0u);
    EXPECT_EQ(AudioSource::playClipAtPoint(t.engine(), nullptr, {}), nullptr);
}

TEST_F(Sources, PlayOnAwakeStartsAtTheAudioStepOfTheEnablingFrame) {
    auto* o = t->createObject("ambience");
    auto* s = o->addComponent<AudioSource>();
    s->setClip(testClip("wind", 2.0));  // set after adding, as a builder does
    EXPECT_FALSE(s->isPlaying());
    t.step();
    EXPECT_TRUE(s->isPlaying());

    // Off and on again plays again; an explicit stop before the audio step wins.
    o->setActive(false);
    EXPECT_FALSE(s->isPlaying());
    o->setActive(true);
    s->stop();
    t.step();
    EXPECT_FALSE(s->isPlaying());

    // The counterpart: with play on awake turned off by source(), a frame passes and nothing
    // starts.
    auto* quiet = source(testClip("quiet", 2.0));
    t.step();
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(Sources, DeactivatingStopsAndDisabledSourcesDoNotPlay) {
    auto* s = source(testClip("c", 2.0));
    s->play();
    s->playOneShot(testClip("shot", 2.0));
    t.step();
    EXPECT_EQ(j.live(), 2);
    // Deactivating cuts the clip and the one-shot at once, with no step before the journal is
    // read. Plays asked for while inactive are dropped, not saved up for the next activation.
    s->gameObject().setActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(j.live(), 0);
    s->play();
    s->playOneShot(testClip("shot", 2.0));
    t.step();
    EXPECT_FALSE(s->isPlaying());
    s->gameObject().setActive(true);
    s->setEnabled(false);
    s->play();
    EXPECT_FALSE(s->isPlaying());
}

// Flattens a description into one map of strings. Nesting is ignored, so a key used twice keeps
// its last value. Numbers pass through std::to_string, so expected values must be converted the
// same way to match.
class Fields : public Describer {
public:
    std::map<std::string, std::string> f;
    void field(std::string_view k, int v) override { f[std::string(k)] = std::to_string(v); }
    void field(std::string_view k, double v) override { f[std::string(k)] = std::to_string(v); }
    void field(std::string_view k, bool v) override { f[std::string(k)] = v ? "true" : "false"; }
    void field(std::string_view k, std::string_view v) override { f[std::string(k)] = std::string(v); }
    void beginObject(std::string_view) override {}
    void endObject() override {}
    void beginArray(std::string_view) override {}
    void endArray() override {}
};

TEST_F(Sources, DescribesClipStateAndSettings) {
    auto* s = source(testClip("shot_revolver", 2.0));
    s->setPitch(1.5f);
    s->setVolume(7.0f);  // clamps
    s->play();
    t.stepFrames(10);
    Fields d;
    s->describe(d);
    EXPECT_EQ(d.f["clip"], "shot_revolver");
    EXPECT_EQ(d.f["playing"], "true");
    EXPECT_EQ(d.f["pitch"], std::to_string(1.5));
    EXPECT_EQ(d.f["volume"], std::to_string(1.0));
    // Ten frames of 0.02 s at pitch 1.5 come to 0.3 s of the clip.
    EXPECT_NEAR(std::stod(d.f["time"]), 0.3, 1e-3);
}

TEST_F(Sources, OutlivingTheAudioSystemFallsSilent) {
    t->createObject("camera")->addComponent<AudioListener>();
    auto* s = source(testClip("c", 2.0));
    s->play();
    t.step();
    // The system goes while a source is playing and a listener is in the scene. Both must cope
    // with having no system: the source reports not playing, and the global volume reads as 1.
    audio.reset();
    EXPECT_FALSE(s->isPlaying());
    s->play();  // no system: nothing, and nothing breaks
    t.step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioListener::volume(t.engine()), 1.0f);
}

// Uses a plain engine instead of the fixture, so no audio system ever exists. Playing does
// nothing, and playClipAtPoint returns null even for a good clip, so callers have to check its
// result.
TEST(SourcesWithoutAudio, AreSilent) {
    TestEngine t;
    t.loadScene("test", [](SceneBuild&) {});
    auto* s = t->createObject("s")->addComponent<AudioSource>(testClip("c", 1.0));
    s->play();
    t.step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioSource::playClipAtPoint(t.engine(), testClip("c", 1.0), {}), nullptr);
}

} // namespace
