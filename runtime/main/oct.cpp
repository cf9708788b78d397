#include "runtime/main/oct.h"

#include <boost/program_options/errors.hpp>
#include <boost/program_options/value_semantic.hpp>
#include <climits>
#include <ostream>

namespace orv::main {

std::ostream& operator<<(std::ostream& out, oct<unsigned int> const& value) {
    std::ios_base::fmtflags flags = out.flags();
    out << std::oct << std::showbase << value.m_value;
    out.flags(flags);
    return out;
}

void validate(boost::any& target, std::vector<std::string> const& values, oct<unsigned int>*, int) {
    namespace po = boost::program_options;
    po::validators::check_first_occurrence(target);
    std::string const& text = po::validators::get_single_string(values);
    if (text.empty()) throw po::validation_error(po::validation_error::invalid_option_value);
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '7') throw po::validation_error(po::validation_error::invalid_option_value);
        value = value * 8 + unsigned(c - '0');
        if (value > UINT_MAX) throw po::validation_error(po::validation_error::invalid_option_value);
    }
    target = boost::any(oct<unsigned int>(static_cast<unsigned int>(value)));
}

}  // namespace orv::main
