#include "platform/wm/PpsObject.h"
#include "platform/wm/SystemInfo.h"
#include "platform/wm/device/DeviceInfo.h"
#include "platform/zeld/testing/ZeldProcess.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QSignalSpy>

#include <cerrno>

#include <gtest/gtest.h>

using wm::PpsObject;

namespace {

class PpsObjectTest : public ::testing::Test {
protected:
    int m_argc = 1;
    char m_name[9] = "wm_tests";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication m_app{m_argc, m_argv};
    pav::testing::ZeldProcess m_zeld;
};

TEST_F(PpsObjectTest, PublishedAttributesReachASubscriber) {
    PpsObject settings("/pps/system/settings");
    ASSERT_TRUE(settings.open(wm::PpsOpenMode::PublishAndSubscribe)) << settings.errorString().toStdString();
    bool ok = false;
    QVariantMap published{{"locale", "en_US"}, {"dateFormat", 24}, {"wallpaper", QVariantMap{{"dark", true}}}};
    QByteArray frame = PpsObject::encode(published, &ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(settings.write(frame)) << settings.errorString().toStdString();

    PpsObject reader("/pps/system/settings");
    ASSERT_TRUE(reader.open(wm::PpsOpenMode::Subscribe));
    QSignalSpy ready(&reader, &PpsObject::readyRead);
    ASSERT_TRUE(ready.wait(60000));
    QByteArray first = reader.read(&ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(first.startsWith("@settings\n")) << first.toStdString();
    EXPECT_EQ(PpsObject::decode(first, &ok), published);
    EXPECT_TRUE(ok);

    // A later change arrives as another frame.
    ASSERT_TRUE(settings.write(PpsObject::encode({{"locale", "de_DE"}})));
    ASSERT_TRUE(ready.wait(60000));
    EXPECT_EQ(PpsObject::decode(reader.read()).value("locale"), "de_DE");
}

// A subscriber whose daemon ends hears it once: the read fails, and the object stays quiet rather
// than signalling an ended connection again and again.
TEST_F(PpsObjectTest, ASubscriberWhoseDaemonEndsFailsOnceAndGoesQuiet) {
    PpsObject settings("/pps/system/settings");
    ASSERT_TRUE(settings.open(wm::PpsOpenMode::PublishAndSubscribe));
    ASSERT_TRUE(settings.write(PpsObject::encode({{"locale", "en_US"}})));
    PpsObject reader("/pps/system/settings");
    ASSERT_TRUE(reader.open(wm::PpsOpenMode::Subscribe));
    QSignalSpy ready(&reader, &PpsObject::readyRead);
    ASSERT_TRUE(ready.wait(60000));
    bool ok = false;
    reader.read(&ok);
    ASSERT_TRUE(ok);
    m_zeld.stop();
    ASSERT_TRUE(ready.wait(60000));
    EXPECT_TRUE(reader.read(&ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(ECONNRESET, reader.error());
    EXPECT_FALSE(ready.wait(200)) << "signalled again";
    EXPECT_EQ(2, ready.size());
}

TEST_F(PpsObjectTest, ReadingAMissingObjectFails) {
    PpsObject missing("/pps/services/nobody/here");
    EXPECT_FALSE(missing.open(wm::PpsOpenMode::Subscribe));
    EXPECT_NE(missing.error(), 0);
    EXPECT_FALSE(missing.isOpen());
    bool ok = true;
    EXPECT_TRUE(missing.read(&ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(missing.write("x::y\n"));
}

TEST(PpsTextTest, AttributesEncodeAndDecodeByType) {
    struct Case {
        QVariantMap attributes;
        char const* text;
    } const cases[] = {
        {{{"state", "connected"}}, "state::connected\n"},
        {{{"count", 3}}, "count:n:3\n"},
        {{{"ratio", 0.5}}, "ratio:n:0.5\n"},
        {{{"on", false}}, "on:b:false\n"},
        {{{"list", QVariantList{1, "a"}}}, "list:json:[1,\"a\"]\n"},
        {{{"text", "two\nlines"}}, "text:json:\"two\\nlines\"\n"},
    };
    for (Case const& c : cases) {
        bool ok = false;
        EXPECT_EQ(PpsObject::encode(c.attributes, &ok), QByteArray(c.text));
        EXPECT_TRUE(ok);
        QVariantMap decoded = PpsObject::decode(QByteArray("@object\n") + c.text, &ok);
        EXPECT_TRUE(ok) << c.text;
        EXPECT_EQ(QJsonValue::fromVariant(decoded.first()), QJsonValue::fromVariant(c.attributes.first())) << c.text;
    }
    bool ok = true;
    EXPECT_TRUE(PpsObject::encode({{"bad:name", 1}}, &ok).isEmpty());
    EXPECT_FALSE(ok);
    PpsObject::decode("@o\nnot an attribute\n", &ok);
    EXPECT_FALSE(ok);
    PpsObject::decode("@o\nn:n:{broken\n", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(PpsObject::decode("@o\n-gone\n", &ok).isEmpty());
    EXPECT_TRUE(ok);
}

TEST(DeviceInfoTest, HooksSetWhatTheAppReads) {
    wm::device::DisplayInfo display;
    EXPECT_EQ(display.pixelSize(), QSize(720, 1280));
    wm::device::DisplayInfo::setPixelSize(QSize(720, 720));
    EXPECT_EQ(display.pixelSize(), QSize(720, 720));
    wm::device::DisplayInfo::setPixelSize(QSize(720, 1280));
    EXPECT_TRUE(wm::device::HardwareInfo().pin().startsWith("0x"));

    int argc = 1;
    char name[] = "wm_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    wm::MemoryInfo memory;
    QSignalSpy low(&memory, &wm::MemoryInfo::lowMemory);
    wm::MemoryInfo::warn(wm::LowMemoryWarningLevel::HighPriority);
    ASSERT_EQ(low.size(), 1);
    EXPECT_EQ(low[0][0].value<wm::LowMemoryWarningLevel::Type>(), wm::LowMemoryWarningLevel::HighPriority);
}

}  // namespace
