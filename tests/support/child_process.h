// A child process that a test owns: started with fork/exec, and always stopped and reaped
// when its owner goes away, so a failed assertion never leaves a game running that holds
// the test runner's output pipe open.
#pragma once
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace mf::test {

class ChildProcess {
 public:
  // `grace`: how long a child may take to close after SIGTERM before it is killed.
  explicit ChildProcess(std::chrono::milliseconds grace = std::chrono::seconds(5)) : grace_(grace) {}
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Stop(); }

  // Runs `program` with `args`; `prepare` runs in the child before exec (environment).
  template <class Prepare>
  bool Start(const std::string& program, const std::vector<std::string>& args, Prepare prepare) {
    Stop();
    pid_ = fork();
    if (pid_ == 0) {
      prepare();
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program.c_str()));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    return pid_ > 0;
  }

  // Runs `body` in a forked copy of this process (no exec): the child ends with `body`'s exit
  // status. Close every store and log of the parent first, so no connection crosses the fork.
  template <class Body>
  bool Fork(Body body) {
    Stop();
    pid_ = fork();
    if (pid_ == 0) _exit(body());
    return pid_ > 0;
  }

  // Kills the child at once (SIGKILL, as a phone's system ends a background app) and reaps
  // it. Answers the wait status (-1 when there was no child).
  int Kill() {
    if (pid_ <= 0) return -1;
    int status = 0;
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0; }

  // Asks the child to close (SIGTERM), waits up to the grace time for it, then kills it. Answers
  // the wait status (-1 when there was no child).
  int Stop() {
    if (pid_ <= 0) return -1;
    int status = 0;
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace_;
    pid_t done = 0;
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    return status;
  }

 private:
  std::chrono::milliseconds grace_;
  pid_t pid_ = -1;
};

}  // namespace mf::test
