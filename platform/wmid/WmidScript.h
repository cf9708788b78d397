// Scripting of the identity library stand-in: the outcome of each next request, in order, and the
// descriptor's health. Requests without a scripted outcome stay unanswered.
#ifndef ZEL_PLATFORM_WMID_WMIDSCRIPT_H
#define ZEL_PLATFORM_WMID_WMIDSCRIPT_H

#include <deque>
#include <string>
#include <vector>

namespace zel::wmid {

struct Outcome {
    enum Kind { TokenSecret, TokenOnly, NullToken, Failure, Response, Properties } kind;
    std::string token;                // TokenSecret, TokenOnly
    std::string secret;               // TokenSecret
    int error = 0;                    // Failure
    std::string response;             // Response: the account's PINs as {"device":[{"PIN":...}]}
    std::vector<std::string> values;  // Properties: one value per answered name, in order

    static Outcome tokenSecret(std::string t, std::string s) {
        return make(TokenSecret, std::move(t), std::move(s), 0, "");
    }
    static Outcome tokenOnly(std::string t) { return make(TokenOnly, std::move(t), "", 0, ""); }
    static Outcome nullToken() { return make(NullToken, "", "", 0, ""); }
    static Outcome failure(int error) { return make(Failure, "", "", error, ""); }
    static Outcome answer(std::string text) { return make(Response, "", "", 0, std::move(text)); }
    // Answers a property request with these values, paired with the names asked, in order.
    static Outcome properties(std::vector<std::string> v) {
        Outcome o = make(Properties, "", "", 0, "");
        o.values = std::move(v);
        return o;
    }

private:
    static Outcome make(Kind kind, std::string t, std::string s, int error, std::string text) {
        Outcome o;
        o.kind = kind;
        o.token = std::move(t);
        o.secret = std::move(s);
        o.error = error;
        o.response = std::move(text);
        return o;
    }
};

struct Request {
    std::string kind;      // "token", "attribute", "gui", "properties"
    std::string text;      // the scope, the attribute or the property names joined by ","
    void* user = nullptr;  // what the callbacks get back
};

struct Script {
    bool cannotStart = false;
    int tokenRequestError = 0;
    // The next handle_fd_change reports a failure and the descriptor is gone.
    bool failDescriptor = false;
    std::deque<Outcome> outcomes;
    std::vector<Request> requests;
    std::string logLevel;
    int closes = 0;
};

// The one script of the process; reset() empties it and drops queued answers. The process starts
// with the script that $ZEL_WMID_OUTCOMES gives (see parse). Each program has its own and asks in
// its own order, so each gets a script of its own: scripts/run gives pavcore the promoted-content
// and the channels tokens, then the account's PINs ("token-secret:..;token-secret:..;pins:PIN"),
// and pav its token, then the account's properties ("token-secret:..;properties:ECOID,USER,FIRST,
// LAST"). A new kind of answer is one more Outcome kind and one more item of parse.
Script& script();
void reset();
// Adds to the script the outcomes of a text of items separated by ";", in request order:
//   token-secret:TOKEN:SECRET   token:TOKEN   null-token   failure:CODE (50157 among them)
//   pins:PIN,PIN (the account's PINs as {"device":[{"PIN":...}]})
//   properties:VALUE,VALUE,... (the values of a property request, in order)
// and the settings "cannot-start" and "request-error:CODE". False, and nothing added, when an item
// is not one of these.
bool parse(std::string const& text, Script& script);
// Makes the descriptor readable, as the service's news would.
void wake();

}  // namespace zel::wmid

#endif
