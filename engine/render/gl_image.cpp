#include "engine/render/gl_image.h"

#include <GLES3/gl3.h>

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

// The library's own code is not held to our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/core/log.h"
#include "engine/core/short_text.h"
#include "engine/resources/resources.h"

namespace eng {

bool DecodeImage(const std::filesystem::path& file, int& w, int& h, std::vector<uint8_t>& rgba) {
  int n = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  if (!data) return false;
  rgba.assign(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return true;
}

bool ImageSize(const std::filesystem::path& file, int& w, int& h) {
  int n = 0;
  return stbi_info(file.string().c_str(), &w, &h, &n) != 0;
}

namespace {

// stb_image_write hands the PNG over in pieces; the first failed write is kept, with its reason.
struct PngOut {
  std::FILE* file = nullptr;
  int error = 0;
};

void PutPng(void* context, void* data, int size) {
  auto* out = static_cast<PngOut*>(context);
  if (!out->error && std::fwrite(data, 1, size_t(size), out->file) != size_t(size)) out->error = errno ? errno : EIO;
}

// A name beside `file` that no other writer (a thread, another run) picks at the same time.
std::string TemporaryName(const std::string& file) {
  static std::atomic<unsigned> next{0};
  return file + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(next++);
}

}  // namespace

bool WritePng(const std::string& file, int w, int h, const std::vector<uint8_t>& rgba) {
  auto fail = [&](const std::string& why) {
    log::Error("{0}: cannot write the PNG file: {1}", ShortText(file, 200), why);
    return false;
  };
  if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h) * 4) return fail("no picture to write");
  // A picture goes into a temporary file beside its place and replaces the old one only once
  // every byte was written and the file closed without an error, so a full disk leaves the
  // old picture as it was. A name that is not a plain file (a device such as /dev/stdout) is
  // written directly.
  std::error_code ec;
  const bool direct = std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec);
  const std::string target = direct ? file : TemporaryName(file);
  errno = 0;
  PngOut out;
  out.file = std::fopen(target.c_str(), direct ? "wb" : "wbx");
  if (!out.file) return fail(std::strerror(errno ? errno : EIO));
  if (!stbi_write_png_to_func(PutPng, &out, w, h, 4, rgba.data(), w * 4) && !out.error) out.error = ENOMEM;
  if (std::fflush(out.file) != 0 && !out.error) out.error = errno ? errno : EIO;
  if (std::fclose(out.file) != 0 && !out.error) out.error = errno ? errno : EIO;
  if (!out.error && !direct && std::rename(target.c_str(), file.c_str()) != 0) out.error = errno ? errno : EIO;
  if (!out.error) return true;
  if (!direct) std::remove(target.c_str());
  return fail(std::strerror(out.error));
}

namespace {

GLuint Upload(int w, int h, const void* rgba) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Around a ball the texture wraps; up and down it stops at the poles.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

GlTextureCache::~GlTextureCache() { Clear(); }

unsigned GlTextureCache::white() {
  if (!white_) {
    const uint8_t px[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, px);
  }
  return white_;
}

unsigned GlTextureCache::Get(const std::string& path) {
  if (path.empty()) return white();
  auto it = byPath_.find(path);
  if (it != byPath_.end()) return it->second ? it->second : white();  // a missing picture stays white
  unsigned tex = 0;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  auto file = Resources::Find(path, ".png");
  if (file && DecodeImage(*file, w, h, rgba)) {
    // GL's first row is the bottom one; texture coordinates have v = 0 at the bottom.
    std::vector<uint8_t> flipped(rgba.size());
    const size_t row = size_t(w) * 4;
    for (int y = 0; y < h; ++y) std::memcpy(&flipped[size_t(h - 1 - y) * row], &rgba[size_t(y) * row], row);
    tex = Upload(w, h, flipped.data());
  } else {
    log::Warning("picture \"{0}\" (.png) not found or not readable; drawn white", ShortText(path));
  }
  byPath_[path] = tex;
  return tex ? tex : white();
}

unsigned GlTextureCache::MakeCoverage(int w, int h, const std::vector<uint8_t>& pixels) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

void GlTextureCache::Clear() {
  for (auto& [path, tex] : byPath_)
    if (tex) glDeleteTextures(1, &tex);
  byPath_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

}  // namespace eng
