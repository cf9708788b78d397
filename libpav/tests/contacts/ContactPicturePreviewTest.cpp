// A contact's picture handed to the viewer: a readable unique copy named after the contact, one
// copy at a time, gone with the preview; bytes that are not a picture never reach the viewer.
#include "AssetDir.h"
#include "TemporaryHome.h"
#include "iface/tests/support.h"
#include "pav/PAVServices.h"
#include "pavui/contacts/ContactPicturePreview.h"
#include "platform/system/InvokeManager.h"
#include "testing/Pictures.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

namespace pavui {
namespace {

QByteArray png() {
    const std::string bytes = pav::testing::encodePicture(pav::testing::makePicture(8, 6), "png");
    return QByteArray(bytes.data(), static_cast<int>(bytes.size()));
}

class ContactPicturePreviewTest : public ::testing::Test {
protected:
    ContactPicturePreviewTest() { wm::system::InvokeManager::reset(); }
    ~ContactPicturePreviewTest() override {
        wm::system::InvokeManager::reset();
        iface::testing::turnLoop();
    }

    pav::test::TemporaryHome m_home;
    QSharedPointer<pav::PAVServices> m_services = pav::PAVServices::create();
};

TEST_F(ContactPicturePreviewTest, TheViewerGetsOneReadableCopyAtATime) {
    QString firstFile;
    {
        ContactPicturePreview preview(m_services);
        ASSERT_TRUE(preview.show("pavpim://user/id/9", png()));
        firstFile = preview.fileName();
        const QFileInfo first(firstFile);
        EXPECT_TRUE(first.fileName().startsWith("pavContact_")) << first.fileName().toStdString();
        EXPECT_TRUE(first.fileName().endsWith(".png"));
        EXPECT_EQ(first.path(), QDir::tempPath());
        EXPECT_TRUE(first.permissions() & QFileDevice::ReadOther);
        EXPECT_TRUE(first.permissions() & QFileDevice::ReadGroup);
        const QList<wm::system::InvokeRequest> sent = wm::system::InvokeManager::invocations();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].action(), "wm.action.VIEW");
        EXPECT_EQ(sent[0].target(), "sys.pictures.card.previewer");
        EXPECT_EQ(sent[0].uri(), QUrl::fromLocalFile(firstFile));

        ASSERT_TRUE(preview.show("pavpim://user/id/9", png()));
        EXPECT_NE(preview.fileName(), firstFile);
        EXPECT_FALSE(QFile::exists(firstFile)) << "the first copy goes with the second preview";
        EXPECT_TRUE(QFile::exists(preview.fileName()));
        EXPECT_EQ(wm::system::InvokeManager::invocations().size(), 2);
        firstFile = preview.fileName();
    }
    EXPECT_FALSE(QFile::exists(firstFile)) << "the copy goes with the preview";
}

TEST_F(ContactPicturePreviewTest, BytesThatAreNotAPictureStayHere) {
    ContactPicturePreview preview(m_services);
    const QByteArray cases[] = {QByteArray(), QByteArray("not a picture"), QByteArray("\x89PNG\r\n\x1a\nbroken")};
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_FALSE(preview.show("pavpim://user/id/9", bytes));
    }
    EXPECT_EQ(preview.fileName(), "");
    EXPECT_TRUE(wm::system::InvokeManager::invocations().isEmpty());
}

}  // namespace
}  // namespace pavui
