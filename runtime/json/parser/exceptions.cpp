#include "runtime/json/parser/exceptions.h"

namespace orv::json::parser {

std::string positionReport(std::string_view input, std::size_t offset) {
    if (offset > input.size()) offset = input.size();
    std::string out = "at position " + std::to_string(offset) + ": ";
    std::size_t from = offset < 33 ? 0 : offset - 32;
    out.append(input.substr(from, offset - from));
    if (offset < input.size()) {
        out += "--HERE-->";
        out += input[offset];
        out += "<--HERE--";
        out.append(input.substr(offset + 1, 31));
    } else {
        out += "<--HERE--";
    }
    return out;
}

std::string briefReport(std::string const& message, std::string_view input, std::size_t offset) {
    if (offset > input.size()) offset = input.size();
    // "illegal scalar value \"token\"" names what the input held.
    std::string const kind = message.substr(0, message.find(" \""));
    return kind + " at position " + std::to_string(offset) + " of " + std::to_string(input.size()) + " bytes";
}

std::string loggable(exception const& error) {
    if (auto const* parse = dynamic_cast<invalid_json const*>(&error)) return parse->brief();
    return error.what();
}

std::string accessText(std::string const& kind, std::string const& description, std::string const& path) {
    std::string out = "orv::json::parser::" + kind + ": ";
    if (!description.empty()) out += description + " ";
    out += path.empty() ? "at root" : "at " + path;
    return out;
}

}  // namespace orv::json::parser
