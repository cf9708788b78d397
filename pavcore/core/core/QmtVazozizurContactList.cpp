// Contact-list synchronisation with the server: the queue of contact-list requests sent one at a
// time, the server's answers assembled from their parts, its pushed deltas and its acknowledgements.
#include "pavcore/core/core/QmtVazozizur.h"

#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "protocol/orv_im/ContactListUpdateRequest.h"
#include "protocol/orv_im/ContactListUpdateResponse.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";

namespace im = orv::orv_im;
using Row = data::ContactListRequest;
using RowType = data::ContactListRequest::Type;

// What became of a queued row when its message was built.
enum class Built { Message, Dropped, Failed };

std::string joinPins(orv::orv_im::Address const& address) {
    std::string pins;
    for (auto const& pin : address.pins()) pins += (pins.empty() ? "" : ",") + pin.text();
    return pins;
}

im::CategoryType::type categoryType(data::Category const& category) {
    return category.isDefault ? im::CategoryType::Default : im::CategoryType::Work;
}

boost::optional<std::string> nonEmpty(std::string const& text) {
    if (text.empty()) return boost::none;
    return text;
}

// The entries of a server list travel on: a deep copy, as the messages own their entries.
std::unique_ptr<im::Category> copyCategory(im::Category const& category) {
    std::vector<std::unique_ptr<im::Contact>> contacts;
    for (auto const& c : category.contacts()) {
        contacts.push_back(std::make_unique<im::Contact>(
            c->pins(), c->displayName(), c->nickName(), c->registrationPassword(), c->registrationId(),
            c->clientVersion(), c->oldRegistrationId(), c->encryptedEncryptionKey()));
    }
    return std::make_unique<im::Category>(category.id(), category.name(), category.type(), std::move(contacts));
}

}  // namespace

void QmtVazozizur::prv_clearContactListAssembly() {
    m_pendingCategories.clear();
    m_receivedSerials.clear();
    m_receivedParts = 0;
    m_receivedContacts = 0;
}

bool QmtVazozizur::processContactListRequests() {
    // The category entry of one delta, by the row's type; Dropped: the row was deleted.
    auto const buildDelta = [this](Row const& row, std::unique_ptr<im::Category>& entry) -> Built {
        auto const drop = [&](std::string const& why) {
            ORV_LOG(2) << st_className << ": Can't process ContactListRequest type=" << row.type << " due to " << why
                       << "; removing";
            Row::remove(m_db, row.id);
            return Built::Dropped;
        };
        if (row.type == RowType::Add || row.type == RowType::Update) {
            std::vector<std::unique_ptr<data::Category>> categories;
            if (!data::Category::loadAll(m_db, categories)) {
                ORV_LOG(2) << st_className
                           << ": Could not load Categories to lookup category names; ContactListRequest will be "
                              "re-tried later";
                return Built::Failed;
            }
            if (row.contactId) {
                data::Contact const contact = data::Contact::loadById(m_db, *row.contactId);
                data::Category const* own = nullptr;
                for (auto const& category : categories) {
                    if (category->equalId(contact.categoryId)) own = category.get();
                }
                if (!own) return drop("unknown categoryId=" + std::to_string(contact.categoryId));
                data::User const& user = contact.user();
                im::Address const& address = user.address();
                std::string pins = joinPins(address);
                if (row.type == RowType::Update && !address.registrationId() && contact.serverPin) {
                    pins = *contact.serverPin;
                }
                boost::optional<im::ClientVersion::type> clientVersion;
                if (user.clientVersion() != 0)
                    clientVersion = static_cast<im::ClientVersion::type>(user.clientVersion());
                std::vector<std::unique_ptr<im::Contact>> contacts;
                contacts.push_back(std::make_unique<im::Contact>(
                    pins, user.displayName().empty() ? contact.pin().text() : user.displayName(),
                    nonEmpty(user.nickname()), nonEmpty(contact.registrationPassword), address.registrationId(),
                    clientVersion, row.oldRegistrationId, nonEmpty(contact.encryptedEncryptionKey)));
                entry = std::make_unique<im::Category>(static_cast<std::uint32_t>(own->id), own->name,
                                                       categoryType(*own), std::move(contacts));
                return Built::Message;
            }
            if (row.categoryId) {
                data::Category const category = data::Category::load(m_db, *row.categoryId);
                entry =
                    std::make_unique<im::Category>(static_cast<std::uint32_t>(category.id), category.name,
                                                   categoryType(category), std::vector<std::unique_ptr<im::Contact>>());
                return Built::Message;
            }
            return drop("no contactId or categoryId");
        }
        std::string missing;
        if (!row.categoryId) missing += " categoryId";
        if (row.type != RowType::Remove && !row.pin && !row.serverPin && !row.registrationId) {
            missing += " pin registrationId";
        }
        if (!missing.empty()) return drop("missing fields:" + missing);
        std::vector<std::unique_ptr<im::Contact>> contacts;
        if (row.registrationId) {
            contacts.push_back(std::make_unique<im::Contact>(std::string(), boost::none, boost::none, boost::none,
                                                             row.registrationId));
        } else if (row.serverPin) {
            contacts.push_back(std::make_unique<im::Contact>(*row.serverPin));
        } else if (row.pin) {
            contacts.push_back(std::make_unique<im::Contact>(row.pin->text()));
        }
        entry = std::make_unique<im::Category>(static_cast<std::uint32_t>(*row.categoryId), std::string(),
                                               im::CategoryType::Default, std::move(contacts));
        return Built::Message;
    };

    try {
        for (;;) {
            boost::optional<Row> const head = Row::loadFirstUnsent(m_db);
            if (!head) return true;
            ORV_LOG(6) << st_className << ": Processing ContactListRequest[id=" << head->id
                       << "] of type=" << head->type;
            prv_clearContactListAssembly();
            boost::optional<std::int64_t> const registrationId = m_profile.address.registrationId();
            boost::optional<std::string> const registrationKey = m_profile.registrationKey;

            boost::optional<im::ContactListUpdateRequestType::type> requestType;
            if (head->type == RowType::Restore) requestType = im::ContactListUpdateRequestType::GetContactList;
            if (head->type == RowType::Version) requestType = im::ContactListUpdateRequestType::GetContactListVersion;
            if (head->type == RowType::TransactionLog) {
                requestType = im::ContactListUpdateRequestType::GetTransactionLog;
            }
            if (requestType) {
                std::int32_t const requestId = prv_nextRequestId();
                boost::optional<std::int32_t> lastModifiedVersion;
                // The log holds the changes after our version.
                if (head->type == RowType::TransactionLog) {
                    lastModifiedVersion = static_cast<std::int32_t>(m_profile.contactListVersion + 1);
                }
                im::ContactListUpdateRequest const request(*requestType, static_cast<std::uint32_t>(requestId),
                                                           registrationId, registrationKey, lastModifiedVersion);
                return sendContactListRequest(request, head->id, requestId);
            }

            boost::optional<im::ActionId::type> action;
            if (head->type == RowType::Add) action = im::ActionId::Add;
            if (head->type == RowType::Update) action = im::ActionId::Update;
            if (head->type == RowType::Move) action = im::ActionId::Move;
            if (head->type == RowType::Remove || head->type == RowType::RemoveOnce) action = im::ActionId::Remove;
            if (!action) {
                ORV_LOG(2) << st_className << ": Can't process ContactListRequest of unknown type=" << head->type
                           << "; removing";
                Row::remove(m_db, head->id);
                continue;
            }
            std::unique_ptr<im::Category> entry;
            Built const built = buildDelta(*head, entry);
            if (built == Built::Failed) return false;
            if (built == Built::Dropped) continue;
            std::int32_t const requestId = prv_nextRequestId();
            std::unique_ptr<im::ContactListUpdate> update;
            try {
                std::vector<std::unique_ptr<im::Category>> categories;
                categories.push_back(std::move(entry));
                update = std::make_unique<im::ContactListUpdate>(
                    std::move(categories), static_cast<std::uint32_t>(requestId), registrationId, registrationKey,
                    boost::none, true, static_cast<std::int32_t>(m_profile.contactListVersion + 1), *action,
                    im::ContactListUpdateRequestType::DeltaUpdate, boost::none, boost::none, boost::none,
                    head->inviteMethod);
            } catch (im::invalid_message const& e) {
                ORV_LOG(2) << st_className << ": Can't process ContactListUpdate action=" << *action << ": " << e.what()
                           << "; removing request from queue";
                Row::remove(m_db, head->id);
                continue;
            }
            return sendContactListRequest(*update, head->id, requestId);
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Can't process ContactListRequests now: " << e.what();
        return false;
    }
}

void QmtVazozizur::prv_receiveContactListUpdate(im::ContactListUpdate const& message) {
    auto const missingFields = [this](std::string const& missing) {
        ORV_LOG(4) << st_className << ": ContactListUpdate missing required fields:" << missing;
        m_uiVazozizur.failSetup(SetupError::TemporaryServerError);
    };
    if (!message.requestType() || !message.lastModifiedVersion()) {
        missingFields(std::string(message.requestType() ? "" : " requestType") +
                      (message.lastModifiedVersion() ? "" : " lastModifiedVersion"));
        return;
    }
    im::ContactListUpdateRequestType::type const requestType = *message.requestType();
    auto const version = static_cast<std::uint32_t>(*message.lastModifiedVersion());
    if (requestType == im::ContactListUpdateRequestType::DeltaUpdate) {
        prv_receiveContactListDelta(message);
        return;
    }
    auto const requestId = static_cast<std::int32_t>(message.requestId());
    auto const request = m_serverRequests.find(requestId);
    boost::optional<Row> const head = Row::loadFirst(m_db);
    if (request == m_serverRequests.end() || request->second.type != im::ContactListUpdateRequest::st_typeCode ||
        !head || head->requestId != requestId) {
        ORV_LOG(4) << st_className << ": Received ContactListUpdate with unrecognized requestId=" << requestId
                   << "; ignoring";
        return;
    }
    if (requestType == im::ContactListUpdateRequestType::GetContactListVersion) {
        m_serverRequests.erase(request);
        Row::removeByRequestId(m_db, requestId);
        if (m_profile.contactListVersion != version) {
            ORV_LOG(5) << st_className
                       << ": PAV Server's contact list version is different from the device, requesting contact "
                          "list transaction log from PAV Server";
            Row::addTransactionLog(m_db, static_cast<std::int32_t>(version));
        }
        processContactListRequests();
        return;
    }
    if (requestType != im::ContactListUpdateRequestType::GetContactList &&
        requestType != im::ContactListUpdateRequestType::GetTransactionLog) {
        return;
    }
    if (!message.serialId() || !message.serialTotal()) {
        missingFields(std::string(message.serialId() ? "" : " serialId") +
                      (message.serialTotal() ? "" : " serialTotal"));
        return;
    }
    if (!m_receivedSerials.insert(static_cast<std::uint32_t>(*message.serialId())).second) {
        ORV_LOG(5) << st_className << ": Received ContactListUpdate with duplicate serialId=" << *message.serialId()
                   << "; ignoring";
        return;
    }
    std::uint32_t count = 0;
    for (auto const& category : message.categories()) count += static_cast<std::uint32_t>(category->contacts().size());
    std::uint32_t const maxContacts = m_db.m_maxContacts;
    m_receivedContacts += count;
    if (m_receivedContacts > maxContacts) {
        ORV_LOG(4) << st_className
                   << ": Received ContactListUpdate that exceeds the maximum contact limit=" << maxContacts << "; "
                   << count << " contacts will be ignored";
    } else {
        for (auto const& category : message.categories()) m_pendingCategories.push_back(copyCategory(*category));
    }
    ++m_receivedParts;
    auto const serialTotal = static_cast<std::uint32_t>(*message.serialTotal());
    if (serialTotal != 0 && m_receivedParts != serialTotal) return;

    im::ActionId::type const action = message.action().value_or(im::ActionId::Update);
    if (action == im::ActionId::Add || action == im::ActionId::Update) {
        // A list cut at the limit is not the whole list: what was not read is not removed.
        bool const complete =
            requestType == im::ContactListUpdateRequestType::GetContactList && m_receivedContacts <= maxContacts;
        prv_applyContactListAddUpdate(m_pendingCategories, version, complete);
    } else if (action == im::ActionId::Remove) {
        prv_applyContactListRemove(m_pendingCategories, version);
    } else {
        ORV_LOG(4) << st_className << ": Received ContactListUpdate " << requestType
                   << " with unsupported action=" << action << "; ignoring";
        return;
    }
    prv_clearContactListAssembly();
    // A transaction log stays outstanding until it reached the version it was asked for.
    if (!head->version || static_cast<std::uint32_t>(*head->version) == version) {
        m_serverRequests.erase(requestId);
        Row::removeByRequestId(m_db, requestId);
    }
    checkSetupState();
}

void QmtVazozizur::prv_receiveContactListDelta(im::ContactListUpdate const& message) {
    if (message.resultCode() && (*message.resultCode() == im::ResultCode::TransactionIdTooLarge ||
                                 *message.resultCode() == im::ResultCode::TransactionIdExpired)) {
        ORV_LOG(5) << st_className << ": Received ContactListUpdate resultCode=" << *message.resultCode()
                   << " restoring from the PAV Server";
        Row::addRestore(m_db);
        processContactListRequests();
        return;
    }
    if (!message.resultCode() || !message.action()) {
        ORV_LOG(4) << st_className
                   << ": ContactListUpdate missing required fields:" << (message.resultCode() ? "" : " resultCode")
                   << (message.action() ? "" : " action");
        return;
    }
    auto const expected = static_cast<std::int32_t>(m_profile.contactListVersion + 1);
    auto const version = static_cast<std::int32_t>(*message.lastModifiedVersion());
    if (version > expected) {
        ORV_LOG(5) << st_className << ": Detected a missed ContactListUpdate requesting contact list transaction log";
        Row::addTransactionLog(m_db, version);
        processContactListRequests();
        return;
    }
    if (version < expected) {
        ORV_LOG(5) << st_className
                   << ": Received ContactListUpdate with lastModifiedVersion that indicates the contact list is out "
                      "of sync restoring from the PAV Server";
        Row::addRestore(m_db);
        processContactListRequests();
        return;
    }
    im::ActionId::type const action = *message.action();
    if (action == im::ActionId::Add || action == im::ActionId::Update) {
        prv_applyContactListAddUpdate(message.categories(), static_cast<std::uint32_t>(expected), false);
    } else if (action == im::ActionId::Remove) {
        prv_applyContactListRemove(message.categories(), static_cast<std::uint32_t>(expected));
    } else {
        ORV_LOG(4) << st_className << ": Received ContactListUpdate DeltaUpdate with unsupported action=" << action
                   << "; ignoring";
    }
}

void QmtVazozizur::prv_receiveContactListUpdateResponse(im::ContactListUpdateResponse const& message) {
    auto const requestId = static_cast<std::int32_t>(message.requestId());
    boost::optional<Row> head;
    try {
        head = Row::loadFirst(m_db);
        if (!head || head->requestId != requestId || !Row::removeByRequestId(m_db, requestId)) {
            ORV_LOG(4) << st_className
                       << ": Received ContactListUpdateResponse with unrecognized requestId=" << requestId
                       << "; ignoring";
            return;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(4) << st_className << ": Failed to lookup request for ContactListUpdateResponse: " << e.what()
                   << "; ignoring";
        return;
    }
    im::ResultCode::type const code = message.resultCode();
    if (code == im::ResultCode::Ok) {
        data::Profile::Update update;
        update.contactListVersion = static_cast<std::int32_t>(message.contactListVersion());
        if (!m_profile.save(update)) {
            ORV_LOG(2) << st_className << ": Unable to save contactListVersion=" << message.contactListVersion();
        }
        checkSetupState();
        return;
    }
    if (code == im::ResultCode::ContactListNotInSync) {
        if (head->type == RowType::RemoveOnce) {
            ORV_LOG(4) << st_className << ": Received ContactListUpdateResponse with resultCode=" << code
                       << "; ignoring since this is due to a RemoveOnce request";
            return;
        }
        Row::addRestore(m_db);
        ORV_LOG(4) << st_className << ": Received ContactListUpdateResponse with resultCode=" << code << " for "
                   << *head << "; requesting complete contact list";
        processContactListRequests();
        return;
    }
    if (code == im::ResultCode::ContactListVersionMismatch || code == im::ResultCode::TransactionIdExists) {
        Row::addTransactionLog(m_db, static_cast<std::int32_t>(message.contactListVersion()));
        ORV_LOG(4) << st_className << ": Received ContactListUpdateResponse with resultCode=" << code
                   << "; requesting transaction log";
        processContactListRequests();
        return;
    }
    ORV_LOG(4) << st_className << ": Received ContactListUpdateResponse with resultCode=" << code << "; ignoring";
    m_uiVazozizur.failSetup(SetupError::TemporaryServerError);
}

}  // namespace pav::core
