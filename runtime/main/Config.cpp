#include "runtime/main/Config.h"

#include <boost/program_options/parsers.hpp>
#include <boost/program_options/value_semantic.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace po = boost::program_options;

namespace orv::main {

namespace {
po::options_description group(char const* caption) {
    return po::options_description(caption, po::options_description::m_default_line_length,
                                   po::options_description::m_default_line_length / 2);
}

// The file parser trims values, so an octal mode's text would lose trailing blanks before its
// validator sees them; such a value is refused here, as a text that does not parse whole.
void refuseTrailingBlanksInOctals(std::string const& text, po::options_description const& options) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::size_t const equals = line.find('=');
        // A blank before a comment only separates the comment.
        if (equals == std::string::npos || line.find('#') != std::string::npos) continue;
        std::string const value = line.substr(equals + 1);
        if (value.empty() || (value.back() != ' ' && value.back() != '\t')) continue;
        std::string key = line.substr(0, equals);
        key.erase(0, key.find_first_not_of(" \t"));
        key.erase(key.find_last_not_of(" \t") + 1);
        po::option_description const* option = options.find_nothrow(key, false);
        if (option && dynamic_cast<po::typed_value<oct<unsigned int>> const*>(option->semantic().get()))
            throw po::invalid_option_value(value);
    }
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
    std::string content;
    if (file.is_open()) content.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    refuseTrailingBlanksInOctals(content, configFile);
    std::istringstream text(content);
    po::store(po::parse_config_file(text, configFile), *this);
    po::notify(*this);
}

bool Config::has(std::string const& key, int severity) const {
    bool present = count(key) > 0;
    ORV_LOG(severity) << "orv::main::Config: \"" << key << "\" " << (present ? "" : "not ")
                      << "present in configuration";
    return present;
}

}  // namespace orv::main
