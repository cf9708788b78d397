#include "wmgroups/core/MessageRefusals.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/utils/str.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::MessageRefusals";

class Refusal : public ResponseManager::CustomJsonEmitter {
public:
    Refusal(std::string const& uri, std::string const& text, char const* error)
        : m_uri(uri), m_text(text), m_error(error) {}
    void write(orv::json::Object& body) const override {
        body.addString(utils::str::conversationMessagesUri, m_uri);
        body.addString(utils::str::message, m_text);
        body.addString("error", m_error);
    }

private:
    std::string const& m_uri;
    std::string const& m_text;
    char const* m_error;
};

}  // namespace

char const* const MessageRefusals::st_name = "groupMessageError";
char const* const MessageRefusals::st_notFound = "NotFound";
char const* const MessageRefusals::st_storageFull = "StorageFull";
char const* const MessageRefusals::st_storageError = "StorageError";

char const* MessageRefusals::prv_storageError(int resultCode) {
    return orv::db::isFull(resultCode) ? st_storageFull : st_storageError;
}

void MessageRefusals::refuse(std::string const& uri, std::string const& text, RequestContext const& context,
                             char const* error) {
    ORV_LOG(4) << st_tag << ": Telling the UI that a group message to " << uri << " was not sent: " << error;
    auto const send = [this, uri, text, context, error] {
        m_core.getResponseManager().sendMessage(st_name, Refusal(uri, text, error), context.cookie, context.from);
    };
    // Not held for the batch's commit, which may be the very failure told.
    orv::db::Batch* const batch = m_core.getDatabaseManager().database().batch();
    if (batch && batch->holding())
        batch->afterCommit(send, send);
    else
        send();
}

void MessageRefusals::refuseFailed(std::string const& uri, std::string const& text, RequestContext const& context) {
    refuse(uri, text, context, prv_storageError(m_core.getDatabaseManager().database().lastFailure()));
}

void MessageRefusals::refuseIfLost(std::string const& uri, std::string const& text, RequestContext const& context) {
    orv::db::Batch* const batch = m_core.getDatabaseManager().database().batch();
    if (!batch || !batch->holding()) return;
    batch->afterCommit(
        {}, [this, uri, text, context, batch] { refuse(uri, text, context, prv_storageError(batch->lossCode())); });
}

}  // namespace tuq::core
