// wmgroups, the groups service: names its thread, picks its configuration file, declares its keys
// and runs the program frame with its root component. It keeps its working directory.
#include "runtime/main/Main.h"
#include "wmgroups/main/Main.h"
#include "wmgroups/main/options.h"

#include <pthread.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    orv::main::Main frame(argc, argv, "wmgroups", 10008, 2);
    pthread_setname_np(pthread_self(), "main_loop");
    if (char const* home = std::getenv("HOME")) frame.m_configFile = std::string(home) + "/../app/native/wmgroups.cfg";
    tuq::main::declareOptions(frame.m_configFileOptions);
    return frame.run<tuq::main::Main>();
}
