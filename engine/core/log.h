// The debug log: one line per message. By default lines go to stderr; tests and tools can
// install a sink to capture them.
#pragma once
#include <functional>
#include <string>

#include "engine/core/format.h"

namespace eng::log {

enum class Level { Info, Warning, Error };
using Sink = std::function<void(Level, const std::string&)>;

void Write(Level level, const std::string& line);
// Replaces the sink; returns the previous one. An empty sink restores stderr output.
Sink SetSink(Sink sink);
// Silences the default stderr output of Info lines (warnings and errors still print).
void SetQuiet(bool quiet);

template <class... A>
void Info(const std::string& pattern, const A&... args) {
  Write(Level::Info, Format(pattern, args...));
}
template <class... A>
void Warning(const std::string& pattern, const A&... args) {
  Write(Level::Warning, Format(pattern, args...));
}
template <class... A>
void Error(const std::string& pattern, const A&... args) {
  Write(Level::Error, Format(pattern, args...));
}

}  // namespace eng::log
