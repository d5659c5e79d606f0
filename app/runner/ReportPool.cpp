/*
 * Runs a batch of games as child processes, no more at once than the machine reports hardware
 * threads, and shows their joint progress. A single loop starts children while there is room, then
 * polls their stdout pipes, then redraws the bar. Progress lines update a job's played time. The
 * end of a pipe leads to reaping the child and reading its part file or its error file, which
 * frees a place for the next game.
 */
#include "app/runner/ReportPool.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

extern char** environ;

namespace runner {

namespace {

// One game's child process.
struct Job {
  // Points into the caller's vector, which must outlive the pool.
  const ReportGameSpec* game = nullptr;
  pid_t pid = -1;
  // Read end of the child's stdout; -1 before the start and after the end, which keeps the job out
  // of the poll.
  int pipe = -1;
  std::string buffer;
  /// Game seconds the child said it has played.
  double sim = 0.0;
  bool done = false;
  /// The game seconds it ran in the end (a lost game stops early).
  double played = 0.0;
};

bool Spawn(Job& job, const Options& o, const std::string& program) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::vector<std::string> args = {program, "--report-game", job.game->part};
  for (std::string& a : ReportGameArguments(o, *job.game)) args.push_back(std::move(a));
  std::vector<char*> argv;
  // The pointers refer to the strings' own storage, so they are taken once args is complete; a
  // later push_back could move the strings.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  const std::string errPath = job.game->part + ".err";
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int rc = posix_spawn(&job.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copy of the write end, or the pipe would never report its end when
  // the child exits.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return false;
  }
  job.pipe = fds[0];
  return true;
}

// The games' children, their pipes and the progress bar.
class Pool {
 public:
  Pool(const Options& o, const std::vector<ReportGameSpec>& games, const std::string& program, std::ostream& err)
      : o_(o), program_(program), err_(err), terminal_(isatty(2) != 0) {
    for (const ReportGameSpec& g : games) {
      Job j;
      j.game = &g;
      jobs_.push_back(j);
    }
    totalSim_ = o.seconds * static_cast<double>(jobs_.size());
  }

  int Run();

 private:
  void StartGames();
  bool ReadPipes();
  void Collect(Job& j, int status);
  void Progress(bool force);
  double Wall() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  }

  const Options& o_;
  const std::string& program_;
  std::ostream& err_;
  const bool terminal_;
  // Filled in the constructor and not resized afterwards, so pointers and references to its jobs
  // stay valid.
  std::vector<Job> jobs_;
  double totalSim_ = 0.0;
  // hardware_concurrency may return 0 when the count is unknown; at least one worker is needed for
  // the loop to advance.
  std::size_t workers_ = std::max(1u, std::thread::hardware_concurrency());
  std::size_t next_ = 0, running_ = 0, finished_ = 0;
  int failures_ = 0;
  // Far enough in the past that the first progress line is not held back by the ten second
  // spacing.
  double lastLine_ = -1e9;
  std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
};

int Pool::Run() {
  while (finished_ < jobs_.size()) {
    StartGames();
    if (!ReadPipes()) break;
    Progress(false);
  }
  Progress(true);
  if (terminal_ && o_.progress) err_ << "\n";
  return failures_;
}

void Pool::StartGames() {
  while (running_ < workers_ && next_ < jobs_.size()) {
    Job& j = jobs_[next_++];
    // Records of an earlier run must not stand in for a game that fails now.
    std::remove(j.game->part.c_str());
    // A game that cannot start counts as finished and failed at once, without taking a worker's
    // place, so Run's loop still reaches its end.
    if (!Spawn(j, o_, program_)) {
      err_ << "error: cannot start a game process ('" << program_ << "')\n";
      j.done = true;
      ++finished_;
      ++failures_;
      continue;
    }
    ++running_;
  }
}

// Waits up to a second for the children's progress lines and ends; false when none is running.
bool Pool::ReadPipes() {
  std::vector<pollfd> fds;
  std::vector<Job*> owners;
  for (Job& j : jobs_)
    if (j.pipe >= 0) {
      fds.push_back({j.pipe, POLLIN, 0});
      owners.push_back(&j);
    }
  if (fds.empty()) return false;
  poll(fds.data(), fds.size(), 1000);
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    Job& j = *owners[i];
    char buf[512];
    // One read per ready pipe, so a quiet child cannot block the others.
    const ssize_t n = read(j.pipe, buf, sizeof buf);
    if (n > 0) {
      j.buffer.append(buf, static_cast<std::size_t>(n));
      // A read can end mid-line: from "t 12\nt 1" the time becomes 12 and "t 1" waits in the
      // buffer for its rest.
      for (std::size_t at; (at = j.buffer.find('\n')) != std::string::npos;) {
        const std::string line = j.buffer.substr(0, at);
        j.buffer.erase(0, at + 1);
        if (line.rfind("t ", 0) == 0) j.sim = std::atof(line.c_str() + 2);
      }
      continue;
    }
    close(j.pipe);
    j.pipe = -1;
    int status = 0;
    // Reaps the child, leaving no zombie process, and gets the status Collect judges.
    waitpid(j.pid, &status, 0);
    Collect(j, status);
  }
  return true;
}

void Pool::Collect(Job& j, int status) {
  j.done = true;
  ++finished_;
  --running_;
  const std::string errPath = j.game->part + ".err";
  // A child killed by a signal counts as failed too, not just one with a nonzero exit code.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ++failures_;
    std::ifstream why(errPath);
    std::stringstream text;
    text << why.rdbuf();
    err_ << (terminal_ ? "\n" : "") << "error: game " << j.game->map << " " << j.game->difficulty << " seed "
         << j.game->seed << " failed: " << text.str() << "\n";
    std::remove(j.game->part.c_str());
  } else {
    // G,map,difficulty,seed,round,seconds,...: the seconds it ran.
    std::ifstream in(j.game->part);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("G,", 0) != 0) continue;
      std::stringstream fields(line);
      std::string v;
      // Six reads leave the sixth field in v: "G,a,b,7,12,340.5" gives 340.5.
      for (int k = 0; k < 6 && std::getline(fields, v, ','); ++k) {
      }
      j.played = std::atof(v.c_str());
    }
  }
  std::remove(errPath.c_str());
}

void Pool::Progress(bool force) {
  if (!o_.progress) return;  // --quiet
  // Work done counts a finished game whole (a lost one ends early); the time shown is what ran.
  double sim = 0.0, ran = 0.0;
  for (const Job& j : jobs_) {
    sim += j.done ? o_.seconds : j.sim;
    ran += j.done ? j.played : j.sim;
  }
  const double wall = Wall();
  if (!terminal_ && !force && wall - lastLine_ < 10.0) return;
  lastLine_ = wall;
  // With 4 games of 600 s, one done and one at 300 s, sim is 900 of 2400: share 0.375 fills 11 of
  // 30 cells. After 90 s of wall time the ETA is 90 * 1500 / 900 = 150 s, "2:30".
  const double share = totalSim_ > 0 ? sim / totalSim_ : 1.0;
  const int width = 30;
  const int filled = static_cast<int>(share * width);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar += std::string(static_cast<std::size_t>(width - filled), '.');
  const std::string eta = sim > 0 ? ReportClock(wall * (totalSim_ - sim) / sim) : "?";
  // On a terminal the carriage return redraws the same line, and the trailing spaces cover
  // leftovers of a slightly longer one.
  err_ << (terminal_ ? "\r" : "") << "[" << bar << "] games " << finished_ << "/" << jobs_.size() << ", simulated "
       << ReportClock(ran) << " (at most " << ReportClock(totalSim_) << "), elapsed " << ReportClock(wall) << ", ETA "
       << eta << (terminal_ ? "   " : "\n");
  err_.flush();
}

}  // namespace

std::string ReportClock(double seconds) {
  // Rounds before splitting, so 59.6 becomes "1:00" and not "0:60".
  const long s = static_cast<long>(seconds + 0.5);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  return buf;
}

int PlayReportGames(const Options& options, const std::vector<ReportGameSpec>& games, const std::string& program,
                    std::ostream& err) {
  return Pool(options, games, program, err).Run();
}

}  // namespace runner
