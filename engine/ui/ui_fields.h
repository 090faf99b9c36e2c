// Template fields of interface components, including the ones a component inherits from
// its base (a Button's "interactable" lives in Selectable): Field<Button>("interactable", ...).
#pragma once
#include <string>

#include "engine/resources/registry.h"
#include "engine/ui/rect_transform.h"

MF_ENUM_NAMES(eng::ui::Alignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "LowerLeft", "LowerCenter", "LowerRight");

namespace eng::ui {

template <class C, class B, class V>
Member<C> UiField(const char* name, V B::*member) {
  return Member<C>{name, [member](C& c, const nlohmann::json& j, TemplateReader& r, const std::string& path) {
                     ReadJson(j, c.*member, r, path);
                   }};
}

}  // namespace eng::ui
