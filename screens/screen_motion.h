// The short entrance every popup over the level makes: its "Backdrop" fades in while its
// "Panel" grows from smaller and fades in, both in a quarter of a second; the panel's
// "Banner" follows a moment later and a "Burst" behind it spreads out.
#pragma once

namespace eng {
class GameObject;
}

namespace mf {

inline constexpr float kPopupEntranceSeconds = 0.25f;

void PlayPopupEntrance(eng::GameObject& screen);

}  // namespace mf
