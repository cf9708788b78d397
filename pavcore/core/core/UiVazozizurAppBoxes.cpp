// Application boxes and tags: opening the application behind a box, an item or a tag (with its
// usage metric), read marks, a contact's current items, and removing the local user's own items.
#include "pavcore/core/core/UiVazozizur.h"

#include "pavcore/core/core/PlatformReceiver.h"
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/data/AppBox.h"
#include "pavcore/core/data/AppBoxItem.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ContactApp.h"
#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/metrics/Emitter.h"
#include "runtime/db/Savepoint.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/ElementSummary.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::UiVazozizur";

using orv::json::parser::Array;
using orv::json::parser::Object;
using orv::json::parser::Value;

std::string jsonText(Value const& value) {
    std::string text;
    value.write(text);
    return text;
}

PlatformReceiver& platformOf(PlatformReceiver* platform) {
    if (!platform) throw std::runtime_error("no application platform for application requests");
    return *platform;
}

metrics::Emitter const& metricsOf(metrics::Emitter const* metrics) {
    if (!metrics) throw std::runtime_error("no metrics emitter for application requests");
    return *metrics;
}
}  // namespace

void UiVazozizur::prv_handleAppBoxClicked(std::string const& requestName, data::ListContext const& context,
                                          Object const& request) {
    try {
        data::AppBox const box(context.database, request);
        ORV_LOG(6) << st_className << "::prv_handleAppBoxClicked(): " << box;
        bool installed = false;
        std::function<void(bool)> done =
            std::bind(&UiVazozizur::prv_handleAppLaunchResult, this, std::placeholders::_1, box.pcid, requestName);
        if (!platformOf(m_platform).launchApplication(box.pcid, installed, std::move(done))) {
            ORV_LOG(6) << st_className << "::prv_handleAppBoxClicked(): cannot launch application "
                       << "or the application's page in bazaarly. Ignoring.";
            return;
        }
        std::string id;
        int idType = 0;
        if (!prv_fetchUserId(box.userId, box.pcid, id, idType)) {
            ORV_LOG(2) << st_className << "::prv_handleAppBoxClicked(): Unable to determine PIN or "
                       << "EcoId; not emitting metrics.";
            return;
        }
        metricsOf(m_metrics).clickPBox(box.pcid, installed, id, metrics::Emitter::IdType::type(idType));
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << "::prv_handleAppBoxClicked(): Unable to process " << requestName << ": "
                   << e.what();
    }
}

void UiVazozizur::prv_handleProfileBoxItemClicked(std::string const& requestName, data::Uri const& itemUri) {
    try {
        data::AppBoxItem const item(*m_database, itemUri);
        bool installed = false;
        std::function<void(bool)> done =
            std::bind(&UiVazozizur::prv_handleAppLaunchResult, this, std::placeholders::_1, item.pcid, requestName);
        if (!platformOf(m_platform).launchApplication(item.pcid, installed, std::move(done))) {
            ORV_LOG(4) << st_className << ": Cannot launch application pcid=" << item.pcid
                       << " or the application's page in bazaarly; ignoring";
            return;
        }
        std::string id;
        int idType = 0;
        if (!prv_fetchUserId(item.userId, item.pcid, id, idType)) {
            ORV_LOG(2) << st_className << ": Unable to determine PIN or EcoId; not emitting metrics";
            return;
        }
        metricsOf(m_metrics).clickPBoxItem(item.pcid, installed, id, metrics::Emitter::IdType::type(idType),
                                           boost::none);
    } catch (data::invalid_uri const& e) {
        ORV_LOG(2) << st_className << ": Unable to process " << requestName << ": " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to process " << requestName << ": " << e.what();
    }
}

void UiVazozizur::prv_handleTagClicked(std::string const& requestName, data::Uri const& tpaUri) {
    try {
        std::int64_t const pcid = tpaUri.pcid();
        bool installed = false;
        std::function<void(bool)> done =
            std::bind(&UiVazozizur::prv_handleAppLaunchResult, this, std::placeholders::_1, pcid, requestName);
        if (!platformOf(m_platform).launchApplication(pcid, installed, std::move(done))) {
            ORV_LOG(6) << st_className << "::prv_handleTagClicked(): cannot launch application "
                       << "or the application's page in bazaarly. Ignoring.";
            return;
        }
        metricsOf(m_metrics).clickTpaTag(pcid, installed);
    } catch (data::invalid_uri const& e) {
        ORV_LOG(2) << st_className << "::prv_handleTagClicked(): Unable to process " << requestName
                   << " for tpaUri=" << tpaUri.text() << ": " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << "::prv_handleTagClicked(): Unable to process " << requestName
                   << " for tpaUri=" << tpaUri.text() << ": " << e.what();
    }
}

void UiVazozizur::prv_handleAppLaunchResult(bool launched, std::int64_t pcid, std::string const& requestName) const {
    if (launched) return;
    ORV_LOG(2) << st_className << ": Bazaarly failed to be launched for request " << requestName << ", pcid=" << pcid;
}

bool UiVazozizur::prv_fetchUserId(std::int64_t userId, std::int64_t pcid, std::string& id, int& idType) {
    std::string chosen;
    int chosenType = metrics::Emitter::IdType::EcoId;
    if (userId == 0) {
        chosen = m_profile->wmidEcoId;
        if (chosen.empty()) {
            chosen = m_profile->pin.text();
            chosenType = metrics::Emitter::IdType::Pin;
        }
    } else {
        boost::optional<std::string> ecoId;
        try {
            data::ContactApp const app = data::ContactApp::loadByUser(*m_database, userId, pcid);
            ecoId = data::Contact::loadEcoIdByPpid(*m_database, app.ppid);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << "::prv_fetchUserId(): Couldn't get contact ecoId: " << e.what();
        }
        if (ecoId && !ecoId->empty()) {
            chosen = *ecoId;
        } else {
            chosenType = metrics::Emitter::IdType::Pin;
            try {
                chosen = data::Contact(*m_database, userId).pin().text();
            } catch (orv::db::db_error const& e) {
                ORV_LOG(2) << st_className << "::prv_fetchUserId(): Couldn't get contact: " << e.what();
            }
        }
    }
    if (chosen.empty()) return false;
    id = chosen;
    idType = chosenType;
    return true;
}

void UiVazozizur::prv_handleProfileBoxesRead(data::ListContext const& context, Array const& ids) {
    std::vector<data::AppBox::Update> changed;
    std::size_t index = 0;
    for (Value const& element : ids) {
        orv::json::ElementSummary const logged(index++, element);
        try {
            data::AppBox box(context.database, data::Uri::parse(element.asString()));
            data::AppBox::Update update(box.uri);
            update.read = true;
            if (box.read) {
                ORV_LOG(6) << st_className << ": Already marked " << box
                           << " as read; Skip updating Read flag in database";
                changed.push_back(update);
                continue;
            }
            if (box.apply(update))
                changed.push_back(update);
            else
                ORV_LOG(3) << st_className << ": Unable to mark " << box << " as read; continuing";
        } catch (orv::json::parser::exception const& e) {
            ORV_LOG(3) << st_className << ": Unable to mark AppBox as read for " << logged << ": " << e.what()
                       << "; continuing";
        } catch (data::invalid_uri const& e) {
            ORV_LOG(3) << st_className << ": Unable to mark AppBox as read for " << logged << ": " << e.what()
                       << "; continuing";
        } catch (orv::db::db_error const& e) {
            ORV_LOG(3) << st_className << ": Unable to mark AppBox as read for " << logged << ": " << e.what()
                       << "; continuing";
        }
    }
    sendList(protocol::ListMessage::listChange, data::AppBox::listType, changed.begin(), changed.end(),
             protocol::SendArgs());
}

void UiVazozizur::prv_handleProfileBoxItemsRead(data::ListContext const& context, Array const& ids) {
    std::vector<data::AppBoxItem::Update> changed;
    std::size_t index = 0;
    for (Value const& element : ids) {
        orv::json::ElementSummary const logged(index++, element);
        try {
            data::AppBoxItem item(context.database, data::Uri::parse(element.asString()));
            data::AppBoxItem::Update update(item.uri);
            update.read = true;
            if (item.apply(update))
                changed.push_back(update);
            else
                ORV_LOG(2) << st_className << ": Unable to mark appBoxItem " << item << " as read";
        } catch (orv::json::parser::exception const& e) {
            ORV_LOG(2) << st_className << ": Unable to mark AppBoxItem as read for " << logged << ": " << e.what();
        } catch (data::invalid_uri const& e) {
            ORV_LOG(2) << st_className << ": Unable to mark AppBoxItem as read for " << logged << ": " << e.what();
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Unable to mark AppBoxItem as read for " << logged << ": " << e.what();
        }
    }
    sendList(protocol::ListMessage::listChange, data::AppBoxItem::listType, changed.begin(), changed.end(),
             protocol::SendArgs());
}

void UiVazozizur::prv_handleRequestProfileBoxItems(data::Uri const& userUri) {
    if (userUri.type() != data::Uri::Type::User) {
        ORV_LOG(2) << st_className
                   << ": Unable to handle requestProfileBoxItems: non-user URI received: " << userUri.text();
        return;
    }
    if (userUri.text() == data::Profile::uri.text()) {
        ORV_LOG(6) << st_className << ": Ignoring requestProfileBoxItems request for user's URI";
        return;
    }
    if (!m_link) throw std::runtime_error("no server link for requestProfileBoxItems");
    try {
        data::User const user(*m_database, userUri.intValue());
        m_link->sendAppBoxUpdateRequest(user);
    } catch (data::not_found const& e) {
        ORV_LOG(4) << st_className << ": Ignoring requestProfileBoxItems for unknown user:" << e.what();
    } catch (data::invalid_uri const& e) {
        ORV_LOG(2) << st_className << ": Unable to handle requestProfileBoxItems: " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to handle requestProfileBoxItems: " << e.what();
    }
}

void UiVazozizur::prv_removeAppBoxItems(data::ListContext const& context, Array const& elements) {
    std::vector<Value const*> removed;
    std::map<std::int64_t, unsigned> counts;
    std::size_t index = 0;
    for (Value const& element : elements) {
        ORV_LOG(6) << st_className << ": Removing AppBoxItem; json=" << jsonText(element);
        orv::json::ElementSummary const logged(index++, element);
        try {
            // A malformed element is the request's JSON error: what was removed before it stays.
            data::AppBoxItem const item(context.database, element.asObject());
            if (item.uri.type() != data::Uri::Type::ProfileAppBoxItem) {
                ORV_LOG(5) << st_className << ": Unable to delete " << item << "; continuing";
                continue;
            }
            orv::db::Savepoint savepoint(context.database.m_database, "appBoxItem");
            data::ProfileApp const app(context.database, item.pcid);
            data::ProfileApp::Update update(app.dname);
            update.appBoxVersion = context.database.m_clock.seconds();
            if (!data::ProfileApp::update(context.database, update)) {
                ORV_LOG(2) << st_className
                           << ": Unable to delete profileAppBoxItems. Failed to update AppBoxVersion in ProfileApp";
                continue;
            }
            if (!data::AppBoxItem::remove(context.database, item.uri)) {
                ORV_LOG(3) << st_className << ": Failed to remove item:" << item.uri.text();
                continue;
            }
            savepoint.release();
            removed.push_back(&element);
            ++counts[item.pcid];
            platformOf(m_platform).appBoxItemRemoved(item);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(3) << st_className << ": Ignoring AppBoxItem " << logged << " remove; reason: " << e.what();
        }
    }
    for (auto const& [pcid, count] : counts) metricsOf(m_metrics).removePBoxItems(pcid, count, "/pavui");
    if (removed.empty()) return;
    protocol::SendArgs args;
    args.id = context.listId;
    // The element objects go back exactly as they came.
    sendList(protocol::ListMessage::listRemove, data::AppBoxItem::listType, removed.begin(), removed.end(), args);
}

}  // namespace pav::core
