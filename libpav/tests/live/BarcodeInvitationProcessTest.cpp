// Inviting by barcode between two phones' UIs over real cores: A shows the own barcode, which A's
// core learns the hash of; B scans it from the application invitation sheet (two detections, one
// invitation); A's core knows the hash and accepts it at once; closing A's barcode is told too.
#include "ChatPhoneUi.h"
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "iface/ObservableMonitor.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/RequestManager.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/invitations/TPAComposeInvite.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/multimedia/Camera.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::test::ChatPhoneUi;
using pav::testing::phone::Service;

int occurrences(const std::string& text, const std::string& piece) {
    int count = 0;
    for (std::string::size_type at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

class BarcodeInvitationProcessTest : public pav::test::TwoCorePhonesTest {
protected:
    ~BarcodeInvitationProcessTest() override {
        delete m_scanner.data();
        delete m_compose.data();
        for (wm::rillwork::AbstractDialog* dialog : wm::rillwork::AbstractDialog::openSheets()) dialog->close();
        m_pinWatch.reset();
        m_sent = pav::RequestManager::PendingContacts();
        m_aAll = pav::RequestManager::PendingContacts();
        m_uis.clear();
        m_a.stop();
        m_b.stop();
    }
    int screenStates() const { return occurrences(m_a.log(), "\"barcodeScreenState\""); }
    // Every greeting B's sent list held when looked at.
    void noteGreetings() {
        for (int i = 0; i < m_sent->size(); ++i)
            if (!m_greetings.contains(m_sent->at(i).greeting())) m_greetings << m_sent->at(i).greeting();
    }
    // A's core took B's invitation as coming from a scan of A's screen: accepted without A.
    bool aAcceptedB() const {
        for (int i = 0; i < m_aAll->size(); ++i) {
            const pav::PendingContact invitation = m_aAll->at(i);
            if (invitation.incoming() && invitation.status() == pav::PendingContactStatus::Accepted) return true;
        }
        return false;
    }

    pav::test::TemporaryHome m_home;
    const pav::test::AssetDir m_assets{"libpav/assets"};
    std::vector<std::unique_ptr<ChatPhoneUi>> m_uis;
    QPointer<ScanBarCodeSheet> m_scanner;
    QPointer<TPAComposeInvite> m_compose;
    pav::RequestManager::PendingContacts m_sent;
    pav::RequestManager::PendingContacts m_aAll;
    QStringList m_greetings;
    QSharedPointer<iface::ObservableMonitor> m_pinWatch;
    QString m_pin;
};

TEST_F(BarcodeInvitationProcessTest, AScannedBarcodeIsAcceptedAtOnce) {
    QString code;
    QString hash;
    int states = 0;
    int scanned = 0;
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
    pav::testing::phone::setUpPhones(script, m_server, {&m_a, &m_b});
    script
        .step(
            "each phone's UI knows its profile and A's PIN",
            [this] {
                m_uis.push_back(std::make_unique<ChatPhoneUi>(m_a));
                m_uis.push_back(std::make_unique<ChatPhoneUi>(m_b));
                // A read alone lets the value go; a monitor keeps it asked for.
                m_pinWatch = iface::ObservableMonitor::createShared([this] { m_pin = m_uis[0]->globals->localPin(); },
                                                                    "pin", true);
                m_aAll = m_uis[0]->services->pavServices()->requestManager()->pendingContacts(pav::RequestManager::All);
                m_sent =
                    m_uis[1]->services->pavServices()->requestManager()->pendingContacts(pav::RequestManager::Sent);
                // The first reads ask the cores for both lists.
                m_aAll->size();
                m_sent->size();
            },
            afterUiEvents([this] {
                return m_uis[0]->loaded() && m_uis[1]->loaded() &&
                       m_pin.compare(QString::fromStdString(m_a.pin()), Qt::CaseInsensitive) == 0 &&
                       !m_uis[0]->services->pavServices()->requestManager()->isLoading() &&
                       !m_uis[1]->services->pavServices()->requestManager()->isLoading();
            }))
        .step(
            "A shows the own barcode",
            [&] {
                states = screenStates();
                m_scanner = new ScanBarCodeSheet(m_uis[0]->services, true, nullptr);
                m_scanner->root()->findChild<wm::rillwork::Button*>("btnToggleMode")->click();
                code = m_scanner->root()->findChild<wm::rillwork::multimedia::QrCodeView*>("qrcode")->data();
                const QString pin = QString::fromStdString(m_a.pin()).toLower();
                const QRegularExpressionMatch match =
                    QRegularExpression("^pav:" + pin + "((?:[1-9a-f][0-9a-f]){4})" + pin + "$").match(code);
                ASSERT_TRUE(match.hasMatch()) << code.toStdString();
                hash = match.captured(1);
            },
            afterUiEvents([&] { return screenStates() == states + 1; }))
        .step(
            "B scans it twice from the invitation sheet",
            [&] {
                m_compose = new TPAComposeInvite(m_uis[1]->services, {}, QString(), "Someone", nullptr, 0, "{}");
                m_compose->sheet()->findChild<wm::rillwork::AbstractActionItem*>("barcodeAction")->trigger();
                const QList<wm::rillwork::AbstractDialog*> open = wm::rillwork::AbstractDialog::openSheets();
                auto* scanner = qobject_cast<ScanBarCodeSheet*>(open.last()->parent());
                ASSERT_TRUE(scanner);
                QObject::connect(scanner, &ScanBarCodeSheet::barCodeScanned, [&] { ++scanned; });
                auto* detector = scanner->root()->findChild<wm::rillwork::multimedia::BarcodeDetector*>("scanner");
                detector->detect(code);
                detector->detect(code);
                EXPECT_EQ(scanned, 1);
                EXPECT_FALSE(m_compose->sheet()->isOpened());
            },
            afterUiEvents([this] {
                noteGreetings();
                return !m_greetings.isEmpty() && aAcceptedB();
            }))
        .step(
            "B's one invitation carries the hash; A's core accepted it by itself",
            [&] {
                ASSERT_EQ(m_greetings.size(), 1);
                EXPECT_TRUE(m_greetings[0].startsWith("pav:" + hash + QString::fromStdString(m_a.pin()).toLower()))
                    << m_greetings[0].toStdString();
                EXPECT_EQ(occurrences(m_b.log(), "\"contactInvitation\""), 1);
                EXPECT_TRUE(m_a.logged("method=Barcode, Inbound"));
                states = screenStates();
                m_scanner->root()->findChild<wm::rillwork::Button*>("btnToggleMode")->click();
            },
            afterUiEvents([&] { return screenStates() == states + 1; }))
        .step("the hash never reached the UI's log",
              [&] { EXPECT_FALSE(m_log.has(hash)) << m_log.lines.join('\n').toStdString(); });
    ASSERT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
