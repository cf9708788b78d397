// The recommended device contacts against a core whose store holds two contacts and one other
// user: the address book loads on the pool, the PINs are looked up through the core, and only the
// device contacts not reached yet are shown, in collated order.
#include "CapturePipe.h"
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/RequestManager.h"
#include "pav/StatusManager.h"
#include "pavui/invitations/RecommendedList.h"
#include "pavui/invitations/recommendedContacts.h"
#include "platform/pim/contacts/ContactService.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using wm::pim::contacts::AttributeKind;
using wm::pim::contacts::AttributeSubKind;
using wm::pim::contacts::Contact;
using wm::pim::contacts::ContactAttribute;

Contact device(int id, const QString& name, const QString& pin) {
    Contact c;
    c.setId(id);
    c.setDisplayName(name);
    c.addAttribute(ContactAttribute(AttributeKind::InstantMessaging, AttributeSubKind::Pin, pin));
    return c;
}

QStringList names(const pavui::DeviceContacts& list) {
    QStringList out;
    for (int i = 0; i < list.size(); ++i) out << list.at(i).displayName();
    return out;
}

using RecommendedContactsProcessTest = CorePhoneTest;

TEST_F(RecommendedContactsProcessTest, OnlyDeviceContactsNotReachedYetAreShown) {
    QSharedPointer<CapturePipe> pipe;
    QSharedPointer<ContactManager> contacts;
    QSharedPointer<GlobalsManager> globals;
    std::unique_ptr<RequestManager> requests;
    pavui::RecommendedList::Handle source;
    pavui::DeviceContacts shown;
    pav::testing::Script script;
    seed(script, seededContactsSql(2) +
                     "insert into Users (UserId, RegIdIdent, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, "
                     "IsIgnored) values (150, 1150, 0, 'User 150', '', '', '', 0);"
                     "insert into UserPins (UserId, Pin) values (150, '2a3b4150');");
    startCore(script);
    script
        .step(
            "the UI's managers and the chain over the address book",
            [&] {
                wm::pim::contacts::ContactService::seed(
                    {device(1, "Zora", "FFFFFFFF"), device(2, "Cleo", "2A3B4101"), device(3, "nina", "2A3B4150")});
                m_phone.useZeld();
                pipe.reset(new CapturePipe);
                const QSharedPointer<ListApiMultiplexer> lists(new ListApiMultiplexer(pipe));
                contacts.reset(new ContactManager(lists));
                globals.reset(new GlobalsManager(lists, QSharedPointer<StatusManager>(new StatusManager(lists))));
                requests = std::make_unique<RequestManager>(lists);
                source = pavui::RecommendedList::create();
                shown = pavui::recommendedContacts(
                    source, pavui::recommendFacts(contacts, globals, requests->pendingContacts(RequestManager::All)));
            },
            afterUiEvents([&] {
                return !source->isLoading() && names(shown) == QStringList({"nina", "Zora"});
            }))
        .step("the contact's PIN was looked up and is left out", [&] {
            EXPECT_EQ(source->size(), 3);
            EXPECT_EQ(contacts->pinLookupState("2a3b4101"), 0);
            EXPECT_EQ(contacts->pinLookupState("ffffffff"), 1);
            EXPECT_EQ(contacts->contactPresence(contacts->userForPin("2a3b4101").get().userUri()), 0);
        });
    ASSERT_EQ(run(script), "");
    shown = pavui::DeviceContacts();
    source = pavui::RecommendedList::Handle();
    EXPECT_EQ(m_phone.stop(), 0);
}

}  // namespace
}  // namespace pav::test
