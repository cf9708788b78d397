#include "runtime/json/RequestSummary.h"

#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"

#include <ostream>
#include <utility>

namespace orv::json {

namespace {

template <typename Json>
std::size_t writtenSize(Json const& value) {
    std::string text;
    value.write(text);
    return text.size();
}

}  // namespace

RequestSummary::RequestSummary(std::string name, parser::Value const& value)
    : m_name(std::move(name)), m_size(writtenSize(value)) {}

RequestSummary::RequestSummary(std::string name, parser::Object const& value)
    : m_name(std::move(name)), m_size(writtenSize(value)) {}

RequestSummary::RequestSummary(parser::Object const& message)
    : m_name(message.empty() ? std::string() : message.begin()->key), m_size(writtenSize(message)) {}

std::string shownName(std::string const& name) {
    std::size_t const shown = 64;
    return name.size() > shown ? name.substr(0, shown) + "..." : name;
}

std::ostream& operator<<(std::ostream& out, RequestSummary const& summary) {
    return out << "request=\"" << shownName(summary.name()) << "\" size=" << summary.size();
}

}  // namespace orv::json
