// Entry of every UI request: readiness gate, reply context, dispatch by name; every error of one
// request is logged and ends only that request. Each request is one transaction, committed before
// its replies go, unless its row says otherwise (RequestDispatcher::Store). A request the store
// failed (full, failing, busy), though its handler went on, is not done: its replies are dropped
// and its client hears why ("requestError"), unless it tells its own failures (a group text's
// refusal) or by its nature needs no answer (typing). A request carrying a token ("once") is carried
// out once: one that comes again with it (pav writes what it kept again after its end) is dropped.
#ifndef TUQ_CORE_REQUESTMANAGER_H
#define TUQ_CORE_REQUESTMANAGER_H

#include "runtime/io/Clock.h"
#include "wmgroups/core/RequestDispatcher.h"
#include "wmgroups/data/Global.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Batch;
class OnceTokens;
}  // namespace orv::db

namespace tuq::core {

class RequestManager {
public:
    // Where list "global" is read from until the globals manager is part of the service.
    struct Globals {
        std::function<void(std::vector<data::Global>&)> getAllGlobals;
        std::function<bool(std::vector<std::string> const&, std::vector<data::Global>&)> getGlobals;
    };

    // The service is ready when ignoreServiceReady is set or the profile's setup state is "Success".
    // The clock stamps what the requests make.
    RequestManager(Core& core, Profile& profile, bool ignoreServiceReady, orv::io::Clock clock);

    void receive(orv::json::parser::Object const& request, std::string const& from);
    // The batch the requests waiting together share: group texts join it, any other request runs
    // after what joined has committed, in a transaction of its own. None: group texts run alone.
    void setBatch(orv::db::Batch* batch) { m_batch = batch; }

    bool isServiceReady() const;
    RequestDispatcher const& dispatcher() const { return m_dispatcher; }
    orv::io::Clock const& clock() const { return m_clock; }

    Globals m_globals;

private:
    void prv_receive(orv::json::parser::Object const& request, std::string const& from);
    // False when the request carries a token ("once") an earlier coming of it recorded; else the
    // token, if any, is recorded in the request's transaction, with its work.
    bool prv_takeOnce(orv::json::parser::Object const& parameters, std::string const& name);

    Core& m_core;
    Profile& m_profile;
    bool m_ignoreServiceReady;
    orv::io::Clock const m_clock;
    orv::db::Batch* m_batch = nullptr;
    RequestDispatcher m_dispatcher;
    // The tokens of requests carried out once, made at the first such request.
    std::shared_ptr<orv::db::OnceTokens> m_once;
};

}  // namespace tuq::core

#endif
