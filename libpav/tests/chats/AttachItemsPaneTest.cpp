// The attachment menu on the picker fakes: the kinds offered per conversation kind, what each pick
// reports to the receiver, when the menu asks to close, and its texts after a language change.
#include "BubbleFixture.h"
#include "TranslationFile.h"
#include "pav/Location.h"
#include "pavui/chats/AttachItemsPane.h"
#include "platform/pim/contacts/ContactService.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/rillwork/places/PlacePicker.h"
#include "platform/sysroot/sysroot.h"
#include "platform/system/LocaleHandler.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <cstdlib>
#include <memory>

namespace pavui {
namespace {

using wm::rillwork::pickers::ContactPicker;
using wm::rillwork::pickers::FilePicker;
using wm::rillwork::places::PlacePicker;

// Stands for the conversation pane: the slot the menu reports to.
class Receiver : public QObject {
    Q_OBJECT
public:
    QList<QPair<int, QVariant>> received;

public slots:
    void attachItemTypeSelected(int type, QVariant selection) { received << qMakePair(type, selection); }
};

class AttachItemsPaneTest : public pav::test::BubbleFixture {
protected:
    void TearDown() override {
        m_pane.reset();
        BubbleFixture::TearDown();
    }
    AttachItemsPane& open(bool conference = false, bool channel = false) {
        m_pane.reset(new AttachItemsPane(PageContext{{}, {}, m_services}, conference, channel));
        QObject::connect(m_pane.get(), &AttachItemsPane::attached, &m_receiver, &Receiver::attachItemTypeSelected);
        m_closing.reset(new QSignalSpy(m_pane.get(), &AttachItemsPane::onClosing));
        return *m_pane;
    }
    QStringList names() const {
        auto* model = m_pane->root()->findChild<wm::rillwork::ArrayDataModel*>("dataModel");
        QStringList texts;
        if (!model) return {"<no model>"};
        for (int i = 0; i < model->size(); ++i) texts << model->data({i}).toMap().value("name").toString();
        return texts;
    }
    void trigger(int index) { emit m_pane->root()->findChild<wm::rillwork::ListView*>("list")->triggered({index}); }
    // The pickers answer on the next turn.
    static void answer() { iface::testing::turnLoop(); }

    Receiver m_receiver;
    std::unique_ptr<AttachItemsPane> m_pane;
    std::unique_ptr<QSignalSpy> m_closing;
};

TEST_F(AttachItemsPaneTest, TheKindsOfferedPerConversation) {
    open();
    EXPECT_EQ(names(), QStringList({"Picture", "Location", "Voice Note", "Contact", "Appointment", "File"}));
    auto* model = m_pane->root()->findChild<wm::rillwork::ArrayDataModel*>("dataModel");
    EXPECT_EQ(model->data({5}).toMap().value("path").toString(), "asset:///images/file/generic_81x81.png");
    open(true, false);
    EXPECT_EQ(names(), QStringList({"Voice Note"}));
    open(false, true);
    EXPECT_EQ(names(), QStringList({"Picture"}));
}

TEST_F(AttachItemsPaneTest, AConferenceReportsTheVoiceNoteWhateverItemIsTriggered) {
    open(true, false);
    trigger(0);
    ASSERT_EQ(m_receiver.received.size(), 1);
    EXPECT_EQ(m_receiver.received[0].first, 2);
    EXPECT_FALSE(m_receiver.received[0].second.isValid());
    EXPECT_EQ(m_closing->size(), 1);
}

TEST_F(AttachItemsPaneTest, PictureAndFileShareThePickerAndReportTheirOwnType) {
    open();
    FilePicker::setNextResult({"/tmp/a b.png"});
    trigger(0);
    FilePicker* picker = FilePicker::lastOpened();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->type(), 1);
    EXPECT_EQ(picker->title(), "Select Picture");
    answer();
    FilePicker::setNextResult({"/tmp/ü.pdf"});
    trigger(5);
    EXPECT_EQ(FilePicker::lastOpened(), picker);
    EXPECT_EQ(picker->type(), 31);
    EXPECT_EQ(picker->defaultType(), 16);
    EXPECT_EQ(picker->title(), "Select File");
    answer();
    ASSERT_EQ(m_receiver.received.size(), 2);
    EXPECT_EQ(m_receiver.received[0], qMakePair(0, QVariant(QByteArray("/tmp/a b.png"))));
    EXPECT_EQ(m_receiver.received[1], qMakePair(5, QVariant(QString("/tmp/ü.pdf").toUtf8())));
    EXPECT_EQ(m_closing->size(), 2) << "each closing of the picker closes the menu";
}

TEST_F(AttachItemsPaneTest, AnEmptyFileSelectionIsIgnored) {
    open();
    FilePicker::setNextCancel();
    trigger(0);
    emit FilePicker::lastOpened()->fileSelected(QStringList());
    EXPECT_TRUE(m_receiver.received.isEmpty());
    EXPECT_EQ(m_closing->size(), 0) << "the menu stays until the picker closes";
    answer();
}

TEST_F(AttachItemsPaneTest, ALocationWithoutAltitudeAndAccuracy) {
    open();
    PlacePicker::setNextPlace({{"name", "Cafe"},
                               {"latitude", 52.5200066},
                               {"longitude", 13.404954},
                               {"country", "DE"},
                               {"region", "Berlin"},
                               {"city", "Berlin"},
                               {"street", "Unter den Linden 1"},
                               {"postalCode", "10117"}});
    trigger(1);
    ASSERT_EQ(m_receiver.received.size(), 1);
    EXPECT_EQ(m_receiver.received[0].first, 1);
    ASSERT_EQ(QString(m_receiver.received[0].second.typeName()), "pav::Location");
    const pav::Location location = m_receiver.received[0].second.value<pav::Location>();
    EXPECT_EQ(location.latitude(), "52.52");
    EXPECT_EQ(location.longitude(), "13.405");
    EXPECT_EQ(location.altitude(), "0");
    EXPECT_EQ(location.horizontalAccuracy(), "3000");
    EXPECT_EQ(location.name(), "Cafe");
    EXPECT_EQ(location.state(), "Berlin");
    EXPECT_EQ(location.postalCode(), "10117");
    EXPECT_EQ(m_closing->size(), 1);

    PlacePicker::setNextPlace({});
    trigger(1);
    EXPECT_EQ(m_receiver.received.size(), 1);
    EXPECT_EQ(m_closing->size(), 1) << "nothing chosen: the menu stays";
}

TEST_F(AttachItemsPaneTest, TheContactPickerCancelKeepsTheMenu) {
    open();
    ContactPicker::setNextContact(-1);
    trigger(3);
    answer();
    EXPECT_TRUE(m_receiver.received.isEmpty());
    EXPECT_EQ(m_closing->size(), 0);
    // One of the device's contacts.
    wm::pim::contacts::Contact ada;
    ada.setId(42);
    ada.setDisplayName("Ada Lake");
    wm::pim::contacts::ContactService::seed({ada});
    ContactPicker::setNextContact(42);
    trigger(3);
    answer();
    wm::pim::contacts::ContactService::seed({});
    ASSERT_EQ(m_receiver.received.size(), 1);
    EXPECT_EQ(m_receiver.received[0], qMakePair(3, QVariant(42)));
    EXPECT_EQ(m_closing->size(), 1);
}

TEST_F(AttachItemsPaneTest, AppointmentsVoiceNotesAndCancel) {
    open();
    wm::rillwork::pickers::CalendarEventPicker::setNextEvent("BEGIN:VCALENDAR");
    trigger(4);
    answer();
    trigger(2);
    ASSERT_EQ(m_receiver.received.size(), 2);
    EXPECT_EQ(m_receiver.received[0], qMakePair(4, QVariant(QByteArray("BEGIN:VCALENDAR"))));
    EXPECT_EQ(m_receiver.received[1].first, 2);
    EXPECT_EQ(m_closing->size(), 2);
    emit m_pane->root()->findChild<wm::rillwork::ActionItem*>("cancelAction")->triggered();
    EXPECT_EQ(m_closing->size(), 3);
}

TEST_F(AttachItemsPaneTest, TheCalendarPickerCancelClosesThePickerAndKeepsTheMenu) {
    open();
    trigger(4);
    auto* picker = m_pane->findChild<wm::rillwork::pickers::CalendarEventPicker*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isOpen());
    answer();
    EXPECT_FALSE(picker->isOpen());
    EXPECT_TRUE(m_receiver.received.isEmpty());
    EXPECT_EQ(m_closing->size(), 0);
    wm::rillwork::pickers::CalendarEventPicker::setNextEvent("BEGIN:VCALENDAR");
    trigger(4);
    EXPECT_EQ(m_pane->findChildren<wm::rillwork::pickers::CalendarEventPicker*>().size(), 1);
    answer();
    ASSERT_EQ(m_receiver.received.size(), 1);
    EXPECT_EQ(m_closing->size(), 1);
}

TEST_F(AttachItemsPaneTest, ALanguageChangeRefillsTheList) {
    QTemporaryDir root;
    setenv(zel::sysroot::environmentName, root.path().toUtf8().constData(), 1);
    const QString folder = root.path() + "/app/native/translations/qm";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(pav::test::writeTranslationFile(
        folder + "/pav_de_DE.qm",
        {{"pavui::AttachItemsPane", "File", "Datei"}, {"pavui::AttachItemsPane", "Picture", "Bild"}}));
    open();
    wm::system::LocaleHandler::setSystemLocale(QLocale("de_DE"));
    const bool refilled = QTest::qWaitFor([&] { return names().value(0) == "Bild"; }, 5000);
    const QStringList seen = names();
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    iface::testing::turnLoop();
    unsetenv(zel::sysroot::environmentName);
    ASSERT_TRUE(refilled) << seen.join(",").toStdString();
    EXPECT_EQ(seen.last(), "Datei");
}

}  // namespace
}  // namespace pavui

#include "AttachItemsPaneTest.moc"
