// Format("next lv : {0}", 7): the game's log and resource-path texts use numbered
// placeholders; this fills them from any streamable arguments.
#pragma once
#include <sstream>
#include <string>
#include <vector>

namespace eng {

namespace detail {
template <class T>
std::string ToText(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v ? "True" : "False";
  } else if constexpr (std::is_floating_point_v<T>) {
    std::ostringstream os;
    os.precision(7);
    os << v;
    return os.str();
  } else {
    std::ostringstream os;
    os << v;
    return os.str();
  }
}
std::string FillPlaceholders(const std::string& pattern, const std::vector<std::string>& args);
}  // namespace detail

template <class... A>
std::string Format(const std::string& pattern, const A&... args) {
  return detail::FillPlaceholders(pattern, {detail::ToText(args)...});
}

}  // namespace eng
