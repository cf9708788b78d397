// The setup, credential and avatar requests of the globals manager on the wire, the avatar's
// temporary copy in the transfer folder, the setup error text, and a log that names no secret.
#include "iface/ObserverFunctorAdapter.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/FileSystemManager.h"
#include "pav/GlobalsManager.h"
#include "pav/StatusManager.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <functional>

namespace pav {
namespace {

const QString migration = "I made the switch to Wintermoss 10";

class GlobalsManagerSetupTest : public ::testing::Test {
protected:
    // A file of the bytes in the home folder.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(m_home.path()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    QStringList transferFiles() const {
        return QDir(FileSystemManager::transferDirectory()).entryList(QDir::Files, QDir::Name);
    }

    test::TemporaryHome m_home;
    test::ListPipe m_pipe;
    GlobalsManager m_manager{m_pipe.lists, QSharedPointer<StatusManager>(new StatusManager(m_pipe.lists))};
};

TEST_F(GlobalsManagerSetupTest, EachRequestGoesOutWithItsMembersInOrder) {
    const struct {
        std::function<void(GlobalsManager&)> send;
        QString json;
    } cases[] = {
        {[](GlobalsManager& g) { g.setupSkip(); }, R"({"setupSkip":null})"},
        {[](GlobalsManager& g) { g.setupRestoreFromFile("/backup/b.pbk"); },
         R"({"setupRestoreFromFile":{"filename":"/backup/b.pbk","migrationMessage":")" + migration + R"("}})"},
        {[](GlobalsManager& g) { g.setupRestoreFromEmail("a@b.c", "", "body"); },
         R"({"setupRestoreFromEmail":{"address":"a@b.c","subject":"","body":"body","migrationMessage":")" + migration +
             R"("}})"},
        {[](GlobalsManager& g) { g.setupDeviceSwitch(); },
         R"({"setupDeviceSwitch":{"migrationMessage":")" + migration + R"("}})"},
        {[](GlobalsManager& g) { g.sendWmidCredentials("tok", "sec\"ret", "eco1"); },
         R"({"wmidCredentials":{"token":"tok","ecoId":"eco1","tokenSecret":"sec\"ret"}})"},
        {[](GlobalsManager& g) { g.clearAvatar(); }, R"({"requestChangeAvatar":{"file":"","type":"image/jpeg"}})"},
        {[](GlobalsManager& g) { g.requestChangeAvatar(""); },
         R"({"requestChangeAvatar":{"file":"","type":"image/jpeg"}})"},
    };
    for (const auto& c : cases) {
        c.send(m_manager);
        EXPECT_EQ(m_pipe.takeSent(), QStringList({c.json}));
    }
}

TEST_F(GlobalsManagerSetupTest, TheAvatarGoesAsAReadableCopyOfWhichOnlyTheLastStays) {
    const QString png = file("me.png", QByteArray("\x89PNG\r\n\x1a\nfirst", 13));
    QFile::setPermissions(png, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_manager.requestChangeAvatar(png);
    const QString first = m_manager.avatarCopyPath();
    EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(m_home.path()).filePath("tmp/transfer"));
    EXPECT_TRUE(QFileInfo(first).fileName().contains(QRegExp("^tmpFile_[A-Za-z0-9]{6}\\.png$"))) << first.toStdString();
    EXPECT_EQ(m_pipe.takeSent(),
              QStringList({R"({"requestChangeAvatar":{"file":")" + first + R"(","type":"image/jpeg"}})"}));
    QFile copy(first);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("\x89PNG\r\n\x1a\nfirst", 13));
    const QFileDevice::Permissions readable = QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    EXPECT_EQ(copy.permissions() & readable, readable);

    const QString jpeg = file("second.jpg", "jpeg");
    m_manager.requestChangeAvatar(jpeg);
    const QString second = m_manager.avatarCopyPath();
    EXPECT_NE(second, first);
    EXPECT_EQ(transferFiles(), QStringList({QFileInfo(second).fileName()}));
    m_manager.clearAvatar();
    EXPECT_EQ(transferFiles(), QStringList({QFileInfo(second).fileName()}));
    m_pipe.takeSent();

    // No copy can be made: nothing is sent and the held copy stays.
    iface::testing::LogCapture log;
    const QString missing = QDir(m_home.path()).filePath("secret-folder/gone.png");
    m_manager.requestChangeAvatar(missing);
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
    EXPECT_EQ(m_manager.avatarCopyPath(), second);
    EXPECT_EQ(transferFiles(), QStringList({QFileInfo(second).fileName()}));
    EXPECT_TRUE(log.has("gone.png"));
    EXPECT_FALSE(log.has("secret-folder"));
}

TEST_F(GlobalsManagerSetupTest, ASetupErrorLastsUntilClearedAndAnEmptyOneKeepsIt) {
    int changes = 0;
    iface::ObserverFunctorAdapter observer([&] { ++changes; }, nullptr);
    m_manager.setupError()->addObserver(&observer);
    const struct {
        const char* message;
        QString error;
        int changes;
    } steps[] = {
        {R"({"setupError":{"error":"Restore failed"}})", "Restore failed", 1},
        {R"({"setupError":{"error":""}})", "Restore failed", 1},
        {R"({"setupError":{}})", "Restore failed", 1},
        {R"({"setupError":{"error":"Restore failed"}})", "Restore failed", 1},
        {R"({"setupError":{"error":"No space"}})", "No space", 2},
    };
    for (const auto& s : steps) {
        m_pipe.deliver(s.message);
        iface::testing::turnLoop();
        EXPECT_EQ(m_manager.setupError().get(), s.error) << s.message;
        EXPECT_EQ(changes, s.changes) << s.message;
    }
    m_manager.clearSetupError();
    EXPECT_EQ(m_manager.setupError().get(), "");
    m_manager.setupError()->removeObserver(&observer);
}

TEST_F(GlobalsManagerSetupTest, NoTokenSecretOrAnswerReachesTheLog) {
    iface::testing::LogCapture log;
    m_manager.sendWmidCredentials("tok-7f3a", "secret-91bc", "eco-55de");
    m_manager.setupRestoreFromEmail("me@example.org", "subject-x", "body-y");
    EXPECT_TRUE(log.has("Outgoing JSON (pav): wmidCredentials"));
    for (const char* secret : {"tok-7f3a", "secret-91bc", "eco-55de", "me@example.org", "body-y"})
        EXPECT_FALSE(log.has(secret)) << secret;
}

}  // namespace
}  // namespace pav
