// What a log line says of a request a client sent: its name and its size as compact JSON, never
// its content, which holds what users typed, answers and tokens, and may be tens of kilobytes.
#ifndef ORV_JSON_REQUESTSUMMARY_H
#define ORV_JSON_REQUESTSUMMARY_H

#include <cstddef>
#include <iosfwd>
#include <string>

namespace orv::json {

namespace parser {
class Object;
class Value;
}  // namespace parser

class RequestSummary {
public:
    RequestSummary(std::string name, parser::Value const& value);
    RequestSummary(std::string name, parser::Object const& value);
    // A whole message, {name: value}: named by its first member.
    explicit RequestSummary(parser::Object const& message);

    std::string const& name() const { return m_name; }
    std::size_t size() const { return m_size; }

private:
    std::string m_name;
    std::size_t m_size;
};

// request="name" size=N; a name longer than 64 characters is cut.
std::ostream& operator<<(std::ostream& out, RequestSummary const& summary);

// A name the client gave (a request's, a list's) as a log line shows it: its first 64 characters,
// "..." after a longer one, as it is as much the client's text as the rest.
std::string shownName(std::string const& name);

}  // namespace orv::json

#endif
