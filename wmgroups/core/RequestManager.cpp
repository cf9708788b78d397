#include "wmgroups/core/RequestManager.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/db/OnceTokens.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/RequestSummary.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/utils/str.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace tuq::core {

namespace {
char const st_tag[] = "TUQ::core::RequestManager";
// The requests that tell their own failures (a group text is refused with its words) or by their
// nature need no answer (typing).
char const* const st_ownAnswers[] = {"groupMessageSend", "groupConversationTypingStarted"};
}  // namespace

RequestManager::RequestManager(Core& core, Profile& profile, bool ignoreServiceReady, orv::io::Clock clock)
    : m_core(core),
      m_profile(profile),
      m_ignoreServiceReady(ignoreServiceReady),
      m_clock(std::move(clock)),
      m_dispatcher(core, profile, *this) {}

bool RequestManager::isServiceReady() const { return m_ignoreServiceReady || m_profile.isSetupSuccess(); }

void RequestManager::receive(orv::json::parser::Object const& request, std::string const& from) {
    std::string const name = request.empty() ? std::string() : request.begin()->key;
    bool const answers =
        !name.empty() && std::find(std::begin(st_ownAnswers), std::end(st_ownAnswers), name) == std::end(st_ownAnswers);
    RequestDispatcher::Store const kind = m_dispatcher.storeOf(name);
    // What waited in the batch commits first: its failure is none of this request's.
    if (m_batch) {
        if (kind == RequestDispatcher::Store::Batch)
            m_batch->join();
        else
            m_batch->cut();
    }
    orv::db::Database& store = m_core.getDatabaseManager().database();
    ResponseManager& responses = m_core.getResponseManager();
    std::uint64_t const failures = store.storeFailures();
    if (answers) responses.hold();
    // The request's own transaction is a batch of its one input (the service's batch, or one of its
    // own without it): its handlers' transactions are savepoints in it, what it sends waits for its
    // commit, and the commit comes before its replies.
    std::unique_ptr<orv::db::Batch> ownBatch;
    orv::db::Batch* transaction = nullptr;
    if (kind == RequestDispatcher::Store::OwnTransaction) {
        transaction = m_batch ? m_batch : store.batch();
        if (!transaction) {
            ownBatch = std::make_unique<orv::db::Batch>(store, m_clock);
            transaction = ownBatch.get();
        }
        transaction->join();
    }
    // No error of one request may reach the loop: it would stop the service for every client.
    try {
        prv_receive(request, from);
    } catch (orv::json::parser::exception const& error) {
        ORV_LOG(2) << st_tag << "::receive: Error parsing JSON message: " << orv::json::parser::loggable(error);
    } catch (orv::db::db_error const& error) {
        ORV_LOG(2) << st_tag << "::receive: Database error: " << error.what();
    } catch (std::exception const& error) {
        ORV_LOG(2) << st_tag << "::receive: Error handling request: " << error.what();
    }
    if (transaction) transaction->cut();
    if (!answers) return;
    if (store.storeFailures() == failures) {
        responses.release();
        return;
    }
    responses.drop();
    std::string cookie;
    auto const& value = *request.begin()->value;
    try {
        if (value.isObject()) cookie = HandleRequest::optionalText(value.asObject(), utils::str::cookie).value_or("");
    } catch (orv::json::parser::exception const&) {
        // A cookie that is no text is not echoed.
    }
    ORV_LOG(2) << st_tag << "::receive: The store failed <" << orv::json::shownName(name) << ">; its client is told";
    responses.sendRequestError(name, ResponseManager::storageError(store.lastStoreFailure()), cookie, from);
}

void RequestManager::prv_receive(orv::json::parser::Object const& request, std::string const& from) {
    if (request.empty()) {
        ORV_LOG(2) << st_tag << "::receive: empty JSON message";
        return;
    }
    auto const& member = *request.begin();
    std::string const& name = member.key;
    orv::json::parser::Object const& parameters = member.value->asObject();
    std::string const type = HandleRequest::optionalText(parameters, utils::str::type).value_or(std::string());
    // Only list requests of "global" pass by their type: other requests naming it do not.
    bool const alwaysServed = name == "requestListAll" || (type == "global" && name.compare(0, 11, "requestList") == 0);
    if (!alwaysServed && !isServiceReady()) {
        ORV_LOG(3) << st_tag << "::receive: Service is not yet ready to accept messages";
        return;
    }
    // A request pav wrote again after its own end, which reached the service before: done.
    if (!prv_takeOnce(parameters, name)) return;
    RequestContext context;
    context.from = from;
    context.cookie = HandleRequest::optionalText(parameters, utils::str::cookie).value_or(std::string());
    std::string const shown = orv::json::shownName(name);
    ORV_LOG(5) << st_tag << " <" << shown << "> from " << from;
    if (m_dispatcher.dispatch(context, name, parameters))
        ORV_LOG(5) << st_tag << " </" << shown << ">";
    else
        ORV_LOG(3) << st_tag << " </" << shown << "> failed";
}

bool RequestManager::prv_takeOnce(orv::json::parser::Object const& parameters, std::string const& name) {
    boost::optional<std::string> const once = HandleRequest::optionalText(parameters, "once");
    if (!once) return true;
    if (!m_once) m_once = std::make_shared<orv::db::OnceTokens>(m_core.getDatabaseManager().database(), m_clock);
    if (m_once->take(*once)) return true;
    ORV_LOG(5) << st_tag << ": <" << orv::json::shownName(name) << "> once=\"" << *once
               << "\" was carried out when it came before; not again";
    return false;
}

}  // namespace tuq::core
