#include "platform/multimedia/MediaPlayer.h"
#include "platform/multimedia/NowPlayingConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace wm::multimedia;

namespace {

void nextTurn() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class MediaTest : public ::testing::Test {
protected:
    int m_argc = 1;
    char m_name[17] = "multimedia_tests";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication m_app{m_argc, m_argv};
};

QList<int> states(QSignalSpy const& spy) {
    QList<int> all;
    for (auto const& args : spy) all << args[0].toInt();
    return all;
}

TEST_F(MediaTest, VoiceNotePlaybackReportsEachStateNextTurn) {
    MediaPlayer player;
    QSignalSpy changed(&player, &MediaPlayer::mediaStateChanged);
    QSignalSpy completed(&player, &MediaPlayer::playbackCompleted);
    player.setSourceUrl(QUrl::fromLocalFile("/tmp/voicenote.m4a"));
    ASSERT_EQ(MediaObject::instances<MediaPlayer>(), QList<MediaPlayer*>{&player});

    EXPECT_EQ(player.prepare(), 0);
    EXPECT_EQ(player.play(), 0);
    EXPECT_EQ(player.mediaState(), MediaState::Unprepared);
    EXPECT_TRUE(changed.isEmpty());
    nextTurn();
    EXPECT_EQ(states(changed), (QList<int>{MediaState::Prepared, MediaState::Started}));

    player.reportDuration(4200);
    EXPECT_EQ(player.pause(), 0);
    nextTurn();
    EXPECT_EQ(player.mediaState(), MediaState::Paused);
    EXPECT_EQ(player.play(), 0);
    nextTurn();
    player.complete();
    EXPECT_EQ(completed.size(), 1);
    EXPECT_EQ(player.mediaState(), MediaState::Stopped);
    EXPECT_EQ(player.position(), 4200u);
}

TEST_F(MediaTest, FailuresAndRefusedTransitionsReportErrors) {
    AudioRecorder recorder;
    QSignalSpy errors(&recorder, &AudioRecorder::error);
    QSignalSpy changed(&recorder, &AudioRecorder::mediaStateChanged);
    // No output yet: refused.
    EXPECT_EQ(recorder.record(), MediaError::InvalidState);

    QTemporaryDir folder;
    recorder.setOutputUrl(QUrl::fromLocalFile(folder.filePath("note.m4a")));
    recorder.failNext("record", MediaError::OutputUnavailable);
    EXPECT_EQ(recorder.record(), MediaError::OutputUnavailable);
    nextTurn();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[1][0].toInt(), MediaError::OutputUnavailable);
    EXPECT_TRUE(changed.isEmpty());

    EXPECT_EQ(recorder.record(), 0);
    EXPECT_EQ(recorder.pause(), 0);
    nextTurn();
    EXPECT_EQ(states(changed), (QList<int>{MediaState::Started, MediaState::Paused}));
    EXPECT_EQ(recorder.mediaError(), MediaError::OutputUnavailable);
}

// A recording lasts as long as it was heard: the AMR header once it starts, then each pause or
// stop writes the silent frames of the time recorded since the last one, however it was told (here
// by the test hook); a reset of a recorder that was not recording adds nothing.
TEST_F(MediaTest, ARecordingWritesItsDurationOfSilenceIntoItsOutputFile) {
    QTemporaryDir folder;
    QString const path = folder.filePath("Voice Note.amr");
    AudioRecorder recorder;
    recorder.setOutputUrl(QUrl::fromLocalFile(path));
    auto bytes = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    // Frames of 20 ms, the time since the hook spoke included (a few ms, under a sanitizer more).
    auto framesFor = [](unsigned ms) { return QByteArray(int(ms / AudioRecorder::st_frameMs), char(0x7c)); };
    EXPECT_EQ(recorder.prepare(), 0);
    nextTurn();
    EXPECT_EQ(bytes(), "<missing>");
    EXPECT_EQ(recorder.record(), 0);
    EXPECT_EQ(bytes(), "#!AMR\n");
    nextTurn();
    recorder.reportDuration(1500);
    EXPECT_EQ(recorder.pause(), 0);
    unsigned const paused = recorder.recorded();
    EXPECT_GE(paused, 1500u);
    EXPECT_LT(paused, 2500u);
    EXPECT_EQ(bytes(), "#!AMR\n" + framesFor(paused));
    nextTurn();
    EXPECT_EQ(recorder.recorded(), paused) << "a paused recording does not grow";
    EXPECT_EQ(recorder.record(), 0);
    nextTurn();
    recorder.reportDuration(4000);
    EXPECT_EQ(recorder.reset(), 0);
    nextTurn();
    unsigned const stopped = recorder.recorded();
    EXPECT_GE(stopped, 4000u);
    EXPECT_EQ(bytes(), "#!AMR\n" + framesFor(stopped));
    EXPECT_EQ(recorder.duration(), stopped) << "the last report is what was recorded";
    EXPECT_EQ(recorder.reset(), 0);
    nextTurn();
    EXPECT_EQ(bytes(), "#!AMR\n" + framesFor(stopped));

    // The next recording starts from nothing.
    EXPECT_EQ(recorder.prepare(), 0);
    EXPECT_EQ(recorder.recorded(), 0u);
}

// While it records, the recorder reports the time recorded a few times a second, growing as the
// clock runs; paused, it says nothing.
TEST_F(MediaTest, ARunningRecordingReportsItsDurationAsTimePasses) {
    QTemporaryDir folder;
    AudioRecorder recorder;
    recorder.setOutputUrl(QUrl::fromLocalFile(folder.filePath("note.amr")));
    QSignalSpy durations(&recorder, &AudioRecorder::durationChanged);
    EXPECT_EQ(recorder.prepare(), 0);
    EXPECT_EQ(recorder.record(), 0);
    QElapsedTimer clock;
    clock.start();
    while (durations.size() < 3 && clock.elapsed() < 10000) QTest::qWait(50);
    ASSERT_GE(durations.size(), 3);
    unsigned last = 0;
    for (auto const& report : durations) {
        EXPECT_GE(report[0].toUInt(), last);
        last = report[0].toUInt();
    }
    EXPECT_GE(last, 2u * AudioRecorder::st_reportMs);
    EXPECT_LE(last, unsigned(clock.elapsed()) + 2);

    EXPECT_EQ(recorder.pause(), 0);
    int const reports = durations.size();
    EXPECT_GE(durations.last()[0].toUInt(), last) << "the pause reports the whole";
    QTest::qWait(3 * AudioRecorder::st_reportMs);
    EXPECT_EQ(durations.size(), reports);
}

// A note plays as long as it lasts: prepared, the player reports the file's duration; playing, its
// position grows a few times a second, and at the end playback completes by itself.
TEST_F(MediaTest, ANotePlaysForItsDurationAndCompletes) {
    QTemporaryDir folder;
    QString const path = folder.filePath("note.amr");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 30 no-data frames and one of speech (mode 7, 31 bytes): 620 ms.
    file.write(QByteArray(AudioRecorder::st_amrHeader) + QByteArray(30, char(0x7c)) + char(0x3c) + QByteArray(31, 'x'));
    file.close();
    EXPECT_EQ(amrDurationMs("#!AMR-WB\n"), -1);
    EXPECT_EQ(amrDurationMs(QByteArray(AudioRecorder::st_amrHeader) + char(0x3c) + "cut"), 0);

    MediaPlayer player;
    QSignalSpy durations(&player, &MediaPlayer::durationChanged);
    QSignalSpy positions(&player, &MediaPlayer::positionChanged);
    QSignalSpy completed(&player, &MediaPlayer::playbackCompleted);
    player.setSourceUrl(QUrl::fromLocalFile(path));
    EXPECT_EQ(player.prepare(), 0);
    nextTurn();
    ASSERT_EQ(durations.size(), 1);
    EXPECT_EQ(durations[0][0].toUInt(), 620u);
    EXPECT_EQ(player.play(), 0);
    QElapsedTimer clock;
    clock.start();
    while (completed.isEmpty() && clock.elapsed() < 10000) QTest::qWait(50);
    ASSERT_EQ(completed.size(), 1);
    EXPECT_GE(clock.elapsed(), 600);
    ASSERT_GE(positions.size(), 2);
    unsigned last = 0;
    for (auto const& report : positions) {
        EXPECT_GE(report[0].toUInt(), last);
        last = report[0].toUInt();
    }
    EXPECT_EQ(last, 620u) << "the end is the whole note";
    EXPECT_EQ(player.mediaState(), MediaState::Stopped);

    // Paused, it stands still; a seek moves it.
    EXPECT_EQ(player.reset(), 0);
    EXPECT_EQ(player.position(), 0u);
    nextTurn();
    EXPECT_EQ(player.play(), 0);
    EXPECT_EQ(player.pause(), 0);
    unsigned const paused = player.position();
    QTest::qWait(2 * MediaPlayer::st_reportMs);
    EXPECT_EQ(player.position(), paused);
    EXPECT_EQ(player.seekTime(300), 0);
    EXPECT_EQ(player.position(), 300u);
}

TEST_F(MediaTest, NowPlayingKeysReachTheAcquiredConnection) {
    NowPlayingConnection connection;
    QSignalSpy acquired(&connection, &NowPlayingConnection::acquired);
    QSignalSpy paused(&connection, &NowPlayingConnection::pause);
    QSignalSpy revoked(&connection, &NowPlayingConnection::revoked);
    connection.mediaKey("pause");
    EXPECT_EQ(paused.size(), 0);

    EXPECT_EQ(connection.acquire(), 0);
    nextTurn();
    EXPECT_EQ(acquired.size(), 1);
    connection.setMetaData({{"track", "Voice note"}});
    connection.mediaKey("pause");
    EXPECT_EQ(paused.size(), 1);
    connection.revokeByPlatform();
    EXPECT_EQ(revoked.size(), 1);
    EXPECT_FALSE(connection.isAcquired());
    EXPECT_EQ(connection.metaData().value("track"), "Voice note");

    connection.failNextAcquire(5);
    EXPECT_EQ(connection.acquire(), 5);
    nextTurn();
    EXPECT_EQ(acquired.size(), 1) << "a refused acquire reports nothing";
    EXPECT_FALSE(connection.isAcquired());
    EXPECT_EQ(connection.acquire(), 0) << "only the next one fails";
    nextTurn();
    EXPECT_EQ(acquired.size(), 2);
}

}  // namespace
