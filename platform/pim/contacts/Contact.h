// A device contact and its attributes (values; the address book is ContactService's).
#ifndef WM_PIM_CONTACTS_CONTACT_H
#define WM_PIM_CONTACTS_CONTACT_H

#include <QList>
#include <QMetaType>
#include <QString>

namespace wm::pim::contacts {

struct AttributeKind {
    enum Type { Invalid = 0, Phone = 1, Email = 4, InstantMessaging = 18 };
};
struct AttributeSubKind {
    enum Type { Other = 0, Pin = 51 };
};

class ContactAttribute {
public:
    ContactAttribute() = default;
    ContactAttribute(int kind, int subKind, QString value)
        : m_kind(kind), m_subKind(subKind), m_value(std::move(value)) {}
    bool isValid() const { return m_kind != AttributeKind::Invalid; }
    int kind() const { return m_kind; }
    int subKind() const { return m_subKind; }
    QString value() const { return m_value; }
    bool operator==(ContactAttribute const& o) const {
        return m_kind == o.m_kind && m_subKind == o.m_subKind && m_value == o.m_value;
    }

private:
    int m_kind = AttributeKind::Invalid;
    int m_subKind = AttributeSubKind::Other;
    QString m_value;
};

class Contact {
public:
    // Valid once it has an id (the address book gives it one).
    bool isValid() const { return m_id > 0; }
    int id() const { return m_id; }
    QString displayName() const { return m_displayName; }
    QString displayCompanyName() const { return m_company; }
    QString smallPhotoFilepath() const { return m_photo; }
    QList<int> sourceAccountIds() const { return m_accounts; }
    QList<ContactAttribute> attributes() const { return m_attributes; }
    QList<ContactAttribute> emails() const { return filteredAttributes(AttributeKind::Email); }
    QList<ContactAttribute> phoneNumbers() const { return filteredAttributes(AttributeKind::Phone); }
    QList<ContactAttribute> filteredAttributes(int kind) const;

    // Building [ours].
    void setId(int id) { m_id = id; }
    void setDisplayName(QString const& name) { m_displayName = name; }
    void setDisplayCompanyName(QString const& company) { m_company = company; }
    void setSmallPhotoFilepath(QString const& path) { m_photo = path; }
    void setSourceAccountIds(QList<int> const& ids) { m_accounts = ids; }
    void addAttribute(ContactAttribute const& attribute) { m_attributes.append(attribute); }

    bool operator==(Contact const& o) const {
        return m_id == o.m_id && m_displayName == o.m_displayName && m_company == o.m_company && m_photo == o.m_photo &&
               m_accounts == o.m_accounts && m_attributes == o.m_attributes;
    }
    bool operator!=(Contact const& o) const { return !(*this == o); }

private:
    int m_id = 0;
    QString m_displayName;
    QString m_company;
    QString m_photo;
    QList<int> m_accounts;
    QList<ContactAttribute> m_attributes;
};

}  // namespace wm::pim::contacts

Q_DECLARE_METATYPE(wm::pim::contacts::Contact)

#endif
