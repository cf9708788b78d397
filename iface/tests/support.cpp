#include "support.h"

#include "iface/QApplicationRealm.h"
#include "iface/Realm.h"

#include <gtest/gtest.h>

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QThreadPool>

#ifdef IFACE_TESTS_RILLWORK_APPLICATION
#include "platform/rillwork/Application.h"
using TestApplication = wm::rillwork::Application;
#else
using TestApplication = QCoreApplication;
#endif

#include <cstdlib>
#include <ctime>

namespace iface::testing {

namespace {

QStringList* g_capture = nullptr;
QtMessageHandler g_previous = nullptr;

void captureHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_capture)
        g_capture->append(text);
    else if (g_previous)
        g_previous(type, context, text);
}

// The whole program runs under one application object, in Berlin time, with the realm installed.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        static int argc = 1;
        static char name[] = "iface_tests";
        static char* argv[] = {name, nullptr};
        m_app = new TestApplication(argc, argv);
        Realm::setDefault(QSharedPointer<Realm>(new QApplicationRealm));
    }
    void TearDown() override {
        // The pool's threads end here, not while the leak check at exit looks at the threads.
        QThreadPool::globalInstance()->waitForDone();
        Realm::setDefault(QSharedPointer<Realm>());
        delete m_app;
    }

private:
    QCoreApplication* m_app = nullptr;
};

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

void turnLoop() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

LogCapture::LogCapture() {
    g_capture = &lines;
    g_previous = qInstallMessageHandler(captureHandler);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(g_previous);
    g_capture = nullptr;
}

int LogCapture::count(const QString& piece) const {
    int n = 0;
    for (const QString& line : lines) n += line.contains(piece) ? 1 : 0;
    return n;
}

}  // namespace iface::testing
