#include "platform/pim/contacts/ContactService.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/rillwork/pickers/ContactPicker.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/rillwork/places/PlacePicker.h"
#include "platform/rillwork/tests/support.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace wm::rillwork;
using namespace wm::rillwork::tests;

namespace {

TEST(PickerTest, FilePickerAnswersTheScriptedFilesNextTurnThenCloses) {
    pickers::FilePicker picker;
    picker.setType(pickers::FileType::Picture);
    picker.setMode(pickers::FilePickerMode::Picker);
    picker.setImageCropEnabled(true);
    QSignalSpy selected(&picker, &pickers::FilePicker::fileSelected);
    QSignalSpy canceled(&picker, &pickers::FilePicker::canceled);
    QSignalSpy closed(&picker, &pickers::FilePicker::pickerClosed);

    pickers::FilePicker::setNextResult({"/accounts/shared/camera/IMG_0001.jpg"});
    picker.open();
    EXPECT_EQ(selected.size(), 0);
    EXPECT_EQ(pickers::FilePicker::lastOpened(), &picker);
    EXPECT_EQ(pickers::FilePicker::lastOpened()->type(), pickers::FileType::Picture);
    nextTurn();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toStringList(), QStringList{"/accounts/shared/camera/IMG_0001.jpg"});
    EXPECT_EQ(closed.size(), 1);

    // Nothing scripted: the user cancels.
    picker.open();
    nextTurn();
    EXPECT_EQ(canceled.size(), 1);
    EXPECT_EQ(closed.size(), 2);
}

// The device's address book: a PIN, an e-mail address, a phone number, a PIN with an e-mail.
void prv_seedBook() {
    namespace pim = wm::pim::contacts;
    QList<pim::Contact> book;
    auto const person = [&book](int id, QString const& name, QList<pim::ContactAttribute> const& attributes) {
        pim::Contact contact;
        contact.setId(id);
        contact.setDisplayName(name);
        for (pim::ContactAttribute const& attribute : attributes) contact.addAttribute(attribute);
        book << contact;
    };
    person(1, "Ann Pin", {{pim::AttributeKind::InstantMessaging, pim::AttributeSubKind::Pin, "2100000A"}});
    person(2, "Bo Mail", {{pim::AttributeKind::Email, 0, "bo@example.org"}});
    person(3, "Cy Phone", {{pim::AttributeKind::Phone, 0, "+1 555 0101"}});
    person(4, "Di Chat", {{pim::AttributeKind::InstantMessaging, pim::AttributeSubKind::Other, "di.chat"}});
    pim::ContactService::seed(book);
}

// The picker offers the address book as its filters narrow it: a kind lets through the contacts
// with an attribute of that kind, a sub-kind filter narrows its kind to those sub-kinds.
TEST(PickerTest, TheContactPickerOffersOnlyContactsOfItsKinds) {
    prv_seedBook();
    struct Case {
        char const* name;
        QSet<int> kinds;
        QSet<QPair<int, int>> subKinds;
        QList<int> offered;
    };
    QPair<int, int> const pin(18, 51);
    QList<Case> const cases{
        {"no filter: all", {}, {}, {1, 2, 3, 4}},
        {"e-mail", {4}, {}, {2}},
        {"e-mail or messaging", {4, 18}, {}, {1, 2, 4}},
        {"e-mail or a PIN, as invitations ask", {4, 18}, {pin}, {1, 2}},
        {"phone", {1}, {pin}, {3}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        pickers::ContactPicker picker;
        picker.setKindFilters(c.kinds);
        picker.setSubKindFilters(c.subKinds);
        EXPECT_EQ(picker.offered(), c.offered);
        EXPECT_FALSE(picker.offers(9)) << "no such contact";
    }
    wm::pim::contacts::ContactService::seed({});
}

// A choice the picker does not offer is refused loudly: a warning, and a cancel.
TEST(PickerTest, AContactThePickerDoesNotOfferIsRefused) {
    prv_seedBook();
    pickers::ContactPicker picker;
    picker.setKindFilters({4, 18});
    picker.setSubKindFilters({qMakePair(18, 51)});
    QSignalSpy chosen(&picker, &pickers::ContactPicker::contactSelected);
    QSignalSpy canceled(&picker, &pickers::ContactPicker::canceled);
    for (int id : {3, 4, 9}) {
        pickers::ContactPicker::setNextContact(id);
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(QStringLiteral("ContactPicker: contact %1 is not among those it offers").arg(id)));
        picker.open();
        nextTurn();
    }
    EXPECT_EQ(chosen.size(), 0);
    EXPECT_EQ(canceled.size(), 3);
    pickers::ContactPicker::setNextContact(2);
    picker.open();
    nextTurn();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 2);
    wm::pim::contacts::ContactService::seed({});
}

TEST(PickerTest, ContactAndEventPickersAnswerNextTurn) {
    prv_seedBook();
    pickers::ContactPicker contacts;
    QSignalSpy chosen(&contacts, &pickers::ContactPicker::contactSelected);
    pickers::ContactPicker::setNextContact(3);
    contacts.open();
    nextTurn();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 3);
    wm::pim::contacts::ContactService::seed({});

    pickers::CalendarEventPicker events;
    QSignalSpy failed(&events, &pickers::CalendarEventPicker::error);
    QSignalSpy picked(&events, &pickers::CalendarEventPicker::eventSelected);
    pickers::CalendarEventPicker::setNextError(pickers::CalendarEventPickerError::InvalidEvent);
    events.open();
    pickers::CalendarEventPicker::setNextEvent("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    events.open();
    nextTurn();
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(picked.size(), 1);
    EXPECT_TRUE(events.isOpen()) << "an answer leaves the picker to its owner";

    pickers::CalendarEventPicker::setNextEvent("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    events.open();
    events.close();
    EXPECT_FALSE(events.isOpen());
    nextTurn();
    EXPECT_EQ(picked.size(), 1) << "closed before it answered";
}

TEST(PickerTest, PlacePickerReturnsTheScriptedPlaceAtOnce) {
    places::PlacePicker picker;
    places::PlacePicker::setNextPlace({{"name", "Harbour Café"}, {"latitude", 43.47}, {"longitude", -80.54}});
    std::unique_ptr<places::SelectedPlace> place(picker.show());
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->name(), "Harbour Café");
    EXPECT_DOUBLE_EQ(place->latitude(), 43.47);
    EXPECT_TRUE(std::isnan(place->altitude()));
    EXPECT_EQ(picker.show(), nullptr);
}

TEST(PickerTest, CameraOpensNextTurnAndTheDetectorReportsCodes) {
    multimedia::Camera camera;
    QSignalSpy opened(&camera, &multimedia::Camera::cameraOpened);
    camera.open(multimedia::CameraUnit::Rear);
    EXPECT_EQ(opened.size(), 0);
    nextTurn();
    EXPECT_EQ(opened.size(), 1);
    ASSERT_TRUE(QMetaObject::invokeMethod(&camera, "startViewfinder", Qt::QueuedConnection));
    nextTurn();
    EXPECT_TRUE(camera.isViewfinderActive());

    multimedia::BarcodeDetector detector;
    QSignalSpy detected(&detector, &multimedia::BarcodeDetector::detected);
    detector.detect("pin:2100000A");
    ASSERT_EQ(detected.size(), 1);
    EXPECT_EQ(detected[0][0].toString(), "pin:2100000A");
}

}  // namespace
