// The file helpers with HOME and the shared area in temporary folders: the staging folders, the
// temporary files, a file in a new folder, copies over an existing file and a tree removal that
// neither follows links nor touches the parents.
#include "iface/tests/support.h"
#include "pav/FileSystemManager.h"
#include "platform/sysroot/sysroot.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>

#include <functional>
#include <memory>

namespace pav {
namespace {

using Permissions = QFileDevice::Permissions;

const Permissions ownerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
const Permissions readForAll =
    QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Every byte value, no final line end.
QByteArray everyByte() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(static_cast<char>(i));
    return bytes;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool write(const QString& path, const QByteArray& data, Permissions permissions = ownerOnly) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.setPermissions(permissions);
}

// The mode bits: the user flags tell what the running user may do, and root may do all.
Permissions modeOf(Permissions permissions) {
    return permissions & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}
Permissions permissionsOf(const QString& path) { return modeOf(QFileInfo(path).permissions()); }

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class FileSystemManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        m_home = m_root.filePath("home");
        m_shared = m_root.filePath("shared");
        m_work = m_root.filePath("work");
        for (const QString& folder : {m_home, m_shared, m_work}) ASSERT_TRUE(QDir().mkpath(folder));
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home));
        FileSystemManager::setSharedRoot(m_shared);
        m_source = m_work + "/source.bin";
        ASSERT_TRUE(write(m_source, everyByte(), ownerOnly | QFileDevice::ReadGroup));
    }
    void TearDown() override {
        qputenv("HOME", m_oldHome);
        FileSystemManager::setSharedRoot(QString());
    }

    QTemporaryDir m_root;
    QString m_home, m_shared, m_work, m_source;
    QByteArray m_oldHome;
};

TEST_F(FileSystemManagerTest, TheOperationsOnTheirMainPathsAndTheirFailures) {
    const QString transfer = m_home + "/tmp/transfer";
    const QString sharedBase = m_shared + "/misc/tmp/transfer";
    struct Case {
        const char* what;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"the transfer directory is made once and kept",
         [&] {
             EXPECT_EQ(FileSystemManager::transferDirectory(), transfer);
             ASSERT_TRUE(write(transfer + "/kept", "x"));
             EXPECT_EQ(FileSystemManager::transferDirectory(), transfer);
             EXPECT_EQ(contents(transfer + "/kept"), "x");
         }},
        {"a chat's shared folder is named by the name's last component",
         [&] {
             EXPECT_EQ(FileSystemManager::sharedTransferDirectory("pavpim://conversation/42"), sharedBase + "/42");
             EXPECT_TRUE(QFileInfo(sharedBase + "/42").isDir());
             EXPECT_EQ(FileSystemManager::sharedTransferDirectory("plain"), sharedBase + "/plain");
         }},
        {"a name without a plain last component gets no folder, not even the base",
         [&] {
             for (const char* name : {"", "conversation/", ".", "a/..", "a/."})
                 EXPECT_EQ(FileSystemManager::sharedTransferDirectory(name), "") << name;
             EXPECT_FALSE(QFileInfo::exists(m_shared + "/misc"));
         }},
        {"a temporary copy in the system's folder keeps bytes and permissions and goes with its object",
         [&] {
             QObject parent;
             QPointer<QTemporaryFile> copy =
                 FileSystemManager::createTemporaryCopy(m_source, "bin", "tmpFile_XXXXXX.", "", &parent);
             ASSERT_TRUE(copy);
             const QString path = copy->fileName();
             EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(QDir::tempPath()).absolutePath());
             EXPECT_TRUE(QFileInfo(path).fileName().startsWith("tmpFile_"));
             EXPECT_TRUE(path.endsWith(".bin"));
             EXPECT_EQ(contents(path), everyByte());
             EXPECT_EQ(permissionsOf(path), permissionsOf(m_source));
             EXPECT_EQ(copy->parent(), &parent);
             delete copy;
             EXPECT_FALSE(QFileInfo::exists(path));
         }},
        {"a temporary copy of a missing source is nothing and leaves no file",
         [&] {
             EXPECT_EQ(FileSystemManager::createTemporaryCopy(m_work + "/none", "", "t_XXXXXX", transfer, nullptr),
                       nullptr);
             EXPECT_EQ(entries(transfer), QStringList());
         }},
        {"a temporary file of bytes lies in the folder given and goes with its parent",
         [&] {
             auto parent = std::make_unique<QObject>();
             QTemporaryFile* file =
                 FileSystemManager::writeTemporaryFile(everyByte(), ".jpg", "p_XXXXXX", transfer, parent.get());
             ASSERT_NE(file, nullptr);
             const QString path = file->fileName();
             EXPECT_EQ(QFileInfo(path).absolutePath(), transfer);
             EXPECT_EQ(contents(path), everyByte());
             parent.reset();
             EXPECT_FALSE(QFileInfo::exists(path));
         }},
        {"a temporary file that cannot be made is nothing",
         [&] {
             EXPECT_EQ(FileSystemManager::writeTemporaryFile("x", "", "p_XXXXXX", m_work + "/none", nullptr), nullptr);
         }},
        {"an empty temporary file gets the permissions",
         [&] {
             std::unique_ptr<QTemporaryFile> file(
                 FileSystemManager::createTemporaryFile(nullptr, ".vcf", "e_XXXXXX", transfer, readForAll));
             EXPECT_EQ(contents(file->fileName()), "");
             EXPECT_EQ(permissionsOf(file->fileName()), modeOf(readForAll));
         }},
        {"a file in a new folder, parents made",
         [&] {
             const QString folder = m_work + "/cards/2024-01-02";
             EXPECT_TRUE(FileSystemManager::writeFileInNewDirectory(folder, "a.vcf", everyByte(), readForAll));
             EXPECT_EQ(contents(folder + "/a.vcf"), everyByte());
             EXPECT_EQ(permissionsOf(folder + "/a.vcf"), modeOf(readForAll));
         }},
        {"an existing folder is left untouched",
         [&] {
             const QString folder = m_work + "/existing";
             ASSERT_TRUE(QDir().mkpath(folder));
             ASSERT_TRUE(write(folder + "/a.vcf", "old"));
             EXPECT_FALSE(FileSystemManager::writeFileInNewDirectory(folder, "a.vcf", "new", readForAll));
             EXPECT_EQ(contents(folder + "/a.vcf"), "old");
             EXPECT_EQ(entries(folder), QStringList({"a.vcf"}));
         }},
        {"a file that cannot be written answers false and takes its new folder along",
         [&] {
             const QString folder = m_work + "/unwritten";
             EXPECT_FALSE(FileSystemManager::writeFileInNewDirectory(folder, "no/such/a.vcf", "x", readForAll));
             EXPECT_FALSE(QFileInfo::exists(folder));
         }},
        {"a copy replaces the destination with the source's bytes and the permissions given",
         [&] {
             const QString destination = transfer + "/channel.bin";
             ASSERT_TRUE(write(destination, "an older and longer file"));
             EXPECT_TRUE(FileSystemManager::copyFile(m_source, destination, readForAll));
             EXPECT_EQ(contents(destination), everyByte());
             EXPECT_EQ(permissionsOf(destination), modeOf(readForAll));
             EXPECT_EQ(entries(transfer), QStringList({"channel.bin"}));
         }},
        {"a copy from a missing source says so, answers false and keeps the destination",
         [&] {
             const QString destination = transfer + "/kept.bin";
             ASSERT_TRUE(write(destination, "kept"));
             iface::testing::LogCapture log;
             EXPECT_FALSE(FileSystemManager::copyFile(m_work + "/none", destination, readForAll));
             EXPECT_EQ(log.count("FileSystemManager::copyFile::error -> "), 2);
             EXPECT_EQ(contents(destination), "kept");
             EXPECT_EQ(entries(transfer), QStringList({"kept.bin"}));
         }},
        {"a copy into a missing folder answers false",
         [&] {
             iface::testing::LogCapture log;
             EXPECT_FALSE(FileSystemManager::copyFile(m_source, m_work + "/none/x.bin", readForAll));
             EXPECT_EQ(log.count("FileSystemManager::copyFile::error -> "), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileSystemManager::transferDirectory();
        c.check();
        for (const QString& folder : {transfer, sharedBase})
            if (QFileInfo::exists(folder)) QDir(folder).removeRecursively();
        QDir(m_shared + "/misc").removeRecursively();
    }
}

TEST_F(FileSystemManagerTest, TreeRemovalTakesLinksAsLinksAndLeavesTheParents) {
    const QString parent = m_shared + "/misc/tmp/transfer";
    const QString tree = parent + "/chat";
    const QString outside = m_work + "/outside";
    ASSERT_TRUE(QDir().mkpath(tree + "/nested/deeper"));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(write(outside + "/precious", "keep me"));
    ASSERT_TRUE(write(tree + "/.hidden", "h"));
    ASSERT_TRUE(write(tree + "/nested/deeper/picture.jpg", everyByte()));
    ASSERT_TRUE(QFile::link(outside, tree + "/nested/link"));
    ASSERT_TRUE(QFile::link(m_work + "/gone", tree + "/dangling"));
    ASSERT_TRUE(QFile::link(outside, m_work + "/linkedTree"));

    FileSystemManager manager;
    EXPECT_FALSE(manager.removeDirectory(m_work + "/linkedTree")) << "a link to a folder is no folder of ours";
    EXPECT_FALSE(manager.removeDirectory(m_source));
    EXPECT_FALSE(manager.removeDirectory(m_work + "/none"));
    EXPECT_TRUE(manager.removeDirectory(tree));

    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_TRUE(QFileInfo(parent).isDir());
    EXPECT_EQ(entries(parent), QStringList());
    EXPECT_EQ(entries(outside), QStringList({"precious"}));
    EXPECT_EQ(contents(outside + "/precious"), "keep me");
}

// A process whose shared area was never set finds it below the phone's sysroot as the sysroot is
// when asked, so that its files stay in the phone's sandbox; without one it is the phone's own.
TEST_F(FileSystemManagerTest, UnsetTheSharedAreaLiesBelowTheSysrootOfTheMoment) {
    const QByteArray previous = qgetenv(zel::sysroot::environmentName);
    const QString phone = m_root.filePath("phone");
    FileSystemManager::setSharedRoot(QString());
    qputenv(zel::sysroot::environmentName, QFile::encodeName(phone));
    EXPECT_EQ(FileSystemManager::sharedRoot(), phone + "/accounts/1000/shared");
    EXPECT_EQ(FileSystemManager::sharedTransferDirectory("pavpim://conversation/7"),
              phone + "/accounts/1000/shared/misc/tmp/transfer/7");
    EXPECT_TRUE(QFileInfo(phone + "/accounts/1000/shared/misc/tmp/transfer/7").isDir());
    qunsetenv(zel::sysroot::environmentName);
    EXPECT_EQ(FileSystemManager::sharedRoot(), "/accounts/1000/shared");
    FileSystemManager::setSharedRoot(m_shared);
    EXPECT_EQ(FileSystemManager::sharedRoot(), m_shared);
    qputenv(zel::sysroot::environmentName, previous);
    if (previous.isNull()) qunsetenv(zel::sysroot::environmentName);
}

}  // namespace
}  // namespace pav
