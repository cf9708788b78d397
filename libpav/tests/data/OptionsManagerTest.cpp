// The local options in a settings store under a temporary HOME: the defaults stored on first use
// without overwriting what an earlier run kept, unknown keys read as invalid and logged by key,
// every write re-running what read an option, and a synced read seeing another process's write.
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/OptionsManager.h"
#include "testing/Process.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace pav {
namespace {

using Handle = QExplicitlySharedDataPointer<OptionsManager>;

class OptionsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    QString storeFile() const { return m_home.configFolder() + "/ORV/PAV.conf"; }

    test::TemporaryHome m_home;
};

TEST_F(OptionsManagerTest, AFreshStoreGetsTheEightDefaultsInTableOrder) {
    const QList<QPair<QString, QVariant>> table = {
        {"contactTabLayout", "grid"},       {"showSecurityQuestionOnInvites", false},
        {"showBubbleHeaderAvatar", true},   {"autoAddContactOnNfcTap", true},
        {"setupAndRestoreComplete", false}, {"musicUpdate", true},
        {"autoRecordVoiceNotes", false},    {"createdChannel", false},
    };
    EXPECT_EQ(OptionsManager::defaults(), table);
    {
        const Handle options(new OptionsManager);
        iface::testing::LogCapture log;
        for (const auto& option : table)
            EXPECT_EQ(options->value(option.first), option.second) << option.first.toStdString();
        EXPECT_EQ(log.lines, QStringList());
    }
    // Kept in the file under the temporary HOME, read back as the platform's store gives them.
    ASSERT_TRUE(QFileInfo::exists(storeFile()));
    QSettings store("ORV", "PAV");
    EXPECT_EQ(store.fileName(), storeFile());
    EXPECT_EQ(store.allKeys().size(), table.size());
    for (const auto& option : table) EXPECT_EQ(store.value(option.first).toString(), option.second.toString());
}

TEST_F(OptionsManagerTest, ValuesOfAnEarlierRunAreKept) {
    {
        QSettings earlier("ORV", "PAV");
        earlier.setValue("contactTabLayout", "list");
        earlier.setValue("musicUpdate", false);
    }
    const Handle options(new OptionsManager);
    EXPECT_EQ(options->value(OptionsManager::contactTabLayout).toString(), "list");
    EXPECT_FALSE(options->value(OptionsManager::musicUpdate).toBool());
    EXPECT_TRUE(options->value(OptionsManager::showBubbleHeaderAvatar).toBool());
    // A second instance over the same store changes nothing either.
    const Handle again(new OptionsManager);
    EXPECT_EQ(again->value(OptionsManager::contactTabLayout).toString(), "list");
}

TEST_F(OptionsManagerTest, AnUnknownKeyReadsInvalidAndIsLoggedByKeyOnEveryRead) {
    const Handle options(new OptionsManager);
    options->setValue("lastChat", "pavpim://conversation/secret");
    iface::testing::LogCapture log;
    EXPECT_FALSE(options->value("noSuchOption").isValid());
    EXPECT_FALSE(options->syncedValue("noSuchOption").isValid());
    EXPECT_FALSE(options->value("contactTabLayout ").isValid());
    EXPECT_EQ(options->value("lastChat").toString(), "pavpim://conversation/secret");
    QStringList lines;
    for (const QString& line : log.lines) {
        EXPECT_TRUE(line.startsWith("OptionsManager.cpp[")) << line.toStdString();
        lines << line.section("]: ", 1);
    }
    EXPECT_EQ(lines, QStringList({R"(Unknown key: "noSuchOption")", R"(Unknown key: "noSuchOption")",
                                  R"(Unknown key: "contactTabLayout ")"}));
}

TEST_F(OptionsManagerTest, EveryWriteReRunsWhatReadAnOption) {
    const Handle options(new OptionsManager);
    int runs = 0;
    bool avatar = false;
    auto reader = iface::ObservableMonitor::createShared(
        [&] {
            ++runs;
            avatar = options->value(OptionsManager::showBubbleHeaderAvatar).toBool();
        },
        "bubble", true);
    iface::testing::turnLoop();
    ASSERT_EQ(runs, 1);
    EXPECT_TRUE(avatar);
    struct Step {
        const char* key;
        QVariant value;
        bool avatar;
    } const steps[] = {
        {"showBubbleHeaderAvatar", false, false},
        {"showBubbleHeaderAvatar", false, false},
        {"musicUpdate", false, false},
        {"anyOtherKey", 3, false},
        {"showBubbleHeaderAvatar", true, true},
    };
    int expected = 1;
    for (const Step& step : steps) {
        options->setValue(step.key, step.value);
        iface::testing::turnLoop();
        EXPECT_EQ(runs, ++expected) << step.key;
        EXPECT_EQ(avatar, step.avatar) << step.key;
    }
    // setDefault of a key held changes nothing and notifies no one.
    options->setDefault(OptionsManager::showBubbleHeaderAvatar, false);
    options->setDefault("anyOtherKey", 4);
    iface::testing::turnLoop();
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(options->value("anyOtherKey").toInt(), 3);
}

TEST_F(OptionsManagerTest, ASyncedReadSeesAnotherProcesssWrite) {
    const Handle options(new OptionsManager);
    EXPECT_FALSE(options->syncedValue(OptionsManager::setupAndRestoreComplete).toBool());
    ASSERT_TRUE(QFileInfo::exists(storeFile()));
    // Another process replaces the store as the platform's format writes it.
    pav::testing::runProgram({"/bin/sh", "-c", "printf '[General]\\nsetupAndRestoreComplete=true\\n' > \"$1\"", "sh",
                              storeFile().toStdString()});
    EXPECT_FALSE(options->value(OptionsManager::setupAndRestoreComplete).toBool());
    EXPECT_TRUE(options->syncedValue(OptionsManager::setupAndRestoreComplete).toBool());
    EXPECT_TRUE(options->value(OptionsManager::setupAndRestoreComplete).toBool());
}

}  // namespace
}  // namespace pav
