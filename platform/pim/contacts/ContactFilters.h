// The queries of ContactService.
#ifndef WM_PIM_CONTACTS_CONTACTFILTERS_H
#define WM_PIM_CONTACTS_CONTACTFILTERS_H

#include <QList>
#include <QString>

namespace wm::pim::contacts {

class ContactListFilters {
public:
    // 0: no limit.
    void setLimit(int limit) { m_limit = limit; }
    int limit() const { return m_limit; }
    // Only contacts with an attribute of this kind and sub-kind.
    void setHasKindSubkind(int kind, int subKind) {
        m_kind = kind;
        m_subKind = subKind;
    }
    int hasKind() const { return m_kind; }
    int hasSubKind() const { return m_subKind; }
    // Leaves out contacts that come from this account.
    void setExcludeAccount(int accountId) { m_excluded = accountId; }
    int excludedAccount() const { return m_excluded; }

private:
    int m_limit = 0;
    int m_kind = 0;
    int m_subKind = 0;
    int m_excluded = -1;
};

// The fields a contact search reads, as the callers number them.
struct SearchField {
    enum Type { FirstName = 0, LastName = 1, Phone = 3, Email = 4, Pin = 5 };
};

class ContactSearchFilters {
public:
    // SearchField values; none: every field, the company's name among them.
    void setSearchFields(QList<int> const& fields) { m_fields = fields; }
    QList<int> searchFields() const { return m_fields; }
    void setSearchValue(QString const& value) { m_value = value; }
    QString searchValue() const { return m_value; }
    void setIncludeAttributes(QList<int> const& kinds) { m_include = kinds; }
    // Kinds a match must have one of (empty: any).
    QList<int> includeAttributes() const { return m_include; }
    void setShowAttributes(bool show) { m_showAttributes = show; }
    void setShowSources(bool show) { m_showSources = show; }
    void setLimit(int limit) { m_limit = limit; }
    int limit() const { return m_limit; }

private:
    QList<int> m_fields;
    QString m_value;
    QList<int> m_include;
    bool m_showAttributes = false;
    bool m_showSources = false;
    int m_limit = 0;
};

class ContactRemoteSearchFilters {
public:
    void setSearchValue(QString const& value) { m_value = value; }
    QString searchValue() const { return m_value; }

private:
    QString m_value;
};

}  // namespace wm::pim::contacts

#endif
