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

}  // namespace

QList<Account> AccountService::accounts(int service) const {
    QMutexLocker lock(&prv_accounts().mutex);
    QList<Account> found;
    for (Account const& account : prv_accounts().all)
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
