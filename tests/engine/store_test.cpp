/*
 * Kills a saving child process at several moments and checks that the store reopens with values
 * from one generation, then fills the store file with junk and checks that reopening moves it
 * aside and starts fresh. The store is reached through static calls, so the tests close it before
 * forking or overwriting its file and reopen it afterwards. Files moved aside are recognised by
 * ".broken" in their names.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/user_manager.h"
#include "engine/store/store.h"
#include "tests/data/user_fixture.h"

namespace mf {
namespace {

namespace fs = std::filesystem;
namespace S = eng::Store;
using StoreFile = test::UserStoreTest;

constexpr int kKeys = 24;

std::string Key(int i) { return "usr_k" + std::to_string(i); }

// Child side: rewrites every key with the next generation and saves, forever. The first
// save on disk is announced on `ready` so the parent kills it mid-loop.
[[noreturn]] void FlushForever(const std::string& dir, int ready) {
  if (!S::Open(dir)) _exit(3);
  for (int gen = 1; gen < 1000000; ++gen) {
    for (int i = 0; i < kKeys; ++i) S::SetInt(Key(i), gen);
    S::SetString("usr_gen", std::to_string(gen));
    S::SetFloat("usr_genf", static_cast<float>(gen));
    S::Save();
    // Only the first generation is waited for; later ones loop on without waiting, so the kill can
    // land at any point of a save. The nonzero exit makes WIFSIGNALED false in the parent.
    if (gen == 1 && (!S::WaitForWrites() || write(ready, "x", 1) != 1)) _exit(4);
  }
  _exit(0);
}

TEST_F(StoreFile, KillDuringFlushLeavesOneWholeGeneration) {
  const int delaysUs[] = {0, 300, 1500, 4000, 9000};
  for (int delay : delaysUs) {
    S::Close();  // no open connection may cross the fork
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFd[0]);
      FlushForever(dataDir, pipeFd[1]);
    }
    // With the parent's copy of the write end closed, a child that dies early gives read() an end
    // of file instead of blocking it forever.
    close(pipeFd[1]);
    char byte = 0;
    ASSERT_EQ(read(pipeFd[0], &byte, 1), 1) << "the child never saved";
    close(pipeFd[0]);
    usleep(delay);
    kill(child, SIGKILL);
    int status = 0;
    // Reaping also makes sure the child is gone before the parent opens the same files.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";

    ASSERT_TRUE(S::Open(dataDir));
    // Key 0 sets the generation the rest must match; -1 exposes a lost key.
    const int gen = S::GetInt(Key(0), -1);
    ASSERT_GE(gen, 1) << "delay " << delay;
    for (int i = 0; i < kKeys; ++i) EXPECT_EQ(S::GetInt(Key(i), -1), gen) << Key(i) << " delay " << delay;
    EXPECT_EQ(S::GetString("usr_gen"), std::to_string(gen));
    // Generations stay below 2^24, so a float holds each exactly and equality is fair.
    EXPECT_EQ(S::GetFloat("usr_genf"), static_cast<float>(gen));
  }
  EXPECT_EQ(LogCount("unreadable"), 0);
}

void WriteGarbage(const std::string& file) {
  for (const char* extra : {"-wal", "-shm"}) fs::remove(file + extra);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // A repeatable pattern: 7, 138, 13 and so on.
  for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 131 + 7) & 0xff));
}

int BrokenFiles(const std::string& dir) {
  int n = 0;
  for (auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    n += name.find(".broken") != std::string::npos && name.find("-wal") == std::string::npos &&
         name.find("-shm") == std::string::npos;
  }
  return n;
}

TEST_F(StoreFile, CorruptFileIsMovedAsideAndPlayStartsFresh) {
  UserManager::Inst()->OnLoad();
  UserManager::Inst()->SetLevel(8);
  UserManager::Inst()->OnSave();
  S::Close();
  const std::string file = S::FilePath();
  WriteGarbage(file);
  // Drops earlier lines so the count below covers the reopening alone.
  logLines.clear();

  Restart();
  ASSERT_EQ(logLines.size(), 1u);
  const std::string& warning = logLines[0];
  EXPECT_NE(warning.find(file), std::string::npos) << warning;
  std::string aside;
  for (auto& entry : fs::directory_iterator(dataDir)) {
    std::string name = entry.path().string();
    if (name.find(".broken") != std::string::npos && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      aside = name;
  }
  ASSERT_FALSE(aside.empty()) << "no file kept aside";
  EXPECT_NE(warning.find(aside), std::string::npos) << warning;
  EXPECT_EQ(fs::file_size(aside), 4096u);  // kept as it was, for inspection

  UserManager* um = UserManager::Inst();
  um->OnLoad();
  // Level 8 was saved before the damage, so 1 shows nothing old was read.
  EXPECT_EQ(um->Level(), 1);
  EXPECT_TRUE(um->isLoaded());
  um->SetLevel(2);
  um->OnSave();  // the fresh store takes writes
  Restart();
  EXPECT_EQ(S::GetInt("usr_level"), 2);
}

TEST_F(StoreFile, EveryBrokenFileIsKept) {
  for (int round = 1; round <= 2; ++round) {
    S::Close();
    WriteGarbage(S::FilePath());
    Restart();
    // The second round must not replace the file kept by the first.
    EXPECT_EQ(BrokenFiles(dataDir), round);
  }
}

}  // namespace
}  // namespace mf
