// The short entrance every end-of-level popup makes: its "Backdrop" fades in, its "Panel"
// pops up from smaller and its "Title" follows a moment later, all within half a second.
#pragma once

namespace eng {
class GameObject;
}

namespace mf {

void PlayPopupEntrance(eng::GameObject& screen);

}  // namespace mf
