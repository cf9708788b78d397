// The channel forms over the whole services bundle on a scripted core: the owner profile global
// and the identity account's name are delivered; requests are read back as JSON.
#ifndef LIBPAV_TESTS_CHANNELFORMSSUPPORT_H
#define LIBPAV_TESTS_CHANNELFORMSSUPPORT_H

#include "ChannelPagesSupport.h"
#include "FingerTap.h"

#include "pav/ChannelManager.h"
#include "pav/ChannelOwnerProfile.h"
#include "pavui/ActivityContext.h"
#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/UiServices.h"
#include "pavui/WMIDManager.h"
#include "platform/QtMobilitySubset/QGeoServiceProvider.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"

namespace pavui::test {

class ChannelFormsTest : public ChannelPagesTest {
protected:
    void TearDown() override {
        QtMobilitySubset::QGeoServiceProvider::setAvailableServiceProviders({});
        ChannelPagesTest::TearDown();
    }
    pav::GlobalsManager& globals() { return *m_services->pavServices()->globalsManager(); }

    // The form's picture button opens the picture picker: a cancelled pick asks nothing more, a
    // picture picked goes to the picture editor (which crops it for the form).
    static void expectPictureButtonPicks(wm::rillwork::Button* button, const QString& picture) {
        namespace pk = wm::rillwork::pickers;
        ASSERT_NE(button, nullptr);
        const int opened = pk::FilePicker::openCount();
        const int invoked = wm::system::InvokeManager::invocations().size();
        pk::FilePicker::setNextCancel();
        button->click();
        ASSERT_EQ(pk::FilePicker::openCount(), opened + 1);
        EXPECT_EQ(pk::FilePicker::lastOpened()->type(), pk::FileType::Picture);
        EXPECT_EQ(pk::FilePicker::lastOpened()->mode(), pk::FilePickerMode::Picker);
        iface::testing::turnLoop();
        EXPECT_EQ(wm::system::InvokeManager::invocations().size(), invoked);
        pk::FilePicker::setNextResult({picture});
        button->click();
        iface::testing::turnLoop();
        const QList<wm::system::InvokeRequest> all = wm::system::InvokeManager::invocations();
        ASSERT_EQ(all.size(), invoked + 1);
        EXPECT_EQ(all.last().action(), "wm.action.EDIT");
        EXPECT_EQ(all.last().uri(), QUrl::fromLocalFile(picture));
    }

    // Typing past the field's bound, as a user's finger does (a tap on it, then the text), leaves the
    // bound, with the toast every bounded field shows; the field holds what the form sends.
    static void expectFullAt(wm::rillwork::AbstractTextControl* field, int max) {
        ASSERT_NE(field, nullptr);
        const int toasts = wm::system::SystemToast::shownToasts().size();
        ASSERT_EQ(pavtest::fingerType(field, QString(max, 'a') + "bc"), "");
        EXPECT_EQ(field->text(), QString(max, 'a'));
        const QList<wm::system::SystemToast*> shown = wm::system::SystemToast::shownToasts();
        ASSERT_EQ(shown.size(), toasts + 1);
        EXPECT_EQ(shown.last()->body(), QString("This field is full (%1 characters)").arg(max));
    }
    static void expectFullAt(SmartTextArea* field, int max) {
        ASSERT_NE(field, nullptr);
        expectFullAt(field->textArea(), max);
        EXPECT_EQ(field->text(), QString(max, 'a'));
    }

    // The stored owner profile, as the core lists the global.
    void ownerProfile(const QJsonObject& value) {
        globals().channelOwnerProfile();
        deliver(QString(R"({"listAdd":{"type":"global","elements":[{"name":"channelOwnerProfile","value":%1}]}})")
                    .arg(compact(value)));
        const QString name = value.value("name").toString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return globals().channelOwnerProfile().name() == name; }, 5000));
        iface::testing::turnLoop();
    }
    void accountName(const QString& name) { m_services->uiServices()->wmidManager()->handleUsername(name); }

    // The bodies of the requests of a kind among those read.
    static QList<QJsonObject> bodiesIn(const QStringList& all, const QString& requestKind) {
        QList<QJsonObject> out;
        for (const QString& r : all)
            if (kind(r) == requestKind) out << body(r);
        return out;
    }
    QList<QJsonObject> sent(const QString& requestKind) { return bodiesIn(requests(), requestKind); }
    // The owner profiles saved among the requests read.
    static QList<QJsonObject> ownerProfilesIn(const QStringList& all) {
        QList<QJsonObject> out;
        for (const QJsonObject& change : bodiesIn(all, "requestListChange"))
            for (const QJsonValue& element : change.value("elements").toArray())
                if (element.toObject().value("name") == "channelOwnerProfile")
                    out << element.toObject().value("value").toObject();
        return out;
    }
    QList<QJsonObject> ownerProfilesSent() { return ownerProfilesIn(requests()); }
    static void type(SmartTextField* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        field->textField()->type(text);
    }
    static void commit(SmartTextField* field, const QString& text) {
        type(field, text);
        field->textField()->submit();
    }
    SpActivityContext m_activity{new ActivityContext};
};

}  // namespace pavui::test

#endif
