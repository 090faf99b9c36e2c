// Inputs the fuzz targets (fuzz/) once crashed or hung on, kept in fuzz/regressions/TARGET/
// and replayed here through the same code as the fuzzer, so the normal suite (and its
// sanitizer build) keeps them fixed. Each must finish, and every line it logs stays short.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_inputs.h"
#include "tests/support/store_fixture.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const std::string& target) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(MF_SOURCE_DIR) / "fuzz" / "regressions" / target))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FuzzRegressionTest : public test::StoreTest {
 protected:
  FuzzRegressionTest() : StoreTest("fuzz") {}
  template <class F>
  void Replay(const std::string& target, F&& one) {
    std::vector<fs::path> files = Inputs(target);
    ASSERT_FALSE(files.empty()) << "fuzz/regressions/" << target << " holds no input";
    for (const fs::path& file : files) {
      SCOPED_TRACE(file.filename().string());
      logLines.clear();
      const std::string data = Bytes(file);
      one(reinterpret_cast<const uint8_t*>(data.data()), data.size());
      for (const std::string& line : logLines) EXPECT_LT(line.size(), 600u) << line.substr(0, 600);
    }
  }
};

TEST_F(FuzzRegressionTest, CsvInputs) { Replay("csv", fuzz::OneCsvInput); }

TEST_F(FuzzRegressionTest, ValueInputs) { Replay("value", fuzz::OneValueInput); }

TEST_F(FuzzRegressionTest, TemplateInputs) { Replay("template", fuzz::OneTemplateInput); }

TEST_F(FuzzRegressionTest, FontInputs) { Replay("font", fuzz::OneFontInput); }

TEST_F(FuzzRegressionTest, StoreInputs) {
  eng::Store::Close();  // each input is opened as the player's store in a folder of its own
  const fs::path dir = fs::path(dataDir) / "replay";
  Replay("store", [&](const uint8_t* data, size_t size) { fuzz::OneStoreInput(data, size, dir); });
}

}  // namespace
}  // namespace mf
