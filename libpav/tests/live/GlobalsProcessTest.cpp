// The globals manager against a real core on a phone before its setup: the fallbacks until the core
// answers, a failed restore's error, setupSkip followed by the UI's setup state, the own profile
// with the selected status, isMe, a flag cleared only while set, and the avatar handed over as a
// temporary copy that the core publishes.
#include "CapturePipe.h"
#include "CoreLog.h"
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "iface/ObservableMonitor.h"
#include "pav/FileSystemManager.h"
#include "pav/GlobalsManager.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/StatusManager.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace pav {
namespace {

using pav::testing::phone::Service;
using test::afterUiEvents;

// What the monitor read in one run.
struct Reading {
    int setupState, wmidState, defaultCategory, isMe;
    Contact profile;
    bool pending;
};

// HOME, and so the UI's transfer folder, at the phone's home while the object lives.
class PhoneHome {
public:
    explicit PhoneHome(const std::string& home) : m_old(qgetenv("HOME")) { qputenv("HOME", home.c_str()); }
    ~PhoneHome() { qputenv("HOME", m_old); }

private:
    QByteArray m_old;
};

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

using GlobalsProcessTest = test::TwoCorePhonesTest;

TEST_F(GlobalsProcessTest, TheUiFollowsTheCoresGlobalsThroughSetup) {
    const PhoneHome home(m_a.home());
    QSharedPointer<test::CapturePipe> pipe;
    QSharedPointer<StatusManager> statuses;
    std::unique_ptr<GlobalsManager> globals;
    QSharedPointer<iface::ObservableMonitor> monitor;
    QList<Reading> readings;
    StatusType other;
    QString hash;
    const QString pictures = QString::fromStdString(m_a.home());
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a}, {Service::Core});
    script
        .step(
            "A's UI reads its globals before the core answered",
            [&] {
                m_a.useZeld();
                pipe.reset(new test::CapturePipe);
                const QSharedPointer<ListApiMultiplexer> lists(new ListApiMultiplexer(pipe));
                statuses.reset(new StatusManager(lists));
                globals = std::make_unique<GlobalsManager>(lists, statuses);
                monitor = iface::ObservableMonitor::createShared(
                    [&] {
                        statuses->statuses();
                        readings << Reading{globals->setupState(),
                                            globals->wmidState(),
                                            globals->defaultCategory(),
                                            globals->isMe("pavpim://user/id/0"),
                                            globals->profile(),
                                            globals->hasPendingGlobals() || statuses->statuses()->isLoading()};
                    },
                    "globals", true);
            },
            afterUiEvents([&] { return !readings.isEmpty() && !readings.last().pending; }))
        .step(
            "the fallbacks came first, then the core's values; a restore from a missing file fails",
            [&] {
                const Reading& first = readings.first();
                EXPECT_EQ(first.setupState, SetupStateType::NotSet);
                EXPECT_EQ(first.wmidState, 3);
                EXPECT_EQ(first.defaultCategory, 1);
                EXPECT_EQ(first.isMe, GlobalsManager::Undecided);
                EXPECT_NE(readings.last().setupState, SetupStateType::Success);
                EXPECT_NE(readings.last().setupState, SetupStateType::NotSet);
                globals->setupRestoreFromFile(pictures + "/missing.pbk");
            },
            afterUiEvents([&] { return !globals->setupError().get().isEmpty(); }))
        .step(
            "the core's error reached the UI; setupSkip",
            [&] {
                EXPECT_EQ(globals->setupError().get(), "FileNotValid");
                globals->setupSkip();
            },
            afterUiEvents([&] { return readings.last().setupState == SetupStateType::Success; }))
        .step(
            "set up: the profile is the user's own and carries the selected status; another status is chosen",
            [&] {
                EXPECT_TRUE(globals->isSetupComplete());
                EXPECT_EQ(pipe->named("setupSkip"), QStringList({R"({"setupSkip":null})"}));
                const Contact profile = readings.last().profile;
                EXPECT_FALSE(profile.isPlaceholder());
                EXPECT_EQ(globals->isMe(profile.uri()), GlobalsManager::Me);
                EXPECT_EQ(globals->isMe(profile.uri() + "x"), GlobalsManager::NotMe);
                EXPECT_EQ(profile.currentStatus(), statuses->status(globals->statusMessageId(), -1).status());
                const StatusManager::List::Handle list = statuses->statuses();
                for (int i = 0; i < list->size(); ++i)
                    if (list->at(i).id() != globals->statusMessageId() &&
                        list->at(i).status() != profile.currentStatus())
                        other = list->at(i);
                ASSERT_FALSE(other.status().isEmpty());
                globals->setStatusMessageId(other.id());
            },
            afterUiEvents([&] { return readings.last().profile.currentStatus() == other.status(); }))
        .step(
            "the profile followed; a clear flag is not cleared again; A hands over a picture",
            [&] {
                EXPECT_EQ(readings.last().profile.showBusy(), other.showBusy());
                EXPECT_FALSE(globals->hasNewInvite());
                globals->clearHasNewInvite();
                EXPECT_EQ(pipe->sent.filter("hasNewInvite").filter("requestListChange"), QStringList());
                hash = readings.last().profile.avatarHash();
                globals->requestChangeAvatar(writeFile(pictures + "/me.png", "\x89PNG\r\n\x1a\nfirst picture"));
            },
            afterUiEvents([&] { return readings.last().profile.avatarHash() != hash; }))
        .step(
            "the core published the picture; a second one",
            [&] {
                EXPECT_FALSE(readings.last().profile.avatarHash().isEmpty());
                EXPECT_TRUE(globals->avatarCopyPath().endsWith(".png"));
                hash = readings.last().profile.avatarHash();
                globals->requestChangeAvatar(writeFile(pictures + "/me2.png", "\x89PNG\r\n\x1a\nsecond picture"));
            },
            afterUiEvents([&] { return readings.last().profile.avatarHash() != hash; }))
        .step(
            "one temporary copy is left, and it stays when the avatar is removed",
            [&] {
                const QDir transfer(FileSystemManager::transferDirectory());
                EXPECT_EQ(transfer.entryList({"tmpFile_*"}, QDir::Files).size(), 1);
                hash = readings.last().profile.avatarHash();
                globals->clearAvatar();
            },
            afterUiEvents([&] { return readings.last().profile.avatarHash() != hash; }))
        .step("the copy is still there", [&] {
            EXPECT_EQ(readings.last().profile.avatarHash(), "");
            EXPECT_TRUE(QFile::exists(globals->avatarCopyPath()));
            EXPECT_EQ(test::requestsLogged(m_a.log(), "requestChangeAvatar"), 3);
        });
    ASSERT_EQ(run(script), "");
    monitor.reset();
    EXPECT_EQ(m_a.stop(), 0);
}

}  // namespace
}  // namespace pav
