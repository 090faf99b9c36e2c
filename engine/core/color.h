// Colours: four floats (red, green, blue, alpha), written in content as "#RRGGBB" or "#RRGGBBAA".
#pragma once
#include <string>

#include <glm/vec4.hpp>

namespace eng {

using Color = glm::vec4;

bool ParseColor(const std::string& text, Color& out);
std::string ColorToHex(const Color& c);

}  // namespace eng
