// The member picture loader over group contacts fed on a pipe: the file is read once per member
// and modification time (a file rewritten under the same time still shows the first picture), a
// touched file or force reads again, and the built-in default goes by its URL.
#include "DefaultPictures.h"
#include "iface/ObservableTracker.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/GroupContactManager.h"
#include "pavui/GroupAvatarLoader.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace pav {
namespace {

const QString one = "tuqpim://groupContact/10000001";
const QString two = "tuqpim://groupContact/10000002";

// A picture of the width, written with the modification time given.
void writePicture(const QString& path, int width, const QDateTime& modified) {
    QImage(width, 1, QImage::Format_RGB32).save(path, "PNG");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

TEST(GroupAvatarLoaderTest, AFileIsReadOncePerMemberAndModificationTime) {
    test::DefaultPictures assets;
    iface::testing::LogCapture log;
    test::ListPipe pipe;
    const QSharedPointer<GroupContactManager> contacts(new GroupContactManager(pipe.lists, {}, {}));
    QTemporaryDir dir;
    const QString path = dir.filePath("a1.png");
    const QDateTime first = QDateTime::fromSecsSinceEpoch(1700000000);
    writePicture(path, 3, first);
    const QString unreadable = dir.filePath("locked.png");
    writePicture(unreadable, 5, first);
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    pipe.deliver(QStringLiteral(R"({"listAdd":{"type":"groupContact","elements":[{"uri":"%1","avatar":"%2"},)"
                                R"({"uri":"%3","avatar":"%4"}]}})")
                     .arg(one, path, two, unreadable));
    pavui::GroupAvatarLoader loader;
    const QSharedPointer<iface::ReadSet> held = iface::ObservableTracker::track([&] {
        EXPECT_EQ(loader.load(contacts, one).width(), 3);
        writePicture(path, 4, first);
        EXPECT_EQ(loader.load(contacts, one).width(), 3) << "same member, same time: not read";
        EXPECT_EQ(loader.load(contacts, one, true).width(), 4) << "forced";
        writePicture(path, 6, first.addSecs(60));
        EXPECT_EQ(loader.load(contacts, one).width(), 6) << "touched";

        const wm::rillwork::Image fallback = loader.load(contacts, "tuqpim://groupContact/10000003");
        EXPECT_EQ(fallback.source(), QUrl("asset:///images/defaultAvatar.png")) << "the default by its URL";
        EXPECT_FALSE(fallback.isNull());

        if (QFile(unreadable).open(QIODevice::ReadOnly)) return;  // Running as a user who reads anything.
        EXPECT_TRUE(loader.load(contacts, two).isNull());
        EXPECT_TRUE(log.has("Could not read file \"" + unreadable + "\""));
    });
}

}  // namespace
}  // namespace pav
