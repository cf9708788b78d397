// Writing the server's contact lists into the store: one transaction per list, the version stored
// with it, the side changes published to the UI and the application platform after the commit.
#include "pavcore/core/core/QmtVazozizur.h"

#include "pavcore/core/core/PlatformReceiver.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/data/PinToUser.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "runtime/db/Statistics.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <ostream>
#include <vector>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";

namespace im = orv::orv_im;

// The first PIN of an entry's pins text; adjacent separators make no empty piece.
std::string firstPiece(std::string const& pins) {
    std::size_t const begin = pins.find_first_not_of(',');
    if (begin == std::string::npos) return std::string();
    return pins.substr(begin, pins.find(',', begin) - begin);
}

// Apply failures end the list: the transaction rolls back.
struct apply_failed : std::runtime_error {
    using std::runtime_error::runtime_error;
};
}  // namespace

bool QmtVazozizur::prv_applyContactListAddUpdate(ContactListCategories const& categories, std::uint32_t version,
                                                 bool isCompleteList) {
    // Contacts arriving before setup is complete are no news for the user.
    boost::optional<UiVazozizur::RecentUpdateSuppressor> suppressor;
    if (m_profile.setupState() != data::SetupState::Success) suppressor.emplace(m_uiVazozizur);
    data::CollateralChanges changes;
    try {
        orv::db::Transaction transaction(m_db.m_database);
        std::set<std::int64_t> contactIds;
        if (!data::Contact::loadAllIds(m_db, contactIds)) {
            ORV_LOG(2) << st_className << ": Could not load existing contact ids; failing ContactListUpdate";
            return false;
        }
        std::vector<std::unique_ptr<data::Category>> loaded;
        if (!data::Category::loadAll(m_db, loaded)) {
            ORV_LOG(2) << st_className << ": Could not load existing Categories; failing ContactListUpdate";
            return false;
        }
        std::set<std::int64_t> categoryIds;
        for (auto const& category : loaded) categoryIds.insert(category->id);

        for (auto const& entry : categories) {
            std::int64_t const categoryId = entry->id();
            try {
                data::Category category =
                    data::Category::ensure(m_db, categoryId, entry->name(), entry->type() == im::CategoryType::Default);
                if (category.inserted || category.updated) {
                    changes.changedCategories.push_back(std::make_unique<data::Category>(std::move(category)));
                }
            } catch (orv::db::db_error const& e) {
                ORV_LOG(2) << st_className << ": Could not update Category[id=" << categoryId
                           << ", name=" << entry->name() << "] in contact list: " << e.what();
                return false;
            }
            categoryIds.erase(categoryId);

            for (auto const& contactEntry : entry->contacts()) {
                std::string const first = firstPiece(contactEntry->pins());
                auto const refuse = [&] {
                    data::ContactListRequest::addRemoveOnce(m_db, contactEntry->pins(), contactEntry->registrationId(),
                                                            static_cast<std::int32_t>(categoryId));
                };
                boost::optional<orv::pin::Pin> pin;
                try {
                    pin = orv::pin::Pin(first);
                } catch (orv::pin::invalid_pin const& e) {
                    refuse();
                    ORV_LOG(4) << st_className
                               << ": Ignoring invalid Contact in ContactListUpdate, and scheduling a remove request: "
                               << e.what();
                    continue;
                }
                // Two absent registration ids say nothing: only present ones are compared.
                auto const& ownId = m_profile.address.registrationId();
                bool const ownRegistrationId =
                    contactEntry->registrationId() && ownId && *contactEntry->registrationId() == *ownId;
                if (ownRegistrationId || *pin == m_profile.pin) {
                    refuse();
                    ORV_LOG(4) << st_className
                               << ": Ignoring Contact in ContactListUpdate that matches the profile's registrationId "
                                  "or pin, and scheduling a remove request:\n"
                               << *contactEntry;
                    continue;
                }
                boost::optional<std::string> serverPin;
                if (!contactEntry->registrationId() && first != pin->text()) serverPin = first;
                im::Address const address(contactEntry->registrationId(), std::set<orv::pin::Pin>{*pin});
                bool created = false;
                std::unique_ptr<data::Contact> contact;
                try {
                    contact = std::make_unique<data::Contact>(
                        m_db, address, serverPin, contactEntry->clientVersion(), contactEntry->displayName(),
                        contactEntry->nickName(), contactEntry->encryptedEncryptionKey().value_or(std::string()),
                        contactEntry->registrationPassword().value_or(std::string()), categoryId, created, changes);
                } catch (orv::db::db_error const& e) {
                    ORV_LOG(2) << st_className << ": Could not add contact to contact list: " << e.what()
                               << "; failing ContactListUpdate";
                    return false;
                }
                data::ContactListRequest::removeForContact(m_db, contact->id, *pin);
                if (created) {
                    data::Contact::markAvatarDirty(m_db, contact->id, std::string());
                    // A user new to this phone: the UI learns its PIN as it does for an invitation's.
                    if (contact->user().created())
                        changes.addedPinToUsers.push_back(
                            std::make_unique<data::PinToUser>(*pin, contact->user().uri()));
                    changes.restoredContacts.push_back(std::move(contact));
                } else {
                    contactIds.erase(contact->id);
                }
            }
        }

        if (isCompleteList) {
            for (std::int64_t const id : contactIds) {
                data::Contact contact = data::Contact::loadById(m_db, id);
                if (data::Contact::lacksPendingAdd(m_db, id)) {
                    contact.remove(changes, false, false, false);
                } else {
                    // Added here and not yet with the server: it stays, and so does its category.
                    categoryIds.erase(contact.categoryId);
                }
            }
            for (std::int64_t const id : categoryIds) {
                data::Category::remove(m_db, id);
                changes.removedCategories.emplace_back(id, true);
            }
        }
        if (!data::Category::defaultExists(m_db)) {
            ORV_LOG(5) << st_className << ": Update from server removed default category. Re-adding";
            data::Category category = data::Category::ensure(m_db, 1, "Contacts", true);
            data::ContactListRequest::addForCategory(m_db, category.id, data::ContactListRequest::Type::Add);
            changes.changedCategories.push_back(std::make_unique<data::Category>(std::move(category)));
        }
        data::Profile::Update update;
        update.contactListVersion = static_cast<std::int32_t>(version);
        if (!m_profile.save(update)) throw apply_failed("Unable to save the new contact list version");
        transaction.commit();
    } catch (apply_failed const& e) {
        ORV_LOG(2) << st_className << ": Could not apply ContactListUpdate Add/Update: " << e.what();
        return false;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Could not apply ContactListUpdate Add/Update: " << e.what();
        return false;
    }

    m_uiVazozizur.sendCollateralChanges(changes);
    if (!changes.contactApps.empty()) m_platformReceiver.contactAppsRemoved(changes.contactApps);
    // During a device switch the contacts hear of this device through the switch itself.
    if (!changes.restoredContacts.empty() && !m_profile.migrationPin) {
        std::vector<data::Contact const*> restored;
        std::vector<orv::orv_im::Address> addresses;
        for (auto const& contact : changes.restoredContacts) {
            restored.push_back(contact.get());
            addresses.push_back(contact->user().address());
        }
        sendPlatformNotificationToNewContacts(restored);
        // A contact that does not list this phone yet drops the presence request; it gets the
        // user's presence and name now, so that it has them once it lists this phone.
        prv_sendPresence(addresses);
    }
    // A complete list may have changed the contacts' tables tenfold: their statistics are made
    // true before the next statement is planned.
    if (isCompleteList) {
        if (orv::db::Statistics* const statistics = m_db.m_database.statistics()) statistics->refresh();
    }
    ORV_LOG(5) << st_className << ": Applied ContactListUpdate to the device contact list";
    return true;
}

bool QmtVazozizur::prv_applyContactListRemove(ContactListCategories const& categories, std::uint32_t version) {
    data::CollateralChanges changes;
    try {
        orv::db::Transaction transaction(m_db.m_database);
        for (auto const& entry : categories) {
            for (auto const& contactEntry : entry->contacts()) {
                boost::optional<orv::pin::Pin> pin;
                try {
                    pin = orv::pin::Pin(firstPiece(contactEntry->pins()));
                } catch (orv::pin::invalid_pin const& e) {
                    ORV_LOG(4) << st_className << ": Ignoring invalid Contact in ContactListUpdate: " << e.what();
                    continue;
                }
                data::Contact contact(m_db, *pin);
                contact.remove(changes, false, false, false);
                data::ContactListRequest::removeForContact(m_db, contact.id, *pin);
            }
        }
        data::Profile::Update update;
        update.contactListVersion = static_cast<std::int32_t>(version);
        if (!m_profile.save(update)) {
            ORV_LOG(2) << st_className
                       << ": Could not apply ContactListUpdate Remove; Unable to save the new contact list version";
            return false;
        }
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Could not apply ContactListUpdate Remove: " << e.what();
        return false;
    }
    m_uiVazozizur.sendCollateralChanges(changes);
    if (!changes.contactApps.empty()) m_platformReceiver.contactAppsRemoved(changes.contactApps);
    ORV_LOG(5) << st_className << ": Applied the ContactListUpdate Remove";
    return true;
}

}  // namespace pav::core
