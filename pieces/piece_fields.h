// Template fields of the pieces whose values must lie in a range (a pad's throw speed, a
// wall's hit count): a value outside it is one error naming the file and the field, like a
// value of the wrong type.
//
//   MF_REGISTER_COMPONENT(Bouncer, mf::RangeField("speed", &Bouncer::speed, 1.0f, 40.0f));
#pragma once
#include <string>

#include "engine/core/format.h"
#include "engine/resources/registry.h"

namespace mf {

template <class C, class V>
eng::Member<C> RangeField(const char* name, V C::*member, V lo, V hi) {
  return eng::Member<C>{name, [member, lo, hi](C& c, const nlohmann::json& j, eng::TemplateReader& r,
                                               const std::string& path) {
                          V value{};
                          eng::ReadJson(j, value, r, path);
                          if (r.failed()) return;
                          if (!(value >= lo && value <= hi))
                            return r.Fail(path, eng::Format("{0} is out of range (expected {1} to {2})", value, lo, hi));
                          c.*member = value;
                        }};
}

}  // namespace mf
