// Outside programs as oracles: the sqlite3 shell on database files, Python on computed values.
#ifndef TUQ_TESTS_TOOLS_H
#define TUQ_TESTS_TOOLS_H

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tuq::test {

// Runs the program with the arguments (no shell) and returns what it printed; throws on failure.
inline std::string runProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    int const spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
    return text;
}

// The sqlite3 shell's rows: columns joined by "|", one line per row.
inline std::string sqliteTool(std::string const& path, std::string const& sql) {
    return runProgram({"sqlite3", path, sql});
}

// Debian's interpreter when present: bootstrap installs the oracles' modules (dateutil, zoneinfo data) for it.
inline std::string pythonProgram() { return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

inline std::string python(std::string const& source) { return runProgram({pythonProgram(), "-c", source}); }

}  // namespace tuq::test

#endif
