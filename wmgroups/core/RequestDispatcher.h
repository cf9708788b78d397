// The table from UI request name to handler, filled once.
#ifndef TUQ_CORE_REQUESTDISPATCHER_H
#define TUQ_CORE_REQUESTDISPATCHER_H

#include "wmgroups/core/HandleRequest.h"

#include <map>
#include <string>

namespace tuq::core {

class RequestDispatcher {
public:
    using Handler = bool (HandleRequest::*)();
    using Table = std::map<std::string, Handler>;
    // How a request meets the store. In one transaction of its own: its writes commit together, its
    // replies and datagrams after them. In the batch of the inputs waiting with it (group texts).
    // Alone, each write its own commit: the request hands what it writes to a road that does not
    // wait for a commit (the server's, through the core; the invitations' and keys' queue; the
    // picture cloud), which must not hear of work that a stop before the commit would lose.
    enum class Store { OwnTransaction, Batch, Alone };

    RequestDispatcher(Core& core, Profile& profile, RequestManager& manager);

    // False for a name outside the table or a handler that reports failure.
    bool dispatch(RequestContext const& context, std::string const& name, orv::json::parser::Object const& parameters);

    Table const& table() const { return m_table; }
    Store storeOf(std::string const& name) const;

private:
    Core& m_core;
    Profile& m_profile;
    RequestManager& m_manager;
    Table m_table;
    std::map<std::string, Store> m_stores;
};

}  // namespace tuq::core

#endif
