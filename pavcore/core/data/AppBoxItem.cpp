#include "pavcore/core/data/AppBoxItem.h"

#include "pavcore/core/data/App.h"
#include "pavcore/core/data/AppBoxItemIcon.h"
#include "pavcore/core/data/ContactApp.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/detail/text.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <algorithm>
#include <ostream>

namespace pav::data {

std::string const AppBoxItem::listType = "profileBoxItem";
std::string const AppBoxItem::Update::listType = "profileBoxItem";
std::string const AppBoxItem::Platform::listType = "profileBoxItem";

namespace {

char const className[] = "pav::data::AppBoxItem";

std::string const selectColumns =
    "select  I.ExternalId,   I.Timestamp,   I.Text,   I.Cookie,   I.Read,   I.AppBoxItemIconId,   B.AppId,   A.Pcid, "
    "  II.IconHash,  II.ExternalId, ";
std::string const joinApps = "  join Apps A     on (B.AppId = A.AppId) ";
std::string const localReading = selectColumns +
                                 "  I.ProfileAppBoxItemId,   I.ProfileAppId  from  ProfileAppBoxItems I   join "
                                 "ProfileApps B     on (B.ProfileAppId = I.ProfileAppId)   left join AppBoxItemIcons "
                                 "II     on (I.AppBoxItemIconId = II.AppBoxItemIconId) " +
                                 joinApps;
std::string const contactReading = selectColumns +
                                   "  I.ContactAppBoxItemId,   I.ContactAppId,    C.UserId from  ContactAppBoxItems I "
                                   "  join ContactApps B     on (B.ContactAppId = I.ContactAppId)   join Contacts C   "
                                   "  on (B.ContactId = C.ContactId)   left join AppBoxItemIcons II     on "
                                   "(I.AppBoxItemIconId = II.AppBoxItemIconId) " +
                                   joinApps;

bool isLocal(std::int64_t userId) { return userId == Profile::userId; }

Uri itemUri(std::int64_t userId, std::int64_t itemId) {
    return Uri(isLocal(userId) ? Uri::Type::ProfileAppBoxItem : Uri::Type::ContactAppBoxItem, itemId);
}

std::string json(orv::json::parser::Object const& object) {
    std::string text;
    object.write(text);
    return text;
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// Appends every row of the statement.
template <typename Bind>
void appendRows(db::MasterDb& database, std::string const& sql, bool local, Bind bind, AppBoxItem::List& items) {
    orv::db::CachedStatement select(database.m_database, sql);
    orv::db::Executor executor(select);
    bind(executor);
    while (executor.nextRow()) items.emplace_back(new AppBoxItem(AppBoxItem::fromRow(database, executor, local)));
    executor.requireDone();
}

}  // namespace

std::string AppBoxItem::normalizeText(std::string const& input) {
    std::string text;
    text.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '\r') {
            text += '\n';
            if (i + 1 < input.size() && input[i + 1] == '\n') ++i;
        } else {
            text += input[i];
        }
    }
    std::size_t limit = maxTextCharacters;
    std::size_t characters = 0;
    std::size_t lineFeeds = 0;
    for (char c : text) {
        if (c == '\n' && ++lineFeeds == maxTextLines) {
            limit = std::min(limit, characters);
            break;
        }
        if (!isContinuation(c)) ++characters;
    }
    return detail::cut(text, limit);
}

AppBoxItem AppBoxItem::fromRow(db::MasterDb& database, orv::db::Executor& row, bool local) {
    AppBoxItem item(database);
    item.externalId = row.getInt();
    item.timestamp = row.getUInt64();
    item.text = row.getString();
    item.cookie = row.getOptionalString();
    item.read = row.getBool();
    item.iconId = row.getOptionalInt64();
    item.appId = row.getInt64();
    item.pcid = row.getInt64();
    item.iconHash = row.getOptionalString();
    item.iconExternalId = row.getOptionalInt();
    item.itemId = row.getInt64();
    item.boxId = row.getInt64();
    item.userId = local ? Profile::userId : row.getInt64();
    item.uri = itemUri(item.userId, item.itemId);
    return item;
}

AppBoxItem::AppBoxItem(db::MasterDb& database, std::int64_t pcid, std::string const& text,
                       boost::optional<std::int32_t> const& iconExternalId, boost::optional<std::string> const& cookie)
    : database(&database),
      pcid(pcid),
      userId(Profile::userId),
      timestamp(static_cast<std::uint64_t>(database.m_clock.milliseconds())) {
    orv::db::OwnTransaction transaction(database.m_database);
    ProfileApp const app(database, pcid);
    externalId = static_cast<std::int32_t>(app.lastAppBoxItemExternalId + 1);
    ProfileApp::Update numbering(app.dname);
    numbering.lastAppBoxItemExternalId = static_cast<std::uint32_t>(externalId);
    numbering.appBoxVersion = database.m_clock.seconds();
    if (!ProfileApp::update(database, numbering)) {
        throw orv::db::db_error(std::string(className) +
                                ": Unable to create because LastAppBoxItemExternalId, Version  could not be updated "
                                "in ProfileApp");
    }
    this->text = normalizeText(text);
    if (cookie) this->cookie = detail::cut(*cookie, maxCookieCharacters);
    prv_store(iconExternalId);
    transaction.commit();
}

AppBoxItem::AppBoxItem(db::MasterDb& database, std::int64_t userId, std::int64_t pcid, std::int32_t externalId,
                       std::string const& text, std::uint64_t timestamp,
                       boost::optional<std::int32_t> const& iconExternalId, boost::optional<std::string> const& cookie)
    : database(&database),
      pcid(pcid),
      userId(userId),
      externalId(externalId),
      timestamp(timestamp),
      text(normalizeText(text)) {
    if (cookie) this->cookie = detail::cut(*cookie, maxCookieCharacters);
    prv_store(iconExternalId);
}

void AppBoxItem::prv_store(boost::optional<std::int32_t> const& iconExternalId) {
    orv::db::OwnTransaction transaction(database->m_database);
    appId = App(*database, pcid).appId;
    if (iconExternalId) {
        this->iconExternalId = iconExternalId;
        try {
            AppBoxItemIcon const icon = AppBoxItemIcon::load(*database, pcid, *iconExternalId);
            iconId = icon.iconId;
            iconHash = icon.hash;
        } catch (not_found const& e) {
            ORV_LOG(5) << className << ":: AppBoxItemIcon not found: " << e.what()
                       << ". Creating new empty icon entry with appId=" << appId << ", externalId=" << *iconExternalId
                       << ".";
            iconId = AppBoxItemIcon(*database, appId, *iconExternalId, boost::none, boost::none).iconId;
        }
    }
    std::string sql;
    if (isLocal(userId)) {
        sql = "insert into ProfileAppBoxItems (ProfileAppId,";
        boxId = ProfileApp(*database, pcid).profileAppId;
        prv_trimLocalBox();
    } else {
        sql = "insert into ContactAppBoxItems (ContactAppId,";
        boxId = ContactApp::loadByUser(*database, userId, pcid).contactAppId;
    }
    sql +=
        "  ExternalId,  Timestamp,  Text,  Cookie,  AppBoxItemIconId,  Read) values  (@userAppId,   @externalId,   "
        "@timestamp,   @text,   @cookie,   @iconId,   @isRead)";
    orv::db::CachedStatement insert(database->m_database, sql);
    orv::db::Executor executor(insert);
    executor.bindInt64("@userAppId", boxId).bindInt("@externalId", externalId).bindUInt64("@timestamp", timestamp);
    executor.bindString("@text", text);
    orv::db::bindOptional(executor, "@cookie", cookie);
    orv::db::bindOptional(executor, "@iconId", iconId);
    executor.bindBool("@isRead", read).run();
    if (executor.changes() == 0) throw orv::db::db_error("Unable to add new AppBoxItem");
    itemId = database->m_database.lastInsertRowId();
    uri = itemUri(userId, itemId);
    transaction.commit();
}

void AppBoxItem::prv_trimLocalBox() {
    std::int64_t count = 0;
    {
        orv::db::CachedStatement select(database->m_database,
                                        "select count(*) from ProfileAppBoxItems where ProfileAppId = @userAppId;");
        orv::db::Executor executor(select);
        executor.bindInt64("@userAppId", boxId);
        count = executor.requireRow().getInt64();
    }
    if (count < maxLocalItems) return;
    // Room for the new item: the box keeps its two newest.
    appendRows(
        *database,
        localReading + "where   I.ProfileAppId = @userAppId order by   I.ProfileAppBoxItemId asc limit   @delCount;",
        true,
        [&](orv::db::Executor& e) {
            e.bindInt64("@userAppId", boxId).bindUInt("@delCount", static_cast<std::uint32_t>(count - 2));
        },
        trimmed);
    if (trimmed.empty()) return;
    orv::db::CachedStatement remove(
        database->m_database,
        "delete from ProfileAppBoxItems where   ProfileAppBoxItemId <= @id   and ProfileAppId = "
        "@userAppId;");
    orv::db::Executor executor(remove);
    executor.bindInt64("@id", trimmed.back()->itemId).bindInt64("@userAppId", boxId).run();
}

AppBoxItem::AppBoxItem(db::MasterDb& database, Uri const& itemUri) : database(&database) {
    prv_loadByUri(itemUri, "No AppBoxItem with itemIdUri=" + itemUri.text());
}

void AppBoxItem::prv_loadByUri(Uri const& itemUri, std::string const& notFound) {
    bool const local = itemUri.type() == Uri::Type::ProfileAppBoxItem;
    if (!local && itemUri.type() != Uri::Type::ContactAppBoxItem)
        throw invalid_uri(itemUri.text(), "Unexpected type " + orv::db::print(itemUri.type()));
    std::int64_t const id = itemUri.intValue();
    orv::db::CachedStatement select(database->m_database,
                                    local ? localReading + "where I.ProfileAppBoxItemId = @itemId"
                                          : contactReading + "where I.ContactAppBoxItemId = @itemId");
    orv::db::Executor executor(select);
    executor.bindInt64("@itemId", id);
    if (!executor.nextRow()) throw not_found(notFound);
    *this = fromRow(*database, executor, local);
}

AppBoxItem::AppBoxItem(ListContext const& context, orv::json::parser::Object const& object)
    : database(&context.database) {
    std::string const text = json(object);
    try {
        Uri const itemUri = Uri::parse(object.get("itemId").asString());
        if (itemUri.type() != Uri::Type::ProfileAppBoxItem && itemUri.type() != Uri::Type::ContactAppBoxItem)
            throw orv::json::parser::exception("Error retrieving itemId from object=" + text);
        prv_loadByUri(itemUri, "Error retrieving data for object=" + text);
    } catch (invalid_uri const& e) {
        throw orv::json::parser::exception("Invalid object=" + text + e.what());
    }
}

AppBoxItem AppBoxItem::load(db::MasterDb& database, std::int64_t pcid, std::int64_t userId, std::int32_t externalId) {
    bool const local = isLocal(userId);
    orv::db::CachedStatement select(database.m_database,
                                    local ? localReading + "where   A.Pcid = @pcid   and I.externalId = @externalId "
                                          : contactReading +
                                                "where   A.Pcid = @pcid   and I.externalId = @externalId "
                                                "  and C.UserId = @userId");
    orv::db::Executor executor(select);
    executor.bindInt64("@pcid", pcid).bindInt("@externalId", externalId);
    if (!local) executor.bindInt64("@userId", userId);
    if (!executor.nextRow())
        throw not_found("pcid=" + std::to_string(pcid) + ", userId=" + std::to_string(userId) +
                        ", externalId=" + std::to_string(externalId));
    return fromRow(database, executor, local);
}

bool AppBoxItem::loadAll(db::MasterDb& database, std::int64_t pcid, std::int64_t userId, List& items) {
    try {
        bool const local = isLocal(userId);
        appendRows(
            database,
            local ? localReading + "where A.Pcid = @pcid "
                  : contactReading + "where A.Pcid = @pcid and C.UserId = @userId",
            local,
            [&](orv::db::Executor& e) {
                e.bindInt64("@pcid", pcid);
                if (!local) e.bindInt64("@userId", userId);
            },
            items);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAll: Error retrieving AppBoxItems for userId=" << userId << ", pcid=" << pcid
                   << ": " << e.what();
        return false;
    }
    return true;
}

bool AppBoxItem::loadAllByIcon(db::MasterDb& database, std::int64_t iconId, List& items) {
    try {
        auto bind = [iconId](orv::db::Executor& e) { e.bindInt64("@appBoxItemIconId", iconId); };
        appendRows(database, localReading + "where  I.AppBoxItemIconId = @appBoxItemIconId", true, bind, items);
        appendRows(database, contactReading + "where  I.AppBoxItemIconId = @appBoxItemIconId", false, bind, items);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAll(): Error retrieving AppBoxItems for appBoxItemIconId=" << iconId << ": "
                   << e.what();
        return false;
    }
    return true;
}

bool AppBoxItem::loadAll(ListContext const& context, List& items) {
    db::MasterDb& database = context.database;
    items.clear();
    try {
        auto none = [](orv::db::Executor&) {};
        appendRows(database, localReading, true, none, items);
        appendRows(database, contactReading, false, none, items);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAll: Error retrieving AppBoxItems: " << e.what();
        return false;
    }
    return true;
}

bool AppBoxItem::remove(db::MasterDb& database, Uri const& itemUri) {
    try {
        AppBoxItem const item(database, itemUri);
        bool const local = itemUri.type() == Uri::Type::ProfileAppBoxItem;
        orv::db::CachedStatement statement(database.m_database,
                                           local ? "delete from ProfileAppBoxItems where ProfileAppBoxItemId = @id"
                                                 : "delete from ContactAppBoxItems where ContactAppBoxItemId = @id");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", itemUri.intValue()).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::remove(): Error removing AppBoxItems uri=" << itemUri << ": " << e.what();
        return false;
    }
    return true;
}

bool AppBoxItem::remove(db::MasterDb& database, std::int64_t pcid, std::int64_t userId,
                        std::vector<RemovedUri>& removed) {
    List items;
    if (!loadAll(database, pcid, userId, items)) {
        ORV_LOG(2) << className << "::remove(): Error retrieving AppBoxItems for userId=" << userId
                   << ", pcid=" << pcid;
        return false;
    }
    try {
        std::string table;
        std::int64_t boxId = 0;
        if (isLocal(userId)) {
            table = "ProfileAppBoxItems where ProfileAppId = @userAppId";
            boxId = ProfileApp(database, pcid).profileAppId;
        } else {
            table = "ContactAppBoxItems where ContactAppId = @userAppId";
            User const user(database, userId);
            if (!user.contactId()) {
                ORV_LOG(3) << className << ": Can't remove app box item for App PCID=" << pcid
                           << " and userId=" << userId << "; user has no contact.";
                throw not_found("User exists but has no contact");
            }
            boxId = ContactApp(database, *user.contactId(), pcid).contactAppId;
        }
        orv::db::CachedStatement statement(database.m_database, "delete from " + table);
        orv::db::Executor executor(statement);
        executor.bindInt64("@userAppId", boxId).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::remove(): Error removing AppBoxItems for userId=" << userId << ", pcid=" << pcid
                   << ": " << e.what();
        return false;
    }
    for (auto const& item : items) removed.emplace_back("itemId", item->uri);
    return true;
}

void AppBoxItem::remove(db::MasterDb& database, List const& items, std::vector<RemovedUri>& removed) {
    for (auto const& item : items) {
        if (remove(database, item->uri))
            removed.emplace_back("itemId", item->uri);
        else
            ORV_LOG(4) << className << "::remove(): Error removing " << *item << "; continuing";
    }
}

bool AppBoxItem::apply(Update const& update) {
    try {
        orv::db::CachedStatement statement(
            database->m_database, isLocal(userId) ? "update  ProfileAppBoxItems set  Read = coalesce(@isRead,Read) "
                                                    "where  ProfileAppBoxItemId = @id"
                                                  : "update  ContactAppBoxItems set  Read = coalesce(@isRead,Read) "
                                                    "where  ContactAppBoxItemId = @id");
        orv::db::Executor executor(statement);
        orv::db::bindOptional(executor, "@isRead", update.read);
        executor.bindInt64("@id", update.uri.intValue()).run();
        if (executor.changes() != 1) {
            ORV_LOG(2) << className << ": Error updating AppBoxItem for uri=" << update.uri << "; AppBoxItem not found";
            return false;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error updating AppBoxItem for uri=" << update.uri << ": " << e.what();
        return false;
    }
    if (update.read) read = *update.read;
    return true;
}

Uri AppBoxItem::boxUri() const {
    return Uri(isLocal(userId) ? Uri::Type::ProfileAppBox : Uri::Type::ContactAppBox, boxId);
}

void AppBoxItem::writeJson(orv::json::Object& element) const {
    element.addString("itemId", uri.text());
    element.addBool("read", read);
    element.addQuoted("timestamp", timestamp);
    element.addString("parentBoxId", boxUri().text());
    element.addString("text", text);
    element.addString("tpaUri", Uri(Uri::Type::Application, pcid).text());
    element.addOptional("icon", iconHash);
}

void AppBoxItem::Update::writeJson(orv::json::Object& element) const {
    element.addString("itemId", uri.text());
    element.addNullable("read", read);
}

void AppBoxItem::Platform::writeJson(orv::json::Object& element) const {
    element.addString("itemId", item.uri.text());
    element.addString("text", item.text);
    element.addOptional("cookie", item.cookie);
    element.addOptional("imageId", item.iconExternalId, true);
}

std::ostream& operator<<(std::ostream& out, AppBoxItem const& item) {
    return out << className << "[pcid=" << item.pcid << ", userId=" << item.userId << ", externalId=" << item.externalId
               << "]";
}

}  // namespace pav::data
