// Test helper: the e-mail service's side of its object, played by the test on a real zeld.
#ifndef PAV_TESTS_EMAILSERVICESCRIPT_H
#define PAV_TESTS_EMAILSERVICESCRIPT_H

#include "runtime/json/escape.h"
#include "testing/ScriptedService.h"

#include <cstdint>
#include <string>

namespace pav::test {

inline char const* const emailPath = "/pps/services/pim/pav/email";

class EmailService : public pav::testing::ScriptedService {
public:
    explicit EmailService(orv::io::AsyncLoop& loop) : ScriptedService(loop, emailPath) {}

    bool hello() { return post("Hello", R"({"version":1,"name":"email"})"); }
    bool inbound(std::string const& type, std::string const& from, std::string const& content,
                 std::uint32_t accountId = 3, std::string const& subject = "Subject") {
        std::string dat = "{\"type\":";
        quoted(dat, type);
        dat += ",\"from\":";
        quoted(dat, from);
        dat += ",\"accountId\":" + std::to_string(accountId) + ",\"subject\":";
        quoted(dat, subject);
        dat += ",\"body\":[{\"contentType\":\"text/plain\",\"content\":";
        quoted(dat, content);
        dat += "}]}";
        return post("InboundEmail", dat);
    }

private:
    static void quoted(std::string& out, std::string const& text) {
        out += '"';
        orv::json::escape(out, text);
        out += '"';
    }
};

}  // namespace pav::test

#endif
