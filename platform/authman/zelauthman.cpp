// zelauthman set CAPABILITY DNAME PERMISSION: changes the capability table of the zeld of
// $ZEL_RUNTIME_DIR, as the phone's settings would; its watchers are told.
#include "platform/authman/device.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[1], "set") != 0) {
        std::cerr << "usage: zelauthman set CAPABILITY DNAME Allow|Allow_editable|Deny|Prompt\n";
        return 2;
    }
    std::string reason;
    if (zel::authman::set(argv[2], argv[3], argv[4], &reason)) return 0;
    std::cerr << "zelauthman: " << reason << "\n";
    return 1;
}
