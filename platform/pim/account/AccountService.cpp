#include "platform/pim/account/AccountService.h"

#include <QMutex>

namespace wm::pim::account {

namespace {

struct Accounts {
    QMutex mutex;
    QList<Account> all;
};

Accounts& prv_accounts() {
    static Accounts st_accounts;
    return st_accounts;
}

// The e-mail account of the device's e-mail service (zeld's, account 1) at $ZEL_EMAIL_ADDRESS.
QList<Account> prv_environmentAccounts() {
    QString const address = qEnvironmentVariable("ZEL_EMAIL_ADDRESS");
    if (address.isEmpty()) return {};
    return {Account(1, {Service::Messages}, {{QStringLiteral("email_address"), address}})};
}

}  // namespace

QList<Account> AccountService::accounts(int service) const {
    QMutexLocker lock(&prv_accounts().mutex);
    QList<Account> found;
    QList<Account> const all = prv_accounts().all.isEmpty() ? prv_environmentAccounts() : prv_accounts().all;
    for (Account const& account : all)
        if (account.isServiceSupported(service)) found.append(account);
    return found;
}

Account AccountService::defaultAccount(int service) const {
    QList<Account> found = accounts(service);
    return found.isEmpty() ? Account() : found.first();
}

void AccountService::setAccounts(QList<Account> const& accounts) {
    QMutexLocker lock(&prv_accounts().mutex);
    prv_accounts().all = accounts;
}

}  // namespace wm::pim::account
