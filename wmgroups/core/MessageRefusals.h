// The UI's answer for a group message the service did not keep (no such conversation, a store
// that failed, a batch the store lost): "groupMessageError" with the conversation, the words and
// why, to the client that sent it, whatever the batch's commit does, so that the user can send it
// again.
#ifndef TUQ_CORE_MESSAGEREFUSALS_H
#define TUQ_CORE_MESSAGEREFUSALS_H

#include "wmgroups/core/RequestContext.h"

#include <string>

namespace tuq::core {

class Core;

class MessageRefusals {
public:
    static char const* const st_name;
    // The errors: no such conversation, a full disk, any other failure of the store.
    static char const* const st_notFound;
    static char const* const st_storageFull;
    static char const* const st_storageError;

    explicit MessageRefusals(Core& core) : m_core(core) {}

    void refuse(std::string const& uri, std::string const& text, RequestContext const& context, char const* error);
    // Why, from the store's last failure.
    void refuseFailed(std::string const& uri, std::string const& text, RequestContext const& context);
    // The message is stored in the batch's transaction: should the batch lose it, the UI hears so.
    void refuseIfLost(std::string const& uri, std::string const& text, RequestContext const& context);

private:
    static char const* prv_storageError(int resultCode);

    Core& m_core;
};

}  // namespace tuq::core

#endif
