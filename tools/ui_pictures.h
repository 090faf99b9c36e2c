// The interface's icons and pictures, painted from distance functions: the white icons
// (restart, settings, the shop's T-shirt, video, next, close, gift box, star, check, the
// hint's pointing hand, sound, haptics, lock), the coin and the light rays behind a reward.
// `make ui-pictures` writes them as PNGs into the resources' "Atlas/Interface" folder, which
// the interface atlas loads by file name ("Icon/Restart.png" is the sprite "UI/Icon/Restart");
// a test checks that the committed files are what this paints now.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mf::tools {

struct UiPicture {
  std::string name;           // file name under the folder, without ".png": "Icon/Restart", "Coin"
  int size = 0;               // side in pixels (square)
  std::vector<uint8_t> rgba;  // straight alpha, top row first
};

// Every picture, painted afresh.
std::vector<UiPicture> PaintUiPictures();

// Writes them all into `dir` (made when missing). False, with one line naming the folder or
// file, when one cannot be written; `written` gets how many were.
bool WriteUiPictures(const std::string& dir, int* written = nullptr);

// The command: writes the pictures and says so in one line. Returns the process status.
int RunUiPictures(const std::string& dir);

}  // namespace mf::tools
