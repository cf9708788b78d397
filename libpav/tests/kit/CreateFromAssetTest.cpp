// Controls from asset documents: one loaded document gives a fresh control per call, a root of
// another kind gives null and is destroyed, and the parent (or the caller) owns the control.
#include "AssetDir.h"

#include "iface/tests/support.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/createFromAsset.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/QmlDocument.h"

#include <QtQml/qqml.h>
#include <QtCore/QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

// Counts its living instances, so a page declaring one shows whether that page still lives.
class AssetProbe : public QObject {
    Q_OBJECT
public:
    explicit AssetProbe(QObject* parent = nullptr) : QObject(parent) { ++st_alive; }
    ~AssetProbe() override { --st_alive; }
    static inline int st_alive = 0;
};

class CreateFromAssetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const bool st_registered = (qmlRegisterType<AssetProbe>("pavassettest", 1, 0, "AssetProbe"), true);
        Q_UNUSED(st_registered);
    }
    pav::test::AssetDir m_assets{"libpav/tests/assets"};
};

TEST_F(CreateFromAssetTest, TwoCallsGiveTwoControlsFromOneDocument) {
    std::unique_ptr<wm::rillwork::Container> first(createFromAsset("StubControl.qml"));
    const QSharedPointer<wm::rillwork::QmlDocument> document =
        QmlDocumentMgr::instance()->get("asset:///StubControl.qml");
    std::unique_ptr<wm::rillwork::Container> second(createFromAsset("StubControl.qml"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->objectName(), QString("stubControl"));
    EXPECT_EQ(QmlDocumentMgr::instance()->get("asset:///StubControl.qml"), document);
    EXPECT_EQ(first->parent(), nullptr);
}

TEST_F(CreateFromAssetTest, PageRootGivesNullAndIsDestroyed) {
    const int before = AssetProbe::st_alive;
    QObject parent;
    EXPECT_EQ(createFromAsset("StubPageRoot.qml", &parent), nullptr);
    EXPECT_EQ(AssetProbe::st_alive, before);
    EXPECT_TRUE(parent.children().isEmpty());
}

TEST_F(CreateFromAssetTest, MissingDocumentGivesNull) {
    QObject parent;
    EXPECT_EQ(createFromAsset("NoSuchControl.qml", &parent), nullptr);
    EXPECT_TRUE(parent.children().isEmpty());
}

TEST_F(CreateFromAssetTest, ParentOwnsTheControl) {
    QPointer<wm::rillwork::Container> control;
    {
        QObject parent;
        control = createFromAsset("StubControl.qml", &parent);
        ASSERT_TRUE(control);
        EXPECT_EQ(control->parent(), &parent);
    }
    EXPECT_TRUE(control.isNull());
}

}  // namespace
}  // namespace pavui

#include "CreateFromAssetTest.moc"
