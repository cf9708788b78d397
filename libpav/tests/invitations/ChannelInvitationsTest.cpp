// Passing a channel on, over a scripted core: the channel's barcode sheet, the invitation composer
// (token completions by PIN or name, the contact picker, the default message, the one invitation
// sent) and the picker of the user's own channels.
#include "ChannelPagesSupport.h"
#include "FingerTap.h"
#include "TranslationFile.h"

#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/SmartTextArea.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/channels/ChannelBarcodeSheet.h"
#include "pavui/channels/ChannelPickerViewer.h"
#include "pavui/invitations/ChannelComposeInvite.h"
#include "pavui/invitations/ChannelInviteTokenHandler.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/sysroot/sysroot.h"
#include "platform/system/LocaleHandler.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <memory>

namespace pavui {
namespace {

using wm::extensions::rillwork::tokenentry::TokenEntry;
using wm::rillwork::AbstractActionItem;

const QString st_channel = "pavpim://channel/ex/C0FFEE12";
const QString st_ann = "pavpim://user/id/ann";
const QString st_bob = "pavpim://user/id/bob";
const QString st_cy = "pavpim://user/id/cy";

class ChannelInvitationsTest : public test::ChannelPagesTest {
protected:
    void SetUp() override {
        ChannelPagesTest::SetUp();
        users({user(st_ann, "Ann Lee", "2ab0c0de"), user(st_bob, "bob Ray", "2AC0FFEE"),
               user(st_cy, "Cy Ode", "7d00d00d")});
    }
    void TearDown() override {
        m_compose.reset();
        delete m_receiver.data();
        ChannelPagesTest::TearDown();
    }
    QJsonObject channel(const QString& name, bool owner) const {
        return {{"uri", st_channel}, {"pin", "C0FFEE12"}, {"displayName", name}, {"isOwner", owner}};
    }
    // The application's maker of the barcode sheet.
    static NavigationCallbacks::ChannelBarcodeSheet barcodeSheet() {
        NavigationCallbacks openers;
        bindPageOpeners(openers);
        return openers.channelBarcodeSheet;
    }
    void compose(bool owner = true) {
        knownChannel(channel("Bakery", owner));
        m_compose.reset(new ChannelComposeInvite(m_services, m_activity, st_channel,
                                                 {m_receiver.data(), &QObject::deleteLater}, barcodeSheet()));
        ASSERT_TRUE(m_compose->sheet());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !message().isEmpty(); }, 5000));
        requests();
    }
    TokenEntry* entry() const { return m_compose->sheet()->findChild<TokenEntry*>("tokenEntry"); }
    AbstractActionItem* action(const char* name) const {
        return m_compose->sheet()->findChild<AbstractActionItem*>(QLatin1String(name));
    }
    QString message() const { return m_compose->message() ? m_compose->message()->text() : QString(); }
    QStringList tokenUris() const {
        QStringList uris;
        for (auto* token : entry()->tokens()) uris << token->miscellaneous().toString();
        return uris;
    }
    static QStringList titles(const QList<wm::extensions::rillwork::tokenentry::TokenData*>& tokens) {
        QStringList out;
        for (auto* token : tokens) out << token->title() + " / " + token->description();
        return out;
    }

    SpActivityContext m_activity{new ActivityContext};
    // Closing the sheet deletes it.
    QPointer<QObject> m_receiver{new QObject};
    std::unique_ptr<ChannelComposeInvite> m_compose;
};

TEST_F(ChannelInvitationsTest, TheBarcodeSheetShowsTheChannelCodeAndCopiesThePin) {
    ChannelBarcodeSheet sheet(m_services, m_activity, "C0FFEE12");
    EXPECT_EQ(sheet.sheet()->findChild<wm::rillwork::multimedia::QrCodeView*>("barcodeImage")->data(), "pavc:C0FFEE12");
    EXPECT_EQ(test::labelText(sheet.sheet(), "pinValueLabel"), "C0FFEE12");
    sheet.sheet()->findChild<AbstractActionItem*>("copyPinAction")->trigger();
    EXPECT_EQ(clipboard(), "C0FFEE12");
    EXPECT_EQ(toasts(), QStringList{"PIN Copied"});
}

TEST_F(ChannelInvitationsTest, QueriesMatchPinsInUpperCaseOrNamesInAnyCase) {
    compose();
    const struct {
        const char* query;
        QStringList offered;
    } cases[] = {
        {"2a", {"Ann Lee / PIN: 2ab0c0de", "bob Ray / PIN: 2AC0FFEE"}},
        {"2AC", {"bob Ray / PIN: 2AC0FFEE"}},
        {"BO", {"bob Ray / PIN: 2AC0FFEE"}},
        {"cy o", {"Cy Ode / PIN: 7d00d00d"}},
        {"7D", {"Cy Ode / PIN: 7d00d00d"}},
        {"Lee", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(titles(entry()->typeQuery(c.query)), c.offered) << c.query;
    entry()->typeQuery("cy");
    ASSERT_TRUE(entry()->pick(0));
    EXPECT_EQ(tokenUris(), QStringList{st_cy});
    EXPECT_EQ(titles(entry()->typeQuery("7")), QStringList()) << "a contact present is not offered again";
    EXPECT_EQ(entry()->confirm("Someone"), false) << "typed text is never a token";
}

TEST_F(ChannelInvitationsTest, PickedContactsBecomeOneTokenEachAndSendWaitsForOne) {
    compose();
    auto* send = action("sendAction");
    EXPECT_FALSE(send->isEnabled());
    // The recipients field's add button, tapped as a finger does.
    ASSERT_EQ(pavtest::fingerTap(entry()->addButton()), "");
    ContactPickerMultiplePage* picker = nullptr;
    for (wm::rillwork::AbstractDialog* dialog : wm::rillwork::AbstractDialog::openSheets())
        if (auto* sheet = qobject_cast<wm::rillwork::Sheet*>(dialog))
            if (sheet->content() && !picker) picker = sheet->content()->findChild<ContactPickerMultiplePage*>();
    ASSERT_TRUE(picker);
    emit picker->contactsSelected({st_bob, st_ann});
    emit picker->contactsSelected({st_ann});
    EXPECT_EQ(tokenUris(), QStringList({st_bob, st_ann}));
    EXPECT_EQ(titles(entry()->tokens()), QStringList({"bob Ray / PIN: 2AC0FFEE", "Ann Lee / PIN: 2ab0c0de"}));
    EXPECT_TRUE(send->isEnabled());
    entry()->removeToken(entry()->tokens().first());
    EXPECT_TRUE(send->isEnabled());
    entry()->removeToken(entry()->tokens().first());
    EXPECT_FALSE(send->isEnabled());
}

TEST_F(ChannelInvitationsTest, OneInvitationGoesToAllTokensWithTheMessageOrWithout) {
    for (const bool empty : {false, true}) {
        compose();
        m_compose->handleMultiChatContactsSelected({st_cy, st_ann});
        if (empty) m_compose->message()->textArea()->type("");
        action("sendAction")->trigger();
        const QStringList sent = requests();
        ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
        EXPECT_EQ(kind(sent[0]), "channelInvitationSend");
        const QJsonObject b = body(sent[0]);
        EXPECT_EQ(b["channelUri"].toString(), st_channel);
        EXPECT_EQ(b["to"].toArray(), QJsonArray({st_cy, st_ann})) << sent[0].toStdString();
        if (empty) {
            EXPECT_FALSE(b.contains("inviteMessage")) << sent[0].toStdString();
        } else {
            EXPECT_EQ(b["inviteMessage"].toString(), "I'd like to invite you to join my channel called \"Bakery\".");
        }
        EXPECT_FALSE(m_compose->sheet()->isOpened());
        EXPECT_TRUE(entry()->tokens().isEmpty()) << "closing clears the tokens";
        if (!empty) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_receiver.isNull(); }, 5000)) << "the receiver hears the close";
        }
    }
}

TEST_F(ChannelInvitationsTest, TheDefaultMessageFollowsTheChannelUntilTheUserTypes) {
    compose(false);
    EXPECT_EQ(message(), "I'd like to invite you to join the channel called \"Bakery\".");
    changeChannel(channel("Bread & Co", false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return message().contains("Bread & Co"); }, 5000));
    EXPECT_EQ(message(), "I'd like to invite you to join the channel called \"Bread & Co\".");
    m_compose->message()->textArea()->type("Come along!");
    changeChannel(channel("Bread", false));
    iface::testing::turnLoop();
    EXPECT_EQ(message(), "Come along!");
}

TEST_F(ChannelInvitationsTest, ANewLanguageRewritesTheDefaultMessage) {
    QTemporaryDir sysroot;
    setenv(zel::sysroot::environmentName, sysroot.path().toUtf8().constData(), 1);
    const QString folder = sysroot.path() + "/app/native/translations/qm";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(pav::test::writeTranslationFile(
        folder + "/pav_de_DE.qm",
        {{"pavui::ChannelComposeInvite", "I'd like to invite you to join my channel called \"%1\".",
          "Tritt meinem Kanal \"%1\" bei."}}));
    // English has a file too, so that going back loads one.
    ASSERT_TRUE(pav::test::writeTranslationFile(folder + "/pav_en_US.qm", {{"pavui::ChannelComposeInvite", "x", "x"}}));
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    compose();
    wm::system::LocaleHandler::setSystemLocale(QLocale("de_DE"));
    const bool translated = QTest::qWaitFor([&] { return message() == "Tritt meinem Kanal \"Bakery\" bei."; }, 5000);
    const QString german = message();
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    const bool back = QTest::qWaitFor([&] { return message().startsWith("I'd like"); }, 5000);
    unsetenv(zel::sysroot::environmentName);
    EXPECT_TRUE(translated) << german.toStdString();
    EXPECT_TRUE(back);
}

TEST_F(ChannelInvitationsTest, TheComposerOpensTheChannelsBarcode) {
    compose();
    auto* barcode = qobject_cast<ChannelBarcodeSheet*>(m_compose->barcodeSheet());
    ASSERT_TRUE(barcode);
    EXPECT_EQ(barcode->barcodeText(), "pavc:C0FFEE12");
    EXPECT_FALSE(barcode->sheet()->isOpened());
    action("showBarcodeAction")->trigger();
    EXPECT_TRUE(barcode->sheet()->isOpened());
    barcode->sheet()->close();
}

TEST_F(ChannelInvitationsTest, ThePickerListsOwnedChannelsInNameOrder) {
    const auto record = [](const char* uri, const char* name, bool owner) {
        return QJsonObject{
            {"uri", uri}, {"displayName", name}, {"isOwner", owner}, {"description", QString("about ") + name}};
    };
    ChannelPickerViewer viewer(PageContext{SpNavigationContext(), m_activity, m_services});
    QStringList events;
    QObject::connect(&viewer, &ChannelPickerViewer::channelSelected,
                     [&](const pav::Channel& c) { events << "selected " + c.uri(); });
    QObject::connect(&viewer, &ChannelPickerViewer::onCanceled, [&] { events << "cancel"; });
    EXPECT_EQ(viewer.page()->titleBar()->title(), "Select PAV Channel");
    localChannels({record("c1", "zoo", true), record("c2", "Apple", true), record("c3", "followed", false),
                   record("c4", "banana", true), record("c5", "Cherry", true)});
    auto* list = qobject_cast<wm::rillwork::ListView*>(viewer.page()->content());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->rows().size() == 4; }, 5000));
    QStringList names;
    for (auto* row : list->rows()) names << row->findChild<wm::rillwork::Label*>("name")->text();
    EXPECT_EQ(names, QStringList({"Apple", "banana", "Cherry", "zoo"}));
    EXPECT_EQ(list->rowAt({0})->findChild<wm::rillwork::Label*>("description")->text(), "about Apple");
    list->trigger({2});
    list->trigger({});
    list->trigger({7});
    viewer.page()->titleBar()->dismissAction()->trigger();
    EXPECT_EQ(events, QStringList({"selected c5", "cancel"}));
}

}  // namespace
}  // namespace pavui
