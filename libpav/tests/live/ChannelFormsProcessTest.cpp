// The channel forms on a phone whose core's channels client talks to the web services' stand-in:
// A saves the owner profile, creates a channel from the create sheet (the service gets exactly the
// form's values, the channel lists with its creation status), then edits its name and status: the
// one update carries only those two fields and the others keep their values.
#include "BubblePhonesTest.h"
#include "pav/ChannelManager.h"
#include "pav/FileSystemManager.h"
#include "pav/OptionsManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/channels/ChannelOwnerProfilePage.h"
#include "pavui/channels/CreateChannel.h"
#include "pavui/channels/EditChannel.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/TextControls.h"
#include "testing/phone/PhoneWebServices.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::WebServices;
using pav::testing::phone::Service;

const QString st_channel = "pavpim://channel/ex/C0FFEE";

class ChannelFormsProcessTest : public pav::test::BubblePhonesTest {
protected:
    ChannelFormsProcessTest() {
        m_web.route("POST", "/pavchannels/channelOwners", 201, "{}");
        // The service answers with the profile it stored.
        m_web.route("PUT", "/pavchannels/channelOwners/asserted", 200,
                    R"({"name":"Ann Owner","businessName":"Ann's News","address":{"city":"Waterloo"}})");
        m_web.route("POST", "/pavchannels/channels/", 201,
                    R"({"id":"C0FFEE","displayName":"Daily News","location":{"city":"Waterloo","country":"CA"},)"
                    R"("mediaStorageAttrs":{"url":")" +
                        m_web.url("/media") + R"(","authHeader":"Bearer media"}})");
        m_web.route("PUT", "/pavchannels/channels/C0FFEE", 200, "{}");
        // A's core may read the pictures the UI stages in its own home.
        m_web.serve(m_a);
        m_a.addConfig(Service::Core, "fileTransfer.transmit.directory = " +
                                         pav::FileSystemManager::transferDirectory().toStdString() + "/\n");
    }
    // The pages hold the activity context, which ends its toast ("Creating channel..." among them)
    // with them: a later test of the program sees none of this one's.
    ~ChannelFormsProcessTest() override {
        delete m_edit.data();
        delete m_create.data();
        delete m_owner.data();
    }

    // The bodies of the requests to the path, as JSON.
    QList<QJsonObject> bodies(const std::string& method, const std::string& path) {
        QList<QJsonObject> out;
        for (const auto& request : m_web.journal())
            if (request.method == method && request.path == path && !request.body.empty())
                out << QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        return out;
    }
    // The bodies of the pictures sent to the media storage.
    std::vector<std::string> uploads() {
        std::vector<std::string> out;
        for (const auto& request : m_web.journal())
            if (request.method == "POST" && request.path == "/media/arbor/FlashPutFile" && !request.body.empty())
                out.push_back(request.body);
        return out;
    }
    // The listed channel of that name.
    pav::Channel channel(const QString& name = "Daily News") {
        const auto list = m_uiA->services->pavServices()->channelManager()->channelList();
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).fields().displayName == name) return list.at(i);
        return pav::Channel();
    }
    static void type(SmartTextField* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        field->textField()->type(text);
    }

    pav::testing::phone::PhoneWebServices m_web;
    SpActivityContext m_activity{new ActivityContext};
    QPointer<EditChannel> m_edit;
    QPointer<CreateChannel> m_create;
    QPointer<ChannelOwnerProfilePage> m_owner;
};

TEST_F(ChannelFormsProcessTest, AOwnerCreatesAndEditsAChannel) {
    QString chat;
    QPointer<ChannelOwnerProfilePage>& owner = m_owner;
    QPointer<CreateChannel>& create = m_create;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A saves the owner profile",
            [&] {
                owner = new ChannelOwnerProfilePage(PageContext{SpNavigationContext(), m_activity, m_uiA->services},
                                                    false, nullptr);
                type(owner->field("fullNameField"), " Ann Owner ");
                type(owner->field("businessNameField"), "Ann's News");
                type(owner->field("city"), "Waterloo");
                owner->sheet()->findChild<wm::rillwork::ActionItem*>("doneAction")->trigger();
            },
            afterUiEvents([&] {
                return m_uiA->globals->channelOwnerProfile().name() == "Ann Owner" &&
                       !bodies("PUT", "/pavchannels/channelOwners/asserted").isEmpty();
            }))
        .step(
            "A creates a channel from the sheet",
            [&] {
                const QJsonObject saved = bodies("PUT", "/pavchannels/channelOwners/asserted").first();
                EXPECT_EQ(saved.value("name").toString(), "Ann Owner") << QJsonDocument(saved).toJson().toStdString();
                EXPECT_EQ(saved.value("businessName").toString(), "Ann's News");
                EXPECT_EQ(saved.value("address").toObject().value("city").toString(), "Waterloo");
                m_uiA->services->pavServices()->optionsManager()->setValue("createdChannel", true);
                create = new CreateChannel(PageContext{SpNavigationContext(), m_activity, m_uiA->services});
                QImage image(48, 48, QImage::Format_RGB32);
                image.fill(Qt::darkGreen);
                const QString path = write("channel.png", QByteArray());
                ASSERT_TRUE(image.save(path, "PNG"));
                QMetaObject::invokeMethod(create, "handlePictureCropped", Q_ARG(QString, path));
                type(create->field("channelName"), "Daily News");
                create->root()->findChild<pavui::SmartTextArea*>("description")->setText("All the news");
                type(create->field("city"), "Waterloo");
                type(create->field("phoneNumber"), "555 0100");
                type(create->field("websiteAddress"), "http://news.example.com");
            },
            afterUiEvents([&] { return create && create->hasOwnerProfile(); }))
        .step(
            "done sends one creation; the channel lists as created", [&] { create->onDone(); }, afterUiEvents([&] {
                return channel().fields().displayName == "Daily News" &&
                       channel().status() == pav::ChannelCreationStatus::Created && !uploads().empty();
            }))
        .step(
            "the service got exactly the form; A edits the name and status",
            [&] {
                const QList<QJsonObject> created = bodies("POST", "/pavchannels/channels/");
                ASSERT_EQ(created.size(), 1);
                const QJsonObject expected{{"displayName", "Daily News"},
                                           {"description", "All the news"},
                                           {"phoneNumber", "555 0100"},
                                           {"webAddress", "http://news.example.com"},
                                           {"showMap", false},
                                           {"badge", true},
                                           {"chatEnabled", true},
                                           {"commentsEnabled", true},
                                           {"moderationOn", false},
                                           {"location", QJsonObject{{"country", "CA"}, {"city", "Waterloo"}}}};
                EXPECT_EQ(created[0], expected) << QJsonDocument(created[0]).toJson().toStdString();
                // The picture went after the creation, to the channel's media storage.
                const std::vector<std::string> pictures = uploads();
                ASSERT_EQ(pictures.size(), 1u);
                EXPECT_NE(pictures[0].find("PNG"), std::string::npos);
                m_edit = new EditChannel(PageContext{SpNavigationContext(), m_activity, m_uiA->services}, st_channel);
            },
            afterUiEvents([&] { return m_edit->field("channelTitle")->text() == "Daily News"; }))
        .step(
            "leaving the page sends one update with only the name and the status",
            [&] {
                type(m_edit->field("channelTitle"), "Evening News");
                m_edit->page()->findChild<wm::rillwork::TextArea*>("statusMessage")->type("Live at six");
                m_edit->onFinish();
            },
            afterUiEvents([&] { return !bodies("PUT", "/pavchannels/channels/C0FFEE").isEmpty(); }))
        .step("the update is all that went out: the fields A did not touch keep their stored values", [&] {
            const QList<QJsonObject> updates = bodies("PUT", "/pavchannels/channels/C0FFEE");
            ASSERT_EQ(updates.size(), 1);
            EXPECT_EQ(updates[0], QJsonObject({{"displayName", "Evening News"}, {"customStatus", "Live at six"}}))
                << QJsonDocument(updates[0]).toJson().toStdString();
        });
    ASSERT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
