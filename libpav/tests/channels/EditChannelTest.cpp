// The edit-channel page: the stored channel in its controls, fields opened by the edit buttons, one
// update on leaving that starts from the stored channel (only changes go out), typed fields kept
// when the channel changes, the map searched once per address, the picture and a picked place.
#include "channels/ChannelFormsSupport.h"
#include "iface/tests/support.h"

#include "pavui/SmartTextArea.h"
#include "pavui/channels/ChannelBarcodeSheet.h"
#include "pavui/channels/EditChannel.h"
#include "pavui/channels/channelControls.h"
#include "pavui/textBounds.h"
#include "platform/QtMobilitySubset/QGeoServiceProvider.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/places/PlacePicker.h"

#include <QtGui/QImage>

namespace pavui::test {
namespace {

using QtMobilitySubset::QGeoSearchManager;
using QtMobilitySubset::QGeoServiceProvider;

const QString st_uri = "pavpim://channel/ex/C0FFEE";

class EditChannelTest : public ChannelFormsTest {
protected:
    void TearDown() override {
        wm::rillwork::places::PlacePicker::setNextPlace({});
        ChannelFormsTest::TearDown();
    }
    void releaseHeld() override {
        delete m_page.data();
        ChannelFormsTest::releaseHeld();
    }
    static QJsonObject stored() {
        return {{"uri", st_uri},
                {"pin", "C0FFEE"},
                {"isOwner", true},
                {"displayName", "Daily News"},
                {"description", "All the news"},
                {"additionalInfo", "More"},
                {"defaultInvitationMessage", "Join"},
                {"welcomeMessage", "Welcome"},
                {"customStatus", "Open"},
                {"phoneNumber", "555 0100"},
                {"contactEmailAddress", "news@example.com"},
                {"webAddress", "http://news.example.com"},
                {"showMap", true},
                {"badge", true},
                {"location", QJsonObject{{"address", "1 Main St"},
                                         {"city", "Waterloo"},
                                         {"country", "CA"},
                                         {"latitude", "43.46"},
                                         {"longitude", "-80.52"}}}};
    }
    void open(const QJsonObject& channel = stored()) {
        knownChannel(channel);
        m_page = new EditChannel(PageContext{SpNavigationContext(), m_activity, m_services}, st_uri);
        ASSERT_NE(m_page->page(), nullptr);
        iface::testing::turnLoop();
    }
    template <class T>
    T* find(const char* name) {
        return m_page->page()->findChild<T*>(QLatin1String(name));
    }
    SmartTextField* field(const char* name) { return m_page->field(QLatin1String(name)); }
    QString label(const char* name) { return find<wm::rillwork::Label>(name)->text(); }
    // The update sent on leaving (one expected).
    QJsonObject leave() {
        requests();
        m_page->onFinish();
        QList<QJsonObject> updates;
        for (const QJsonObject& change : sent("requestListChange"))
            if (change.value("type") == "channel") updates << change.value("elements").toArray().first().toObject();
        EXPECT_EQ(updates.size(), 1);
        return updates.value(0);
    }

    QPointer<EditChannel> m_page;
};

TEST_F(EditChannelTest, ThePageShowsTheStoredChannel) {
    open();
    EXPECT_EQ(label("title"), "Daily News");
    EXPECT_EQ(label("pin"), "C0FFEE");
    EXPECT_EQ(label("address"), "1 Main St\nWaterloo\nCanada");
    EXPECT_EQ(find<SmartTextArea>("description")->textArea()->text(), "All the news");
    EXPECT_EQ(find<wm::rillwork::TextArea>("statusMessage")->text(), "Open");
    EXPECT_EQ(find<wm::rillwork::DropDown>("country")->selectedValue().toString(), "CA");
    EXPECT_TRUE(find<wm::rillwork::ToggleButton>("displayMapInProfile")->isChecked());
    EXPECT_EQ(find<wm::rillwork::Label>("title")->textFormat(), 1);
    EXPECT_EQ(find<SmartTextArea>("description")->textArea()->textFormat(), 1);
    EXPECT_EQ(find<wm::rillwork::TextArea>("statusMessage")->textFormat(), 1);
    EXPECT_EQ(field("channelTitle")->text(), "Daily News");
    EXPECT_FALSE(field("channelTitle")->isVisible());
    EXPECT_EQ(field("channelTitle")->hintText(), "Add a channel title");
    EXPECT_EQ(field("emailAddress")->hintText(), "Enter Email Address");
    struct Shown {
        const char* name;
        const char* text;
        const char* button;
    };
    const Shown shown[] = {Shown{"phoneNumber", "555 0100", "editDetailsButton"},
                           Shown{"emailAddress", "news@example.com", "editDetailsButton"},
                           Shown{"websiteAddress", "http://news.example.com", "editDetailsButton"},
                           Shown{"streetAddress", "1 Main St", "editLocationButton"},
                           Shown{"city", "Waterloo", "editLocationButton"}};
    for (const Shown& s : shown) {
        EXPECT_EQ(field(s.name)->text(), s.text) << s.name;
        EXPECT_FALSE(field(s.name)->textField()->isEnabled()) << s.name;
        EXPECT_TRUE(field(s.name)->textField()->backgroundVisible()) << s.name;
    }
    for (const char* button : {"editDetailsButton", "editLocationButton"}) {
        find<wm::rillwork::Button>(button)->click();
        for (const Shown& s : shown) {
            const bool open = QLatin1String(s.button) == QLatin1String(button) ||
                              QLatin1String(button) == QLatin1String("editLocationButton");
            EXPECT_EQ(field(s.name)->textField()->isEnabled(), open) << s.name << button;
            EXPECT_TRUE(field(s.name)->textField()->backgroundVisible()) << s.name << button << " framed, open or not";
        }
    }
    find<wm::rillwork::ImageButton>("editButton")->click();
    EXPECT_TRUE(field("channelTitle")->isVisible());
    find<wm::rillwork::ActionItem>("barcodeAction")->trigger();
    ASSERT_NE(m_page->barcodeSheet(), nullptr);
    EXPECT_EQ(m_page->barcodeSheet()->barcodeText(), "pavc:C0FFEE");
    EXPECT_TRUE(m_page->barcodeSheet()->sheet()->isOpened());
}

TEST_F(EditChannelTest, LeavingUntouchedSendsNothingThatDiffers) {
    open();
    const QJsonObject update = leave();
    EXPECT_EQ(update, QJsonObject({{"uri", st_uri}}));
}

TEST_F(EditChannelTest, OnlyTheChangedFieldsGoOut) {
    open();
    find<wm::rillwork::ImageButton>("editButton")->click();
    type(field("channelTitle"), "  Evening News ");
    EXPECT_EQ(find<wm::rillwork::Label>("title")->text(), "Evening News") << "the name shows what it becomes";
    find<wm::rillwork::TextArea>("statusMessage")->type("Closed for the holidays");
    const QJsonObject update = leave();
    EXPECT_EQ(
        update,
        QJsonObject({{"uri", st_uri}, {"displayName", "Evening News"}, {"customStatus", "Closed for the holidays"}}));
}

TEST_F(EditChannelTest, AClearedTitleKeepsTheName) {
    open();
    type(field("channelTitle"), "   ");
    EXPECT_EQ(find<wm::rillwork::Label>("title")->text(), "Daily News");
    find<SmartTextArea>("description")->textArea()->type("");
    const QJsonObject update = leave();
    EXPECT_EQ(update, QJsonObject({{"uri", st_uri}, {"description", ""}}));
}

// The description is bound as the page's other fields are; one stored longer (from before the bound)
// shows whole and goes back unchanged unless the user types in it.
TEST_F(EditChannelTest, TheDescriptionIsFullAtItsBoundAStoredLongerOneShowsWhole) {
    QJsonObject longer = stored();
    longer["description"] = QString(600, 'x');
    open(longer);
    auto* description = find<SmartTextArea>("description");
    EXPECT_EQ(description->textArea()->text(), QString(600, 'x'));
    EXPECT_EQ(leave(), QJsonObject({{"uri", st_uri}}));
    delete m_page.data();
    open();
    wm::rillwork::Application::instance()->setScene(m_page->page());
    expectFullAt(find<SmartTextArea>("description"), textBounds::channelDescription);
    wm::rillwork::SceneRenderer renderer;
    const QImage drawn = renderer.render();
    if (const QString logs = qEnvironmentVariable("PAV_TEST_LOGS"); !logs.isEmpty())
        drawn.save(logs + "/edit-channel-full-description.png");
    EXPECT_EQ(renderer.faults().filter("description"), QStringList());
    wm::rillwork::Application::instance()->setScene(nullptr);
    EXPECT_EQ(leave(), QJsonObject({{"uri", st_uri}, {"description", QString(textBounds::channelDescription, 'a')}}));
}

// The short line the followers' banner shows stops at a personal message's length: typed past it,
// the field says it is full and holds what goes; one stored longer (from before the bound) shows
// whole and goes back unchanged.
TEST_F(EditChannelTest, TheShortLineIsFullAtAPersonalMessagesLengthAStoredLongerOneShowsWhole) {
    QJsonObject longer = stored();
    longer["customStatus"] = QString(1980, 'x');
    open(longer);
    EXPECT_EQ(find<wm::rillwork::TextArea>("statusMessage")->text(), QString(1980, 'x'));
    EXPECT_EQ(leave(), QJsonObject({{"uri", st_uri}}));
    delete m_page.data();
    open();
    wm::rillwork::Application::instance()->setScene(m_page->page());
    expectFullAt(find<wm::rillwork::TextArea>("statusMessage"), textBounds::channelStatus);
    iface::testing::turnLoop();
    wm::rillwork::SceneRenderer renderer;
    const QImage drawn = renderer.render();
    if (const QString logs = qEnvironmentVariable("PAV_TEST_LOGS"); !logs.isEmpty())
        drawn.save(logs + "/edit-channel-full-status.png");
    EXPECT_EQ(renderer.faults(), QStringList());
    wm::rillwork::Application::instance()->setScene(nullptr);
    EXPECT_EQ(leave(), QJsonObject({{"uri", st_uri}, {"customStatus", QString(textBounds::channelStatus, 'a')}}));
}

TEST_F(EditChannelTest, TheAddressAndAPickedPlaceGoOut) {
    open();
    auto* countries = find<wm::rillwork::DropDown>("country");
    for (int i = 0; i < countries->count(); ++i)
        if (countries->at(i)->value() == "DE") countries->setSelectedIndex(i);
    wm::rillwork::places::PlacePicker::setNextPlace(
        {{"latitude", 52.52}, {"longitude", 13.405}, {"street", "Unter den Linden"}, {"city", "Mitte"}});
    find<wm::rillwork::ImageButton>("locationButton")->click();
    EXPECT_EQ(field("city")->text(), "Mitte");
    type(field("city"), " Berlin ");
    const QJsonObject update = leave();
    EXPECT_EQ(update.value("location").toObject(), QJsonObject({{"address", "Unter den Linden"},
                                                                {"city", "Berlin"},
                                                                {"country", "DE"},
                                                                {"latitude", "52.52"},
                                                                {"longitude", "13.405"}}))
        << QJsonDocument(update).toJson().toStdString();
    EXPECT_EQ(update.size(), 2);
}

TEST_F(EditChannelTest, TypedFieldsStayWhenTheChannelChanges) {
    open();
    type(field("phoneNumber"), "555 0199");
    find<SmartTextArea>("description")->textArea()->type("Typed");
    QJsonObject changed = stored();
    changed["phoneNumber"] = "555 0111";
    changed["description"] = "Stored";
    changed["webAddress"] = "http://other.example.com";
    changed["customStatus"] = "Busy";
    changeChannel(changed);
    iface::testing::turnLoop();
    EXPECT_EQ(field("phoneNumber")->text(), "555 0199");
    EXPECT_EQ(find<SmartTextArea>("description")->textArea()->text(), "Typed");
    EXPECT_EQ(field("websiteAddress")->text(), "http://other.example.com");
    EXPECT_EQ(find<wm::rillwork::TextArea>("statusMessage")->text(), "Busy");
    const QJsonObject update = leave();
    EXPECT_EQ(update, QJsonObject({{"uri", st_uri}, {"description", "Typed"}, {"phoneNumber", "555 0199"}}));
}

TEST_F(EditChannelTest, TheMapIsSearchedOncePerAddress) {
    QGeoServiceProvider::setAvailableServiceProviders({"fake"});
    const int before = QGeoSearchManager::requests().size();
    open();
    ASSERT_EQ(QGeoSearchManager::requests().size(), before + 1);
    EXPECT_EQ(QGeoSearchManager::requests().last().street(), "1 Main St");
    EXPECT_EQ(QGeoSearchManager::requests().last().city(), "Waterloo");
    EXPECT_EQ(QGeoSearchManager::requests().last().country(), "CA");
    QJsonObject changed = stored();
    changed["customStatus"] = "Busy";
    changeChannel(changed);
    EXPECT_EQ(QGeoSearchManager::requests().size(), before + 1);
    changed["location"] = QJsonObject{{"city", "Toronto"}, {"country", "CA"}};
    changeChannel(changed);
    ASSERT_EQ(QGeoSearchManager::requests().size(), before + 2);
    EXPECT_EQ(QGeoSearchManager::requests().last().city(), "Toronto");
    EXPECT_EQ(label("address"), "Toronto\nCanada");
}

TEST_F(EditChannelTest, ChangePictureSendsThePickedPictureToTheEditor) {
    open();
    const QString good = filePath("good.png");
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(good, "PNG"));
    expectPictureButtonPicks(find<wm::rillwork::Button>("changePictureButton"), good);
}

TEST_F(EditChannelTest, ACroppedPictureGoesOutOnlyWhenItCanBeRead) {
    open();
    const QString bad = filePath("bad.png");
    writeFile(bad, "not a picture");
    QMetaObject::invokeMethod(m_page, "handlePictureCropped", Q_ARG(QString, bad));
    EXPECT_EQ(m_page->picturePath(), "");
    const QString good = filePath("good.png");
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(good, "PNG"));
    QMetaObject::invokeMethod(m_page, "handlePictureCropped", Q_ARG(QString, good));
    EXPECT_EQ(m_page->picturePath(), good);
    EXPECT_TRUE(m_page->page()->property("dirty").toBool());
    const QJsonObject update = leave();
    ASSERT_TRUE(update.contains("imagePath"));
    EXPECT_EQ(readFile(update.value("imagePath").toString()), readFile(good));
    EXPECT_EQ(update.size(), 2);
}

}  // namespace
}  // namespace pavui::test
