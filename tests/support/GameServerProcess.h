#pragma once
// A loopback server of ours (jexgameserver, jexserve) as a child process on a free port of 127.0.0.1:
// started with the given arguments, its port read from the first line it prints (bounded wait),
// terminated and reaped on destruction.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace jextest {

class GameServerProcess {
  public:
    GameServerProcess(const std::string& program, std::vector<std::string> args) {
        args.insert(args.begin(), {program, "--port", "0"});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("gameserver: no pipe");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        int rc = ::posix_spawn(&pid_, program.c_str(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            throw std::runtime_error("gameserver: cannot start " + program);
        }
        std::string line;
        char ch = 0;
        pollfd p{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0 &&
               ::read(out[0], &ch, 1) == 1)
            line += ch;
        ::close(out[0]);
        port_ = std::atoi(line.c_str());
        if (port_ <= 0) {
            Stop();
            throw std::runtime_error("gameserver: printed no port");
        }
    }
    ~GameServerProcess() { Stop(); }
    GameServerProcess(const GameServerProcess&) = delete;
    GameServerProcess& operator=(const GameServerProcess&) = delete;

    int port() const { return port_; }
    // Sends sig to the server (jexserve takes SIGUSR1 and SIGUSR2 as commands).
    void Signal(int sig) const { ::kill(pid_, sig); }

  private:
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace jextest
