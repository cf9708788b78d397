// The create-channel sheet: the introduction on the first done, the name checks, the owner profile
// asked for first, one create request with the form's values, the picked place, the picture and
// the country kept over a change of language.
#include "TranslationFile.h"
#include "channels/ChannelFormsSupport.h"

#include "pav/OptionsManager.h"
#include "pavui/SmartTextArea.h"
#include "pavui/channels/ChannelOwnerProfilePage.h"
#include "pavui/channels/CreateChannel.h"
#include "pavui/channels/channelControls.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/places/PlacePicker.h"
#include "platform/sysroot/sysroot.h"
#include "platform/system/LocaleHandler.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <cstdlib>

#include <QtGui/QImage>

namespace pavui::test {
namespace {

class CreateChannelTest : public ChannelFormsTest {
protected:
    void SetUp() override {
        ChannelFormsTest::SetUp();
        wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
        wm::rillwork::places::PlacePicker::setNextPlace({});
    }
    void TearDown() override {
        wm::rillwork::places::PlacePicker::setNextPlace({});
        ChannelFormsTest::TearDown();
    }
    void releaseHeld() override {
        delete m_page.data();
        ChannelFormsTest::releaseHeld();
    }
    // The sheet as on a device that passed the introduction before.
    void open(bool introduced = true) {
        m_services->pavServices()->optionsManager()->setValue("createdChannel", introduced);
        m_page = new CreateChannel(PageContext{SpNavigationContext(), m_activity, m_services});
        ASSERT_NE(m_page->root(), nullptr);
        iface::testing::turnLoop();
    }
    QObject* root() { return m_page->root(); }
    template <class T>
    T* find(const char* name) {
        return root()->findChild<T*>(QLatin1String(name));
    }
    SmartTextField* field(const char* name) { return m_page->field(QLatin1String(name)); }
    wm::rillwork::DropDown* countries() { return find<wm::rillwork::DropDown>("countryChoice"); }
    void chooseCountry(const QString& code) {
        for (int i = 0; i < countries()->count(); ++i)
            if (countries()->at(i)->value().toString() == code) countries()->setSelectedIndex(i);
    }
    QList<QJsonObject> created(const QStringList& all) {
        QList<QJsonObject> out;
        for (const QJsonObject& add : bodiesIn(all, "requestListAdd"))
            if (add.value("type") == "channel") out << add.value("elements").toArray().first().toObject();
        return out;
    }
    QList<QJsonObject> created() { return created(requests()); }
    ChannelOwnerProfilePage* ownerPage() { return m_page->findChild<ChannelOwnerProfilePage*>(); }
    QString picture(const char* name, const QByteArray& format) {
        const QString path = filePath(name);
        if (format.isEmpty()) {
            writeFile(path, "not a picture");
        } else {
            QImage image(40, 40, QImage::Format_RGB32);
            image.fill(Qt::red);
            image.save(path, format.constData());
        }
        return path;
    }

    QPointer<CreateChannel> m_page;
};

TEST_F(CreateChannelTest, TheFirstDoneOnlyLeavesTheIntroduction) {
    ownerProfile({{"name", "Ann"}});
    open(false);
    EXPECT_TRUE(root()->property("showIntroPage").toBool());
    EXPECT_FALSE(field("channelName")->isFocused());
    type(field("channelName"), "News");
    requests();
    m_page->onDone();
    EXPECT_FALSE(root()->property("showIntroPage").toBool());
    EXPECT_TRUE(m_services->pavServices()->optionsManager()->value("createdChannel").toBool());
    EXPECT_TRUE(field("channelName")->isFocused());
    EXPECT_TRUE(created().isEmpty());
    EXPECT_EQ(ownerPage(), nullptr);

    // From then on the sheet opens without it, the focus in the name.
    delete m_page.data();
    m_page = new CreateChannel(PageContext{SpNavigationContext(), m_activity, m_services});
    EXPECT_FALSE(root()->property("showIntroPage").toBool());
    EXPECT_TRUE(field("channelName")->isFocused());
}

TEST_F(CreateChannelTest, TheFormGoesOutAsOneCreateRequest) {
    ownerProfile({{"name", "Ann"}});
    open();
    EXPECT_EQ(find<wm::rillwork::Container>("contentContainer")->indexOf(field("channelName")), 0);
    EXPECT_EQ(field("channelName")->hintText(), "Channel name *");
    EXPECT_EQ(countries()->count(), 222);
    EXPECT_EQ(countries()->selectedValue().toString(), "CA");
    wm::rillwork::places::PlacePicker::setNextPlace(
        {{"latitude", 43.4643}, {"longitude", -80.5204}, {"street", "1 King St"}, {"city", "Kitchener"}});
    find<wm::rillwork::ImageButton>("locationButton")->click();
    EXPECT_EQ(m_page->pickedPlace().altitude(), "0");
    EXPECT_EQ(m_page->pickedPlace().horizontalAccuracy(), "3000");
    EXPECT_EQ(field("streetAddress")->text(), "1 King St");
    type(field("channelName"), "  Daily News ");
    EXPECT_TRUE(root()->property("validateChannelName").toBool());
    find<SmartTextArea>("description")->textArea()->setText("All the news");
    chooseCountry("DE");
    type(field("city"), "  Berlin ");
    type(field("phoneNumber"), " 555 ");
    type(field("emailAddress"), "news@example.com");
    type(field("websiteAddress"), "http://news.example.com");
    find<wm::rillwork::ToggleButton>("showMapInPublicProfile")->setChecked(true);
    root()->setProperty("enableChat", false);
    root()->setProperty("allowCommenting", false);
    root()->setProperty("moderationOn", true);
    requests();
    m_page->onDone();

    const QList<QJsonObject> channels = created();
    ASSERT_EQ(channels.size(), 1);
    const QJsonObject& c = channels[0];
    EXPECT_EQ(c.value("displayName"), "  Daily News ");
    EXPECT_EQ(c.value("description"), "All the news");
    EXPECT_EQ(c.value("phoneNumber"), " 555 ");
    EXPECT_EQ(c.value("contactEmailAddress"), "news@example.com");
    EXPECT_EQ(c.value("webAddress"), "http://news.example.com");
    EXPECT_EQ(c.value("showMap"), true);
    EXPECT_EQ(c.value("badge"), true);
    EXPECT_EQ(c.value("chatEnabled"), false);
    EXPECT_EQ(c.value("commentsEnabled"), false);
    // Moderation only goes with commenting.
    EXPECT_EQ(c.value("moderationOn"), false);
    EXPECT_FALSE(c.contains("imagePath"));
    EXPECT_FALSE(c.contains("additionalInfo"));
    const QJsonObject location = c.value("location").toObject();
    EXPECT_EQ(location.value("country"), "DE");
    EXPECT_EQ(location.value("address"), "1 King St");
    EXPECT_EQ(location.value("city"), "Berlin");
    EXPECT_EQ(location.value("latitude"), "43.4643");
    EXPECT_EQ(location.value("longitude"), "-80.5204");
    EXPECT_FALSE(location.contains("altitude"));
    EXPECT_TRUE(toasts().contains("Creating channel..."));
    EXPECT_FALSE(qobject_cast<wm::rillwork::AbstractDialog*>(root())->isOpened());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_page.isNull());
}

TEST_F(CreateChannelTest, TheDescriptionIsFullAtItsBound) {
    open();
    expectFullAt(find<SmartTextArea>("description"), textBounds::channelDescription);
}

TEST_F(CreateChannelTest, ABlankNameIsRefused) {
    ownerProfile({{"name", "Ann"}});
    open();
    type(field("channelName"), "   ");
    EXPECT_FALSE(root()->property("validateChannelName").toBool());
    field("channelName")->textField()->submit();
    EXPECT_EQ(field("channelName")->text(), "");
    requests();
    m_page->onDone();
    EXPECT_TRUE(created().isEmpty());
    EXPECT_EQ(field("channelName")->hintText(), "Channel name cannot be empty");
    EXPECT_TRUE(qobject_cast<wm::rillwork::AbstractDialog*>(root())->isOpened());
    EXPECT_FALSE(toasts().contains("Creating channel..."));
}

TEST_F(CreateChannelTest, EachControlSaysWhatItIsForAndCancelLeavesWithoutARequest) {
    ownerProfile({{"name", "Ann"}});
    open();
    EXPECT_EQ(find<SmartTextArea>("description")->textArea()->hintText(), "Channel description");
    // The map toggle shares its row with the label that names it.
    auto* toggle = find<wm::rillwork::ToggleButton>("showMapInPublicProfile");
    auto* row = qobject_cast<wm::rillwork::Container*>(toggle->parent());
    ASSERT_NE(row, nullptr);
    QStringList labels;
    for (auto* label : row->findChildren<wm::rillwork::Label*>(QString(), Qt::FindDirectChildrenOnly))
        labels << label->text();
    EXPECT_EQ(labels, QStringList{"Show map in public profile"});

    type(field("channelName"), "News");
    requests();
    auto* cancel = find<wm::rillwork::ActionItem>("cancelAction");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->title(), "Cancel");
    cancel->trigger();
    EXPECT_TRUE(created().isEmpty());
    EXPECT_FALSE(qobject_cast<wm::rillwork::AbstractDialog*>(root())->isOpened());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_page.isNull());
}

TEST_F(CreateChannelTest, WithoutAnOwnerProfileItIsAskedForFirst) {
    ownerProfile({{"name", ""}});
    open();
    type(field("channelName"), "News");
    requests();
    m_page->onDone();
    EXPECT_TRUE(created().isEmpty());
    ChannelOwnerProfilePage* owner = ownerPage();
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(owner->sheet()->property("showCreationPrompt").toBool());
    type(owner->field("fullNameField"), "Ann Owner");
    owner->sheet()->findChild<wm::rillwork::ActionItem*>("doneAction")->trigger();
    const QStringList all = requests();
    const QList<QJsonObject> profiles = ownerProfilesIn(all);
    const QList<QJsonObject> channels = created(all);
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles[0].value("name"), "Ann Owner");
    ASSERT_EQ(channels.size(), 1);
    EXPECT_EQ(channels[0].value("displayName"), "News");
}

TEST_F(CreateChannelTest, TheSavedOwnerProfileLetsTheNextDoneSend) {
    ownerProfile({{"name", ""}});
    open();
    EXPECT_FALSE(m_page->hasOwnerProfile());
    ownerProfile({{"name", "Ann"}});
    EXPECT_TRUE(m_page->hasOwnerProfile());
    type(field("channelName"), "News");
    requests();
    m_page->onDone();
    EXPECT_EQ(created().size(), 1);
    EXPECT_EQ(ownerPage(), nullptr);
}

TEST_F(CreateChannelTest, TheCroppedPictureIsShownAndSentUnlessItCannotBeRead) {
    ownerProfile({{"name", "Ann"}});
    open();
    struct Case {
        const char* what;
        QString path;
        bool kept;
        bool toast;
    };
    for (const Case& c :
         {Case{"a picture", picture("good.png", "PNG"), true, false},
          Case{"not a picture", picture("bad.png", QByteArray()), false, true},
          Case{"missing", filePath("missing.png"), false, true}, Case{"none", QString(), false, false}}) {
        SCOPED_TRACE(c.what);
        root()->setProperty("imageFilePath", "old");
        find<wm::rillwork::ImageView>("avatarImageTracker")->setImage(wm::rillwork::Image());
        const QList<wm::system::SystemToast*> before = wm::system::SystemToast::shownToasts();
        QMetaObject::invokeMethod(m_page, "handlePictureCropped", Q_ARG(QString, c.path));
        const QList<wm::system::SystemToast*> after = wm::system::SystemToast::shownToasts();
        EXPECT_EQ(root()->property("imageFilePath").toString(), c.kept ? c.path : QString());
        EXPECT_EQ(root()->property("showIndicator").toBool(), c.kept);
        EXPECT_EQ(!find<wm::rillwork::ImageView>("avatarImageTracker")->image().isNull(), c.kept);
        const bool toast = !after.isEmpty() && !before.contains(after.last());
        EXPECT_EQ(toast, c.toast);
        if (toast) {
            EXPECT_EQ(after.last()->body(), "The picture could not be read");
        }
    }
    QMetaObject::invokeMethod(m_page, "handlePictureCropped", Q_ARG(QString, picture("good.png", "PNG")));
    type(field("channelName"), "News");
    requests();
    m_page->onDone();
    const QList<QJsonObject> channels = created();
    ASSERT_EQ(channels.size(), 1);
    const QString staged = channels[0].value("imagePath").toString();
    ASSERT_FALSE(staged.isEmpty());
    EXPECT_EQ(readFile(staged), readFile(filePath("good.png")));

    for (const char* slot : {"handlePictureCropperCanceled", "handlePictureCropperFailed"}) {
        delete m_page.data();
        open();
        QMetaObject::invokeMethod(m_page, "handlePictureCropped", Q_ARG(QString, picture("good.png", "PNG")));
        if (QLatin1String(slot) == QLatin1String("handlePictureCropperFailed"))
            QMetaObject::invokeMethod(m_page, slot, Q_ARG(QString, "failed"));
        else
            QMetaObject::invokeMethod(m_page, slot);
        EXPECT_EQ(root()->property("imageFilePath").toString(), "") << slot;
        EXPECT_FALSE(root()->property("showIndicator").toBool()) << slot;
    }
}

TEST_F(CreateChannelTest, ChoosePictureSendsThePickedPictureToTheEditor) {
    ownerProfile({{"name", "Ann"}});
    open();
    expectPictureButtonPicks(find<wm::rillwork::Button>("choosePictureButton"), picture("good.png", "PNG"));
}

TEST_F(CreateChannelTest, TheChosenCountryStaysOverAChangeOfLanguage) {
    QTemporaryDir sysroot;
    setenv(zel::sysroot::environmentName, sysroot.path().toUtf8().constData(), 1);
    const QString folder = sysroot.path() + "/app/native/translations/qm";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(pav::test::writeTranslationFile(
        folder + "/pav_de_DE.qm",
        {{"pavui::CountryUtil", "Germany", "Deutschland"}, {"pavui::CreateChannel", "Channel name *", "Kanalname *"}}));
    open();
    chooseCountry("JP");
    wm::system::LocaleHandler::setSystemLocale(QLocale("de_DE"));
    const bool translated = QTest::qWaitFor([&] { return field("channelName")->hintText() == "Kanalname *"; }, 5000);
    const QString selected = countries()->selectedValue().toString();
    const int count = countries()->count();
    bool renamed = false;
    for (int i = 0; i < count; ++i) renamed = renamed || countries()->at(i)->text() == "Deutschland";
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    iface::testing::turnLoop();
    unsetenv(zel::sysroot::environmentName);
    ASSERT_TRUE(translated);
    EXPECT_TRUE(renamed);
    EXPECT_EQ(count, 222);
    EXPECT_EQ(selected, "JP");
}

TEST_F(CreateChannelTest, PickingNoPlaceChangesNothing) {
    open();
    type(field("streetAddress"), "Typed");
    find<wm::rillwork::ImageButton>("locationButton")->click();
    EXPECT_EQ(field("streetAddress")->text(), "Typed");
    EXPECT_TRUE(m_page->pickedPlace().latitude().isEmpty());
    wm::rillwork::places::PlacePicker::setNextPlace(
        {{"latitude", 1.5}, {"longitude", 2.25}, {"altitude", 120.123456}, {"horizontalAccuracy", 15}});
    find<wm::rillwork::ImageButton>("locationButton")->click();
    EXPECT_EQ(m_page->pickedPlace().altitude(), "120.123");
    EXPECT_EQ(m_page->pickedPlace().horizontalAccuracy(), "15");
    EXPECT_EQ(m_page->pickedPlace().latitude(), "1.5");
}

}  // namespace
}  // namespace pavui::test
