#include "platform/wmid/wmid.h"
#include "platform/wmid/WmidScript.h"

#include <sys/eventfd.h>
#include <unistd.h>
#include <cstdlib>
#include <functional>
#include <iostream>

namespace zel::wmid {

namespace {

int g_fd = -1;
// Answers wait here until the descriptor is handled, as the service's replies would.
std::deque<std::function<void()>> g_due;

void queue(std::function<void()> answer) {
    g_due.push_back(std::move(answer));
    if (g_fd >= 0) {
        std::uint64_t one = 1;
        (void)!::write(g_fd, &one, sizeof one);
    }
}

}  // namespace

namespace {

std::vector<std::string> split(std::string const& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

bool number(std::string const& text, int& value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("-0123456789") != std::string::npos) return false;
    value = std::atoi(text.c_str());
    return true;
}

}  // namespace

bool parse(std::string const& text, Script& script) {
    Script parsed = script;
    for (std::string const& item : split(text, ';')) {
        std::vector<std::string> const fields = split(item, ':');
        std::string const& kind = fields[0];
        int code = 0;
        if (item.empty()) continue;
        if (kind == "token-secret" && fields.size() == 3)
            parsed.outcomes.push_back(Outcome::tokenSecret(fields[1], fields[2]));
        else if (kind == "token" && fields.size() == 2)
            parsed.outcomes.push_back(Outcome::tokenOnly(fields[1]));
        else if (kind == "null-token" && fields.size() == 1)
            parsed.outcomes.push_back(Outcome::nullToken());
        else if (kind == "failure" && fields.size() == 2 && number(fields[1], code))
            parsed.outcomes.push_back(Outcome::failure(code));
        else if (kind == "properties" && fields.size() == 2)
            parsed.outcomes.push_back(Outcome::properties(split(fields[1], ',')));
        else if (kind == "request-error" && fields.size() == 2 && number(fields[1], code))
            parsed.tokenRequestError = code;
        else if (kind == "cannot-start" && fields.size() == 1)
            parsed.cannotStart = true;
        else if (kind == "pins" && fields.size() == 2) {
            std::string response = "{\"device\":[";
            for (std::string const& pin : split(fields[1], ',')) {
                // PINs are hexadecimal digits: nothing to escape.
                if (pin.empty() || pin.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
                response += std::string(response.back() == '[' ? "" : ",") + "{\"PIN\":\"" + pin + "\"}";
            }
            parsed.outcomes.push_back(Outcome::answer(response + "]}"));
        } else
            return false;
    }
    script = std::move(parsed);
    return true;
}

Script& script() {
    static Script s = [] {
        Script initial;
        if (char const* text = std::getenv("ZEL_WMID_OUTCOMES"); text && !parse(text, initial))
            std::cerr << "libwmid: ignoring ZEL_WMID_OUTCOMES, which does not parse: " << text << "\n";
        return initial;
    }();
    return s;
}

void reset() {
    script() = Script{};
    g_due.clear();
}

void wake() {
    if (g_fd < 0) return;
    std::uint64_t one = 1;
    (void)!::write(g_fd, &one, sizeof one);
}

}  // namespace zel::wmid

using namespace zel::wmid;

extern "C" {

int wmid_profile_get_fd(void) {
    if (script().cannotStart) return -1;
    if (g_fd < 0) g_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (!g_due.empty()) {
        std::uint64_t one = 1;
        (void)!::write(g_fd, &one, sizeof one);
    }
    return g_fd;
}

int wmid_profile_handle_fd_change(void) {
    if (g_fd >= 0) {
        std::uint64_t count;
        (void)!::read(g_fd, &count, sizeof count);
    }
    if (script().failDescriptor) {
        script().failDescriptor = false;
        if (g_fd >= 0) ::close(g_fd);
        g_fd = -1;
        g_due.clear();
        return 5;
    }
    while (!g_due.empty()) {
        auto answer = std::move(g_due.front());
        g_due.pop_front();
        answer();
    }
    return 0;
}

int wmid_profile_close_fd(void) {
    ++script().closes;
    if (g_fd < 0) return 1;
    ::close(g_fd);
    g_fd = -1;
    g_due.clear();
    return 0;
}

int wmid_profile_set_option(int option, char const* value) {
    if (option == WMID_OPTION_LOG_LEVEL && value) script().logLevel = value;
    return 0;
}

int wmid_profile_set_gui_allowed(int, wmid_success_cb success, wmid_failure_cb, void* user) {
    script().requests.push_back({"gui", "", user});
    queue([success, user] {
        if (success) success(user);
    });
    return 0;
}

int wmid_profile_get_token(char const*, char const* scope, wmid_token_cb success, wmid_failure_cb failure, void* user) {
    script().requests.push_back({"token", scope ? scope : "", user});
    if (script().tokenRequestError) return script().tokenRequestError;
    if (script().outcomes.empty()) return 0;
    Outcome outcome = script().outcomes.front();
    script().outcomes.pop_front();
    queue([outcome, success, failure, user] {
        switch (outcome.kind) {
        case Outcome::TokenSecret: {
            // A parameter without value first: the caller must pass over it.
            wmid_token_param_t params[] = {{"TOKEN_SECRET", nullptr},
                                           {"expiry", "3600"},
                                           {"TOKEN_SECRET", outcome.secret.c_str()},
                                           {"TOKEN_SECRET", "second"}};
            success(outcome.token.c_str(), 4, params, user);
            break;
        }
        case Outcome::TokenOnly: {
            wmid_token_param_t params[] = {{"expiry", "3600"}};
            success(outcome.token.c_str(), 1, params, user);
            break;
        }
        case Outcome::NullToken: success(nullptr, 0, nullptr, user); break;
        default: failure(outcome.error, user); break;
        }
    });
    return 0;
}

int wmid_profile_get_user_attribute_property(char const* attribute, wmid_response_cb success, wmid_failure_cb failure,
                                             void* user) {
    script().requests.push_back({"attribute", attribute ? attribute : "", user});
    if (script().outcomes.empty()) return 0;
    Outcome outcome = script().outcomes.front();
    script().outcomes.pop_front();
    queue([outcome, success, failure, user] {
        if (outcome.kind == Outcome::Response)
            success(outcome.response.c_str(), user);
        else
            failure(outcome.error, user);
    });
    return 0;
}

int wmid_profile_get_user_properties(int count, char const* const* names, wmid_properties_cb success,
                                     wmid_failure_cb failure, void* user) {
    std::vector<std::string> asked;
    std::string joined;
    for (int i = 0; i < count; ++i) {
        asked.emplace_back(names && names[i] ? names[i] : "");
        joined += (i ? "," : "") + asked.back();
    }
    script().requests.push_back({"properties", joined, user});
    if (script().outcomes.empty()) return 0;
    Outcome outcome = script().outcomes.front();
    script().outcomes.pop_front();
    queue([outcome, asked, success, failure, user] {
        if (outcome.kind != Outcome::Properties) {
            failure(outcome.error, user);
            return;
        }
        std::vector<wmid_token_param_t> pairs;
        for (std::size_t i = 0; i < outcome.values.size(); ++i)
            pairs.push_back({i < asked.size() ? asked[i].c_str() : "", outcome.values[i].c_str()});
        success(int(pairs.size()), pairs.data(), user);
    });
    return 0;
}

}  // extern "C"
