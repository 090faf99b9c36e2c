// Pictures written as PNG files (screenshots, the shop's skin pictures): a write that does not
// reach the disk whole is reported, and the picture that was there before stays as it was.
// A full disk is played by a file-size limit in a child process (SIGXFSZ ignored, so the
// write fails with EFBIG as it fails with ENOSPC on a full disk) and by /dev/full.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl_image.h"

namespace {

namespace fs = std::filesystem;

// A picture that does not compress to almost nothing: a few kilobytes of PNG.
std::vector<uint8_t> Noise(int side) {
  std::vector<uint8_t> rgba(size_t(side) * size_t(side) * 4);
  uint32_t x = 12345;
  for (uint8_t& b : rgba) {
    x = x * 1664525u + 1013904223u;
    b = uint8_t(x >> 24);
  }
  return rgba;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

class PngWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("mf-png-write-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    eng::log::SetSink([this](eng::log::Level, const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    eng::log::SetSink(nullptr);
    fs::remove_all(dir);
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
  }
  fs::path dir;
  std::vector<std::string> lines;
};

TEST_F(PngWriteTest, APictureIsWrittenWholeAndReadsBack) {
  const fs::path file = dir / "shot.png";
  std::ofstream(file) << "an older picture";
  ASSERT_TRUE(eng::WritePng(file.string(), 64, 64, Noise(64)));
  int w = 0, h = 0;
  std::vector<uint8_t> back;
  ASSERT_TRUE(eng::DecodeImage(file, w, h, back));
  EXPECT_EQ(back, Noise(64));
  EXPECT_EQ(Files(), std::vector<std::string>{"shot.png"});  // no temporary file stays behind
  EXPECT_TRUE(lines.empty());
}

// The same write in a child process under a limit on the size of the files it writes: the
// child's exit status says whether WritePng reported the failure in one line naming the file.
int WriteUnderFileSizeLimit(const fs::path& file, rlim_t limit) {
  pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(3);
    std::vector<std::string> said;
    eng::log::SetSink([&said](eng::log::Level, const std::string& line) { said.push_back(line); });
    if (eng::WritePng(file.string(), 128, 128, Noise(128))) _exit(1);  // reported as written
    const bool oneLine = said.size() == 1 && said[0].find(file.string()) != std::string::npos;
    _exit(oneLine ? 0 : 2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PngWriteTest, AFullDiskIsReportedAndTheOldPictureStays) {
  struct Case {
    const char* name;
    rlim_t limit;  // bytes the child may write into a file
  };
  for (const Case& c : {Case{"nothing fits", 0}, Case{"the header fits", 100}, Case{"most of it fits", 40000}}) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "pin.png";
    std::ofstream(file, std::ios::binary) << "the picture of yesterday";
    EXPECT_EQ(WriteUnderFileSizeLimit(file, c.limit), 0) << "0 = reported in one line naming the file";
    EXPECT_EQ(Contents(file), "the picture of yesterday");
    EXPECT_EQ(Files(), std::vector<std::string>{"pin.png"});  // the cut temporary file is gone
  }
}

TEST_F(PngWriteTest, WritesThatCannotHappenAreOneLineNamingTheFile) {
  const std::string cases[] = {"/dev/full", (dir / "no such folder" / "shot.png").string(), dir.string()};
  for (const std::string& file : cases) {
    SCOPED_TRACE(file);
    lines.clear();
    EXPECT_FALSE(eng::WritePng(file, 64, 64, Noise(64)));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(file + ": cannot write the PNG file: ", 0), 0u) << lines[0];
  }
  struct stat st {};
  ASSERT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced by a file";
  EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
