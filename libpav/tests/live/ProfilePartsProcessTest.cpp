// The profile area's editors on one whole phone: custom statuses added, edited, switched busy and
// deleted through the sheet, each deletion's own "Undo" bringing back its entry; the own picture
// removed in the picture editor and set again by "Undo".
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/AvatarManager.h"
#include "pav/FileSystemManager.h"
#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pav/StatusManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/profile/AvatarEditor.h"
#include "pavui/profile/CustomStatusEditor.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/SystemToast.h"
#include "testing/Pictures.h"
#include "testing/phone/Story.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;

class ProfilePartsProcessTest : public pav::test::CorePhoneTest {
protected:
    void openUi() {
        m_phone.useZeld();
        m_services = AllServices::create();
        m_statuses = m_services->pavServices()->statusManager()->statuses();
        m_services->pavServices()->globalsManager()->profile();
    }
    void closeUi() {
        m_statuses.reset();
        m_services.reset();
    }
    // The editable entries as the sheet's list shows them: "text" or "text*" when busy.
    QStringList shownStatuses() {
        QStringList out;
        auto* list = m_editor->sheet()->findChild<wm::rillwork::ListView*>("customStatusListView");
        for (wm::rillwork::VisualNode* row : list->rows()) {
            auto* label = row->findChild<wm::rillwork::Label*>();
            auto* item = qobject_cast<wm::rillwork::CustomControl*>(row);
            if (!label || !item || !item->root()) continue;
            out << label->text() + (item->root()->property("busySet").toBool() ? "*" : "");
        }
        return out;
    }
    // The core's editable entries: "text" or "text*" when busy.
    QStringList coreStatuses() {
        QStringList out;
        for (int i = 0; i < m_statuses->size(); ++i)
            if (!m_statuses->at(i).readOnly())
                out << m_statuses->at(i).status() + (m_statuses->at(i).showBusy() ? "*" : "");
        return out;
    }
    // The id the core gave the editable entry with this text; 0 when none has it.
    int coreId(const QString& text) {
        for (int i = 0; i < m_statuses->size(); ++i)
            if (!m_statuses->at(i).readOnly() && m_statuses->at(i).status() == text) return m_statuses->at(i).id();
        return 0;
    }
    wm::rillwork::VisualNode* row(int i) {
        return m_editor->sheet()->findChild<wm::rillwork::ListView*>("customStatusListView")->rowAt({i});
    }
    static wm::system::SystemToast* toast() {
        const QList<wm::system::SystemToast*> shown = wm::system::SystemToast::shownToasts();
        return shown.isEmpty() ? nullptr : shown.last();
    }

    pav::test::TemporaryHome m_home;
    pav::test::AssetDir m_assets{"libpav/assets"};
    QSharedPointer<AllServices> m_services;
    pav::StatusManager::List::Handle m_statuses;
    SpActivityContext m_activity{new ActivityContext};
    std::unique_ptr<CustomStatusEditor> m_editor;
};

TEST_F(ProfilePartsProcessTest, CustomStatusesGoThroughTheCoreAndEachUndoRestoresItsOwnEntry) {
    QPointer<wm::system::SystemToast> first;
    int deletedId = 0;
    pav::testing::Script script;
    startCore(script);
    script
        .step(
            "the sheet opens over the core's list",
            [&] {
                openUi();
                m_editor = std::make_unique<CustomStatusEditor>(m_services, nullptr, m_activity);
            },
            afterUiEvents([&] { return !m_statuses->isLoading(); }))
        .step(
            "no editable entry; one is added with its spaces, busy",
            [&] {
                EXPECT_EQ(shownStatuses(), QStringList());
                // The empty list says why, and the field what it takes.
                EXPECT_FALSE(m_editor->sheet()->property("hasStatuses").toBool());
                EXPECT_EQ(m_editor->newStatusField()->hintText(), "New status");
                m_editor->sheet()->findChild<wm::rillwork::ActionItem*>("addStatusAction")->trigger();
                EXPECT_TRUE(m_editor->sheet()->findChild<wm::rillwork::Container*>("addStatusContainer")->isVisible());
                m_editor->sheet()->setProperty("busySet", true);
                auto* field = m_editor->newStatusField()->textField();
                field->type(" Gym ");
                field->submit();
                EXPECT_FALSE(m_editor->sheet()->findChild<wm::rillwork::Container*>("addStatusContainer")->isVisible());
            },
            afterUiEvents([&] {
                return coreStatuses() == QStringList{" Gym *"} && shownStatuses() == coreStatuses() &&
                       m_editor->sheet()->property("hasStatuses").toBool();
            }))
        .step(
            "the row shows it; its text is edited in place",
            [&] {
                ASSERT_NE(row(0), nullptr);
                auto* label = row(0)->findChild<wm::rillwork::Label*>();
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text(), " Gym ");
                EXPECT_TRUE(qobject_cast<wm::rillwork::CustomControl*>(row(0))->root()->property("busySet").toBool());
                label->findChild<wm::rillwork::TapHandler*>()->tap();
                auto* editor = row(0)->findChild<SmartTextArea*>();
                EXPECT_TRUE(editor->isVisible());
                EXPECT_FALSE(label->isVisible());
                editor->textArea()->type("  Lunch  ");
                editor->textArea()->submit();
                EXPECT_FALSE(editor->isVisible());
                EXPECT_TRUE(label->isVisible());
            },
            afterUiEvents([&] { return coreStatuses() == QStringList{"Lunch*"} && shownStatuses() == coreStatuses(); }))
        .step(
            "busy is switched off on the row",
            [&] { qobject_cast<wm::rillwork::CustomControl*>(row(0))->root()->setProperty("busySet", false); },
            afterUiEvents([&] { return coreStatuses() == QStringList{"Lunch"} && shownStatuses() == coreStatuses(); }))
        .step(
            "a second status",
            [&] {
                m_editor->sheet()->setProperty("busySet", true);
                m_editor->newStatusField()->textField()->type("Away");
                m_editor->newStatusField()->textField()->submit();
            },
            afterUiEvents([&] { return coreStatuses().size() == 2 && shownStatuses() == coreStatuses(); }))
        .step(
            "both are deleted, one toast after the other",
            [&] {
                EXPECT_EQ(coreStatuses(), QStringList({"Lunch", "Away*"}));
                row(0)->findChild<wm::rillwork::ActionItem*>("deleteStatusAction")->trigger();
                first = toast();
                ASSERT_NE(first, nullptr);
                EXPECT_EQ(first->body(), "Status message deleted");
                EXPECT_EQ(first->button()->label(), "Undo");
                EXPECT_EQ(first->position(), 2);
                EXPECT_EQ(first->modality(), 1);
            },
            afterUiEvents([&] { return coreStatuses() == QStringList{"Away*"} && shownStatuses() == coreStatuses(); }))
        .step(
            "the second deletion replaces the first toast; its Undo brings back only its entry",
            [&] {
                deletedId = coreId("Away");
                row(0)->findChild<wm::rillwork::ActionItem*>("deleteStatusAction")->trigger();
                ASSERT_NE(toast(), nullptr);
                EXPECT_NE(toast(), first.data());
                wm::system::SystemToast::finish(toast(), wm::system::SystemUiResult::ButtonSelection);
            },
            // The core gives the entry added back a new id.
            afterUiEvents([&] {
                return coreStatuses() == QStringList{"Away*"} && coreId("Away") != deletedId &&
                       shownStatuses() == coreStatuses() && toast() == nullptr;
            }))
        .step(
            "a deletion whose toast ends otherwise stays deleted",
            [&] {
                EXPECT_EQ(shownStatuses().size(), 1);
                row(0)->findChild<wm::rillwork::ActionItem*>("deleteStatusAction")->trigger();
                ASSERT_NE(toast(), nullptr);
                wm::system::SystemToast::finish(toast(), wm::system::SystemUiResult::Other);
            },
            afterUiEvents([&] { return coreStatuses().isEmpty() && shownStatuses().isEmpty() && toast() == nullptr; }))
        .step("nothing comes back", [&] {
            QCoreApplication::processEvents();
            EXPECT_EQ(coreStatuses(), QStringList());
        });
    const std::string stuck = run(script);
    m_editor.reset();
    closeUi();
    EXPECT_EQ(stuck, "");
}

TEST_F(ProfilePartsProcessTest, RemovingThePictureCanBeUndoneOnce) {
    QString firstHash;
    QString transferFile;
    std::unique_ptr<AvatarEditor> editor;
    QPointer<wm::system::SystemToast> removed;
    pav::Contact profile;
    pav::testing::Script script;
    startCore(script);
    pav::testing::phone::setUpPhones(script, m_server, {&m_phone});
    script
        .step(
            "A's picture is set",
            [&] {
                // The core takes pictures only from its phone's home (the temporary home's dtor
                // puts HOME back).
                qputenv("HOME", m_phone.home().c_str());
                openUi();
                const QString path = QDir(QString::fromStdString(m_phone.home())).filePath("me.png");
                const std::string png = pav::testing::encodePicture(pav::testing::makePicture(20, 20), "png");
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(png.data(), static_cast<qint64>(png.size()));
                file.close();
                m_services->pavServices()->globalsManager()->requestChangeAvatar(path);
            },
            afterUiEvents([&] {
                profile = m_services->pavServices()->globalsManager()->profile();
                return !profile.avatarHash().isEmpty() && m_services->pavServices()->avatarManager()->avatarState(
                                                              profile.uri()) == pav::AvatarManager::HasAvatar;
            }))
        .step(
            "the editor removes it",
            [&] {
                firstHash = profile.avatarHash();
                editor = std::make_unique<AvatarEditor>(PageContext{nullptr, m_activity, m_services});
                editor->page()->findChild<wm::rillwork::ActionItem*>("remove")->trigger();
            },
            // The picture shown follows the avatar manager, which hears of the removal after the profile.
            afterUiEvents([&] {
                return toast() && m_services->pavServices()->globalsManager()->profile().avatarHash().isEmpty() &&
                       m_services->pavServices()->avatarManager()->avatarState(profile.uri()) ==
                           pav::AvatarManager::NoAvatar &&
                       !editor->page()->findChild<wm::rillwork::ImageView*>("avatarImageView")->imageSource().isEmpty();
            }))
        .step(
            "the default picture shows and the toast offers Undo, which is used",
            [&] {
                EXPECT_EQ(editor->page()->findChild<wm::rillwork::ImageView*>("avatarImageView")->imageSource(),
                          QUrl("asset:///images/defaultAvatar_large.png"));
                removed = toast();
                EXPECT_EQ(removed->body(), "Picture removed");
                EXPECT_EQ(removed->button()->label(), "Undo");
                wm::system::SystemToast::finish(removed, wm::system::SystemUiResult::ButtonSelection);
            },
            afterUiEvents(
                [&] { return m_services->pavServices()->globalsManager()->profile().avatarHash() == firstHash; }))
        .step("the same picture is back and no file is left behind; a second answer does nothing", [&] {
            EXPECT_TRUE(QDir(pav::FileSystemManager::transferDirectory()).entryList({"pavAvatar*"}).isEmpty());
            editor->handleUndoDeleteAvatar(wm::system::SystemUiResult::ButtonSelection);
            EXPECT_TRUE(QDir(pav::FileSystemManager::transferDirectory()).entryList({"pavAvatar*"}).isEmpty());
        });
    const std::string stuck = run(script);
    editor.reset();
    closeUi();
    EXPECT_EQ(stuck, "");
}

}  // namespace
}  // namespace pavui
