// Runs Python as an independent oracle over byte strings (hex in, hex out).
#ifndef ORV_RUNTIME_TESTS_ORACLE_H
#define ORV_RUNTIME_TESTS_ORACLE_H

#include "runtime/string/hex.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace pav::testing {

inline std::string fromHex(std::string const& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string toHex(std::string const& bytes) {
    std::string out;
    orv::string::hex::append(out, bytes.data(), bytes.size());
    return out;
}

// Runs the Python source, which defines f(bytes) -> bytes, on every input; one result per input.
inline std::vector<std::string> pythonOracle(std::string const& definition, std::vector<std::string> const& inputs) {
    std::string script = "import sys\n" + definition + "\nfor a in sys.argv[1:]: print(f(bytes.fromhex(a)).hex())\n";
    std::vector<std::string> args{"python3", "-c", script};
    for (auto const& input : inputs) args.push_back(toHex(input));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    // posix_spawn rather than fork: copying a sanitizer-sized address space is slow.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start python3");
    }
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("python3 failed");
    std::vector<std::string> results;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        results.push_back(fromHex(text.substr(start, nl - start)));
    if (results.size() != inputs.size()) throw std::runtime_error("python3 gave a wrong number of results");
    return results;
}

}  // namespace pav::testing

#endif
