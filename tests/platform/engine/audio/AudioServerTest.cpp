/*
 * Steps an AudioServer by hand with update(dt) on a recording device, so play times, gains and
 * clip memory are checked without waiting or making a sound. Tests give orders to the server, run
 * its clock, then compare two views: what the server reports for a voice id, and what the journal
 * says the device was told. Orders such as play and setVolume reach the journal at the next
 * update, so a run() comes between the order and the look at the device. The later tests follow a
 * clip's samples from maker to buffer and back, and the ducking of the buses under the player's
 * shot.
 */
#include "RecordingAudioDevice.h"

#include "platform/engine/audio/AudioServer.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace rm;
using rm::test::RecordingAudioDevice;
using rm::test::testClip;

namespace {

// The journal is declared before the server because the device writes into it: members are
// destroyed in reverse, so the server and its device go while the journal still exists.
class Server : public ::testing::Test {
protected:
    RecordingAudioDevice::Journal j;
    AudioServer server{std::make_unique<RecordingAudioDevice>(j)};

    void run(double seconds, double dt = 0.01) {
        // Rounded, not cut off: a quotient such as 0.3 / 0.01 can land just under 30 in floating
        // point, and truncating it would lose a step.
        const int n = int(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) server.update(dt);
    }
};

struct PitchCase {
    float pitch;
    double clip;
    double ends;  // seconds of real time
};

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// PitchCase. Without it a failing case is printed as raw bytes.
void PrintTo(const PitchCase& c, std::ostream* os) { *os << "pitch " << c.pitch << ", clip " << c.clip << " s"; }

class ServerPitch : public Server, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(ServerPitch, PlayingTimeIsClipLengthOverPitch) {
    const auto [pitch, length, ends] = GetParam();
    auto v = server.createVoice();
    VoiceSettings s;
    s.pitch = pitch;
    server.setSettings(v, s);
    server.play(v, testClip("c", length), false);
    // Stops two steps short of the end. At pitch 2 a 1 s clip ends at 0.5 s, so after 0.48 s the
    // voice stands at 0.96 s in the clip. The four steps that follow carry it past the end, where
    // its time goes back to 0.
    run(ends - 0.02);
    EXPECT_TRUE(server.isPlaying(v));
    EXPECT_NEAR(server.time(v), (ends - 0.02) * pitch, 1e-6);
    run(0.04);
    EXPECT_FALSE(server.isPlaying(v));
    EXPECT_EQ(server.time(v), 0.0);
    // The device heard the pitch and was left to play out the last moment.
    ASSERT_EQ(j.voices.size(), 1u);
    EXPECT_FLOAT_EQ(j.voices.begin()->second.params.pitch, pitch);
    EXPECT_TRUE(j.voices.begin()->second.released);
}

INSTANTIATE_TEST_SUITE_P(Audio, ServerPitch,
                         ::testing::Values(PitchCase{1.0f, 1.0, 1.0}, PitchCase{2.0f, 1.0, 0.5},
                                           PitchCase{0.5f, 0.4, 0.8}, PitchCase{3.0f, 0.9, 0.3}),
                         [](const auto& info) { return "pitch_x" + std::to_string(int(info.param.pitch * 10)); });

TEST_F(Server, StartsOnTheDeviceAtUpdateAndLoopsOnItsOwnClock) {
    auto v = server.createVoice();
    server.play(v, testClip("loop", 0.3), true);
    EXPECT_TRUE(server.isPlaying(v));
    EXPECT_EQ(j.starts, 0);  // nothing reaches the device before the audio step
    run(1.0);
    EXPECT_TRUE(server.isPlaying(v));
    // One second through a 0.3 s clip is three whole passes and 0.1 s of the fourth. The server
    // wraps its own clock; the device was started once, with its loop flag set, and isn't
    // restarted at each pass.
    EXPECT_NEAR(server.time(v), 0.1, 1e-6);
    ASSERT_EQ(j.starts, 1);
    const auto& rec = j.voices.begin()->second;
    EXPECT_TRUE(rec.loop);
    EXPECT_TRUE(rec.live);
    EXPECT_EQ(rec.offset, 0.0);
    EXPECT_EQ(rec.clip, "loop");
}

TEST_F(Server, StopCutsPauseHoldsTheClock) {
    auto v = server.createVoice();
    server.play(v, testClip("c", 1.0), false);
    run(0.2);
    server.setPaused(v, true);
    EXPECT_FALSE(server.isPlaying(v));
    EXPECT_TRUE(server.isPaused(v));
    // Two seconds pass, twice the clip's length, and the clock must not move. After the release
    // 0.7 s more brings it to 0.9 s, still inside the 1 s clip, which shows that the paused time
    // wasn't counted.
    run(2.0);
    EXPECT_NEAR(server.time(v), 0.2, 1e-6);
    EXPECT_TRUE(j.voices.begin()->second.paused);
    server.setPaused(v, false);
    run(0.7);
    EXPECT_TRUE(server.isPlaying(v));
    EXPECT_FALSE(j.voices.begin()->second.paused);
    server.stop(v);
    EXPECT_FALSE(server.isPlaying(v));
    EXPECT_FALSE(server.isPaused(v));
    EXPECT_EQ(server.time(v), 0.0);
    EXPECT_FALSE(j.voices.begin()->second.live);
    EXPECT_FALSE(j.voices.begin()->second.released);  // cut, not left to ring
    // Pausing what is not playing does nothing.
    server.setPaused(v, true);
    EXPECT_FALSE(server.isPaused(v));
}

TEST_F(Server, PauseAllHoldsEveryVoiceUntilReleased) {
    auto a = server.createVoice(), b = server.createVoice();
    server.play(a, testClip("a", 1.0), false);
    server.play(b, testClip("b", 1.0), true);
    run(0.1);
    // The hold covers looping and single voices alike. Both clocks stay at 0.1 s through 5 s of
    // updates and go on from there, reaching 0.2 s after the release.
    server.setPausedAll(true);
    run(5.0);
    EXPECT_NEAR(server.time(a), 0.1, 1e-6);
    EXPECT_NEAR(server.time(b), 0.1, 1e-6);
    for (auto& [id, rec] : j.voices) EXPECT_TRUE(rec.paused);
    server.setPausedAll(false);
    run(0.1);
    EXPECT_NEAR(server.time(a), 0.2, 1e-6);
    for (auto& [id, rec] : j.voices) EXPECT_FALSE(rec.paused);
}

TEST_F(Server, OneShotsOverlapAndFreeThemselves) {
    auto clip = testClip("shot", 0.5);
    VoiceSettings s;
    s.volume = 0.8f;
    auto first = server.playOneShot(clip, s, 0.5f);
    run(0.2);
    auto second = server.playOneShot(clip, s, 1.0f);
    run(0.1);
    EXPECT_EQ(j.live(), 2);
    EXPECT_EQ(server.playingCount(), 2u);
    // A one-shot's gain is the settings' volume times its own scale: 0.8 * 0.5 = 0.4 for the
    // first, 0.8 * 1.0 for the second.
    EXPECT_FLOAT_EQ(server.params(first).gain, 0.4f);
    EXPECT_FLOAT_EQ(server.params(second).gain, 0.8f);
    // The clock is now at 0.55 s: the first shot, begun at 0, ended at 0.5, while the second,
    // begun at 0.2, has 0.15 s left. The next 0.2 s takes it past its end at 0.7. An ended
    // one-shot's id stops being valid, with no destroyVoice call.
    run(0.25);
    EXPECT_FALSE(server.valid(first));
    EXPECT_TRUE(server.valid(second));
    run(0.2);
    EXPECT_FALSE(server.valid(second));
    EXPECT_EQ(j.live(), 0);
    EXPECT_EQ(server.playOneShot(nullptr, s), 0u);
}

TEST_F(Server, GlobalVolumeScalesWhatTheDeviceIsGiven) {
    auto v = server.createVoice();
    VoiceSettings s;
    s.volume = 0.8f;
    server.setSettings(v, s);
    server.play(v, testClip("c", 10.0), true);
    run(0.02);
    EXPECT_FLOAT_EQ(j.voices.begin()->second.params.gain, 0.8f);
    // The global volume is held between 0 and 1, so 2.0 gives the same 0.8 as 1.0, and -1.0 gives
    // silence. The last case puts it back to full, so the zero gain checked after the loop can
    // come from mute alone.
    const std::pair<float, float> cases[] = {{0.5f, 0.4f}, {0.0f, 0.0f}, {2.0f, 0.8f}, {-1.0f, 0.0f}, {1.0f, 0.8f}};
    for (auto [volume, gain] : cases) {
        server.setVolume(volume);
        run(0.01);
        EXPECT_FLOAT_EQ(j.voices.begin()->second.params.gain, gain) << volume;
        EXPECT_TRUE(server.isPlaying(v));  // silence is not a stop
    }
    s.mute = true;
    server.setSettings(v, s);
    run(0.01);
    EXPECT_EQ(j.voices.begin()->second.params.gain, 0.0f);
}

struct FallOffCase {
    AudioRolloff rolloff;
    float distance;
    float gain;
};

void PrintTo(const FallOffCase& c, std::ostream* os) { *os << c.distance << " m -> " << c.gain; }

class ServerFallOff : public Server, public ::testing::WithParamInterface<FallOffCase> {};

TEST_P(ServerFallOff, GainBetweenMinAndMaxDistance) {
    const auto [rolloff, distance, gain] = GetParam();
    VoiceSettings s;
    s.spatialBlend = 1.0f;
    s.minDistance = 2.0f;
    s.maxDistance = 20.0f;
    s.rolloff = rolloff;
    s.position = glm::vec3(0.0f, 0.0f, distance);
    // Expected values follow from min 2 and max 20. Logarithmic is min over distance, so 4 m gives
    // 2 / 4 = 0.5, and it stays at 2 / 20 = 0.1 beyond the maximum. Linear falls to zero at the
    // maximum: 11 m gives (20 - 11) / 18 = 0.5. Closer than the minimum the gain stays at 1.
    EXPECT_NEAR(AudioServer::attenuation(s, distance), gain, 1e-5f);
    // Through a voice, with the listener moved instead of the sound.
    auto v = server.createVoice();
    // Sound and listener are shifted by the same (5, 1, 3), so their distance is unchanged and the
    // gain must match the direct call above.
    s.position = glm::vec3(5.0f, 1.0f, distance + 3.0f);
    server.setSettings(v, s);
    server.setListener(glm::vec3(5.0f, 1.0f, 3.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(server.params(v).gain, gain, 1e-5f);
    // Half placed: half of the way from flat to the fall-off.
    s.spatialBlend = 0.5f;
    server.setSettings(v, s);
    // With a fall-off gain of 0.5 this is 0.5 * (1 + 0.5) = 0.75. Even past the linear maximum a
    // half-placed sound keeps a gain of 0.5.
    EXPECT_NEAR(server.params(v).gain, 0.5f * (1.0f + gain), 1e-5f);
}

// The rolloff is part of the name because distances such as 2 m and 20 m occur under both kinds,
// and GoogleTest rejects duplicate names in a suite.
INSTANTIATE_TEST_SUITE_P(Audio, ServerFallOff,
                         ::testing::Values(FallOffCase{AudioRolloff::Logarithmic, 1.0f, 1.0f},
                                           FallOffCase{AudioRolloff::Logarithmic, 2.0f, 1.0f},
                                           FallOffCase{AudioRolloff::Logarithmic, 4.0f, 0.5f},
                                           FallOffCase{AudioRolloff::Logarithmic, 10.0f, 0.2f},
                                           FallOffCase{AudioRolloff::Logarithmic, 20.0f, 0.1f},
                                           FallOffCase{AudioRolloff::Logarithmic, 80.0f, 0.1f},  // held from max on
                                           FallOffCase{AudioRolloff::Linear, 2.0f, 1.0f},
                                           FallOffCase{AudioRolloff::Linear, 11.0f, 0.5f},
                                           FallOffCase{AudioRolloff::Linear, 20.0f, 0.0f},
                                           FallOffCase{AudioRolloff::Linear, 50.0f, 0.0f}),
                         [](const auto& info) {
                             return std::string(info.param.rolloff == AudioRolloff::Linear ? "linear_" : "log_") +
                                    std::to_string(int(info.param.distance)) + "m";
                         });

TEST_F(Server, DirectionIsInListenerSpace) {
    auto v = server.createVoice();
    VoiceSettings s;
    s.spatialBlend = 1.0f;
    s.position = glm::vec3(10.0f, 0.0f, 0.0f);
    server.setSettings(v, s);
    const auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(server.params(v).direction, {1.0f, 0.0f, 0.0f}));  // to the right
    // Turned to face +X, the sound is straight ahead.
    server.setListener(glm::vec3(0.0f), glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    EXPECT_TRUE(near(server.params(v).direction, {0.0f, 0.0f, 1.0f}));
    // Flat sounds sit in the middle of the head.
    s.spatialBlend = 0.0f;
    server.setSettings(v, s);
    EXPECT_TRUE(near(server.params(v).direction, {0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(server.params(v).gain, 1.0f);
}

TEST_F(Server, StaleIdsDoNothing) {
    auto v = server.createVoice();
    server.destroyVoice(v);
    EXPECT_FALSE(server.valid(v));
    auto w = server.createVoice();  // reuses the slot with a new generation
    EXPECT_NE(v, w);
    // The stale id points at the slot that w now owns. The generation is what keeps this call from
    // starting w, and id 0, which stands for no voice, is ignored in the same way.
    server.play(v, testClip("c", 1.0), false);
    EXPECT_FALSE(server.isPlaying(w));
    EXPECT_FALSE(server.isPlaying(v));
    EXPECT_FALSE(server.isPlaying(0));
    server.stop(0);
    run(0.1);
    EXPECT_EQ(j.starts, 0);
}

TEST_F(Server, SetTimeRestartsTheDeviceThereAndBadSettingsClamp) {
    auto v = server.createVoice();
    server.play(v, testClip("c", 1.0), false);
    run(0.1);
    server.setTime(v, 0.75);
    run(0.01);
    // The device is not moved within a running voice: the jump ends in a second start, whose
    // offset is the new time. The server's clock then adds the one 0.01 s step, giving 0.76.
    EXPECT_EQ(j.starts, 2);
    EXPECT_NEAR(j.voices.rbegin()->second.offset, 0.75, 1e-9);
    EXPECT_NEAR(server.time(v), 0.76, 1e-6);

    VoiceSettings s;
    s.pitch = -2.0f;   // no reverse play: holds still
    // A volume that isn't a number falls back to full, so NaN doesn't reach the gain.
    s.volume = NAN;
    server.setSettings(v, s);
    run(1.0);
    EXPECT_TRUE(server.isPlaying(v));
    EXPECT_NEAR(server.time(v), 0.76, 1e-6);
    EXPECT_FLOAT_EQ(server.params(v).gain, 1.0f);
    s.pitch = 50.0f;   // clamps at 3
    server.setSettings(v, s);
    EXPECT_FLOAT_EQ(server.params(v).pitch, 3.0f);
}

TEST_F(Server, ClipsUploadOncePerClip) {
    auto clip = testClip("c", 0.05);
    auto v = server.createVoice();
    // The clip lasts 0.05 s, so each start has ended before the next. Three rounds of a play and a
    // one-shot make six starts, all from a single buffer, whichever way the clip is played.
    for (int i = 0; i < 3; ++i) {
        server.play(v, clip, false);
        run(0.1);
        server.playOneShot(clip, {});
        run(0.1);
    }
    EXPECT_EQ(j.buffers.size(), 1u);
    EXPECT_EQ(j.starts, 6);
}

TEST_F(Server, AClipNobodyHoldsIsForgottenWhileOnePlayingKeepsItsSamples) {
    int made = 0;
    // The maker can run more than once, and made counts its runs. It builds the same ramp each
    // time, so samples made again can be compared with the earlier ones for equality.
    auto deferred = [&made](const char* name, double seconds) {
        return AudioClip::deferred(name, [&made, name, seconds] {
            ++made;
            std::vector<float> s(size_t(seconds * AudioClip::kDefaultRate));
            for (size_t i = 0; i < s.size(); ++i) s[i] = float(i % 100) / 100.0f;
            return AudioClip::make(name, std::move(s));
        });
    };
    AudioClipPtr hum = deferred("hum", 2.0), tap = deferred("tap", 0.1);
    auto loop = server.createVoice();
    server.play(loop, hum, true);
    server.playOneShot(tap, {});
    run(1.0);
    EXPECT_TRUE(hum->holdsSamples());
    EXPECT_TRUE(tap->holdsSamples());
    EXPECT_EQ(server.bufferedClipCount(), 2u);
    // A copy, not a reference: the clip drops its own samples during the next run, and the copy is
    // what the remade ones are compared with.
    const std::vector<float> tapSamples = tap->samples();

    run(AudioServer::kForgetAfter + 1.5);
    // The finished one-shot went with its buffer; the loop plays on whole.
    EXPECT_FALSE(tap->holdsSamples());
    EXPECT_TRUE(hum->holdsSamples());
    EXPECT_TRUE(server.isPlaying(loop));
    ASSERT_EQ(j.buffers.size(), 1u);
    EXPECT_EQ(j.buffers.begin()->second, "hum");
    // Still one run per clip: letting samples go doesn't call a maker, and the loop's were kept.
    EXPECT_EQ(made, 2);

    // Played again it is uploaded again, and made again under its id, the
    // same samples, when they are read.
    const uint64_t id = tap->id();
    server.playOneShot(tap, {});
    run(0.05);
    EXPECT_EQ(j.buffers.size(), 2u);
    EXPECT_EQ(tap->id(), id);
    EXPECT_EQ(tap->samples(), tapSamples);
    EXPECT_EQ(made, 3);

    // A stopped voice still holds its clip; a destroyed one lets it go.
    server.stop(loop);
    run(AudioServer::kForgetAfter + 1.5);
    EXPECT_TRUE(hum->holdsSamples());
    server.destroyVoice(loop);
    run(AudioServer::kForgetAfter + 1.5);
    EXPECT_FALSE(hum->holdsSamples());
    EXPECT_EQ(server.bufferedClipCount(), 0u);
    EXPECT_TRUE(j.buffers.empty());
}

TEST_F(Server, ADeviceThatCopiesTheSoundHoldsTheOnlyCopy) {
    // With this set, the recording device keeps its own PCM copy of each buffer. The server can
    // then let a clip's samples go right after the upload, even while the clip plays, unlike in
    // the test above.
    j.copies = true;
    int made = 0;
    auto samplesOf = [](double seconds) {
        std::vector<float> s(size_t(seconds * AudioClip::kDefaultRate));
        for (size_t i = 0; i < s.size(); ++i) s[i] = std::sin(float(i) * 0.05f) * 0.7f;
        return s;
    };
    auto deferred = [&](const char* name, double seconds) {
        // The maker holds made and samplesOf by reference, so it may run only while this test body
        // does.
        return AudioClip::deferred(name, [&made, &samplesOf, name, seconds] {
            ++made;
            return AudioClip::make(name, samplesOf(seconds));
        });
    };
    AudioClipPtr hum = deferred("hum", 2.0), tap = deferred("tap", 0.1);
    // Taken from a separate clip with the same samples. Reading hum itself would run its maker and
    // spoil the count.
    const std::vector<int16_t> humPcm = AudioClip::make("whole", samplesOf(2.0))->toPcm16();
    auto loop = server.createVoice();
    server.play(loop, hum, true);
    auto shot = server.playOneShot(tap, {});
    run(0.05);
    // Uploaded, the clips let their samples go; the device has the sound as it was made.
    EXPECT_FALSE(hum->holdsSamples());
    EXPECT_FALSE(tap->holdsSamples());
    ASSERT_EQ(j.copied.size(), 2u);
    const auto humBuffer = j.liveVoice("hum")->buffer;
    EXPECT_EQ(j.copied.at(humBuffer), humPcm);
    // Copied out, because this buffer is dropped later and the remade one is compared with it.
    const std::vector<int16_t> tapPcm = j.copied.at(j.liveVoice("tap")->buffer);
    EXPECT_EQ(tapPcm.size(), tap->sampleCount());

    // Both still play for their lengths, known without the samples.
    run(0.1);
    // The clock is at 0.15 s, past the 0.1 s clip. Its end was found with the samples already
    // gone, and made stays at 2, so no maker was run to learn the length.
    EXPECT_FALSE(server.isPlaying(shot));
    run(3.0);
    EXPECT_TRUE(server.isPlaying(loop));
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(hum->holdsSamples());

    // A buffer made again takes the same sound, made again.
    run(AudioServer::kForgetAfter + 1.5);
    // The one left is hum's, held by its looping voice; tap's went once its one-shot had ended and
    // the wait was over.
    ASSERT_EQ(j.copied.size(), 1u);
    server.playOneShot(tap, {});
    run(0.05);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(j.copied.at(j.liveVoice("tap")->buffer), tapPcm);
    EXPECT_FALSE(tap->holdsSamples());
}

} // namespace

namespace {

// The mix: one voice on each bus, then the player fires.
TEST_F(Server, ThePlayersShotLeadsTheMixAndTheRestDucksBriefly) {
    // One row per bus other than the player's shot, with the two factors its gain should carry.
    // The expected gain is volume * rest before a shot and volume * rest * ducked under it.
    struct Lane {
        AudioBus bus;
        const char* clip;
        float rest;    // its share of the source's volume with no shot about
        float ducked;  // the share of that left under a fresh shot
    };
    const Lane lanes[] = {
        {AudioBus::World, "enemy", 1.0f, AudioServer::kWorldDuck},
        {AudioBus::Ambience, "wind", AudioServer::kAmbienceLevel, AudioServer::kAmbienceDuck},
        {AudioBus::Player, "reload", 1.0f, 1.0f},
        {AudioBus::Menu, "theme", 1.0f, 1.0f},
    };
    for (const Lane& l : lanes) {
        VoiceSettings s;
        s.bus = l.bus;
        s.volume = 0.8f;
        // The clips last 5 s so that they are meant to be sounding still when the later gains are
        // read.
        server.playOneShot(testClip(l.clip, 5.0), s);
    }
    run(0.05);
    auto gain = [&](const char* clip) {
        const auto* v = j.liveVoice(clip);
        // -1 can't match an expected gain, so a voice that has gone fails the check instead of
        // passing as silent, even where 0 is expected.
        return v ? v->params.gain : -1.0f;
    };
    for (const Lane& l : lanes) EXPECT_FLOAT_EQ(gain(l.clip), 0.8f * l.rest) << l.clip << " before any shot";

    VoiceSettings shot;
    // It is this bus that sets off the duck, not the clip or its volume. The Player bus, used for
    // the reload, neither causes a duck nor is lowered by one.
    shot.bus = AudioBus::PlayerShot;
    server.playOneShot(testClip("shot", 1.0), shot);
    run(0.01);
    EXPECT_FLOAT_EQ(gain("shot"), 1.0f) << "the shot itself at full";
    for (const Lane& l : lanes) EXPECT_NEAR(gain(l.clip), 0.8f * l.rest * l.ducked, 1e-5f) << l.clip << " under the shot";

    // Held, then back within the release, on the server's own clock.
    run(AudioServer::kDuckHold - 0.02);
    EXPECT_NEAR(gain("enemy"), 0.8f * AudioServer::kWorldDuck, 1e-5f);
    run(AudioServer::kDuckRelease * 0.5 + 0.02);
    EXPECT_GT(gain("enemy"), 0.8f * AudioServer::kWorldDuck + 0.05f);
    EXPECT_LT(gain("enemy"), 0.8f - 0.05f);
    run(AudioServer::kDuckRelease * 0.5 + 0.02);
    for (const Lane& l : lanes) EXPECT_FLOAT_EQ(gain(l.clip), 0.8f * l.rest) << l.clip << " recovered";

    // All of it under the global volume (the sound switch sets it to 0).
    server.setVolume(0.5f);
    server.playOneShot(testClip("shot2", 1.0), shot);
    run(0.01);
    EXPECT_FLOAT_EQ(gain("shot2"), 0.5f);
    // The factors multiply: volume 0.8, the world duck and the global 0.5. A second shot ducks as
    // the first did.
    EXPECT_NEAR(gain("enemy"), 0.8f * AudioServer::kWorldDuck * 0.5f, 1e-5f);
    server.setVolume(0.0f);
    run(0.01);
    for (const char* c : {"shot2", "enemy", "wind", "reload", "theme"}) EXPECT_EQ(gain(c), 0.0f) << c;
}

TEST_F(Server, ASoundOfThePlayersHandsDucksNothing) {
    VoiceSettings world;
    server.playOneShot(testClip("enemy", 5.0), world);
    VoiceSettings hands;
    hands.bus = AudioBus::Player;
    server.playOneShot(testClip("reload", 1.0), hands);
    // Two steps are enough for a duck to show, since the test above sees the full drop after one
    // step of 0.01 s.
    run(0.02);
    EXPECT_FLOAT_EQ(j.liveVoice("enemy")->params.gain, 1.0f);
    EXPECT_FLOAT_EQ(server.busGain(AudioBus::World), 1.0f);
}

}  // namespace
