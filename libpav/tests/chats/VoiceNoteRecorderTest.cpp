// The voice-note recorder over the recorder, player and now-playing fakes: the main road through
// its states, the two-minute stop, taps and media keys where they mean nothing, re-recording during
// playback, each failing operation's fallback, and the note files in the shared folder's "voice".
#include "iface/tests/support.h"
#include "pav/FileSystemManager.h"
#include "pavui/chats/VoiceNoteRecorder.h"
#include "platform/multimedia/MediaPlayer.h"
#include "platform/multimedia/NowPlayingConnection.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ValueControls.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using R = VoiceNoteRecorder;
using wm::multimedia::MediaError;

const QDateTime st_now(QDate(2013, 5, 1), QTime(12, 34, 56, 789));
const char* const st_firstNote = "Voice Note-2013-05-01T12.34.56.789.amr";

class VoiceNoteRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        pav::FileSystemManager::setSharedRoot(m_root.path());
        QObject::connect(m_vn.data(), &R::voiceNoteActionBarState,
                         [this](const R::VnActionBarState& state) { m_bar << state; });
        iface::testing::turnLoop();
    }
    void TearDown() override { pav::FileSystemManager::setSharedRoot(QString()); }

    wm::multimedia::AudioRecorder* recorder() const { return m_vn->findChild<wm::multimedia::AudioRecorder*>(); }
    wm::multimedia::MediaPlayer* player() const { return m_vn->findChild<wm::multimedia::MediaPlayer*>(); }
    wm::multimedia::NowPlayingConnection* nowPlaying() const {
        return m_vn->findChild<wm::multimedia::NowPlayingConnection*>();
    }
    template <class T>
    T* child(const char* name) const {
        return m_vn->findChild<T*>(QLatin1String(name));
    }
    QString text(const char* label) const { return child<wm::rillwork::Label>(label)->text(); }
    QString icon() const { return child<wm::rillwork::ImageView>("iconState")->imageSource().fileName(); }
    bool sliderShown() const {
        return child<wm::rillwork::Slider>("playerSlider")->isVisible() &&
               !child<wm::rillwork::ProgressIndicator>("voiceRecordProgress")->isVisible();
    }
    void tap() { m_vn->findChild<wm::rillwork::TapHandler*>()->tap(); }
    QStringList notes() const { return QDir(m_root.path() + "/voice").entryList(QDir::Files, QDir::Name); }

    // Tap, prepared, started: recording.
    void record() {
        tap();
        iface::testing::turnLoop();
        ASSERT_EQ(m_vn->state(), R::Recording);
    }
    // Recording until the recorder stops: ready to send.
    void recordNote(unsigned ms) {
        record();
        recorder()->reportDuration(ms);
        tap();
        iface::testing::turnLoop();
        ASSERT_EQ(m_vn->state(), R::ReadyToSend);
    }
    void play() {
        tap();
        iface::testing::turnLoop();
        ASSERT_EQ(m_vn->state(), R::Playing);
    }

    QTemporaryDir m_root;
    QScopedPointer<R> m_vn{new R(nullptr, [] { return st_now; })};
    QList<int> m_bar;
};

TEST_F(VoiceNoteRecorderTest, ReadyToRecordWithTheConnectionHeld) {
    EXPECT_EQ(m_vn->objectName(), "voiceNotesRecordingArea");
    EXPECT_EQ(m_vn->state(), R::ReadyToRecord);
    EXPECT_EQ(text("labelState"), "Ready to record");
    EXPECT_EQ(text("startLabel"), "0:00");
    EXPECT_EQ(text("endLabel"), "2:00");
    EXPECT_EQ(icon(), "record.png");
    EXPECT_FALSE(sliderShown());
    EXPECT_TRUE(nowPlaying()->isAcquired());
    EXPECT_TRUE(nowPlaying()->isPreemptible());
    EXPECT_EQ(nowPlaying()->overlayStyle(), 1);
    EXPECT_FALSE(nowPlaying()->isNextEnabled());
    EXPECT_FALSE(nowPlaying()->isPreviousEnabled());
    EXPECT_EQ(m_vn->filePath(), "");
    EXPECT_TRUE(notes().isEmpty());
}

TEST_F(VoiceNoteRecorderTest, RecordingStopsAtTwoMinutesKeepingTheLastReportBelow) {
    record();
    const QString path = m_root.path() + "/voice/" + st_firstNote;
    EXPECT_EQ(m_vn->filePath(), path);
    EXPECT_EQ(recorder()->outputUrl(), QUrl::fromLocalFile(path));
    EXPECT_EQ(notes(), QStringList({st_firstNote}));
    EXPECT_EQ(m_bar, QList<int>({R::RecordingNote}));
    EXPECT_EQ(text("labelState"), "Recording voice note");
    EXPECT_EQ(icon(), "stop.png");
    EXPECT_EQ(nowPlaying()->mediaState(), 2);
    EXPECT_EQ(nowPlaying()->metaData().value("title"), st_firstNote);
    EXPECT_EQ(nowPlaying()->iconUrl(), QUrl("asset:///images/file/voicenote_81x81.png"));

    recorder()->reportDuration(65000);
    EXPECT_EQ(text("startLabel"), "01:05");
    recorder()->reportDuration(119999);
    EXPECT_EQ(m_vn->state(), R::Recording);
    EXPECT_EQ(text("startLabel"), "01:59");
    EXPECT_EQ(child<wm::rillwork::ProgressIndicator>("voiceRecordProgress")->value(), 119);
    recorder()->reportDuration(120000);
    EXPECT_EQ(m_vn->state(), R::StopRecording);
    EXPECT_EQ(text("startLabel"), "01:59");
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::ReadyToSend);
    EXPECT_EQ(m_bar, QList<int>({R::RecordingNote, R::NoteReady}));
    EXPECT_EQ(text("labelState"), "Ready to send");
    EXPECT_EQ(icon(), "play.png");
    EXPECT_EQ(nowPlaying()->mediaState(), 4);

    // Playback shows the kept duration; the end of the track leads back to ready to send.
    play();
    EXPECT_EQ(text("endLabel"), "01:59");
    EXPECT_TRUE(sliderShown());
    EXPECT_EQ(text("labelState"), "Playing voice note");
    EXPECT_EQ(player()->sourceUrl(), QUrl::fromLocalFile(path));
    player()->reportDuration(120500);
    EXPECT_EQ(child<wm::rillwork::Slider>("playerSlider")->toValue(), 120500);
    EXPECT_EQ(text("endLabel"), "02:00");
    player()->complete();
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::ReadyToSend);
    EXPECT_EQ(player()->mediaState(), 0);
    EXPECT_FALSE(sliderShown());
    EXPECT_EQ(text("endLabel"), "2:00");
    EXPECT_EQ(notes(), QStringList({st_firstNote}));
}

TEST_F(VoiceNoteRecorderTest, PositionsMoveTheSliderAndOnlyTheUserSeeksWhilePlaying) {
    recordNote(30000);
    play();
    player()->seekTime(0);
    iface::testing::turnLoop();
    auto* slider = child<wm::rillwork::Slider>("playerSlider");
    emit player()->positionChanged(12000);
    EXPECT_EQ(slider->value(), 12000);
    EXPECT_EQ(text("startLabel"), "00:12");
    EXPECT_EQ(player()->position(), 0u);
    slider->setValue(20000);
    EXPECT_EQ(player()->position(), 20000u);

    nowPlaying()->mediaKey("pause");
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::PlaybackPaused);
    // Played on a moment after the seek: where the pause held it.
    auto const paused = player()->position();
    EXPECT_GE(paused, 20000u);
    slider->setValue(25000);
    EXPECT_EQ(player()->position(), paused);
}

TEST_F(VoiceNoteRecorderTest, TapsOutsideTheFourTappableStatesDoNothing) {
    tap();
    EXPECT_EQ(m_vn->state(), R::PrepareRecording);
    tap();
    EXPECT_EQ(m_vn->state(), R::PrepareRecording);
    iface::testing::turnLoop();
    nowPlaying()->mediaKey("pause");
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::RecordingPaused);
    EXPECT_EQ(m_bar, QList<int>({R::RecordingNote, R::RecordingNote}));
    EXPECT_EQ(nowPlaying()->mediaState(), 3);
    tap();
    EXPECT_EQ(m_vn->state(), R::RecordingPaused);
    nowPlaying()->mediaKey("play");
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::Recording);
    tap();
    iface::testing::turnLoop();
    ASSERT_EQ(m_vn->state(), R::ReadyToSend);

    tap();
    EXPECT_EQ(m_vn->state(), R::PreparePlayback);
    tap();
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::Playing);
    nowPlaying()->mediaKey("pause");
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::PlaybackPaused);
    EXPECT_EQ(text("labelState"), "Playback paused");
    tap();
    EXPECT_EQ(m_vn->state(), R::PlaybackPaused);
    nowPlaying()->mediaKey("play");
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::Playing);
}

TEST_F(VoiceNoteRecorderTest, MediaKeysWhenReadyDoNothing) {
    nowPlaying()->mediaKey("pause");
    nowPlaying()->mediaKey("play");
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::ReadyToRecord);
    recordNote(5000);
    nowPlaying()->mediaKey("play");
    nowPlaying()->mediaKey("pause");
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::ReadyToSend);
}

TEST_F(VoiceNoteRecorderTest, ReRecordingDuringPlaybackStopsThePlayerAndReplacesTheNote) {
    recordNote(5000);
    play();
    const QString first = m_vn->filePath();
    m_vn->rerecord();
    EXPECT_EQ(m_vn->state(), R::StopPlayback);
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::Recording);
    EXPECT_NE(m_vn->filePath(), first);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(notes().size(), 1);
    EXPECT_EQ(text("startLabel"), "00:05");

    // From ready to send the new recording is prepared at once.
    tap();
    iface::testing::turnLoop();
    const QString second = m_vn->filePath();
    m_vn->rerecord();
    EXPECT_EQ(m_vn->state(), R::PrepareRecording);
    EXPECT_FALSE(QFileInfo::exists(second));
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::Recording);
    EXPECT_EQ(notes().size(), 1);
}

TEST_F(VoiceNoteRecorderTest, AKeptNoteIsNeverReplacedOrDeletedByTheNextRecording) {
    recordNote(5000);
    const QString kept = m_vn->filePath();
    m_vn->reset(false);
    EXPECT_TRUE(QFileInfo::exists(kept));
    // Same clock reading: the next note gets a name of its own.
    recordNote(3000);
    EXPECT_EQ(QFileInfo(m_vn->filePath()).fileName(), "Voice Note-2013-05-01T12.34.56.789-2.amr");
    EXPECT_TRUE(QFileInfo::exists(kept));
    m_vn->reset(true);
    EXPECT_EQ(notes(), QStringList({st_firstNote}));
    EXPECT_EQ(m_vn->state(), R::ReadyToRecord);
}

TEST_F(VoiceNoteRecorderTest, EachFailingOperationFallsBackOrOnlyLogs) {
    struct Case {
        bool onRecorder;
        const char* operation;
        // Where the note is when the operation runs.
        int before;
        int after;
        const char* log;
        bool fileKept;
    };
    const Case cases[] = {
        {true, "prepare", R::ReadyToRecord, R::ReadyToRecord,
         "VoiceNoteRecorder::setControlState::PrepareRecording::error -> ", false},
        {true, "record", R::ReadyToRecord, R::ReadyToRecord, "VoiceNoteRecorder::record::error -> ", false},
        {false, "prepare", R::ReadyToSend, R::ReadyToSend,
         "VoiceNoteRecorder::setControlState::PreparePlayback::error -> ", true},
        {false, "play", R::ReadyToSend, R::ReadyToSend, "VoiceNoteRecorder::play::error -> ", true},
        {true, "pause", R::Recording, R::PauseRecording,
         "VoiceNoteRecorder::setControlState::PauseRecording::error -> ", true},
        {false, "pause", R::Playing, R::PausePlayback, "VoiceNoteRecorder::setControlState::PausePlayback::error -> ",
         true},
        {false, "stop", R::Playing, R::StopPlayback, "VoiceNoteRecorder::setControlState::StopPlayback::error -> ",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.onRecorder ? "recorder " : "player ") << c.operation);
        m_vn.reset(new R(nullptr, [] { return st_now; }));
        iface::testing::turnLoop();
        if (c.before == R::ReadyToSend || c.before == R::Playing) recordNote(4000);
        if (c.before == R::Recording) record();
        if (c.before == R::Playing) play();
        const QString note = m_vn->filePath();
        if (c.onRecorder)
            recorder()->failNext(c.operation, MediaError::Internal);
        else
            player()->failNext(c.operation, MediaError::Internal);
        iface::testing::LogCapture log;
        if (QByteArray(c.operation) == "pause")
            nowPlaying()->mediaKey("pause");
        else
            tap();
        iface::testing::turnLoop();
        EXPECT_EQ(m_vn->state(), c.after);
        EXPECT_TRUE(log.has(QString(c.log) + "1")) << log.lines.join("\n").toStdString();
        // A note prepared by the failing step is the one to look for.
        const QString made = note.isEmpty() ? m_vn->filePath() : note;
        ASSERT_FALSE(made.isEmpty());
        EXPECT_EQ(QFileInfo::exists(made), c.fileKept);
        EXPECT_EQ(m_vn->hasRecorderError(), c.onRecorder);
        m_vn->reset(true);
    }
    EXPECT_TRUE(notes().isEmpty());
}

TEST_F(VoiceNoteRecorderTest, LosingTheConnectionStopsEverythingAndDeletesTheNote) {
    record();
    const QString note = m_vn->filePath();
    nowPlaying()->revokeByPlatform();
    EXPECT_EQ(m_vn->state(), R::ReadyToRecord);
    EXPECT_FALSE(QFileInfo::exists(note));
    // The recorder's late report of its reset does not offer the deleted note.
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::ReadyToRecord);
    EXPECT_EQ(recorder()->mediaState(), 0);
    EXPECT_EQ(m_bar, QList<int>({R::RecordingNote}));

    // Held again for the next note; playback loses it too.
    recordNote(2000);
    play();
    nowPlaying()->revokeByPlatform();
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::ReadyToRecord);
    EXPECT_EQ(player()->mediaState(), 0);
    EXPECT_TRUE(notes().isEmpty());
}

// A connection the platform will not give back keeps the recorder from recording, and leaves no
// note behind; the next tap that gets it records.
TEST_F(VoiceNoteRecorderTest, ARefusedConnectionPreventsRecording) {
    nowPlaying()->revokeByPlatform();
    ASSERT_EQ(m_vn->state(), R::ReadyToRecord);
    nowPlaying()->failNextAcquire(1);
    tap();
    iface::testing::turnLoop();
    EXPECT_EQ(m_vn->state(), R::ReadyToRecord);
    EXPECT_FALSE(nowPlaying()->isAcquired());
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_TRUE(m_bar.isEmpty());
    record();
    EXPECT_TRUE(nowPlaying()->isAcquired());
}

}  // namespace
}  // namespace pavui
