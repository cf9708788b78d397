#include "platform/rillwork/multimedia/Camera.h"
#include "platform/rillwork/pickers/ContactPicker.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/rillwork/places/PlacePicker.h"
#include "platform/rillwork/tests/support.h"

#include <QSignalSpy>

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

TEST(PickerTest, ContactAndEventPickersAnswerNextTurn) {
    pickers::ContactPicker contacts;
    QSignalSpy chosen(&contacts, &pickers::ContactPicker::contactSelected);
    pickers::ContactPicker::setNextContact(3);
    contacts.open();
    nextTurn();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 3);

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
