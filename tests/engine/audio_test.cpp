// Audio: clip loading, source playback on the silent output, and the device mixer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/core/game_object.h"
#include "engine/resources/template.h"
#include "tests/support/engine_fixture.h"

namespace {

// These tests exercise sound at three depths: WAV bytes handed straight to the parser, sources on
// game objects moved on by engine frames, and a mixer built by hand and asked for buffers. The
// mixer tests use tiny clips at 100 Hz, so each expected sample can be worked out on paper. Source
// tests count time in frames of a sixtieth of a second. The clip cache is shared by all tests, so
// the fixture empties it on both sides of each one, and the captured log lines show how often a
// bad clip is reported.
class AudioTest : public mf::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetAssetsDir(mf::test::Fixtures("audio"));
    eng::AudioClip::ClearCache();
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Emptied once the engine is down, so clips loaded from this fixture directory do not reach a
    // later test.
    eng::AudioClip::ClearCache();
  }
  // The clip may fail to load: the source is still returned, with a null clip().
  eng::AudioSource* NewSource(const std::string& clip) {
    auto* s = eng::GameObject::Create("speaker")->AddComponent<eng::AudioSource>();
    s->SetClip(clip);
    return s;
  }
};

TEST_F(AudioTest, SourcePlaysForTheClipLengthMutedOrNot) {
  for (bool mute : {false, true}) {
    eng::AudioSource* s = NewSource("Sounds/Beep");  // 0.1 s
    s->mute = mute;
    ASSERT_NE(s->clip(), nullptr);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(3);  // 0.05 s
    EXPECT_TRUE(s->isPlaying()) << "mute " << mute;
    // The cursor counts clip frames: 0.05 s at 22050 Hz is about 1102 of the clip's 2205.
    EXPECT_GT(s->cursor, 1000.0);
    Frames(4);  // past 0.1 s
    EXPECT_FALSE(s->isPlaying()) << "mute " << mute;
    // Reaching the end rewinds the source, muted or not.
    EXPECT_EQ(s->cursor, 0.0);
  }
  EXPECT_TRUE(logLines.empty());
}

TEST_F(AudioTest, StopLoopAndDeactivation) {
  eng::AudioSource* s = NewSource("Sounds/Beep");
  s->loop = true;
  s->Play();
  Frames(30);  // five times the clip's length
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());

  s->Play();
  s->gameObject().SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // Deactivation must also take the source off the system's count, not just change its own answer.
  EXPECT_EQ(eng::Engine::Get().System<eng::AudioSystem>().playingCount(), 0u);
}

TEST_F(AudioTest, MissingClipLogsOneLineAndPlaysNothing) {
  eng::AudioSource* a = NewSource("Sounds/Nowhere");
  EXPECT_EQ(a->clip(), nullptr);
  a->Play();
  EXPECT_FALSE(a->isPlaying());
  eng::AudioSource* b = NewSource("Sounds/Nowhere");  // a second ball with the same clip
  b->Play();
  Frames(2);
  // One line for two sources: a missing clip is reported once per name, not once per source or per
  // Play.
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("Sounds/Nowhere"), std::string::npos);
}

TEST_F(AudioTest, TruncatedWavIsRejectedWithOneLineNamingTheFile) {
  EXPECT_EQ(eng::AudioClip::Load("Sounds/Truncated"), nullptr);
  // The second load fails the same way but must add no second log line.
  EXPECT_EQ(eng::AudioClip::Load("Sounds/Truncated"), nullptr);
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("Sounds/Truncated.wav"), std::string::npos);
  EXPECT_NE(logLines[0].find("truncated"), std::string::npos);

  auto beep = eng::AudioClip::Load("Sounds/Beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(beep->sampleRate, 22050);
  EXPECT_EQ(beep->channels, 1);
  // 2205 frames at 22050 Hz make the 0.1 s that the playback tests count on.
  EXPECT_EQ(beep->frames(), 2205u);
}

TEST_F(AudioTest, BrokenWavBytesNameTheFile) {
  // The RIFF size covers the "WAVE" tag as well as the chunks, hence the 4. Sizes are copied in
  // the host's byte order, which matches the format on a little-endian machine.
  auto header = [](const std::string& fmtAndData) {
    std::string riff = "RIFF";
    uint32_t n = uint32_t(4 + fmtAndData.size());
    riff.append(reinterpret_cast<const char*>(&n), 4);
    return riff + "WAVE" + fmtAndData;
  };
  // No pad byte is added, so bodies must have an even length, as those used here do.
  auto chunk = [](const std::string& id, const std::string& body) {
    uint32_t n = uint32_t(body.size());
    return id + std::string(reinterpret_cast<const char*>(&n), 4) + body;
  };
  // Bytes 8 to 13, the byte rate and block align, stay zero, so these cases also need a parser
  // that does not insist on them. Only the low byte of each argument is stored.
  auto fmt = [&](uint16_t format, uint16_t bits) {
    std::string b(16, '\0');
    b[0] = char(format), b[2] = 1;         // format, mono
    b[4] = char(0x22), b[5] = char(0x56);  // 22050 Hz
    b[14] = char(bits);
    return chunk("fmt ", b);
  };
  // Each case breaks one thing. The last declares 255 bytes of data and supplies two; its explicit
  // length of 4 keeps the zero bytes in the size field.
  struct Case {
    std::string bytes, expect;
  } cases[] = {
      {"not a wave file", "not a RIFF/WAVE"},
      {header(fmt(1, 16)), "no data chunk"},
      {header(chunk("data", "ab")), "data chunk before fmt"},
      {header(fmt(2, 4) + chunk("data", "abcd")), "unsupported sample format"},
      {header(fmt(1, 16) + "data" + std::string("\xff\x00\x00\x00", 4) + "ab"), "truncated"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_EQ(eng::AudioClip::ParseWav(c.bytes, "Sounds/X.wav", error), nullptr) << c.expect;
    // rfind from position 0 is a "starts with" check: the message must open with the file's name.
    EXPECT_EQ(error.rfind("Sounds/X.wav: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
  std::string ok;
  auto clip =
      eng::AudioClip::ParseWav(header(fmt(1, 16) + chunk("data", std::string("\x00\x40\x00\xc0", 4))), "ok", ok);
  ASSERT_NE(clip, nullptr);
  // Little-endian 0x4000 is 16384, and 16384 / 32768 = 0.5; 0xC000 is -16384, giving -0.5.
  EXPECT_EQ(clip->samples, (std::vector<float>{0.5f, -0.5f}));
}

TEST_F(AudioTest, TemplateFieldsAndPlayOnAwake) {
  auto j = nlohmann::json::parse(R"({ "name": "Speaker", "components": [
      { "type": "AudioSource", "clip": "Sounds/Beep", "volume": 0.5, "mute": true, "loop": true, "playOnAwake": true } ] })");
  eng::GameObject* go = eng::Templates::InstantiateJson(j, "speaker.json");
  ASSERT_NE(go, nullptr) << eng::Templates::LastError();
  auto* s = go->GetComponent<eng::AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->volume, 0.5f);
  EXPECT_TRUE(s->mute);
  EXPECT_TRUE(s->loop);
  // Nothing called Play and no frame has run: playOnAwake alone started it.
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, MixerAddsUnmutedVoicesAndAdvancesAll) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->sampleRate = 100;
  clip->samples = {0.25f, 0.25f, 0.25f, 0.25f};
  eng::Mixer m;
  auto loud = std::make_shared<eng::Voice>();
  loud->clip = clip;
  loud->volume = 2.0f;
  auto quiet = std::make_shared<eng::Voice>(*loud);
  // The copy shares the clip but has its own position. Were it heard, the sum would be 1.0 instead
  // of 0.25 * 2 = 0.5.
  quiet->mute = true;
  m.voices = {loud, quiet};
  // Left uninitialised: the zeros expected after frame 4 must be written by the mixer.
  float out[6 * 2];
  m.MixLocked(out, 6, 2, 100);  // stereo output; the clip ends after 4 frames
  for (int f = 0; f < 6; ++f)
    for (int ch = 0; ch < 2; ++ch) EXPECT_FLOAT_EQ(out[f * 2 + ch], f < 4 ? 0.5f : 0.0f) << f;
  EXPECT_TRUE(loud->done);
  EXPECT_TRUE(quiet->done);
}

// A looping clip of one constant value on a bus.
std::shared_ptr<eng::Voice> ConstantVoice(float value, eng::AudioBus bus) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->sampleRate = 100;
  // Half a second of one value, so any change in the output comes from the bus level and not from
  // the clip.
  clip->samples.assign(50, value);
  auto v = std::make_shared<eng::Voice>();
  v->clip = clip;
  v->loop = true;
  v->bus = bus;
  return v;
}

TEST_F(AudioTest, EachBusScalesItsVoicesAndFadesToANewLevelWithoutAStep) {
  eng::Mixer m;
  m.voices = {ConstantVoice(0.5f, eng::AudioBus::Music), ConstantVoice(0.25f, eng::AudioBus::Effects)};
  // Only the target moves; the level follows at 1/40 a frame, so the 0.7 drop takes 28 frames.
  m.buses[size_t(eng::AudioBus::Music)].target = 0.3f;
  // A full swing takes BusFade::kSeconds (40 frames at 100 Hz): the duck to 0.3 is done
  // within this buffer, and no frame moves faster than that rate.
  std::vector<float> out(60);
  m.MixLocked(out.data(), 60, 1, 100);
  for (int f = 1; f < 60; ++f) {
    EXPECT_LE(out[f], out[f - 1] + 1e-6f) << f;
    EXPECT_LE(out[f - 1] - out[f], 0.5f / 40 + 1e-5f) << "a glide, not a step, at " << f;
  }
  // 0.15 of music plus 0.25 of effects: the duck leaves the other bus alone.
  EXPECT_NEAR(out[59], 0.5f * 0.3f + 0.25f, 1e-6f);
  EXPECT_FLOAT_EQ(m.buses[size_t(eng::AudioBus::Music)].level, 0.3f);

  // Setting the level along with the target skips the glide, so the very first frame is silent.
  for (auto& b : m.buses) b.target = b.level = 0.0f;  // sound off
  m.MixLocked(out.data(), 60, 1, 100);
  for (float v : out) EXPECT_EQ(v, 0.0f);
  EXPECT_FALSE(m.voices[0]->done) << "a silent bus still moves its voices on";
}

TEST_F(AudioTest, ClipsAtALowerRateAreInterpolatedAcrossTheLoopJoin) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->sampleRate = 100;
  clip->samples = {0.0f, 0.8f};
  eng::Mixer m;
  auto v = std::make_shared<eng::Voice>();
  v->clip = clip;
  v->loop = true;
  m.voices = {v};
  float out[6];
  m.MixLocked(out, 6, 1, 200);  // two output frames per clip frame
  // Each output frame moves half a clip frame. Frame 3 falls between the last sample, 0.8, and the
  // first of the next round, 0.0, hence 0.4.
  const float expect[6] = {0.0f, 0.4f, 0.8f, 0.4f, 0.0f, 0.4f};
  for (int f = 0; f < 6; ++f) EXPECT_NEAR(out[f], expect[f], 1e-6f) << f;
}

TEST_F(AudioTest, BusLevelsFadeOnTheSilentOutputAndStartFullInTheNextEngine) {
  auto& audio = eng::Engine::Get().System<eng::AudioSystem>();
  audio.SetBusLevel(eng::AudioBus::Music, 0.0f);
  // The call sets only where the fade is heading; the level has not moved until frames run.
  EXPECT_FLOAT_EQ(audio.BusLevel(eng::AudioBus::Music), 1.0f);
  Frames(6);  // 0.1 s of a 0.4 s swing
  EXPECT_NEAR(audio.BusLevel(eng::AudioBus::Music), 0.75f, 1e-3f);
  EXPECT_FLOAT_EQ(audio.BusLevel(eng::AudioBus::Effects), 1.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(audio.BusLevel(eng::AudioBus::Music), 0.0f);
  audio.SetBusLevel(eng::AudioBus::Effects, 0.2f, false);
  EXPECT_FLOAT_EQ(audio.BusLevel(eng::AudioBus::Effects), 0.2f) << "set at once";

  eng::Engine::Reset();
  // Fetched again because the earlier reference belongs to the engine just reset. Neither the 0.0
  // nor the 0.2 may carry over.
  auto& next = eng::Engine::Get().System<eng::AudioSystem>();
  EXPECT_FLOAT_EQ(next.BusLevel(eng::AudioBus::Music), 1.0f);
  EXPECT_FLOAT_EQ(next.BusLevel(eng::AudioBus::Effects), 1.0f);
}

TEST_F(AudioTest, TheBusIsATemplateFieldAndAnUnknownBusIsNamed) {
  auto* go = eng::Templates::InstantiateJson(nlohmann::json::parse(R"({ "name": "m", "components": [
      { "type": "AudioSource", "clip": "Sounds/Beep", "loop": true, "bus": "Music" } ] })"), "music.json");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<eng::AudioSource>()->bus, eng::AudioBus::Music);
  // An unknown bus fails the whole template instead of falling back to a default one.
  EXPECT_EQ(eng::Templates::InstantiateJson(nlohmann::json::parse(R"({ "name": "m", "components": [
      { "type": "AudioSource", "bus": "Radio" } ] })"), "radio.json"), nullptr);
  // The count spans both templates, so the valid one must have logged nothing.
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("radio.json"), std::string::npos) << logLines[0];
  EXPECT_NE(logLines[0].find("bus"), std::string::npos) << logLines[0];
}

}  // namespace
