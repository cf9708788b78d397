// A phone's sandbox as the phone kit makes it (testing/phone/Sandbox.h), for phones run by hand
// (scripts/run):
//   phonesandbox [OPTION VALUE...] [--address-book] SANDBOX
// lays the phone out in SANDBOX and prints, as bash array assignments, the variables each of its
// programs starts with: zeld_variables=(...), service_variables=(...) and ui_variables=(...).
// The options are the sandbox's (Sandbox::Options): --pin, --email-link, --email-address (or
// --email-of PIN, the address of the phone of that PIN), --runtime, --server, --server-certificate, --cloud-authority,
// --web-services PORT,
// --push-folder, --country, --model, --identity, --checkout and --translations.
//   phonesandbox --publish
// publishes what the phone's platform publishes besides zeld's own on the zeld of
// $ZEL_RUNTIME_DIR (Sandbox::platformObjects).
#include "platform/pps/client.h"
#include "testing/phone/Sandbox.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

using pav::testing::phone::Sandbox;

struct Flag {
    char const* name;
    std::string Sandbox::Options::*text;
};
Flag const st_flags[] = {
    {"--pin", &Sandbox::Options::pin},
    {"--email-link", &Sandbox::Options::emailLink},
    {"--email-address", &Sandbox::Options::emailAddress},
    {"--runtime", &Sandbox::Options::runtime},
    {"--server", &Sandbox::Options::server},
    {"--server-certificate", &Sandbox::Options::serverCertificate},
    {"--cloud-authority", &Sandbox::Options::cloudAuthority},
    {"--web-authority", &Sandbox::Options::webAuthority},
    {"--push-folder", &Sandbox::Options::pushFolder},
    {"--country", &Sandbox::Options::country},
    {"--model", &Sandbox::Options::model},
    {"--identity", &Sandbox::Options::identity},
    {"--checkout", &Sandbox::Options::checkout},
    {"--translations", &Sandbox::Options::translations},
};

bool parse(std::vector<std::string> const& args, Sandbox::Options& options, std::string& top) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string const& arg = args[i];
        if (arg == "--address-book") {
            options.addressBook = true;
            continue;
        }
        bool const valued = i + 1 < args.size();
        // The e-mail account of the phone of that PIN (a phone of its user's).
        if (arg == "--email-of" && valued) {
            options.emailAddress = Sandbox::emailAddressOf(args[++i]);
            continue;
        }
        if (arg == "--web-services" && valued) {
            std::string const port = args[++i];
            if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
                return false;
            options.webServices = std::stoi(port);
            continue;
        }
        bool known = false;
        for (Flag const& flag : st_flags)
            if (arg == flag.name && valued) {
                options.*flag.text = args[++i];
                known = true;
            }
        if (known) continue;
        if (!top.empty() || arg.empty() || arg[0] == '-') return false;
        top = arg;
    }
    return !top.empty() && !options.pin.empty();
}

// The text as one word of bash, in single quotes.
std::string quoted(std::string const& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

void print(char const* name, std::vector<std::string> const& variables) {
    std::cout << name << "=(";
    for (std::size_t i = 0; i < variables.size(); ++i) std::cout << (i ? " " : "") << quoted(variables[i]);
    std::cout << ")\n";
}

int publish() {
    std::string const folder = zel::runtimeDir();
    for (auto const& [path, frame] : Sandbox::platformObjects()) {
        int const fd = zel::pps::openIn(folder, path.c_str(), O_WRONLY | O_CREAT, 0644);
        bool const written =
            fd >= 0 && ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
        if (fd >= 0) ::close(fd);
        if (!written) {
            std::cerr << "phonesandbox: can't write " << path << " through the zeld of " << folder << std::endl;
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> const args(argv + 1, argv + argc);
    if (args == std::vector<std::string>{"--publish"}) return publish();
    Sandbox::Options options;
    std::string top;
    if (!parse(args, options, top)) {
        std::cerr
            << "usage: phonesandbox [--pin PIN] [--email-link FOLDER] [--email-address ADDRESS | --email-of PIN]\n"
               "         [--runtime FOLDER] [--server SOCKET] [--server-certificate FILE] [--cloud-authority FOLDER]\n"
               "         [--web-services PORT] [--web-authority FOLDER] [--push-folder FOLDER] [--country CC]\n"
               "         [--model NAME] [--identity NAME] [--address-book] [--checkout DIR] [--translations DIR] "
               "SANDBOX\n"
               "       phonesandbox --publish"
            << std::endl;
        return 2;
    }
    try {
        Sandbox sandbox(top, options);
        sandbox.layOut();
        print("zeld_variables", sandbox.zeldVariables());
        print("service_variables", sandbox.serviceVariables());
        print("ui_variables", sandbox.uiVariables());
    } catch (std::exception const& e) {
        std::cerr << "phonesandbox: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
