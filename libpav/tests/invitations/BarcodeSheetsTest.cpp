// Contact barcodes: the code's text and its parsing, the scanner (one code, the camera following
// the application's state, the own barcode with its hash told to the core and the groups service)
// and the sheet showing a user's barcode, over a scripted core.
#include "ContactsUiSupport.h"
#include "libpav/tests/ShownToasts.h"
#include "pavui/ApplicationStateMonitor.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/UiServices.h"
#include "pavui/contactBarcode.h"
#include "pavui/invitations/BarcodeSheet.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/system/Clipboard.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtTest/QSignalSpy>

namespace pavui {
namespace {

using wm::rillwork::multimedia::BarcodeDetector;
using wm::rillwork::multimedia::Camera;
using wm::rillwork::multimedia::QrCodeView;

const QRegularExpression st_ownCode("^pav:2a3b4c5d((?:[1-9a-f][0-9a-f]){4})2a3b4c5d$");

TEST(ContactBarcodeTest, HashesArePairsFromTenToFf) {
    QSet<QString> hashes;
    for (int i = 0; i < 200; ++i) {
        const QString hash = newContactBarcodeHash();
        ASSERT_EQ(hash.size(), 8);
        for (int pair = 0; pair < 4; ++pair) {
            bool ok = false;
            const int value = hash.mid(pair * 2, 2).toInt(&ok, 16);
            EXPECT_TRUE(ok && value >= 0x10 && value <= 0xff) << hash.toStdString();
        }
        EXPECT_EQ(hash, hash.toLower());
        hashes << hash;
    }
    EXPECT_GT(hashes.size(), 190);
}

TEST(ContactBarcodeTest, OnlyExactCodesWithOnePinAreRead) {
    EXPECT_EQ(contactBarcodeText("2A3B4C5D", "1Fa0b1c2"), "pav:2a3b4c5d1fa0b1c22a3b4c5d");
    struct Case {
        const char* text;
        const char* pin;
        const char* hash;
    };
    const Case cases[] = {
        {"pav:2a3b4c5d1fa0b1c22a3b4c5d", "2a3b4c5d", "1fa0b1c2"},
        {"pav:2A3B4C5D1FA0B1C22a3b4c5d", "2a3b4c5d", "1fa0b1c2"},
        {"PAV:2a3b4c5d1fa0b1c22a3b4c5d", nullptr, nullptr},
        {"pav:2a3b4c5d1fa0b1c22a3b4c5e", nullptr, nullptr},
        {"pav:2a3b4c5d1fa0b1c22a3b4c5d ", nullptr, nullptr},
        {"pav:2a3b4c5d1fa0b1c22a3b4c5", nullptr, nullptr},
        {"pav:2a3b4c5g1fa0b1c22a3b4c5g", nullptr, nullptr},
        {"pav:2a3b4c5d1fa0b1cx2a3b4c5d", nullptr, nullptr},
        {"tuq:2a3b4c5d1fa0b1c22a3b4c5d", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<ContactBarcode> code = parseContactBarcode(c.text);
        ASSERT_EQ(code.has_value(), c.pin != nullptr) << c.text;
        if (!code) continue;
        EXPECT_EQ(code->pin, c.pin);
        EXPECT_EQ(code->hash, c.hash);
        EXPECT_EQ(contactBarcodeGreeting(*code, "Ann"), QString("pav:") + c.hash + c.pin + "Ann");
    }
}

class BarcodeSheetsTest : public test::ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        app()->onFullscreen();
    }
    ApplicationStateMonitor* app() const { return m_services->uiServices()->applicationStateMonitor().data(); }
    void TearDown() override {
        pavtest::finishShownToasts();
        delete m_scanner.data();
        delete m_barcode.data();
        ContactsUiTest::TearDown();
    }
    void setLocalPin(const QString& pin) {
        auto globals = m_services->pavServices()->globalsManager();
        globals->localPin();
        deliver(QString(R"({"listAdd":{"type":"global","elements":[{"name":"localPin","value":"%1"}]}})").arg(pin));
        ASSERT_TRUE(QTest::qWaitFor([&] { return globals->localPin() == pin; }, 5000));
    }
    ScanBarCodeSheet* scanner(bool allowMine = true, wm::rillwork::Page* host = nullptr, const QString& title = {}) {
        m_scanner = new ScanBarCodeSheet(m_services, allowMine, host, title);
        return m_scanner;
    }
    template <class T>
    T* part(const char* name) const {
        return m_scanner->root()->findChild<T*>(name);
    }
    QString title() const { return m_scanner->sheet()->content()->titleBar()->title(); }
    QString sheetTitle() const { return m_barcode->sheet()->content()->titleBar()->title(); }
    // The barcodeScreenState requests as "state hash".
    QStringList screenStates() {
        QStringList states;
        for (const QString& r : requests())
            if (kind(r) == "barcodeScreenState")
                states << body(r)["state"].toString() + ' ' + body(r)["hash"].toString();
        return states;
    }
    QStringList qrCodeDisplayed() {
        QStringList shown;
        for (const QString& r : groupRequests())
            if (kind(r) == "groupPersonalQRCodeDisplayed")
                shown << QString(body(r)["displayed"].toBool() ? "shown " : "gone ") + body(r)["qrcode"].toString();
        return shown;
    }

    QPointer<ScanBarCodeSheet> m_scanner;
    QPointer<BarcodeSheet> m_barcode;
};

TEST_F(BarcodeSheetsTest, TheScannerReportsTheFirstCodeOnceAndGoes) {
    scanner(false, nullptr, "Scan a friend");
    ASSERT_TRUE(m_scanner->sheet() && m_scanner->sheet()->isOpened());
    EXPECT_EQ(title(), "Scan a friend");
    EXPECT_FALSE(m_scanner->root()->property("allowMyBarCode").toBool());
    auto* camera = part<Camera>("cameraControl");
    ASSERT_TRUE(camera);
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->isViewfinderActive(); }, 5000));
    EXPECT_EQ(camera->openedUnit(), 2);
    QSignalSpy scanned(m_scanner.data(), &ScanBarCodeSheet::barCodeScanned);
    auto* detector = part<BarcodeDetector>("scanner");
    detector->detect("pav:first");
    detector->detect("pav:second");
    ASSERT_EQ(scanned.size(), 1);
    EXPECT_EQ(scanned[0][0].toString(), "pav:first");
    EXPECT_FALSE(camera->isViewfinderActive());
    EXPECT_EQ(camera->openedUnit(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scanner.isNull(); }, 5000)) << "a closed sheet takes the scanner";
    EXPECT_EQ(screenStates(), QStringList()) << "the own barcode was never shown";
}

TEST_F(BarcodeSheetsTest, CancelStopsTheCameraAndClosesTheSheet) {
    scanner();
    EXPECT_EQ(title(), "Scan to Invite");
    m_scanner->sheet()->content()->titleBar()->dismissAction()->trigger();
    EXPECT_EQ(part<Camera>("cameraControl")->openedUnit(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scanner.isNull(); }, 5000));
}

TEST_F(BarcodeSheetsTest, TheCameraFollowsTheApplicationState) {
    app()->onInvisible();
    scanner();
    auto* camera = part<Camera>("cameraControl");
    iface::testing::turnLoop();
    EXPECT_EQ(camera->openedUnit(), 0) << "not while the application is invisible";
    ApplicationStateMonitor* app = this->app();
    app->onFullscreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->isViewfinderActive(); }, 5000));
    app->onThumbnail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->openedUnit() == 0; }, 5000));
    EXPECT_FALSE(camera->isViewfinderActive());
    app->onFullscreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->isViewfinderActive(); }, 5000));
    app->onAsleep();
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->openedUnit() == 0; }, 5000));
    app->onAwake();
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->isViewfinderActive(); }, 5000));
}

TEST_F(BarcodeSheetsTest, TheOwnBarcodeComesAndGoesWithOneHash) {
    const iface::testing::LogCapture log;
    setLocalPin("2A3B4C5D");
    requests();
    groupRequests();
    scanner();
    auto* code = part<QrCodeView>("qrcode");
    EXPECT_FALSE(code->isVisible());
    part<wm::rillwork::Button>("btnToggleMode")->click();
    const QRegularExpressionMatch shown = st_ownCode.match(code->data());
    ASSERT_TRUE(shown.hasMatch()) << code->data().toStdString();
    const QString hash = shown.captured(1);
    EXPECT_TRUE(code->isVisible());
    EXPECT_EQ(title(), "My PAV Barcode");
    EXPECT_EQ(part<wm::rillwork::Label>("barCodeScannerHintLabel")->text(),
              "A contact can scan your barcode to add you to PAV");
    EXPECT_EQ(screenStates(), QStringList({"Visible " + hash}));
    EXPECT_EQ(qrCodeDisplayed(), QStringList({"shown " + code->data()}));

    part<wm::rillwork::Button>("btnToggleMode")->click();
    EXPECT_FALSE(code->isVisible());
    EXPECT_EQ(title(), "Scan to Invite");
    EXPECT_EQ(screenStates(), QStringList({"Closed " + hash}));
    EXPECT_EQ(qrCodeDisplayed(), QStringList({"gone "}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return part<Camera>("cameraControl")->isViewfinderActive(); }, 5000));

    part<wm::rillwork::Button>("btnToggleMode")->click();
    const QString again = st_ownCode.match(code->data()).captured(1);
    EXPECT_NE(again, hash) << "each showing makes a new hash";
    EXPECT_EQ(screenStates(), QStringList({"Visible " + again}));
    groupRequests();
    delete m_scanner.data();
    EXPECT_EQ(screenStates(), QStringList({"Closed " + again})) << "going while shown closes it";
    EXPECT_EQ(qrCodeDisplayed(), QStringList({"gone "}));
    EXPECT_FALSE(log.has(hash) || log.has(again)) << "the hash stays out of the log";
}

TEST_F(BarcodeSheetsTest, WithoutALocalPinTheOwnBarcodeWaitsForIt) {
    requests();
    scanner();
    part<wm::rillwork::Button>("btnToggleMode")->click();
    EXPECT_EQ(screenStates(), QStringList());
    EXPECT_TRUE(part<QrCodeView>("qrcode")->data().isEmpty());
    setLocalPin("2A3B4C5D");
    ASSERT_TRUE(QTest::qWaitFor([&] { return st_ownCode.match(part<QrCodeView>("qrcode")->data()).hasMatch(); }, 5000));
    EXPECT_EQ(screenStates().size(), 1);
}

TEST_F(BarcodeSheetsTest, AHostPageTakesTheScanner) {
    auto* page = new wm::rillwork::Page;
    auto* bar = new wm::rillwork::TitleBar;
    auto* accept = new wm::rillwork::ActionItem;
    auto* dismiss = new wm::rillwork::ActionItem;
    bar->setAcceptAction(accept);
    bar->setDismissAction(dismiss);
    page->setTitleBar(bar);
    scanner(true, page);
    EXPECT_EQ(m_scanner->parent(), page);
    EXPECT_EQ(m_scanner->sheet(), nullptr);
    EXPECT_EQ(page->content(), m_scanner->root());
    EXPECT_EQ(bar->title(), "Scan to Invite");
    EXPECT_EQ(bar->acceptAction(), nullptr);
    auto* camera = part<Camera>("cameraControl");
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->isViewfinderActive(); }, 5000));
    dismiss->trigger();
    EXPECT_EQ(camera->openedUnit(), 0);
    delete page;
    EXPECT_TRUE(m_scanner.isNull());
}

TEST_F(BarcodeSheetsTest, TheBarcodeSheetShowsOneBarcodeEachTimeItOpens) {
    setLocalPin("2a3b4c5d");
    deliver(R"({"listAdd":{"type":"global","elements":[{"name":"profile","value":{"uri":"pavpim://user/id/me"}}]}})");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_services->pavServices()->globalsManager()->isMe("pavpim://user/id/me") == 0; }, 5000));
    requests();
    groupRequests();
    SpActivityContext activity(new ActivityContext);
    m_barcode = new BarcodeSheet(m_services, activity, "pavpim://user/id/me");
    auto* image = m_barcode->sheet()->findChild<QrCodeView*>("barcodeImage");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !image->data().isEmpty(); }, 5000));
    const QString hash = st_ownCode.match(image->data()).captured(1);
    ASSERT_FALSE(hash.isEmpty()) << image->data().toStdString();
    EXPECT_EQ(test::labelText(m_barcode->sheet(), "pinValueLabel"), "2A3B4C5D");
    EXPECT_EQ(sheetTitle(), "My PAV Barcode");
    for (int round = 0; round < 2; ++round) {
        m_barcode->sheet()->open();
        m_barcode->sheet()->close();
    }
    EXPECT_EQ(screenStates(), QStringList({"Visible " + hash, "Closed " + hash, "Visible " + hash, "Closed " + hash}));
    EXPECT_EQ(qrCodeDisplayed(), QStringList({"shown " + image->data(), "gone ", "shown " + image->data(), "gone "}));
    EXPECT_EQ(st_ownCode.match(image->data()).captured(1), hash);

    m_barcode->sheet()->findChild<wm::rillwork::AbstractActionItem*>("copyPinAction")->trigger();
    EXPECT_EQ(wm::system::Clipboard().value("text/plain"), "2A3B4C5D");
    ASSERT_EQ(wm::system::SystemToast::shownToasts().size(), 1);
    EXPECT_EQ(wm::system::SystemToast::shownToasts().first()->body(), "PIN Copied");
}

// As drawn: the scanner's viewfinder, then the own barcode in its place; the barcode sheet's code;
// none of them with a fault the renderer finds.
TEST_F(BarcodeSheetsTest, TheSheetsDrawTheViewfinderAndTheBarcodes) {
    setLocalPin("2a3b4c5d");
    deliver(R"({"listAdd":{"type":"global","elements":[{"name":"profile","value":{"uri":"pavpim://user/id/me"}}]}})");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_services->pavServices()->globalsManager()->isMe("pavpim://user/id/me") == 0; }, 5000));
    wm::rillwork::SceneRenderer renderer;
    scanner();
    auto* camera = part<Camera>("cameraControl");
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->isViewfinderActive(); }, 5000));
    renderer.render();
    EXPECT_GT(renderer.rectOf(camera).height(), 200);
    EXPECT_TRUE(renderer.faults().isEmpty()) << renderer.faults().join("\n").toStdString();
    auto* toggle = part<wm::rillwork::Button>("btnToggleMode");
    EXPECT_EQ(toggle->text(), "My Barcode");
    toggle->click();
    renderer.render();
    EXPECT_TRUE(renderer.rectOf(camera).isNull()) << "the barcode takes the viewfinder's place";
    EXPECT_GT(renderer.rectOf(part<QrCodeView>("qrcode")).height(), 200);
    EXPECT_EQ(toggle->text(), "Scan a Barcode");
    EXPECT_TRUE(renderer.faults().isEmpty()) << renderer.faults().join("\n").toStdString();
    m_scanner->sheet()->close();

    m_barcode = new BarcodeSheet(m_services, SpActivityContext(new ActivityContext), "pavpim://user/id/me");
    auto* image = m_barcode->sheet()->findChild<QrCodeView*>("barcodeImage");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !image->data().isEmpty(); }, 5000));
    m_barcode->sheet()->open();
    renderer.render();
    EXPECT_GT(renderer.rectOf(image).height(), 200);
    EXPECT_TRUE(renderer.faults().isEmpty()) << renderer.faults().join("\n").toStdString();
    m_barcode->sheet()->close();
}

TEST_F(BarcodeSheetsTest, AnotherUsersBarcodeCarriesTheirFirstPin) {
    deliver(R"({"listAdd":{"type":"global","elements":[{"name":"profile","value":{"uri":"pavpim://user/id/me"}}]}})");
    users({{{"uri", "pavpim://user/id/b"}, {"displayName", "Bea"}, {"pins", QJsonArray{"0badf00d", "11111111"}}}});
    m_barcode = new BarcodeSheet(m_services, SpActivityContext(), "pavpim://user/id/b");
    auto* image = m_barcode->sheet()->findChild<QrCodeView*>("barcodeImage");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !image->data().isEmpty(); }, 5000));
    EXPECT_TRUE(QRegularExpression("^pav:0badf00d[0-9a-f]{8}0badf00d$").match(image->data()).hasMatch());
    EXPECT_EQ(test::labelText(m_barcode->sheet(), "pinValueLabel"), "0BADF00D");
    // Another user's barcode is not "mine": it says whose it is.
    EXPECT_EQ(sheetTitle(), "PAV Barcode");
    EXPECT_EQ(test::labelText(m_barcode->sheet(), "ownerNameLabel"), "Bea");
    EXPECT_TRUE(m_barcode->sheet()->findChild<wm::rillwork::Label*>("ownerNameLabel")->isVisible());
    m_barcode->sheet()->open();
    wm::rillwork::SceneRenderer renderer;
    renderer.render();
    EXPECT_GT(renderer.rectOf(image).height(), 200);
    EXPECT_TRUE(renderer.faults().isEmpty()) << renderer.faults().join("\n").toStdString();
    m_barcode->sheet()->close();
}

}  // namespace
}  // namespace pavui
