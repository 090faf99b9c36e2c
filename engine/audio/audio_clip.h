// AudioClip: a sound held in memory as float samples, loaded from a .wav resource.
//
// Supported files: RIFF/WAVE, PCM 8 or 16 bit or 32-bit float, mono or stereo, any rate.
// Stereo is kept interleaved. Clips are shared by resource path; a missing or broken file
// logs one line naming it (once per path) and loads as absent.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AudioClip {
  std::string name;  // resource path it was loaded from
  int sampleRate = 22050;
  int channels = 1;
  std::vector<float> samples;  // interleaved, -1..1

  size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double length() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }

  // Shared clip for a resource path ("Sounds/Pop"); nullptr when missing or broken.
  static std::shared_ptr<const AudioClip> Load(const std::string& path);
  // Decodes the bytes of a .wav file. On failure answers nullptr and sets `error` to one
  // line that starts with `fileName`.
  static std::shared_ptr<AudioClip> ParseWav(std::string_view bytes, const std::string& fileName, std::string& error);
  // Forgets loaded clips and remembered failures (between tests, after content changed).
  static void ClearCache();
};

}  // namespace eng
