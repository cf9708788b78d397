// The voice-note recorder control: records a note of at most two minutes into the shared "voice"
// folder, plays it back before sending, and follows the media keys through the now-playing
// connection. One state machine: every change goes through setControlState, which stores the state
// and runs its action; platform reports move it on. UI thread only.
#ifndef PAVUI_VOICENOTERECORDER_H
#define PAVUI_VOICENOTERECORDER_H

#include "platform/multimedia/MediaTypes.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ValueControls.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

#include <functional>

namespace iface {
class ObservableMonitor;
}
namespace wm::multimedia {
class AudioRecorder;
class MediaPlayer;
class NowPlayingConnection;
}  // namespace wm::multimedia
namespace wm::rillwork {
class ImageView;
class Label;
class ProgressIndicator;
class Slider;
class TapEvent;
}  // namespace wm::rillwork

namespace pavui {

class VoiceNoteRecorder : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    enum State {
        ReadyToRecord = 0,
        PrepareRecording = 1,
        StartRecording = 2,
        Recording = 3,
        PauseRecording = 4,
        RecordingPaused = 5,
        StopRecording = 6,
        ReadyToSend = 7,
        PreparePlayback = 8,
        StartPlayback = 9,
        Playing = 10,
        PausePlayback = 11,
        PlaybackPaused = 12,
        StopPlayback = 13,
        PlaybackStopped = 14
    };
    Q_ENUM(State)
    // What the pane's send and re-record actions follow; the recorder emits Recording and ReadyToSend.
    enum VnActionBarState { Shown = 0, RecordingNote = 1, NoteReady = 2, Other = 3 };
    Q_ENUM(VnActionBarState)
    using Clock = std::function<QDateTime()>;

    // Without a clock the local time names the notes.
    explicit VoiceNoteRecorder(wm::rillwork::Control* parent = nullptr, Clock clock = Clock());
    ~VoiceNoteRecorder() override;

    void startRecording();
    // Records again; a playing note is stopped first. The next preparation deletes the old file.
    void rerecord();
    // Back to ReadyToRecord; with deleteFile the note file is removed.
    void reset(bool deleteFile);
    QString filePath() const { return m_filePath; }
    bool hasRecorderError() const;
    int state() const { return m_state; }
    // The folder of the notes: "voice" in the shared area.
    static QString voiceDirectory();

signals:
    void voiceNoteActionBarState(const pavui::VoiceNoteRecorder::VnActionBarState& state);

public slots:
    void handleTapped(wm::rillwork::TapEvent* event);
    void onARecDurationChanged(unsigned int durationMs);
    void onARecError(wm::multimedia::MediaError::Type error, unsigned int position);
    void onARecMediaStateChanged(wm::multimedia::MediaState::Type state);
    void onMPlyDurationChanged(unsigned int durationMs);
    void onMPlyError(wm::multimedia::MediaError::Type error, unsigned int position);
    void onMPlyMediaStateChanged(wm::multimedia::MediaState::Type state);
    void onMPlyPlaybackCompleted();
    void onMPlyPositionChanged(unsigned int positionMs);
    void onSliderValueChanged(float value);
    void onNpAcquired();
    void onNpPause();
    void onNpPlay();
    void onNpRevoked();

private:
    using Action = void (VoiceNoteRecorder::*)();
    static const Action st_actions[];

    void setControlState(int state);
    void prv_buildContent();
    void prv_retranslate();
    // A new, reserved file in the voice folder; empty when none can be made.
    QString prv_newFilePath() const;
    void prv_removeNote();
    bool prv_acquire();
    bool prv_record();
    bool prv_play();
    void prv_showSlider(bool slider);
    void prv_nowPlaying(int mediaState, bool withTitle);
    void prv_setIcon(const char* name);
    void prv_setStateText();
    static QString prv_time(unsigned int ms);

    // The settled states other than ReadyToRecord.
    void prv_display();
    void prv_readyToRecord();
    void prv_prepareRecording();
    void prv_startRecording();
    void prv_pauseRecording();
    void prv_stopRecording();
    void prv_preparePlayback();
    void prv_startPlayback();
    void prv_pausePlayback();
    void prv_stopPlayback();
    void prv_playbackStopped();

    QPointer<wm::rillwork::ImageView> m_iconState;
    QPointer<wm::rillwork::Label> m_labelState;
    QPointer<wm::rillwork::Label> m_startLabel;
    QPointer<wm::rillwork::Label> m_endLabel;
    QPointer<wm::rillwork::ProgressIndicator> m_progress;
    QPointer<wm::rillwork::Slider> m_slider;
    int m_state = ReadyToRecord;
    QString m_readyToRecordText;
    QString m_recordingText;
    QString m_recordingPausedText;
    QString m_readyToSendText;
    QString m_playingText;
    QString m_playbackPausedText;
    QString m_filePath;
    bool m_rerecord = false;
    unsigned int m_recordedMs = 0;
    unsigned int m_positionMs = 0;
    wm::multimedia::NowPlayingConnection* m_nowPlaying;
    wm::multimedia::AudioRecorder* m_recorder;
    wm::multimedia::MediaPlayer* m_player;
    bool m_acquired = false;
    Clock m_clock;
    QSharedPointer<iface::ObservableMonitor> m_texts;
};

}  // namespace pavui

Q_DECLARE_METATYPE(pavui::VoiceNoteRecorder::VnActionBarState)

#endif
