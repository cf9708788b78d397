// The contacts tab on A's phone, B its contact by invitation (two messaging cores, the test server
// between them): the drop-down's fixed options and one per category (default last, "Contacts"), a
// new category appearing, video chat inserting its option while the category stays selected, the
// search cleared by a filter change, an empty category deleted and brought back by "Undo", and the
// recent-update views over A's core (B's updates, never A's own).
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "iface/MapUtil.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pav/RecentUpdateManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/UiServices.h"
#include "pavui/VideoChatManager.h"
#include "pavui/contacts/ContactsPage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/SystemToast.h"
#include "testing/phone/Story.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::phone::Service;

const QStringList fixedTexts{"All Contacts", "Recently Updated", "Recently Added", "Available"};

class ContactsPageProcessTest : public pav::test::TwoCorePhonesTest {
protected:
    ContactsPageProcessTest() { m_timeoutMs = 120000; }
    static void SetUpTestSuite() { LocaleManager::instance(); }

    wm::rillwork::DropDown* dropDown() const {
        return m_page && m_page->page() ? m_page->page()->findChild<wm::rillwork::DropDown*>("dropDown") : nullptr;
    }
    QStringList optionTexts() const {
        QStringList texts;
        wm::rillwork::DropDown* options = dropDown();
        for (int i = 0; options && i < options->count(); ++i) texts << options->at(i)->text();
        return texts;
    }
    int optionIndex(const QString& text) const { return optionTexts().indexOf(text); }
    wm::rillwork::TextField* searchField() const {
        return m_page->page()->findChild<wm::rillwork::TextField*>("searchField");
    }
    // The names of a flat view, or the members of the grouped view without its headers.
    QStringList shown() const {
        QStringList names;
        wm::rillwork::DataModel* model = m_page ? m_page->currentDataModel() : nullptr;
        if (!model || m_page->contactListView()->dataModel() != model) return {"<not shown>"};
        for (int i = 0; i < model->childCount({}); ++i) {
            const QVariant item = model->data({i});
            if (qstrcmp(item.typeName(), "pav::Category") == 0) {
                for (int j = 0; j < model->childCount({i}); ++j)
                    names << iface::MapUtil::variantTo<pav::Contact>(model->data({i, j})).name();
            } else {
                names << iface::MapUtil::variantTo<pav::Contact>(item).name();
            }
        }
        return names;
    }
    bool hasUpdate(const QString& type) const {
        const auto list = m_uiA->pavServices()->recentUpdateManager()->recentUpdates();
        for (int i = 0; i < list->size(); ++i)
            if (list->at(i).type() == type) return true;
        return false;
    }

    pav::test::TemporaryHome m_home;
    pav::test::AssetDir m_assets{"libpav/assets"};
    QSharedPointer<AllServices> m_uiA;
    QSharedPointer<AllServices> m_uiB;
    SpActivityContext m_context = SpActivityContext::create();
    std::unique_ptr<ContactsPage> m_page;
};

TEST_F(ContactsPageProcessTest, FiltersCategoriesAndRecentUpdatesOnALivePage) {
    int familyId = 0;
    QString bob;
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
    pav::testing::phone::makeContactsByInvitation(script, {&m_a, &m_b});
    script
        .step(
            "A's contacts tab opens",
            [&] {
                m_uiA = uiOf(m_a);
                m_uiB = uiOf(m_b);
                m_uiA->uiServices()->videoChatManager()->videoChatEnabled()->set(false);
                m_page = std::make_unique<ContactsPage>(m_uiA, m_context, NavigationCallbacks());
                m_page->activate();
                ASSERT_NE(m_page->page(), nullptr);
            },
            afterUiEvents([&] {
                return !m_page->page()->property("unknownState").toBool() && shown().size() == 1 &&
                       m_page->description() == "1 Contacts" &&
                       !m_uiA->pavServices()->globalsManager()->profile().uri().isEmpty();
            }))
        .step(
            "one category: only the fixed options; A adds \"Family\"",
            [&] {
                EXPECT_EQ(optionTexts(), fixedTexts);
                bob = m_uiA->pavServices()->contactManager()->contacts().at(0).name();
                familyId = m_uiA->pavServices()->contactManager()->addCategory("Family");
            },
            afterUiEvents([&] {
                return optionTexts() == fixedTexts + QStringList({"Family", "Contacts"});
            }))
        .step(
            "A shows Family, then enables video chat",
            [&] {
                dropDown()->setSelectedIndex(4);
                EXPECT_EQ(dropDown()->selectedValue().toInt(), familyId);
                m_uiA->uiServices()->videoChatManager()->videoChatEnabled()->set(true);
            },
            afterUiEvents([&] { return optionIndex("Video Chat Contacts") == 4; }))
        .step(
            "Family stays selected; a filter change clears the search",
            [&] {
                EXPECT_EQ(optionTexts(), fixedTexts + QStringList({"Video Chat Contacts", "Family", "Contacts"}));
                EXPECT_EQ(dropDown()->selectedIndex(), 5);
                EXPECT_EQ(dropDown()->selectedValue().toInt(), familyId);
                searchField()->setText("zz");
                dropDown()->setSelectedIndex(0);
                EXPECT_EQ(searchField()->text(), "");
            },
            afterUiEvents([&] { return shown().size() == 1; }))
        .step(
            "A deletes the empty Family",
            [&] {
                dropDown()->setSelectedIndex(5);
                auto* remove = m_page->page()->findChild<wm::rillwork::AbstractActionItem*>("delCategory");
                ASSERT_NE(remove, nullptr);
                EXPECT_TRUE(remove->isEnabled());
                remove->trigger();
                EXPECT_EQ(dropDown()->selectedIndex(), 0);
                ASSERT_NE(m_context->currentToast(), nullptr);
                EXPECT_EQ(m_context->currentToast()->body(), "Category deleted");
                EXPECT_EQ(m_context->currentToast()->button()->label(), "Undo");
            },
            afterUiEvents([&] { return optionIndex("Family") < 0; }))
        .step(
            "\"Undo\" brings a Family back",
            [&] {
                wm::system::SystemToast::finish(m_context->currentToast(), wm::system::SystemUiResult::ButtonSelection);
            },
            afterUiEvents([&] { return optionIndex("Family") == 5; }))
        .step(
            "B writes a personal message, A too",
            [&] {
                pav::Contact profile = m_uiB->pavServices()->globalsManager()->profile();
                profile.setPersonalMessage("Out fishing");
                m_uiB->pavServices()->globalsManager()->setProfile(profile);
                pav::Contact mine = m_uiA->pavServices()->globalsManager()->profile();
                mine.setPersonalMessage("At home");
                m_uiA->pavServices()->globalsManager()->setProfile(mine);
                dropDown()->setSelectedIndex(1);
            },
            afterUiEvents([&] { return hasUpdate("PersonalMessage") && shown() == QStringList({bob}); }))
        .step("the recently added view lists B as a new contact", [&] {
            EXPECT_EQ(m_page->contactListView()->dataModel()->childCount({}), 1);
            dropDown()->setSelectedIndex(2);
            EXPECT_EQ(shown(), QStringList({bob}));
        });
    const std::string stuck = run(script);
    EXPECT_EQ(stuck, "") << shown().join(',').toStdString() << " / " << m_page->description().toStdString() << " / "
                         << m_uiA->pavServices()->globalsManager()->profile().uri().toStdString();
    m_page.reset();
    // What the page let go later (its sheets, rows) holds the services and their pipes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_uiA.reset();
    m_uiB.reset();
    pav::testing::phone::stopPhones({&m_a, &m_b});
}

}  // namespace
}  // namespace pavui
