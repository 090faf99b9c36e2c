// GameAudio: the music behind play and the sound effects of the pieces, and the mixer
// levels that the player's sound setting and the screen in front decide. With sound off
// both the music and the effects are silent at the mixer (screens and balls also mute their
// own sources, as before). The music ducks to kEndScreenLevel under the end-of-level and
// gift screens and to nothing while an ad shows.
//
// The sounds come from the template "Prefabs/Sounds": a looping "Music" on the music bus
// and one source per effect ("PinPull", "BallIn", "BottleFill", "Multiply", "Bounce",
// "WallBreak"). The manager survives scene loads, so a restarted level does not restart the
// music.
#pragma once
#include <string>

#include "engine/core/ref.h"
#include "foundation/singleton.h"

namespace eng {
class AudioSource;
}

namespace mf {

class GameAudio : public GSingletonMono<GameAudio> {
 public:
  static constexpr float kEndScreenLevel = 0.3f;

  // Plays the effect from its start.
  void Play(const std::string& effect);
  // Plays the effect unless it is still sounding: a hundred balls pouring into a bottle
  // make a patter, not a roar.
  void PlayUnlessSounding(const std::string& effect);

  // The music bus level the screens and the sound setting ask for now.
  float MusicTarget() const;
  // The source of an effect, or of the "Music"; nullptr when the template lacks it.
  eng::AudioSource* Source(const std::string& name) const;
  eng::AudioSource* music() const { return Source("Music"); }

  void Awake() override;
  void Update() override;

 private:
  void SetLevels(bool fade);
  eng::Ref<eng::GameObject> sounds_;
};

}  // namespace mf
