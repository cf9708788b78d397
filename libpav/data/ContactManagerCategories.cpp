// The contact manager's categories and PIN look-ups.
#include "pav/ContactManager.h"
#include "pav/JsonHelpers.h"
#include "pav/RandomUtil.h"

namespace pav {

ContactManager::Pins& ContactManager::pinToUserMap() {
    if (!m_pins) m_pins = Pins::create(m_multiplexer, PinToUser::jsonAdapter(), QStringLiteral("pinToUser"), QString());
    return *m_pins;
}

iface::ObservableValue<PinToUser> ContactManager::userForPin(const QString& pin) {
    return pinToUserMap().value(pin.toLower());
}

int ContactManager::pinLookupState(const QString& pin) { return pinToUserMap().loaderValue(pin.toLower())->state(); }

ContactManager::CategoryList::Handle ContactManager::createCategoryList() {
    return CategoryList::create(m_multiplexer, StructJsonAdapter<Category, int>::create(QStringLiteral("id")),
                                QStringLiteral("category"), QString(), true);
}

ContactManager::CategoryList::Handle ContactManager::categories() { return m_categories.get(); }

Category ContactManager::category(int id, const Category& fallback) {
    const CategoryList::Handle list = m_categories.lookup();
    const int index = list->indexOfKey(id);
    return index < 0 ? fallback : list->at(index);
}

ContactManager::UriList::Handle ContactManager::createCategoryContents(int id) {
    return UriList::create(
        m_multiplexer,
        QSharedPointer<JsonAdapter<QString, QString>>(new BasicJsonAdapter<QString>(QStringLiteral("userUri"))),
        QStringLiteral("categoryContents"), QString::number(id), true);
}

ContactManager::UriList::Handle ContactManager::categoryContents(int id) { return m_categoryContents.get(id); }

int ContactManager::categoryMembership(int id, const QString& uri) { return categoryContents(id)->containsKey(uri); }

void ContactManager::moveContactsToCategory(int newCategoryId, const QStringList& uris) {
    const QSharedPointer<JsonWriter> request = Requests::make("requestChangeCategory");
    request->addAttribute(QStringLiteral("newCategoryId"), newCategoryId);
    writeJsonStringList(request, QStringLiteral("contacts"), uris);
    m_requests.send(request);
}

namespace {

// A request of list "category" whose one element holds the name and the id.
QSharedPointer<JsonWriter> namedCategoryRequest(const QSharedPointer<JsonWriter>& request, int id,
                                                const QString& categoryName) {
    if (const QSharedPointer<JsonWriter> elements = request->addChild(QStringLiteral("elements"), JsonWriter::Array))
        if (const QSharedPointer<JsonWriter> element = elements->addChild(QString(), JsonWriter::Object)) {
            element->addAttribute(QStringLiteral("name"), categoryName);
            element->addAttribute(QStringLiteral("id"), id);
        }
    request->addAttribute(QStringLiteral("type"), QStringLiteral("category"));
    return request;
}

}  // namespace

int ContactManager::addCategory(const QString& name) {
    const CategoryList::Handle list = categories();
    // Any 32-bit value but 0, the id of an empty category, and -1 to -4, which the pages read as "none"
    // and the updates' fixed filters.
    int id = 0;
    while ((id <= 0 && id >= -4) || list->indexOfKey(id) >= 0) id = static_cast<int>(RandomUtil::random32());
    m_requests.send(namedCategoryRequest(Requests::make("requestListAdd"), id, name));
    return id;
}

void ContactManager::renameCategory(int id, const QString& name) {
    m_requests.send(namedCategoryRequest(Requests::make("requestListChange"), id, name));
}

void ContactManager::removeCategory(int id) { categories()->requestRemove(id); }

}  // namespace pav
