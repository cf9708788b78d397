// The locale manager without a settings object: a language switch installs a translation made here
// and re-runs what tracked the manager; a language without a file logs its name and falls back to the
// source texts; a clock event tells everybody; the shipped English translation gives counted texts
// their plural forms.
#include "TranslationFile.h"
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "pavui/LocaleManager.h"
#include "pavui/channels/channelCounts.h"
#include "platform/sysroot/sysroot.h"
#include "platform/system/LocaleHandler.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdlib>

namespace pavui {
namespace {

using wm::system::LocaleHandler;

class LocaleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        setenv(zel::sysroot::environmentName, m_root.path().toUtf8().constData(), 1);
        const QString folder = m_root.path() + "/app/native/translations/qm";
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(
            pav::test::writeTranslationFile(folder + "/pav_de_DE.qm", {{"QObject", "Today at %1", "Heute um %1"}}));
        LocaleHandler::setSystemLocale(QLocale("en_US"));
    }
    void TearDown() override {
        LocaleHandler::setSystemLocale(QLocale("en_US"));
        unsetenv(zel::sysroot::environmentName);
    }

    QTemporaryDir m_root;
};

TEST_F(LocaleManagerTest, ALanguageSwitchInstallsItsTranslationAndReRunsTrackers) {
    iface::testing::LogCapture log;
    LocaleManager::Handle manager(new LocaleManager);
    EXPECT_EQ(log.count("Unable to load locale file: \"pav_en_US\""), 1);
    EXPECT_EQ(log.count("Unable to open settings pps: "), 1);
    EXPECT_FALSE(manager->is24HourClock());

    int runs = 0;
    QString text;
    auto tracker = iface::ObservableMonitor::createShared(
        [&] {
            ++runs;
            manager->noteRead();
            text = QCoreApplication::translate("QObject", "Today at %1");
        },
        QString(), true);
    int untracked = 0;
    auto other = iface::ObservableMonitor::createShared([&] { ++untracked; }, QString(), true);
    iface::testing::turnLoop();
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(text, "Today at %1");

    struct Step {
        const char* locale;
        int runs;
        const char* text;
        const char* logged;
    } const steps[] = {
        {"de_DE", 2, "Heute um %1", nullptr},
        // No file: the texts fall back to their source language.
        {"fr_FR", 3, "Today at %1", "Unable to load locale file: \"pav_fr_FR\""},
        {"de_DE", 4, "Heute um %1", nullptr},
    };
    for (const Step& step : steps) {
        log.lines.clear();
        LocaleHandler::setSystemLocale(QLocale(step.locale));
        iface::testing::turnLoop();
        SCOPED_TRACE(step.locale);
        EXPECT_EQ(QLocale().name(), step.locale);
        EXPECT_EQ(runs, step.runs);
        EXPECT_EQ(text, step.text);
        // The process's own manager, when another test made it, may log the same line.
        EXPECT_EQ(log.count("Unable to load locale file"), step.logged ? log.count(step.logged) : 0);
        if (step.logged) {
            EXPECT_GE(log.count(step.logged), 1);
        }
    }
    EXPECT_EQ(untracked, 1);
}

TEST_F(LocaleManagerTest, ClockEventsNotifyAndANullEventIsLogged) {
    LocaleManager::Handle manager(new LocaleManager);
    int runs = 0;
    auto tracker = iface::ObservableMonitor::createShared(
        [&] {
            ++runs;
            manager->noteRead();
        },
        QString(), true);
    iface::testing::turnLoop();
    ASSERT_EQ(runs, 1);

    wm::AbstractNfxEventHandler::postEvent(clock_get_domain(), CLOCK_EVENT_TIME_CHANGED);
    iface::testing::turnLoop();
    EXPECT_EQ(runs, 2);

    iface::testing::LogCapture log;
    manager->event(static_cast<nfx_event_t*>(nullptr));
    wm::AbstractNfxEventHandler::postEvent(virtualkeyboard_get_domain(), VIRTUALKEYBOARD_EVENT_VISIBLE);
    iface::testing::turnLoop();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(log.count("Received null event"), 1);
}

TEST_F(LocaleManagerTest, TheInstanceIsOneAndTrackLocaleReadsIt) {
    LocaleManager::Handle first = LocaleManager::instance();
    EXPECT_EQ(first, LocaleManager::instance());
    EXPECT_EQ(first->localeHandler()->type(), 1);
    int runs = 0;
    auto tracker = iface::ObservableMonitor::createShared(
        [&] {
            ++runs;
            LocaleManager::trackLocale();
        },
        QString(), true);
    iface::testing::turnLoop();
    wm::AbstractNfxEventHandler::postEvent(clock_get_domain(), CLOCK_EVENT_TIME_CHANGED);
    iface::testing::turnLoop();
    EXPECT_EQ(runs, 2);
}

TEST_F(LocaleManagerTest, TheShippedEnglishTranslationGivesCountsTheirPluralForms) {
    const QString folder = m_root.path() + "/app/native/translations/qm";
    ASSERT_TRUE(QFile::copy(QStringLiteral(PAV_TRANSLATIONS_DIR "/pav_en_US.qm"), folder + "/pav_en_US.qm"));
    iface::testing::LogCapture log;
    LocaleManager::Handle manager(new LocaleManager);
    EXPECT_EQ(log.count("Unable to load locale file"), 0);
    const auto chats = [](int n) {
        return QCoreApplication::translate("pavui::ChatsPage", "%n Active Chats", nullptr, n);
    };
    const struct {
        QString shown;
        const char* expected;
    } cases[] = {
        {channelCounts::comments(1), "1 comment"},
        {channelCounts::comments(2), "2 comments"},
        {channelCounts::hypes(1), "1 hype"},
        {channelCounts::hypes(2), "2 hypes"},
        {channelCounts::reads(1), "1 read"},
        {channelCounts::reads(2), "2 reads"},
        {channelCounts::posts(1), "1 post"},
        {channelCounts::posts(2), "2 posts"},
        {channelCounts::posts(0), "0 posts"},
        {channelCounts::pendingPosts(1, 0), "1 pending post"},
        {channelCounts::pendingPosts(3, 0), "3 pending posts"},
        {channelCounts::pendingPosts(1, 1), "1 of 1 post failed."},
        {channelCounts::pendingPosts(3, 2), "2 of 3 posts failed."},
        {chats(1), "1 Active Chat"},
        {chats(2), "2 Active Chats"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, c.expected);
}

// Every "%n" text of the sources has its English forms: the build's copy of the translation, which
// the sources' texts updated, holds no unfinished one.
TEST(EnglishTranslationTest, EveryCountedTextHasItsForms) {
    QFile file(QStringLiteral(PAV_TRANSLATIONS_DIR "/pav_en_US.ts"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList unfinished;
    QString source;
    int messages = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("message")) ++messages;
        if (xml.name() == QLatin1String("source")) source = xml.readElementText();
        if (xml.name() == QLatin1String("translation") &&
            xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished"))
            unfinished << source;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GE(messages, 4);
    EXPECT_EQ(unfinished, QStringList()) << "add their forms to libpav/translations/pav_en_US.ts";
}

TEST(LocaleCompareTest, CollatedAndCaseInsensitiveComparisons) {
    LocaleHandler::setSystemLocale(QLocale("sv_SE"));
    // Swedish sorts "ä" after "z"; German beside "a".
    EXPECT_GT(LocaleManager::compareStrings(QString::fromUtf8("\xc3\xa4"), "z"), 0);
    LocaleHandler::setSystemLocale(QLocale("de_DE"));
    EXPECT_LT(LocaleManager::compareStrings(QString::fromUtf8("\xc3\xa4"), "z"), 0);
    LocaleHandler::setSystemLocale(QLocale("en_US"));
    EXPECT_EQ(LocaleManager::compareStrings("abc", "abc"), 0);
    EXPECT_EQ(LocaleManager::compareStringsIgnoringCase("Abc", "aBC"), 0);
    EXPECT_LT(LocaleManager::compareStringsIgnoringCase("abc", "ABD"), 0);
}

}  // namespace
}  // namespace pavui
