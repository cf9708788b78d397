#include "TransferBubbleSupport.h"

#include "pavui/PAVWindowStateMonitor.h"
#include "pavui/systemLogMessageHandler.h"
#include "platform/rillwork/Application.h"
#include "platform/slog/SlogCapture.h"

#include <memory>

namespace pavui {
namespace {

// pav's own requests, with the cookie that says so.
const QString st_hidden = R"({"windowState":{"state":"Hidden","cookie":"pavOwn"}})";
const QString st_visible = R"({"windowState":{"state":"Visible","cookie":"pavOwn"}})";
const QString st_closed = R"({"windowState":{"state":"Closed","cookie":"pavOwn"}})";
const QString st_clear = R"({"clearSystemNotifications":null})";

class PAVWindowStateMonitorTest : public test::ScriptedCoreBubbleTest {
protected:
    void releaseHeld() override { m_monitor.reset(); }
    wm::rillwork::Application* app() { return wm::rillwork::Application::instance(); }
    std::unique_ptr<PAVWindowStateMonitor> m_monitor;
};

TEST_F(PAVWindowStateMonitorTest, HiddenFirstThenVisibleAndOneClearOnEachReturnToFullscreen) {
    m_monitor = std::make_unique<PAVWindowStateMonitor>(m_services);
    EXPECT_EQ(sentToCore(), QStringList({st_hidden}));

    app()->emitFullscreen();
    QStringList sent = sentToCore();
    EXPECT_EQ(sent.count(st_visible), 1) << sent.join(' ').toStdString();
    EXPECT_EQ(sent.count(st_clear), 1) << sent.join(' ').toStdString();
    EXPECT_EQ(sent.size(), 2);

    app()->emitThumbnail();
    EXPECT_EQ(sentToCore(), QStringList()) << "still visible, no longer in front";
    app()->emitFullscreen();
    EXPECT_EQ(sentToCore(), QStringList({st_clear}));
    app()->emitInvisible();
    EXPECT_EQ(sentToCore(), QStringList({st_hidden}));

    app()->emitAboutToQuit();
    sent = sentToCore();
    EXPECT_EQ(sent.count(st_closed), 1) << sent.join(' ').toStdString();
    EXPECT_EQ(sent.count(st_clear), 0);
}

TEST_F(PAVWindowStateMonitorTest, AStateOutsideTheEnumerationSendsAnEmptyName) {
    m_monitor = std::make_unique<PAVWindowStateMonitor>(m_services);
    sentToCore();
    m_monitor->sendWindowState(7);
    EXPECT_EQ(sentToCore(), QStringList({R"({"windowState":{"state":"","cookie":"pavOwn"}})"}));
}

TEST(SystemLogMessageHandlerTest, QtMessagesReachTheSystemLogWithTheirSeverity) {
    struct Case {
        QtMsgType type;
        int severity;
    };
    zel::slog::SlogCapture capture;
    for (Case c : {Case{QtDebugMsg, 5}, Case{QtInfoMsg, 5}, Case{QtWarningMsg, 3}, Case{QtCriticalMsg, 2},
                   Case{QtFatalMsg, 1}, Case{QtMsgType(7), -1}}) {
        capture.clear();
        systemLogMessageHandler(c.type, QMessageLogContext(), QStringLiteral("text of %1").arg(int(c.type)));
        if (c.severity < 0) {
            EXPECT_TRUE(capture.records().empty());
            continue;
        }
        ASSERT_EQ(capture.records().size(), 1u) << c.type;
        EXPECT_EQ(capture.records()[0].severity, c.severity) << c.type;
        EXPECT_EQ(capture.records()[0].text, QStringLiteral("text of %1").arg(int(c.type)).toStdString());
    }

    capture.clear();
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    EXPECT_TRUE(installSystemLogMessageHandler());
    qWarning("a warning through Qt");
    qInstallMessageHandler(previous);
    ASSERT_EQ(capture.records().size(), 1u);
    EXPECT_EQ(capture.records()[0].severity, 3);
    EXPECT_EQ(capture.records()[0].text, "a warning through Qt");
}

TEST(SystemLogMessageHandlerTest, ControlCharactersButTabAndLineFeedAreEscaped) {
    zel::slog::SlogCapture capture;
    systemLogMessageHandler(QtWarningMsg, QMessageLogContext(),
                            QString::fromUtf8("name \xc3\xa9\n00:00:00.000 0 1 forged\ttab\x1b"));
    ASSERT_EQ(capture.records().size(), 1u);
    EXPECT_EQ(capture.records()[0].text, "name \xc3\xa9\n00:00:00.000 0 1 forged\ttab\\x1b");
}

}  // namespace
}  // namespace pavui
