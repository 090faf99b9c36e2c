/*
 * Turns .wav bytes into float samples and shares the results through one process-wide cache keyed
 * by resource path. A load answers from the cache when the path has been tried before; otherwise
 * it finds the file, reads it whole and passes the bytes to the parser. The parser walks the
 * chunks in file order, needs the format before the data, and returns at the first data chunk, so
 * later chunks are not read.
 */
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/short_text.h"
#include "engine/resources/resources.h"

namespace eng {
namespace {

// Reads a little-endian value byte by byte, so neither alignment nor host byte order matters: 44
// AC 00 00 gives 44100. The caller must have checked that four bytes exist at `at`. The top byte
// is widened first because shifting it as an int could reach the sign bit.
uint32_t U32(std::string_view b, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(std::string_view b, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return uint16_t(p[0] | (p[1] << 8));
}

struct ClipCache {
  std::map<std::string, std::shared_ptr<const AudioClip>> clips;  // nullptr = failed once
};
ClipCache& Cache() {
  static ClipCache c;
  return c;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::ParseWav(std::string_view b, const std::string& file, std::string& error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    error = file + ": " + why;
    return nullptr;
  };
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return fail("not a RIFF/WAVE file");
  int format = 0, channels = 0, rate = 0, bits = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    uint32_t size = U32(b, at + 4);
    size_t body = at + 8;
    // Compares with the bytes left instead of testing body + size, a sum that could wrap where
    // size_t is 32 bits.
    if (size > b.size() - body) return fail("truncated \"" + std::string(id) + "\" chunk");
    if (id == "fmt ") {
      if (size < 16) return fail("fmt chunk too short");
      format = U16(b, body);
      channels = U16(b, body + 2);
      rate = static_cast<int>(U32(b, body + 4));
      bits = U16(b, body + 14);
      if (format == 0xFFFE && size >= 26) format = U16(b, body + 24);  // extensible: sub-format tag
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return fail("data chunk before fmt chunk");
      bool pcm = format == 1 && (bits == 8 || bits == 16);
      bool flt = format == 3 && bits == 32;
      if (!pcm && !flt)
        return fail("unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits) + " bit");
      if (channels < 1 || channels > 2 || rate <= 0) return fail("unsupported channel count or rate");
      auto clip = std::make_shared<AudioClip>();
      clip->sampleRate = rate;
      clip->channels = channels;
      size_t bytesPer = bits / 8;
      size_t count = size / bytesPer;
      // Keeps whole frames only: 7 stereo samples become 6, so an interleaved read never ends
      // halfway through a frame.
      count -= count % channels;
      clip->samples.resize(count);
      for (size_t i = 0; i < count; ++i) {
        size_t p = body + i * bytesPer;
        // 8-bit samples are unsigned around 128, so 0 becomes -1 and 128 becomes 0; 16-bit ones
        // are signed, so -32768 becomes -1.
        if (bits == 8)
          clip->samples[i] = (static_cast<unsigned char>(b[p]) - 128) / 128.0f;
        else if (bits == 16)
          clip->samples[i] = static_cast<int16_t>(U16(b, p)) / 32768.0f;
        else
          std::memcpy(&clip->samples[i], b.data() + p, 4);
      }
      return clip;
    }
    // The pad byte is not counted in size: a 5-byte body at 20 puts the next header at 26.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return fail(haveFormat ? "no data chunk" : "no fmt chunk");
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
  auto& cache = Cache().clips;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // Creates the null entry before the file is looked for, so every failed return below leaves the
  // failure remembered. A map reference stays valid while other entries are added.
  auto& slot = cache[path];
  auto file = Resources::Find(path, ".wav");
  if (!file) {
    log::Error("audio clip \"{0}\" not found", ShortText(path));
    return nullptr;
  }
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream os;
  os << in.rdbuf();
  std::string bytes = os.str();
  std::string error;
  auto clip = ParseWav(bytes, path + ".wav", error);
  if (!clip) {
    log::Error("{0}", error);
    return nullptr;
  }
  clip->name = path;
  slot = clip;
  return slot;
}

// A clip still held elsewhere stays alive; only the cache's share is dropped.
void AudioClip::ClearCache() { Cache().clips.clear(); }

}  // namespace eng
