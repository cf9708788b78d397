#include "runtime/main/Config.h"

#include <boost/program_options/parsers.hpp>
#include <boost/program_options/value_semantic.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace po = boost::program_options;

namespace orv::main {

namespace {
po::options_description group(char const* caption) {
    return po::options_description(caption, po::options_description::m_default_line_length,
                                   po::options_description::m_default_line_length / 2);
}
}  // namespace

Config::Config(int argc, char** argv, po::options_description const& commandLineOptions,
               po::options_description const& configFileOptions, std::string const& defaultConfigFile) {
    po::options_description both = group("Command line or Configuration File");
    both.add_options()("logThreshold,g", po::value<int>()->default_value(5),
                       "The threshold that a log message's severity must meet or exceed to be emitted to slog, "
                       "expressed as an slog integer log level.");
    po::options_description fileOnly = group("Configuration File");
    fileOnly.add_options()("scopedTimerLoggingThreshold", po::value<unsigned int>()->default_value(75));
    po::options_description lineOnly = group("Command-line Only Options");
    lineOnly.add_options()("help,h", "Display this message.")(
        "config,c", po::value<std::string>()->default_value(defaultConfigFile),
        "The full path name of program's config file.");

    po::options_description commandLine;
    commandLine.add(lineOnly).add(both).add(commandLineOptions);
    po::options_description configFile;
    configFile.add(fileOnly).add(both).add(configFileOptions);

    po::store(po::parse_command_line(argc, argv, commandLine), *this);

    if (has("help", 6)) {
        std::cout << "The following supplements the \"use\" output for this program.\n\n"
                     "Most configuration is done via the program's config file.  The\n"
                     "default config file documents all of its available parameters.\n\n"
                  << commandLine << "\n";
        return;
    }

    std::string path = (*this)["config"].as<std::string>();
    std::ifstream file;
    if (path.empty()) {
        ORV_LOG(5) << "orv::main::Config: No configuration file specified";
    } else {
        errno = 0;
        file.open(path);
        if (!file)
            ORV_LOG(3) << "orv::main::Config: Config file " << path << " could not be read: " << std::strerror(errno);
    }
    // An unreadable or unnamed file parses as empty, so every default still applies.
    std::istringstream empty;
    std::istream& text = file.is_open() ? static_cast<std::istream&>(file) : empty;
    po::store(po::parse_config_file(text, configFile), *this);
    po::notify(*this);
}

bool Config::has(std::string const& key, int severity) const {
    bool present = count(key) > 0;
    ORV_LOG(severity) << "orv::main::Config: \"" << key << "\" " << (present ? "" : "not ") << "present in configuration";
    return present;
}

}  // namespace orv::main
