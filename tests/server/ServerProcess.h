#pragma once
// hexfall-server started as a process of its own for the tests, on a free local port.

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/LocalSystemClock.h"

namespace hexfall::server {

inline std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string Today() {
    return engine::LocalSystemClock().UtcNow().date.ToString();
}

/// hexfall-server in a process of its own; killed (SIGKILL) when the object goes.
class ServerProcess {
public:
    ServerProcess(const std::string& database, std::vector<std::string> extra = {}) {
        // The game's debug builds always have the console: their bot's replays carry it.
        std::vector<std::string> args = {HEXFALL_SERVER_BINARY, "--port", "0",
                                         "--database",          database, "--allow-console"};
        args.insert(args.end(), extra.begin(), extra.end());
        int out[2];
        if (::pipe(out) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // "hexfall-server: listening on 127.0.0.1:PORT (content ...)"
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        const std::size_t colon = line.rfind(':', line.find(" (content"));
        if (colon != std::string::npos) port = std::atoi(line.c_str() + colon + 1);
    }
    ~ServerProcess() { Kill(); }
    void Kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    int Port() const { return port; }
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(60, 0);
        return client;
    }

private:
    pid_t pid = -1;
    int port = 0;
};

}  // namespace hexfall::server
