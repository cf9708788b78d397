// Test helper: a chat phone's whole UI services bundle on its own zeld, with the bubble lists the test
// opens; loaded() once the chats, the contacts and the profile have arrived.
#ifndef PAV_LIBPAV_TESTS_LIVE_CHATPHONEUI_H
#define PAV_LIBPAV_TESTS_LIVE_CHATPHONEUI_H

#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/FileTransferManager.h"
#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/bubbles/BubbleList.h"
#include "testing/phone/CorePhone.h"

#include <memory>
#include <vector>

namespace pav::test {

struct ChatPhoneUi {
    explicit ChatPhoneUi(pav::testing::phone::CorePhone& phone) {
        phone.useZeld();
        services = pavui::AllServices::create();
        conversations = services->pavServices()->conversationManager();
        contacts = services->pavServices()->contactManager();
        globals = services->pavServices()->globalsManager();
        transfers = services->pavServices()->transferManager();
        globals->profile();
    }
    ~ChatPhoneUi() {
        lists.clear();
        services.reset();
    }
    bool loaded() const {
        return !conversations->conversationsLoading() && !contacts->contactsLoading() &&
               !globals->profile().uri().isEmpty();
    }
    pavui::BubbleList* open(const QString& chat) {
        lists.emplace_back(new pavui::BubbleList(chat, services));
        return lists.back().get();
    }

    QSharedPointer<pavui::AllServices> services;
    QSharedPointer<ConversationManager> conversations;
    QSharedPointer<ContactManager> contacts;
    QSharedPointer<GlobalsManager> globals;
    QSharedPointer<FileTransferManager> transfers;
    std::vector<std::unique_ptr<pavui::BubbleList>> lists;
};

}  // namespace pav::test

#endif
