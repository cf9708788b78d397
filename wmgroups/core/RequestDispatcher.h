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

    RequestDispatcher(Core& core, Profile& profile, RequestManager& manager);

    // False for a name outside the table or a handler that reports failure.
    bool dispatch(RequestContext const& context, std::string const& name, orv::json::parser::Object const& parameters);

    Table const& table() const { return m_table; }

private:
    Core& m_core;
    Profile& m_profile;
    RequestManager& m_manager;
    Table m_table;
};

}  // namespace tuq::core

#endif
