// pavcore, the messaging core service: names its thread, moves to its working directory, picks its
// configuration file, declares its keys and runs the program frame with its root component.
#include "pavcore/main/Main.h"
#include "pavcore/main/options.h"
#include "platform/sysroot/sysroot.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/files.h"

#include <pthread.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    orv::main::Main frame(argc, argv, "pavcore", 10008, 0);
    pthread_setname_np(pthread_self(), "main_loop");

    std::string const directory = zel::sysroot::path(orv::os::config::defaultDir);
    ORV_LOG(5) << "[STARTUP] chdir() to " << directory;
    if (::chdir(directory.c_str()) != 0) {
        int const error = errno;
        ORV_LOG(2) << "Can't chdir() to " << directory << ": " << std::strerror(error);
        return -1;
    }
    if (char const* home = std::getenv("HOME")) frame.m_configFile = std::string(home) + "/../app/native/pavcore.cfg";
    pav::main::declareOptions(frame.m_configFileOptions);
    return frame.run<pav::main::Main>();
}
