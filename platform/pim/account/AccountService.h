// Accounts of the device (e-mail and the like), set by the test hook setAccounts(). Without them, a
// process whose $ZEL_EMAIL_ADDRESS names the address of the device's e-mail service (zeld's, which
// links phones through $ZEL_EMAIL_LINK) has that one e-mail account, id 1.
#ifndef WM_PIM_ACCOUNT_ACCOUNTSERVICE_H
#define WM_PIM_ACCOUNT_ACCOUNTSERVICE_H

#include <QList>
#include <QString>
#include <QVariantMap>

namespace wm::pim::account {

struct Service {
    enum Type { Messages = 7 };
};

class Account {
public:
    Account() = default;
    Account(int id, QList<int> services, QVariantMap settings)
        : m_id(id), m_services(std::move(services)), m_settings(std::move(settings)) {}
    bool isValid() const { return m_id > 0; }
    int id() const { return m_id; }
    bool isServiceSupported(int service) const { return m_services.contains(service); }
    QVariant settingsProperty(QString const& name) const { return m_settings.value(name); }

private:
    int m_id = 0;
    QList<int> m_services;
    QVariantMap m_settings;
};

class AccountService {
public:
    QList<Account> accounts(int service) const;
    // The first account of the service, invalid when none.
    Account defaultAccount(int service) const;
    static void setAccounts(QList<Account> const& accounts);
};

}  // namespace wm::pim::account

#endif
