/*
 * Fills numbered placeholders in message patterns and passes finished log lines to the installed
 * sink, or to stderr when there is none.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng {

std::string detail::FillPlaceholders(const std::string& pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i);
      if (close != std::string::npos && close > i + 1) {
        bool digits = true;
        for (size_t k = i + 1; k < close; ++k) digits = digits && isdigit(static_cast<unsigned char>(pattern[k]));
        if (digits) {
          size_t n = std::stoul(pattern.substr(i + 1, close - i - 1));
          // Given the single argument 7, "lv {0}" becomes "lv 7" and "{1}" vanishes, having no
          // argument, while "{}" and "{x}" are copied unchanged.
          if (n < args.size()) out += args[n];
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

namespace log {
namespace {
Sink g_sink;
bool g_quiet = false;
}  // namespace

void Write(Level level, const std::string& line) {
  // A sink receives every level, including Info while g_quiet is set, because the quiet test
  // applies only to stderr output.
  if (g_sink) {
    g_sink(level, line);
    return;
  }
  if (level == Level::Info && g_quiet) return;
  const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

Sink SetSink(Sink sink) {
  Sink old = std::move(g_sink);
  g_sink = std::move(sink);
  return old;
}

void SetQuiet(bool quiet) { g_quiet = quiet; }
}  // namespace log
}  // namespace eng
