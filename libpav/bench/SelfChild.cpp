#include "SelfChild.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace selfChild {

bool run(std::vector<std::string> args, std::string* out, int* status,
         std::function<void(std::string const&)> const& onRead) {
    *status = -1;
    char self[4096];
    ssize_t const length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return false;
    self[length] = '\0';
    args.insert(args.begin(), self);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    pid_t pid = -1;
    int const spawned = ::posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        out->append(buffer, size_t(n));
        if (onRead) onRead(*out);
    }
    ::close(pipe[0]);
    if (spawned != 0 || ::waitpid(pid, status, 0) != pid) return false;
    return WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

}  // namespace selfChild
