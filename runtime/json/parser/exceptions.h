// Errors of the JSON parser and of access to a parsed tree.
#ifndef ORV_JSON_PARSER_EXCEPTIONS_H
#define ORV_JSON_PARSER_EXCEPTIONS_H

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orv::json::parser {

// "at position N: " + up to 32 characters before the error + the marked character + up to 31 after.
std::string positionReport(std::string_view input, std::size_t offset);
// The message without a quoted token of the input, + " at position N of M bytes".
std::string briefReport(std::string const& message, std::string_view input, std::size_t offset);
// "orv::json::parser::" + kind + ": " + description + " " + "at " + path (or "at root").
std::string accessText(std::string const& kind, std::string const& description, std::string const& path);

struct exception : virtual std::runtime_error {
    exception() : std::runtime_error("orv::json::parser::exception") {}
    explicit exception(std::string const& text) : std::runtime_error(text) {}
};

struct invalid_json : virtual exception {
    invalid_json(std::string const& message, std::string_view input, std::size_t offset)
        : std::runtime_error("orv::json::parser::invalid_json: " + message + " " + positionReport(input, offset)),
          m_brief("orv::json::parser::invalid_json: " + briefReport(message, input, offset)) {}
    // The error, its position and the input's size, without the input's text.
    std::string const& brief() const { return m_brief; }

private:
    std::string m_brief;
};

// What a log line may say of an error in a client's text: a parse error's brief, else what().
std::string loggable(exception const& error);

struct access_exception : virtual exception {
    explicit access_exception(std::string const& path)
        : std::runtime_error(accessText("access_exception", "", path)), m_path(path) {}
    std::string const& path() const { return m_path; }

protected:
    access_exception(std::string const& path, int) : std::runtime_error(""), m_path(path) {}

private:
    std::string m_path;
};

struct wrong_type : virtual access_exception {
    wrong_type(std::string const& description, std::string const& path)
        : std::runtime_error(accessText("wrong_type", description, path)), access_exception(path, 0) {}
};

struct null_value : virtual access_exception {
    explicit null_value(std::string const& path)
        : std::runtime_error(accessText("null_value", "", path)), access_exception(path, 0) {}
};

struct invalid_path : virtual access_exception {
    invalid_path() : std::runtime_error("orv::json::parser::invalid_path"), access_exception("", 0) {}
    explicit invalid_path(std::string const& path)
        : std::runtime_error(accessText("invalid_path", "", path)), access_exception(path, 0) {}

protected:
    invalid_path(std::string const& path, int) : std::runtime_error(""), access_exception(path, 0) {}
};

struct no_such_key : virtual invalid_path {
    no_such_key(std::string const& key, std::string const& objectPath)
        : std::runtime_error(accessText("no_such_key", "", keyPath(key, objectPath))),
          access_exception(keyPath(key, objectPath), 0),
          invalid_path(keyPath(key, objectPath), 0) {}
    static std::string keyPath(std::string const& key, std::string const& objectPath) {
        return objectPath + "[\"" + key + "\"]";
    }
};

struct no_such_index : virtual invalid_path {
    no_such_index(std::size_t index, std::string const& arrayPath)
        : std::runtime_error(accessText("no_such_index", "", indexPath(index, arrayPath))),
          access_exception(indexPath(index, arrayPath), 0),
          invalid_path(indexPath(index, arrayPath), 0) {}
    static std::string indexPath(std::size_t index, std::string const& arrayPath) {
        return arrayPath + "[" + std::to_string(index) + "]";
    }
};

}  // namespace orv::json::parser

#endif
