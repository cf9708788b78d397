// The device's default e-mail account, for invitations sent by e-mail.
#ifndef PAVUI_ACCOUNTSERVICEHELPER_H
#define PAVUI_ACCOUNTSERVICEHELPER_H

#include "platform/pim/account/AccountService.h"

namespace pavui::AccountServiceHelper {

// Invalid when there is none or the account service fails.
wm::pim::account::Account defaultAccount();
bool hasDefaultAccount();
// False when a default account exists; otherwise opens the settings to create one and answers true.
bool ensureDefaultAccount();

}  // namespace pavui::AccountServiceHelper

#endif
