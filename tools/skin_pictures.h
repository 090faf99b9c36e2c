// The shop's skin pictures, rendered from the game's own 3D skins with the game's GL renderer,
// so that a cell always shows what the level will show. For a folder DIR (the shop's
// "Atlas/InGame/ShopItem" in the resources) it writes
//   DIR/Balls/Ball-N.png    one per ball template "Prefabs/Balls/Ball N" (N = 0, 1, ...): a
//                           small pile of the looks a ball of that skin can take in the level
//   DIR/Sticks/Stick-K.png  one per child K of the pin template "Prefabs/Pieces/Pin": the pin
//                           with that stick, lying diagonally
//   DIR/Balls/Ball-Lock.png, DIR/Sticks/Stick-Lock.png  skin 0 as a near-white, softly shaded
//                           shape, which the shop tints for a locked cell
// Square RGBA pictures on a transparent background, the object filling about 80% of the side.
// `make skin-pictures` writes them into the resources; a test checks that they are current.
#pragma once
#include <string>

namespace mf::tools {

constexpr int kSkinPictureSize = 256;  // default side in pixels
constexpr int kSkinPictureMinSize = 16, kSkinPictureMaxSize = 1024;

// How many skins the templates hold: ball templates "Prefabs/Balls/Ball 0", "Ball 1", ...
// without a gap, and children of the pin template's root (0 when it is missing or broken).
int BallSkinCount();
int StickSkinCount();

// The file names under DIR, e.g. "Balls/Ball-3" + ".png"; skin -1 is the lock picture.
std::string BallPictureFile(int skin);
std::string StickPictureFile(int skin);

struct SkinPictureCounts {
  int balls = 0, sticks = 0;
};

// Renders and writes every picture into `dir` (made when missing) at `size` pixels a side.
// Needs a current OpenGL ES 3.0 context; uses (and resets) the engine. False, with one line
// naming the template, folder or file, when something cannot be read or written.
bool WriteSkinPictures(const std::string& dir, int size, SkinPictureCounts* counts = nullptr);

// The command: opens an off-screen GL context, writes the pictures, says so in one line.
// Returns the process status (0 = written).
int RunSkinPictures(const std::string& dir, int size);

}  // namespace mf::tools
