// Pictures for the GL renderer: .png resources decoded (stb_image) into textures, cached by
// resource path, and frames written out as .png files (stb_image_write).
//
// This file holds the one build-wide copy of the stb_image and stb_image_write
// implementations; other code includes the headers without the implementation defines.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace eng {

// Decodes a picture file to RGBA, top row first. False when missing or not a picture.
bool DecodeImage(const std::filesystem::path& file, int& w, int& h, std::vector<uint8_t>& rgba);
// A picture file's size from its header alone. False when missing or not a picture.
bool ImageSize(const std::filesystem::path& file, int& w, int& h);
// Writes RGBA pixels (top row first) as a PNG: through a temporary file, every write checked,
// so a file is replaced only by a whole picture. False with one error line naming the file,
// and the old file left as it was.
bool WritePng(const std::string& file, int w, int h, const std::vector<uint8_t>& rgba);

// GL textures by resource path ("Emoji/emoji1" -> Resources/Emoji/emoji1.png). A missing
// picture is reported once and drawn white. Needs the GL context current.
class GlTextureCache {
 public:
  ~GlTextureCache();
  unsigned Get(const std::string& resourcePath);  // "" = white
  unsigned white();
  // A single-channel texture of coverage values (the font atlas).
  static unsigned MakeCoverage(int w, int h, const std::vector<uint8_t>& pixels);
  void Clear();

 private:
  std::map<std::string, unsigned> byPath_;
  unsigned white_ = 0;
};

}  // namespace eng
