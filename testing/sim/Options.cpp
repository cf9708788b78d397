#include "testing/sim/Options.h"

#include "testing/sim/Plant.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace pav::testing::sim {

char const* const usage =
    "usage: pavsim --phones N --messages M [--groups G] [--rate R] [--kill K] [--seed S] [--timeout SECONDS]\n"
    "              [--profile SECONDS] [--plant FAULT]\n"
    "  N phones (2 at least), each a zeld with pavcore (and wmgroups when G > 0), send M texts between\n"
    "  random contacts (and group texts in G groups of 3 to 10 members) at R per second; K services\n"
    "  that carry texts are killed and started again meanwhile (group members' wmgroups, senders' and\n"
    "  receivers' pavcore, a pavcore just given a text). S fixes texts, senders and kills. perf samples\n"
    "  SECONDS of the messaging (10 by default, 0 for none) for the hottest functions. FAULT (for the\n"
    "  tests: lost, doubled, reordered, misplaced, keys, sending, unsent or unreadable) is planted in\n"
    "  the stores before they are read. Exit status 1 when a text is lost, doubled, out of order, at\n"
    "  the wrong phone, not in its sender's store, not Delivered or left unsent at its sender, a key\n"
    "  exchange failed, two contacts' keys differ or a store can't be read.";

namespace {

std::uint64_t number(std::string const& name, std::string const& text, std::uint64_t most) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument(name + " takes a whole number, not \"" + text + "\"");
    errno = 0;
    unsigned long long const value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || value > most) throw std::invalid_argument(name + " is at most " + std::to_string(most));
    return value;
}

}  // namespace

Options parseOptions(std::vector<std::string> const& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string const& name = args[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            return options;
        }
        if (i + 1 >= args.size()) throw std::invalid_argument(name + " needs a value\n" + usage);
        std::string const& value = args[++i];
        if (name == "--phones")
            options.phones = unsigned(number(name, value, 1000));
        else if (name == "--messages")
            options.messages = unsigned(number(name, value, 10000000));
        else if (name == "--groups")
            options.groups = unsigned(number(name, value, 1000));
        else if (name == "--kill")
            options.kills = unsigned(number(name, value, 100000));
        else if (name == "--seed")
            options.seed = number(name, value, UINT64_MAX);
        else if (name == "--timeout")
            options.timeoutSeconds = unsigned(number(name, value, 864000));
        else if (name == "--plant") {
            bool const known = std::any_of(faultNames().begin(), faultNames().end(),
                                           [&value](auto const& fault) { return value == fault.second; });
            if (!known)
                throw std::invalid_argument("--plant takes a fault of the list, not \"" + value + "\"\n" + usage);
            options.plant = value;
        } else if (name == "--profile") {
            options.profileSeconds = double(number(name, value, 3600));
        } else if (name == "--rate") {
            char* end = nullptr;
            options.rate = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(options.rate > 0) || options.rate > 100000)
                throw std::invalid_argument("--rate takes a number of messages per second above 0");
        } else
            throw std::invalid_argument("unknown option " + name + "\n" + usage);
    }
    if (options.phones < 2) throw std::invalid_argument("--phones is 2 at least");
    if (options.groups > 0 && options.phones < 3) throw std::invalid_argument("groups need 3 phones at least");
    return options;
}

}  // namespace pav::testing::sim
