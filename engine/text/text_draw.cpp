// What the renderer draws of the 3D labels: a plain copy of each shown label per frame.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_system.h"
#include "engine/text/text_label_3d.h"

namespace eng {
namespace {

TextAlign AlignOf(TextLabel3D::EAlign a) {
  switch (a) {
    case TextLabel3D::EAlign::Left:
      return TextAlign::Left;
    case TextLabel3D::EAlign::Right:
      return TextAlign::Right;
    default:
      return TextAlign::Center;
  }
}

void AddLabels(RenderFrame& f) {
  for (TextLabel3D* l : Engine::Get().FindObjectsOfType<TextLabel3D>()) {
    if (!l->enabled() || l->text().empty()) continue;
    TextDraw d;
    d.text = l->text();
    d.align = AlignOf(l->align());
    d.lineHeight = l->fontSize();
    d.color = l->color();
    d.model = l->transform().localToWorld();
    d.viewDepth = f.DepthOf(glm::vec3(d.model[3]));
    f.texts.push_back(std::move(d));
  }
}

const bool g_drawn = (RenderSystem::AddDrawSource(&AddLabels), true);

}  // namespace
}  // namespace eng
