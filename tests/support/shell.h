// Shell helpers for the end-to-end tests, which drive the real binary and the X tools.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

namespace mf::test {

// Runs a command quietly; true when it exits 0.
inline bool Tool(const std::string& cmd) { return std::system((cmd + " > /dev/null 2>&1").c_str()) == 0; }

// A command's standard output, without trailing blanks and newlines.
inline std::string Output(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

}  // namespace mf::test
