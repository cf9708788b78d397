#include "platform/multimedia/MediaPlayer.h"
#include "platform/multimedia/NowPlayingConnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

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

// A recording has bytes: the AMR header once it starts, a second of silent frames each time it
// pauses or stops; a reset of a recorder that was not recording adds nothing.
TEST_F(MediaTest, ARecordingWritesSilenceIntoItsOutputFile) {
    QTemporaryDir folder;
    QString const path = folder.filePath("Voice Note.amr");
    AudioRecorder recorder;
    recorder.setOutputUrl(QUrl::fromLocalFile(path));
    QByteArray const second(50, char(0x7c));
    auto bytes = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    EXPECT_EQ(recorder.prepare(), 0);
    nextTurn();
    EXPECT_EQ(bytes(), "<missing>");
    EXPECT_EQ(recorder.record(), 0);
    EXPECT_EQ(bytes(), "#!AMR\n");
    nextTurn();
    EXPECT_EQ(recorder.pause(), 0);
    nextTurn();
    EXPECT_EQ(recorder.record(), 0);
    nextTurn();
    EXPECT_EQ(recorder.reset(), 0);
    nextTurn();
    EXPECT_EQ(bytes(), "#!AMR\n" + second + second);
    EXPECT_EQ(recorder.reset(), 0);
    nextTurn();
    EXPECT_EQ(bytes().size(), 6 + 100);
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
