// The delete contact dialog on a scripted core: its texts for one contact (following a rename while
// open, and the block choice) and for several, one "contactRemove" per contact with "ignore" only
// while the toggle is on, and the toast with the count.
#include "ContactsUiSupport.h"

#include "pavui/ActivityContext.h"
#include "pavui/contacts/DeleteContactDialog.h"
#include "platform/rillwork/Buttons.h"

#include <QtCore/QPointer>

namespace pavui {
namespace {

class DeleteContactDialogTest : public test::ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        users({user("u:a", "Ann", "aa01"), user("u:b", "Bob", "bb02"), user("u:c", "Cid", "cc03")});
        requests();
    }
    void releaseHeld() override {
        ContactsUiTest::releaseHeld();
        m_context.reset();
    }
    QSharedPointer<ActivityContext> m_context = QSharedPointer<ActivityContext>::create();
};

TEST_F(DeleteContactDialogTest, OneContactIsNamedAndFollowsARenameAndTheBlockChoice) {
    QPointer<DeleteContactDialog> dialog = new DeleteContactDialog(m_context, m_services, {"u:a"});
    wm::rillwork::Dialog* d = dialog->dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isOpened());
    EXPECT_EQ(d->property("dialogTitle").toString(), "Delete Ann");
    EXPECT_EQ(d->property("descriptionLabel").toString(), "Ann will be removed from your contacts")
        << "a plain delete blocks nobody";
    auto* toggle = d->findChild<wm::rillwork::AbstractToggleButton*>("ignore");
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    EXPECT_EQ(d->property("descriptionLabel").toString(), "Ann will be added to your Blocked list");

    changeUser(user("u:a", "Anna", "aa01"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->property("dialogTitle").toString() == "Delete Anna"; }, 5000));
    EXPECT_EQ(d->property("descriptionLabel").toString(), "Anna will be added to your Blocked list");

    d->close();
    iface::testing::turnLoop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(requests(), QStringList()) << "cancelled";
}

TEST_F(DeleteContactDialogTest, EveryContactIsRemovedIgnoredOnlyWithTheToggle) {
    for (const bool ignore : {false, true}) {
        QPointer<DeleteContactDialog> dialog = new DeleteContactDialog(m_context, m_services, {"u:a", "u:b", "u:c"});
        wm::rillwork::Dialog* d = dialog->dialog();
        EXPECT_EQ(d->property("dialogTitle").toString(), "Delete 3 contacts");
        d->findChild<wm::rillwork::AbstractToggleButton*>("ignore")->setChecked(ignore);
        EXPECT_EQ(d->property("descriptionLabel").toString(),
                  ignore ? "Contacts will be added to your Blocked list"
                         : "The chosen contacts will be removed from your contacts");
        click<wm::rillwork::Button>(d, "actionButton");

        const QStringList sent = requests();
        ASSERT_EQ(sent.size(), 3);
        const QStringList uris{"u:a", "u:b", "u:c"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(kind(sent[i]), "contactRemove");
            EXPECT_EQ(body(sent[i])["uri"].toString(), uris[i]);
            if (ignore) {
                EXPECT_EQ(body(sent[i])["ignore"], QJsonValue(true)) << qPrintable(sent[i]);
            } else {
                EXPECT_FALSE(body(sent[i]).contains("ignore")) << qPrintable(sent[i]);
            }
        }
        ASSERT_NE(m_context->currentToast(), nullptr);
        EXPECT_EQ(m_context->currentToast()->body(), "3 Contact(s) deleted");
        EXPECT_FALSE(d->isOpened());
        iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
    }
}

}  // namespace
}  // namespace pavui
