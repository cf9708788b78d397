// The application's items in the local user's profile box, their icons, and the application's own
// icon stored once its registration completes.
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/detail/ImageProcessor.h"
#include "pavcore/core/data/App.h"
#include "pavcore/core/data/AppBox.h"
#include "pavcore/core/data/AppBoxItem.h"
#include "pavcore/core/data/AppBoxItemIcon.h"
#include "pavcore/core/data/AppIcon.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/data/files.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/core/protocol/buildListMessage.h"
#include "pavcore/metrics/Emitter.h"
#include "pavcore/platform/Application.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "platform/sysroot/sysroot.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/OpenFile.h"
#include "runtime/os/exceptions.h"

#include <fcntl.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace pav::platform {

namespace {

// The application icon as the core keeps it.
core::detail::ImageProcessor::Rules const st_appIconRules{333, 333, 15360, {35, 25, 10}};

// A picture number as the applications write it: decimal text of a 32-bit integer.
std::int32_t toImageId(std::string const& text) {
    errno = 0;
    char* end = nullptr;
    long long const value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        throw std::invalid_argument("not a 32-bit decimal integer");
    return static_cast<std::int32_t>(value);
}

// {"itemId": reference}: a removed item.
struct ItemReference {
    std::string itemId;
    void writeJson(orv::json::Object& element) const { element.addString("itemId", itemId); }
};

// An icon the application streams after "createProfileBoxImage".
class AppBoxItemIconStream final : public Application::Stream {
public:
    AppBoxItemIconStream(Application& application, db::MasterDb& db, PlatformVazozizur& vazozizur, std::string id,
                         boost::optional<std::string> hash, std::string imageId)
        : Stream(std::move(id), Application::maxStreamSize),
          m_application(application),
          m_db(db),
          m_vazozizur(vazozizur),
          m_hash(std::move(hash)),
          m_imageId(std::move(imageId)) {}

    void complete() override {
        try {
            data::App const app(m_db, m_application.pcid());
            data::AppBoxItemIcon const icon(m_db, app.appId, toImageId(m_imageId), m_data, m_hash);
            protocol::SendArgs args;
            args.clientId = m_application.clientId();
            protocol::Texts texts;
            protocol::buildListMessage(texts, protocol::ListMessage::listAdd, data::AppBoxItemIcon::listType, &icon,
                                       &icon + 1, args);
            m_vazozizur.sendList(m_application.clientId(), texts);
        } catch (std::invalid_argument const& e) {
            ORV_LOG(2) << m_application << ":" << print()
                       << ": Couldn't create AppBoxItemIcon due to  invalid imageId=" << m_imageId << ": " << e.what();
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << m_application << ":" << print() << ": Unable to save AppBoxItemIcon imageId=" << m_imageId
                       << ": " << e.what();
        }
    }
    std::string print() const override {
        std::ostringstream out;
        out << "AppBoxItemIconStream[streamId=" << m_id << ", imageId=" << m_imageId << "]";
        return out.str();
    }

private:
    Application& m_application;
    db::MasterDb& m_db;
    PlatformVazozizur& m_vazozizur;
    boost::optional<std::string> m_hash;
    std::string m_imageId;
};

}  // namespace

void Application::prv_sendProfileBoxItems() {
    data::AppBoxItem::List items;
    if (!data::AppBoxItem::loadAll(m_db, m_pcid, data::Profile::userId, items)) return;
    std::vector<data::AppBoxItem::Platform> elements;
    for (auto const& item : items) elements.emplace_back(*item);
    protocol::SendArgs args;
    args.clientId = m_clientId;
    protocol::Texts texts;
    protocol::buildListMessage(texts, protocol::ListMessage::listAll, data::AppBoxItem::Platform::listType,
                               elements.begin(), elements.end(), args);
    m_vazozizur.sendList(m_clientId, texts);
}

void Application::prv_sendProfileBoxImages(data::ProfileApp const& app) {
    data::AppBoxItemIcon::List icons;
    if (!data::AppBoxItemIcon::loadAll(m_db, app.appId, icons)) return;
    protocol::SendArgs args;
    args.clientId = m_clientId;
    protocol::Texts texts;
    protocol::buildListMessage<data::AppBoxItemIcon>(texts, protocol::ListMessage::listAll,
                                                     data::AppBoxItemIcon::listType, icons.begin(), icons.end(), args);
    m_vazozizur.sendList(m_clientId, texts);
}

void Application::prv_removeProfileBoxItems(orv::json::parser::Array const& elements) {
    std::vector<ItemReference> removed;
    try {
        orv::db::Transaction transaction(m_db.m_database);
        data::ProfileApp::Update version(m_dname);
        version.appBoxVersion = m_db.m_clock.seconds();
        if (!data::ProfileApp::update(m_db, version)) {
            ORV_LOG(2) << *this
                       << ": Unable to delete profileAppBoxItems. Failed to update AppBoxVersion in ProfileApp";
            return;
        }
        for (orv::json::parser::Value const& element : elements) {
            data::Uri uri;
            try {
                uri = data::Uri(element.asObject(), "itemId", data::Uri::Type::ProfileAppBoxItem);
            } catch (data::invalid_uri const& e) {
                ORV_LOG(3) << *this << ": Unable to delete profileAppBoxItem: " << e.what();
                continue;
            } catch (orv::json::parser::exception const& e) {
                ORV_LOG(3) << *this << ": Unable to delete profileAppBoxItem: " << e.what();
                continue;
            }
            // A missing item throws and ends the whole removal.
            data::AppBoxItem const item(m_db, uri);
            if (item.pcid != m_pcid) {
                // Only the application's own items: another's are refused.
                ORV_LOG(3) << *this << ": Unable to delete profileAppBoxItem: " << uri.text()
                           << " belongs to another application";
                continue;
            }
            if (!data::AppBoxItem::remove(m_db, uri)) {
                ORV_LOG(3) << *this << ": Unable to delete profileAppBoxItem with URI=" << uri.text() << "; ignoring";
                continue;
            }
            removed.push_back(ItemReference{uri.text()});
        }
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Unable to delete profileAppBoxItem: " << e.what();
        return;
    }
    if (removed.empty()) return;
    m_uiVazozizur.sendList(protocol::ListMessage::listRemove, data::AppBoxItem::listType, removed.begin(),
                           removed.end(), protocol::SendArgs());
    protocol::SendArgs args;
    args.clientId = m_clientId;
    protocol::Texts texts;
    protocol::buildListMessage(texts, protocol::ListMessage::listRemove, data::AppBoxItem::listType, removed.begin(),
                               removed.end(), args);
    m_vazozizur.sendList(m_clientId, texts);
    m_metrics.removePBoxItems(m_pcid, static_cast<unsigned>(removed.size()), "/tpa");
}

void Application::prv_createProfileBoxItem(std::string const& text, boost::optional<std::string> const& cookie,
                                           boost::optional<std::string> const& imageId) {
    boost::optional<std::int32_t> icon;
    if (imageId) {
        try {
            icon = toImageId(*imageId);
        } catch (std::invalid_argument const& e) {
            ORV_LOG(4) << *this << ": Unable to handle createProfileBoxItem: " << e.what() << "; imageId=" << *imageId;
            return;
        }
    }
    try {
        if (icon && !data::AppBoxItemIcon::exists(m_db, m_pcid, *icon)) {
            ORV_LOG(2) << "AppBoxItemIcon with pcid=" << m_pcid << ", and itemIconExternalId=" << *icon
                       << " is not found; Unable to handle createProfileBoxItem.";
            return;
        }
        orv::db::Transaction transaction(m_db.m_database);
        data::AppBoxItem const item(m_db, m_pcid, text, icon, cookie);
        data::AppBox box(m_db, m_pcid, data::Profile::uri);
        data::AppBox::Update unread(box.uri);
        unread.read = false;
        if (!box.apply(unread)) {
            ORV_LOG(2) << *this << ": Unable to create AppBoxItem because Read flag could not be updated for " << box;
            return;
        }
        transaction.commit();

        protocol::SendArgs args;
        args.clientId = m_clientId;
        data::AppBoxItem::Platform const added(item);
        protocol::Texts texts;
        protocol::buildListMessage(texts, protocol::ListMessage::listAdd, data::AppBoxItem::Platform::listType, &added,
                                   &added + 1, args);
        m_vazozizur.sendList(m_clientId, texts);
        m_uiVazozizur.sendList(protocol::ListMessage::listAdd, data::AppBoxItem::listType, &item, &item + 1,
                               protocol::SendArgs());
        if (!item.trimmed.empty()) {
            std::vector<ItemReference> trimmed;
            for (auto const& old : item.trimmed) trimmed.push_back(ItemReference{old->uri.text()});
            protocol::Texts removal;
            protocol::buildListMessage(removal, protocol::ListMessage::listRemove, data::AppBoxItem::listType,
                                       trimmed.begin(), trimmed.end(), args);
            m_vazozizur.sendList(m_clientId, removal);
            m_uiVazozizur.sendList(protocol::ListMessage::listRemove, data::AppBoxItem::listType, trimmed.begin(),
                                   trimmed.end(), protocol::SendArgs());
        }
        data::AppBox::Update change(box.uri);
        change.read = box.read;
        m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::AppBox::Update::listType, &change, &change + 1,
                               protocol::SendArgs());
        m_metrics.addPBoxItem(m_pcid, item.iconExternalId);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Unable to handle createProfileBoxItem: " << e.what();
    }
}

void Application::prv_createProfileBoxImage(std::string const& imageHash, std::string const& imageId) {
    std::int32_t id = 0;
    try {
        id = toImageId(imageId);
    } catch (std::invalid_argument const& e) {
        ORV_LOG(4) << *this << ": Cannot process createProfileBoxImage; invalid imageId=" << imageId << ": "
                   << e.what();
        return;
    }
    try {
        if (data::AppBoxItemIcon::exists(m_db, m_pcid, id)) {
            ORV_LOG(4) << *this << ": AppBoxItemIcon with imageId=" << imageId
                       << " already exists; ignoring createProfileBoxImage request";
            return;
        }
        std::string const streamId = prv_nextStreamId();
        if (!prv_beginStream(std::make_unique<AppBoxItemIconStream>(*this, m_db, m_vazozizur, streamId,
                                                                    boost::make_optional(imageHash), imageId)))
            return;
        std::string text;
        {
            orv::json::Object outer(text);
            orv::json::Object inner = outer.beginObject("requestNewProfileBoxImage");
            inner.addString("streamId", streamId);
            inner.addString("imageId", imageId);
        }
        m_vazozizur.send(m_clientId, text);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Cannot process createProfileBoxImage: " << e.what();
    }
}

void Application::prv_sendProfileBoxImage(std::int32_t imageId, std::string const& streamId) {
    try {
        data::AppBoxItemIcon const icon = data::AppBoxItemIcon::load(m_db, m_pcid, imageId);
        if (!icon.data) {
            ORV_LOG(4) << *this
                       << ": Failed to process requestProfileBoxImage; AppBoxItemIcon is not associated with icon; "
                          "sending stream error with streamId="
                       << streamId << " for imageId=" << imageId;
            m_vazozizur.sendStreamError(m_clientId, streamId);
            return;
        }
        prv_sendStream(streamId, *icon.data);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this
                   << ": Failed to process requestProfileBoxImage; error while loading AppBoxItemIcon for imageId="
                   << imageId << " with streamId=" << streamId << ": " << e.what();
        m_vazozizur.sendStreamError(m_clientId, streamId);
    }
}

bool Application::prv_saveAppIcon() {
    std::string const& path = m_appInfo->iconPath;
    try {
        // The phone's fixed path, where this machine keeps it.
        orv::os::OpenFile const file = orv::os::open(zel::sysroot::path(path), O_RDONLY);
        std::string bytes;
        std::string mimeType;
        bool converted = false;
        if (!m_imageProcessor.fitPictureData("AppIcon", file, st_appIconRules, bytes, mimeType, converted)) {
            ORV_LOG(2) << *this << ": Cannot save AppIcon at " << path << ": failed to resize the image";
            return false;
        }
        data::App const app(m_db, m_pcid);
        data::AppIcon const icon(m_db, app.appId, bytes, data::files::hashName(bytes));
        return true;
    } catch (orv::os::system_error const& e) {
        ORV_LOG(2) << *this << ": Can't open file=" << path << " for saving AppIcon into database: " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Cannot save AppIcon at " << path << ": " << e.what();
    }
    return false;
}

}  // namespace pav::platform
