#include "platform/pim/contacts/ContactService.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>

namespace wm::pim::contacts {

namespace {

struct Book {
    QMutex mutex;
    QMap<int, Contact> contacts;
    int nextId = 1;
    QList<ContactService*> services;
    // The fixture $ZEL_DEVICE_CONTACTS named when a service last loaded it.
    QString environmentFixture;
};

Book& prv_book() {
    static Book st_book;
    return st_book;
}

// Emits on every service; the list is copied so a slot may delete its service.
template <class... Args>
void prv_announce(void (ContactService::*signal)(Args...), Args... args) {
    QList<ContactService*> services;
    {
        QMutexLocker lock(&prv_book().mutex);
        services = prv_book().services;
    }
    for (ContactService* service : services) emit(service->*signal)(args...);
}

QList<Contact> prv_sorted(QMap<int, Contact> const& contacts) {
    QList<Contact> all = contacts.values();
    std::stable_sort(all.begin(), all.end(), [](Contact const& a, Contact const& b) {
        return a.displayName().compare(b.displayName(), Qt::CaseInsensitive) < 0;
    });
    return all;
}

Contact prv_fromJson(QJsonObject const& object) {
    Contact contact;
    contact.setId(object.value("id").toInt());
    contact.setDisplayName(object.value("displayName").toString());
    contact.setDisplayCompanyName(object.value("company").toString());
    contact.setSmallPhotoFilepath(object.value("photo").toString());
    QList<int> accounts;
    for (QJsonValue const& account : object.value("accounts").toArray()) accounts.append(account.toInt());
    contact.setSourceAccountIds(accounts);
    for (QJsonValue const& value : object.value("attributes").toArray()) {
        QJsonObject attribute = value.toObject();
        contact.addAttribute(ContactAttribute(attribute.value("kind").toInt(), attribute.value("subKind").toInt(),
                                              attribute.value("value").toString()));
    }
    return contact;
}

// A process started with $ZEL_DEVICE_CONTACTS finds that address book (a fixture as loadFixture
// reads it) at its first service, and again when the variable names another file.
void prv_loadEnvironmentFixture() {
    QString const path = qEnvironmentVariable("ZEL_DEVICE_CONTACTS");
    {
        QMutexLocker lock(&prv_book().mutex);
        if (path.isEmpty() || path == prv_book().environmentFixture) return;
        prv_book().environmentFixture = path;
    }
    if (!ContactService::loadFixture(path)) qWarning("ContactService: can't read the contacts of %s", qPrintable(path));
}

// What a search of the field reads of the contact: the display name's first word is its first
// name, the rest its last name.
QStringList prv_fieldValues(Contact const& contact, int field) {
    QString const name = contact.displayName().simplified();
    int const space = name.indexOf(QLatin1Char(' '));
    QStringList values;
    int kind = AttributeKind::Invalid;
    switch (field) {
    case SearchField::FirstName: return {space < 0 ? name : name.left(space)};
    case SearchField::LastName: return {space < 0 ? QString() : name.mid(space + 1)};
    case SearchField::Phone: kind = AttributeKind::Phone; break;
    case SearchField::Email: kind = AttributeKind::Email; break;
    case SearchField::Pin: kind = AttributeKind::InstantMessaging; break;
    default: return values;
    }
    for (ContactAttribute const& attribute : contact.filteredAttributes(kind))
        if (field != SearchField::Pin || attribute.subKind() == AttributeSubKind::Pin) values << attribute.value();
    return values;
}

bool prv_matches(Contact const& contact, ContactSearchFilters const& filters) {
    QString const value = filters.searchValue();
    QStringList read;
    if (filters.searchFields().isEmpty()) {
        read << contact.displayName() << contact.displayCompanyName();
        for (ContactAttribute const& attribute : contact.attributes()) read << attribute.value();
    }
    for (int field : filters.searchFields()) read << prv_fieldValues(contact, field);
    // Both names searched: a query of the first and the last name together.
    if (filters.searchFields().contains(SearchField::FirstName) &&
        filters.searchFields().contains(SearchField::LastName))
        read << contact.displayName().simplified();
    return std::any_of(read.begin(), read.end(),
                       [&value](QString const& text) { return text.contains(value, Qt::CaseInsensitive); });
}

}  // namespace

ContactService::ContactService(QObject* parent) : QObject(parent) {
    static bool const st_registered = [] {
        qRegisterMetaType<Contact>("wm::pim::contacts::Contact");
        qRegisterMetaType<QList<int>>("QList<int>");
        return true;
    }();
    Q_UNUSED(st_registered);
    prv_loadEnvironmentFixture();
    QMutexLocker lock(&prv_book().mutex);
    prv_book().services.append(this);
}

ContactService::~ContactService() {
    QMutexLocker lock(&prv_book().mutex);
    prv_book().services.removeAll(this);
}

QList<Contact> ContactService::contacts(ContactListFilters const& filters) const {
    QMutexLocker lock(&prv_book().mutex);
    QList<Contact> found;
    for (Contact const& contact : prv_sorted(prv_book().contacts)) {
        if (filters.excludedAccount() >= 0 && contact.sourceAccountIds().contains(filters.excludedAccount())) continue;
        if (filters.hasKind()) {
            auto attributes = contact.filteredAttributes(filters.hasKind());
            bool has = std::any_of(attributes.begin(), attributes.end(),
                                   [&](ContactAttribute const& a) { return a.subKind() == filters.hasSubKind(); });
            if (!has) continue;
        }
        found.append(contact);
        if (filters.limit() > 0 && found.size() == filters.limit()) break;
    }
    return found;
}

Contact ContactService::contactDetails(int id) const {
    QMutexLocker lock(&prv_book().mutex);
    return prv_book().contacts.value(id);
}

QList<Contact> ContactService::searchContacts(ContactSearchFilters const& filters) const {
    QMutexLocker lock(&prv_book().mutex);
    QList<Contact> found;
    for (Contact const& contact : prv_sorted(prv_book().contacts)) {
        bool match = prv_matches(contact, filters);
        if (match && !filters.includeAttributes().isEmpty()) {
            auto attributes = contact.attributes();
            match = std::any_of(attributes.begin(), attributes.end(), [&](ContactAttribute const& a) {
                return filters.includeAttributes().contains(a.kind());
            });
        }
        if (!match) continue;
        found.append(contact);
        if (filters.limit() > 0 && found.size() == filters.limit()) break;
    }
    return found;
}

QList<Contact> ContactService::searchRemote(ContactRemoteSearchFilters const&) const { return {}; }

Contact ContactService::contactFromVCard(QString const& vCard) const {
    Contact contact;
    static QRegularExpression const st_line(QStringLiteral("^([A-Za-z-]+)(;[^:]*)?:(.*)$"));
    for (QString const& raw : vCard.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        auto match = st_line.match(raw.trimmed());
        if (!match.hasMatch()) continue;
        QString name = match.captured(1).toUpper();
        QString value = match.captured(3);
        if (name == QLatin1String("FN"))
            contact.setDisplayName(value);
        else if (name == QLatin1String("ORG"))
            contact.setDisplayCompanyName(value.section(';', 0, 0));
        else if (name == QLatin1String("EMAIL"))
            contact.addAttribute(ContactAttribute(AttributeKind::Email, AttributeSubKind::Other, value));
        else if (name == QLatin1String("TEL"))
            contact.addAttribute(ContactAttribute(AttributeKind::Phone, AttributeSubKind::Other, value));
        else if (name == QLatin1String("X-PAV-PIN"))
            contact.addAttribute(ContactAttribute(AttributeKind::InstantMessaging, AttributeSubKind::Pin, value));
    }
    return contact;
}

QByteArray ContactService::contactToVCard(int id) const {
    const Contact contact = contactDetails(id);
    if (!contact.isValid()) return QByteArray();
    QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    const auto line = [&card](const char* name, QString const& value) {
        card += name;
        card += ':';
        card += value.toUtf8();
        card += "\r\n";
    };
    line("FN", contact.displayName());
    if (!contact.displayCompanyName().isEmpty()) line("ORG", contact.displayCompanyName());
    for (ContactAttribute const& attribute : contact.attributes()) {
        if (attribute.kind() == AttributeKind::Phone) line("TEL", attribute.value());
        if (attribute.kind() == AttributeKind::Email) line("EMAIL", attribute.value());
        if (attribute.kind() == AttributeKind::InstantMessaging && attribute.subKind() == AttributeSubKind::Pin)
            line("X-PAV-PIN", attribute.value());
    }
    QFile photo(contact.smallPhotoFilepath());
    if (!contact.smallPhotoFilepath().isEmpty() && photo.open(QIODevice::ReadOnly)) {
        const QString suffix = contact.smallPhotoFilepath().section('.', -1).toUpper();
        card += "PHOTO;ENCODING=BASE64;TYPE=" + (suffix == "JPG" ? QByteArray("JPEG") : suffix.toLatin1()) + ':' +
                photo.readAll().toBase64() + "\r\n";
    }
    card += "END:VCARD\r\n";
    return card;
}

Contact ContactService::createContact(Contact const& contact, bool) {
    Contact created = contact;
    created.setId(0);
    created.setId(addContact(created));
    return created;
}

void ContactService::seed(QList<Contact> const& contacts) {
    {
        QMutexLocker lock(&prv_book().mutex);
        Book& book = prv_book();
        book.contacts.clear();
        book.nextId = 1;
        for (Contact contact : contacts) {
            if (contact.id() <= 0) contact.setId(book.nextId);
            book.contacts.insert(contact.id(), contact);
            book.nextId = qMax(book.nextId, contact.id() + 1);
        }
    }
    prv_announce(&ContactService::contactsReset);
}

bool ContactService::loadFixture(QString const& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return false;
    QList<Contact> contacts;
    for (QJsonValue const& value : document.array()) contacts.append(prv_fromJson(value.toObject()));
    seed(contacts);
    return true;
}

int ContactService::addContact(Contact const& contact) {
    int id;
    {
        QMutexLocker lock(&prv_book().mutex);
        Book& book = prv_book();
        id = contact.id() > 0 && !book.contacts.contains(contact.id()) ? contact.id() : book.nextId;
        Contact stored = contact;
        stored.setId(id);
        book.contacts.insert(id, stored);
        book.nextId = qMax(book.nextId, id + 1);
    }
    prv_announce(&ContactService::contactsAdded, QList<int>{id});
    return id;
}

bool ContactService::updateContact(Contact const& contact) {
    {
        QMutexLocker lock(&prv_book().mutex);
        if (!prv_book().contacts.contains(contact.id())) return false;
        prv_book().contacts.insert(contact.id(), contact);
    }
    prv_announce(&ContactService::contactsChanged, QList<int>{contact.id()});
    return true;
}

bool ContactService::removeContact(int id) {
    {
        QMutexLocker lock(&prv_book().mutex);
        if (!prv_book().contacts.remove(id)) return false;
    }
    prv_announce(&ContactService::contactsDeleted, QList<int>{id});
    return true;
}

void ContactService::syncCompleted() { prv_announce(&ContactService::contactSyncCompleted); }

}  // namespace wm::pim::contacts
