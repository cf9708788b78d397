// The parsed command line and configuration file of a service, with logged lookups.
#ifndef ORV_MAIN_CONFIG_H
#define ORV_MAIN_CONFIG_H

#include "runtime/log/SlogHelper.h"
#include "runtime/main/exceptions.h"
#include "runtime/main/oct.h"

#include <boost/optional.hpp>
#include <boost/program_options/options_description.hpp>
#include <boost/program_options/variables_map.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace orv::main {

namespace detail {
template <typename T>
void printValue(std::ostream& out, T const& value) {
    out << value;
}
template <typename T>
void printValue(std::ostream& out, std::vector<T> const& values) {
    out << "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out << ", ";
        out << values[i];
    }
    out << "]";
}
}  // namespace detail

class Config : public boost::program_options::variables_map {
public:
    // Parses the command line, then the configuration file it names (or the default one).
    Config(int argc, char** argv, boost::program_options::options_description const& commandLineOptions,
           boost::program_options::options_description const& configFileOptions, std::string const& defaultConfigFile);

    bool has(std::string const& key, int severity) const;

    template <typename T>
    boost::optional<T> getOptional(std::string const& key, int severity) const {
        auto found = find(key);
        if (found == end() || found->second.empty()) {
            ORV_LOG(severity) << "orv::main::Config: \"" << key << "\" has no value";
            return boost::none;
        }
        T const& value = found->second.as<T>();
        if (orv::log::detail::enabled(severity)) {
            orv::log::detail::SlogHelper record(severity);
            record.stream() << "orv::main::Config: \"" << key << "\": ";
            detail::printValue(record.stream(), value);
        }
        return value;
    }

    template <typename T>
    T get(std::string const& key, int severity) const {
        boost::optional<T> value = getOptional<T>(key, severity);
        if (!value) throw not_found(key);
        return *value;
    }
};

}  // namespace orv::main

#endif
