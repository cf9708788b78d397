#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/XmlDataModel.h"
#include "platform/rillwork/tests/support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wm::rillwork;
using namespace wm::rillwork::tests;

namespace {

TEST(ImageTest, SourcesAreResolvedAndChecked) {
    QString icon = writeAsset("images/GroupsIcons/03.png", pngBytes());
    struct Case {
        QUrl source;
        bool isNull;
    } const cases[] = {
        {QUrl("asset:///images/GroupsIcons/03.png"), false},
        {QUrl("images/GroupsIcons/03.png"), false},
        {QUrl::fromLocalFile(icon), false},
        {QUrl("asset:///images/GroupsIcons/15.png"), true},
        {QUrl("asset:///../images/GroupsIcons/03.png"), false},  // stays inside the assets
        {QUrl("asset:///images/GroupsIcons"), true},             // a folder is no image
        {QUrl("http://example.invalid/a.png"), true},
        {QUrl(), true},
    };
    for (Case const& c : cases) EXPECT_EQ(Image(c.source).isNull(), c.isNull) << c.source.toString().toStdString();
    EXPECT_EQ(Image(QUrl("asset:///images/GroupsIcons/03.png")).source(), QUrl("asset:///images/GroupsIcons/03.png"));
}

TEST(ImageTest, BytesAreDecoded) {
    Image decoded(pngBytes(4, 5));
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.width(), 4);
    EXPECT_EQ(decoded.height(), 5);
    EXPECT_TRUE(Image(QByteArray("not an image")).isNull());
    EXPECT_TRUE(Image(QByteArray()).isNull());

    ImageData pixels(PixelFormat::RGBA_Premultiplied, 3, 2);
    ASSERT_TRUE(pixels.isValid());
    EXPECT_EQ(pixels.bytesPerLine(), 12);
    pixels.pixels()[0] = 7;
    ImageData copy = pixels;
    EXPECT_EQ(copy.pixels()[0], 7);
    EXPECT_FALSE(Image(pixels).isNull());
    EXPECT_FALSE(ImageData(PixelFormat::RGBX, 0, 2).isValid());
    EXPECT_FALSE(ImageData(9, 2, 2).isValid());
}

TEST(ImageTest, TrackerReportsOnTheNextTurn) {
    writeAsset("images/defaultAvatar.png", pngBytes());
    writeAsset("images/broken.png", "garbage");
    struct Case {
        char const* source;
        ResourceState::Type state;
    } const cases[] = {
        {"asset:///images/defaultAvatar.png", ResourceState::Loaded},
        {"asset:///images/absent.png", ResourceState::ErrorNotFound},
        {"asset:///images/broken.png", ResourceState::ErrorInvalidFormat},
    };
    for (Case const& c : cases) {
        ImageTracker tracker{QUrl(c.source)};
        QSignalSpy changed(&tracker, &ImageTracker::stateChanged);
        EXPECT_EQ(tracker.state(), ResourceState::Loading);
        EXPECT_EQ(changed.size(), 0);
        nextTurn();
        ASSERT_EQ(changed.size(), 1) << c.source;
        EXPECT_EQ(changed[0][0].value<ResourceState::Type>(), c.state) << c.source;
        EXPECT_EQ(tracker.image().isNull(), c.state != ResourceState::Loaded);
    }
}

TEST(XmlDataModelTest, ItemsAreTheElementsUnderTheRoot) {
    writeAsset("emoticons/all_emoticons.xml",
               "<emoticons><emoticon text=\":)\" image=\"smile.png\"/>"
               "<emoticon text=\":(\"><name>sad</name></emoticon></emoticons>");
    XmlDataModel model;
    QSignalSpy changed(&model, &XmlDataModel::itemsChanged);
    model.setSource(QUrl("emoticons/all_emoticons.xml"));
    EXPECT_EQ(changed.size(), 1);
    ASSERT_EQ(model.childCount({}), 2);
    EXPECT_EQ(model.itemType({0}), "emoticon");
    EXPECT_EQ(model.data({0}).toMap().value("image"), "smile.png");
    EXPECT_EQ(model.data({1}).toMap().value("name"), "sad");

    writeAsset("emoticons/bad.xml", "<emoticons><emoticon></emoticons>");
    model.setSource(QUrl("asset:///emoticons/bad.xml"));
    EXPECT_EQ(model.childCount({}), 0);
}

}  // namespace
