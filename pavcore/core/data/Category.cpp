#include "pavcore/core/data/Category.h"

#include "pavcore/core/data/ContactListRequest.h"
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
#include "runtime/log/SlogHelper.h"

#include <ostream>
#include <stdexcept>
#include <string>

namespace pav::data {

std::string const Category::listType = "category";
std::string const Category::CategoryContent::listType = "categoryContents";

namespace {

char const className[] = "pav::data::Category";
std::string const baseQuery = "select   CategoryId,   Name,   IsDefault from   Categories";
std::string const idKey = "id";
std::string const nameKey = "name";
std::string const canDeleteKey = "canDelete";

Category readRow(orv::db::Executor& row) {
    std::int64_t const id = row.getInt64();
    std::string name = row.getString();
    bool const isDefault = row.getBool();
    return Category(id, name, isDefault);
}

}  // namespace

Category::Category(std::int64_t id, std::string const& name, bool isDefault)
    : id(id), name(name), isDefault(isDefault) {}

Category Category::prv_loadWhere(db::MasterDb& database, std::string const& where, std::int64_t const* id,
                                 std::string const& notFound) {
    orv::db::CachedStatement select(database.m_database, baseQuery + where);
    orv::db::Executor executor(select);
    if (id) executor.bindInt64("@id", *id);
    if (!executor.nextRow()) throw not_found(notFound);
    return readRow(executor);
}

Category Category::load(db::MasterDb& database, std::int64_t id) {
    return prv_loadWhere(database, " where CategoryId = @id;", &id, "Category id=" + std::to_string(id) + " not found");
}

Category Category::loadDefault(db::MasterDb& database) {
    return prv_loadWhere(database, " where IsDefault = 1;", nullptr, "Default category does not exist");
}

Category Category::ensure(db::MasterDb& database, std::int64_t id, std::string const& name, bool isDefault) {
    Category category(id, detail::cut(name, maxNameCharacters), isDefault);
    orv::db::Database& connection = database.m_database;
    boost::optional<std::pair<std::string, bool>> stored;
    {
        orv::db::CachedStatement select(connection, "select Name, IsDefault from Categories where CategoryId = @id");
        orv::db::Executor executor(select);
        executor.bindInt64("@id", id);
        if (executor.nextRow()) {
            std::string storedName = executor.getString();
            stored.emplace(storedName, executor.getBool());
        }
    }
    if (stored && stored->first == category.name && stored->second == isDefault) {
        ORV_LOG(6) << category << " found but not updated.";
    } else if (stored) {
        ORV_LOG(6) << category << " found. Updating.";
        orv::db::CachedStatement update(
            connection, "update Categories set Name = @name, IsDefault = @isDefault where CategoryId = @id;");
        orv::db::Executor executor(update);
        executor.bindString("@name", category.name).bindBool("@isDefault", isDefault).bindInt64("@id", id);
        executor.run();
        if (executor.changes() != 1) {
            throw orv::db::db_error("Error updating existing Category with id=" + std::to_string(id));
        }
        category.updated = true;
    } else {
        ORV_LOG(6) << category << " not found. Inserting.";
        orv::db::CachedStatement insert(
            connection, "insert into Categories (CategoryId, Name, IsDefault) values (@id, @name, @isDefault);");
        orv::db::Executor executor(insert);
        executor.bindInt64("@id", id).bindString("@name", category.name).bindBool("@isDefault", isDefault);
        executor.run();
        category.inserted = true;
    }
    return category;
}

Category Category::create(ListContext const& context, orv::json::parser::Object const& request) {
    db::MasterDb& database = context.database;
    std::int64_t const requestedId = request.get(idKey).asScalar().asInt64();
    Category category(requestedId, detail::cut(request.get(nameKey).asString(), maxNameCharacters), false);
    category.inserted = true;
    orv::db::OwnTransaction transaction(database.m_database);
    {
        orv::db::CachedStatement insert(database.m_database,
                                        "insert into Categories (CategoryId, Name, IsDefault) values (@Id, @name, 0)");
        orv::db::Executor executor(insert);
        executor.bindInt64("@Id", requestedId).bindString("@name", category.name);
        executor.run();
    }
    category.id = database.m_database.lastInsertRowId();
    ContactListRequest::addForCategory(database, category.id, ContactListRequest::Type::Add);
    transaction.commit();
    return category;
}

bool Category::defaultExists(db::MasterDb& database) {
    orv::db::CachedStatement select(database.m_database, "select 1 from Categories where IsDefault = 1;");
    orv::db::Executor executor(select);
    return executor.nextRow();
}

bool Category::loadAll(ListContext const& context, std::vector<std::unique_ptr<Category>>& categories) {
    db::MasterDb& database = context.database;
    categories.clear();
    try {
        orv::db::CachedStatement select(database.m_database, baseQuery + ";");
        orv::db::Executor executor(select);
        while (executor.nextRow()) categories.emplace_back(new Category(readRow(executor)));
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error retrieving Categories: " << e.what();
        return false;
    }
    return true;
}

bool Category::rename(ListContext const& context, orv::json::parser::Object const& request) {
    db::MasterDb& database = context.database;
    std::int64_t const id = request.get(idKey).asScalar().asInt64();
    boost::optional<std::string> name;
    auto member = request.find(nameKey);
    if (member != request.end()) name = detail::cut(member->value->asString(), maxNameCharacters);
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        orv::db::CachedStatement update(database.m_database,
                                        "update Categories set Name = coalesce(@name, Name) where CategoryId = @id;");
        orv::db::Executor executor(update);
        orv::db::bindOptional(executor, "@name", name);
        executor.bindInt64("@id", id);
        executor.run();
        if (executor.changes() != 1) return false;
        ContactListRequest::addForCategory(database, id, ContactListRequest::Type::Update);
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error renaming Category with Id[" << id << "]: " << e.what();
        return false;
    }
    return true;
}

bool Category::remove(db::MasterDb& database, std::int64_t id) {
    try {
        orv::db::CachedStatement remove(database.m_database, "delete from Categories where CategoryId = @id");
        orv::db::Executor(remove).bindInt64("@id", id).run();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error removing Category with Id[" << id << "]: " << e.what();
        return false;
    }
    return true;
}

bool Category::remove(db::MasterDb& database, orv::json::parser::Object const& request) {
    std::int64_t const id = request.get(idKey).asScalar().asInt64();
    try {
        orv::db::OwnTransaction transaction(database.m_database);
        if (loadDefault(database).id == id) {
            ORV_LOG(4) << className << ": Not deleting category Id=" << id << " because it is the default";
            return false;
        }
        orv::db::CachedStatement remove(database.m_database, "delete from Categories where CategoryId = @id");
        orv::db::Executor executor(remove);
        executor.bindInt64("@id", id).run();
        if (executor.changes() > 0) {
            ContactListRequest::addForCategory(database, id, ContactListRequest::Type::Remove);
        }
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << className << ": Can't remove category Id=" << id;
        return false;
    }
    return true;
}

void Category::writeJson(orv::json::Object& element) const {
    element.add(idKey, id);
    element.addString(nameKey, name);
    element.addBool(canDeleteKey, !isDefault);
}

bool Category::CategoryContent::loadAll(db::MasterDb& database, std::int64_t categoryId,
                                        std::vector<std::unique_ptr<CategoryContent>>& contents) {
    contents.clear();
    ORV_LOG(6) << className << ": Loading all contacts for category " << categoryId;
    try {
        orv::db::CachedStatement select(database.m_database, "select UserId from Contacts where CategoryId = @id");
        orv::db::Executor executor(select);
        executor.bindInt64("@id", categoryId);
        while (executor.nextRow()) {
            contents.emplace_back(new CategoryContent{Uri(Uri::Type::User, executor.getInt64())});
        }
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::loadAll: Error retrieving CategoryContents: " << e.what();
        return false;
    }
    return true;
}

bool Category::CategoryContent::loadAll(ListContext const& context,
                                        std::vector<std::unique_ptr<CategoryContent>>& contents) {
    contents.clear();
    if (!context.listId) {
        ORV_LOG(4) << className << ": No listId found in context; cannot load all CategoryContents.";
        return false;
    }
    std::int64_t categoryId = 0;
    try {
        std::size_t used = 0;
        categoryId = std::stoll(*context.listId, &used);
        if (used != context.listId->size()) throw std::invalid_argument("trailing characters");
    } catch (std::logic_error const&) {
        ORV_LOG(4) << className << ": Invalid listId=\"" << *context.listId << "\"; cannot load all CategoryContents.";
        return false;
    }
    return loadAll(context.database, categoryId, contents);
}

void Category::CategoryContent::writeJson(orv::json::Object& element) const {
    element.addString("userUri", userUri.text());
}

std::ostream& operator<<(std::ostream& out, Category const& category) {
    return out << className << "[Id=" << category.id << ", Name=" << category.name
               << ", IsDefault=" << (category.isDefault ? "true" : "false") << "]";
}

}  // namespace pav::data
