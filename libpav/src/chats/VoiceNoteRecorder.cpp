#include "pavui/chats/VoiceNoteRecorder.h"

#include "iface/ObservableMonitor.h"
#include "pav/FileSystemManager.h"
#include "pav/Log.h"
#include "pavui/LocaleManager.h"
#include "pavui/bubbles/voiceNoteLength.h"
#include "platform/multimedia/MediaPlayer.h"
#include "platform/multimedia/NowPlayingConnection.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ValueControls.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTime>

namespace pavui {

namespace {

using wm::multimedia::MediaState;

const char* const st_iconFolder = "asset:///images/MainScreen/ConversationPane/voiceNote/";
const char* const st_noteIcon = "asset:///images/file/voicenote_81x81.png";
const char* const st_titleKey = "title";
// The recording stops at the first report of two minutes.
const unsigned st_lastSecond = 119;

// True for code 0; any other code is logged after the text.
bool prv_succeeded(int code, const char* where) {
    if (code != 0) {
        PAV_LOG(pav::LogFilter::Warning) << where << code;
    }
    return code == 0;
}

// What a settled state shows: the now-playing state, the note's title there, the icon and the
// action bar state it announces (-1 none).
struct Display {
    int state;
    int nowPlaying;
    bool title;
    const char* icon;
    int bar;
};

const Display st_displays[] = {
    {VoiceNoteRecorder::Recording, MediaState::Started, true, "stop.png", VoiceNoteRecorder::RecordingNote},
    {VoiceNoteRecorder::RecordingPaused, MediaState::Paused, false, "stop.png", VoiceNoteRecorder::RecordingNote},
    {VoiceNoteRecorder::ReadyToSend, MediaState::Stopped, false, "play.png", VoiceNoteRecorder::NoteReady},
    {VoiceNoteRecorder::Playing, MediaState::Started, true, "stop.png", -1},
    {VoiceNoteRecorder::PlaybackPaused, MediaState::Paused, false, nullptr, -1},
};

}  // namespace

// One action per state, in the order of the states.
const VoiceNoteRecorder::Action VoiceNoteRecorder::st_actions[] = {
    &VoiceNoteRecorder::prv_readyToRecord,   &VoiceNoteRecorder::prv_prepareRecording,
    &VoiceNoteRecorder::prv_startRecording,  &VoiceNoteRecorder::prv_display,
    &VoiceNoteRecorder::prv_pauseRecording,  &VoiceNoteRecorder::prv_display,
    &VoiceNoteRecorder::prv_stopRecording,   &VoiceNoteRecorder::prv_display,
    &VoiceNoteRecorder::prv_preparePlayback, &VoiceNoteRecorder::prv_startPlayback,
    &VoiceNoteRecorder::prv_display,         &VoiceNoteRecorder::prv_pausePlayback,
    &VoiceNoteRecorder::prv_display,         &VoiceNoteRecorder::prv_stopPlayback,
    &VoiceNoteRecorder::prv_playbackStopped,
};

VoiceNoteRecorder::VoiceNoteRecorder(wm::rillwork::Control* parent, Clock clock)
    : wm::rillwork::CustomControl(parent),
      m_nowPlaying(new wm::multimedia::NowPlayingConnection(this)),
      m_recorder(new wm::multimedia::AudioRecorder(this)),
      m_player(new wm::multimedia::MediaPlayer(this)),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })) {
    static const int st_registered = qRegisterMetaType<VnActionBarState>();
    Q_UNUSED(st_registered);
    prv_buildContent();
    using wm::multimedia::MediaPlayer;
    using wm::multimedia::NowPlayingConnection;
    connect(m_nowPlaying, &NowPlayingConnection::acquired, this, &VoiceNoteRecorder::onNpAcquired);
    connect(m_nowPlaying, &NowPlayingConnection::pause, this, &VoiceNoteRecorder::onNpPause);
    connect(m_nowPlaying, &NowPlayingConnection::play, this, &VoiceNoteRecorder::onNpPlay);
    connect(m_nowPlaying, &NowPlayingConnection::revoked, this, &VoiceNoteRecorder::onNpRevoked);
    m_nowPlaying->setPreemptible(true);
    m_nowPlaying->setOverlayStyle(1);
    m_nowPlaying->setNextEnabled(false);
    m_nowPlaying->setPreviousEnabled(false);
    m_acquired = m_nowPlaying->acquire() == 0;
    using wm::multimedia::AudioRecorder;
    connect(m_recorder, &AudioRecorder::durationChanged, this, &VoiceNoteRecorder::onARecDurationChanged);
    connect(m_recorder, &AudioRecorder::error, this, &VoiceNoteRecorder::onARecError);
    connect(m_recorder, &AudioRecorder::mediaStateChanged, this, &VoiceNoteRecorder::onARecMediaStateChanged);
    m_player->setVideoOutput(0);
    m_player->setRepeatMode(0);
    connect(m_player, &MediaPlayer::durationChanged, this, &VoiceNoteRecorder::onMPlyDurationChanged);
    connect(m_player, &MediaPlayer::error, this, &VoiceNoteRecorder::onMPlyError);
    connect(m_player, &MediaPlayer::mediaStateChanged, this, &VoiceNoteRecorder::onMPlyMediaStateChanged);
    connect(m_player, &MediaPlayer::playbackCompleted, this, &VoiceNoteRecorder::onMPlyPlaybackCompleted);
    connect(m_player, &MediaPlayer::positionChanged, this, &VoiceNoteRecorder::onMPlyPositionChanged);
    reset(false);
    m_texts =
        iface::ObservableMonitor::createShared([this] { prv_retranslate(); }, QStringLiteral("voiceNoteTexts"), true);
}

VoiceNoteRecorder::~VoiceNoteRecorder() {
    if (m_texts) m_texts->stop();
}

QString VoiceNoteRecorder::voiceDirectory() { return pav::FileSystemManager::sharedRoot() + QStringLiteral("/voice/"); }

void VoiceNoteRecorder::startRecording() { setControlState(PrepareRecording); }

void VoiceNoteRecorder::rerecord() {
    m_rerecord = true;
    setControlState(m_player->mediaState() == MediaState::Started ? StopPlayback : PrepareRecording);
}

void VoiceNoteRecorder::reset(bool deleteFile) {
    setControlState(ReadyToRecord);
    if (deleteFile) prv_removeNote();
}

bool VoiceNoteRecorder::hasRecorderError() const {
    return m_recorder->mediaError() != wm::multimedia::MediaError::None;
}

void VoiceNoteRecorder::setControlState(int state) {
    m_state = state;
    (this->*st_actions[state])();
}

// The states' actions.

void VoiceNoteRecorder::prv_readyToRecord() {
    m_progress->setValue(0);
    m_startLabel->setText(QStringLiteral("0:00"));
    m_endLabel->setText(QStringLiteral("2:00"));
    m_recordedMs = 0;
    m_positionMs = 0;
    if (m_slider->isVisible()) prv_showSlider(false);
    prv_setStateText();
    prv_setIcon("record.png");
}

void VoiceNoteRecorder::prv_prepareRecording() {
    const QString path = prv_newFilePath();
    if (m_rerecord) {
        prv_removeNote();
        m_rerecord = false;
    }
    m_filePath = path;
    m_recorder->setOutputUrl(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
    if (!prv_succeeded(m_recorder->prepare(), "VoiceNoteRecorder::setControlState::PrepareRecording::error -> "))
        reset(true);
}

void VoiceNoteRecorder::prv_startRecording() {
    if (!m_acquired) m_acquired = prv_acquire();
    if (m_acquired && prv_record()) return;
    // A recorder left prepared would not report being prepared again, and the next tap would wait
    // for that report for ever.
    if (m_recorder->mediaState() != MediaState::Unprepared) m_recorder->reset();
    reset(true);
}

void VoiceNoteRecorder::prv_pauseRecording() {
    if (m_recorder->mediaState() != MediaState::Started) return;
    prv_succeeded(m_recorder->pause(), "VoiceNoteRecorder::setControlState::PauseRecording::error -> ");
}

void VoiceNoteRecorder::prv_stopRecording() {
    if (m_recorder->mediaState() != MediaState::Started) return;
    prv_succeeded(m_recorder->reset(), "VoiceNoteRecorder::setControlState::StopRecording::error -> ");
}

void VoiceNoteRecorder::prv_preparePlayback() {
    m_player->setSourceUrl(m_filePath.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_filePath));
    const int state = m_player->mediaState();
    if (state == MediaState::Prepared || state == MediaState::Paused || state == MediaState::Stopped) {
        setControlState(StartPlayback);
        return;
    }
    if (!prv_succeeded(m_player->prepare(), "VoiceNoteRecorder::setControlState::PreparePlayback::error -> "))
        setControlState(ReadyToSend);
}

void VoiceNoteRecorder::prv_startPlayback() {
    if (!m_acquired) m_acquired = prv_acquire();
    if (!m_acquired || !prv_play()) {
        setControlState(ReadyToSend);
        return;
    }
    if (m_progress->isVisible()) prv_showSlider(true);
    m_endLabel->setText(prv_time(m_recordedMs));
}

void VoiceNoteRecorder::prv_pausePlayback() {
    prv_succeeded(m_player->pause(), "VoiceNoteRecorder::setControlState::PausePlayback::error -> ");
}

void VoiceNoteRecorder::prv_stopPlayback() {
    prv_succeeded(m_player->stop(), "VoiceNoteRecorder::setControlState::StopPlayback::error -> ");
}

void VoiceNoteRecorder::prv_playbackStopped() {
    prv_nowPlaying(MediaState::Stopped, false);
    m_startLabel->setText(prv_time(m_recordedMs));
    m_endLabel->setText(QStringLiteral("2:00"));
    if (m_slider->isVisible()) prv_showSlider(false);
    setControlState(m_rerecord ? PrepareRecording : ReadyToSend);
}

void VoiceNoteRecorder::prv_display() {
    for (const Display& row : st_displays) {
        if (row.state != m_state) continue;
        prv_nowPlaying(row.nowPlaying, row.title);
        prv_setStateText();
        if (row.icon) prv_setIcon(row.icon);
        if (row.bar != -1) emit voiceNoteActionBarState(VnActionBarState(row.bar));
        return;
    }
}

// Platform reports and the user.

void VoiceNoteRecorder::handleTapped(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("handleTapped");
    switch (m_state) {
    case ReadyToRecord: setControlState(PrepareRecording); break;
    case Recording: setControlState(StopRecording); break;
    case ReadyToSend: setControlState(PreparePlayback); break;
    case Playing: setControlState(StopPlayback); break;
    default: break;
    }
}

void VoiceNoteRecorder::onARecDurationChanged(unsigned int durationMs) {
    const unsigned seconds = durationMs / 1000;
    if (seconds > st_lastSecond && m_state == Recording) setControlState(StopRecording);
    if (m_state != Recording) return;
    m_recordedMs = durationMs;
    m_progress->setValue(float(seconds));
    m_startLabel->setText(prv_time(durationMs));
}

void VoiceNoteRecorder::onARecError(wm::multimedia::MediaError::Type, unsigned int) {}

void VoiceNoteRecorder::onARecMediaStateChanged(wm::multimedia::MediaState::Type state) {
    // A reset reported after the note was discarded offers nothing to send.
    if (m_state == ReadyToRecord && (state == MediaState::Unprepared || state == MediaState::Stopped)) return;
    switch (state) {
    case MediaState::Unprepared:
    case MediaState::Stopped: setControlState(ReadyToSend); break;
    case MediaState::Prepared: setControlState(StartRecording); break;
    case MediaState::Started: setControlState(Recording); break;
    case MediaState::Paused: setControlState(RecordingPaused); break;
    default: break;
    }
}

void VoiceNoteRecorder::onMPlyDurationChanged(unsigned int durationMs) {
    m_slider->setToValue(float(durationMs));
    if (m_state == Playing) m_endLabel->setText(prv_time(durationMs));
}

void VoiceNoteRecorder::onMPlyError(wm::multimedia::MediaError::Type, unsigned int) {}

void VoiceNoteRecorder::onMPlyMediaStateChanged(wm::multimedia::MediaState::Type state) {
    static const State st_next[] = {ReadyToSend, StartPlayback, Playing, PlaybackPaused, PlaybackStopped};
    if (m_state == ReadyToRecord && state == MediaState::Unprepared) return;
    if (state >= MediaState::Unprepared && state <= MediaState::Stopped) setControlState(st_next[state]);
}

void VoiceNoteRecorder::onMPlyPlaybackCompleted() {
    PAV_USER_EVENT("VoiceNoteRecorder::onMPlyPlaybackCompleted");
    m_player->reset();
}

void VoiceNoteRecorder::onMPlyPositionChanged(unsigned int positionMs) {
    m_positionMs = positionMs;
    m_slider->setValue(float(positionMs));
    m_startLabel->setText(prv_time(positionMs));
}

void VoiceNoteRecorder::onSliderValueChanged(float value) {
    if (m_state != Playing || !m_slider->isVisible() || value == float(m_positionMs)) return;
    m_player->seekTime(value > 0 ? static_cast<unsigned int>(value) : 0u);
}

void VoiceNoteRecorder::onNpAcquired() {
    PAV_USER_EVENT("VoiceNoteRecorder -> acquired");
    m_acquired = true;
}

void VoiceNoteRecorder::onNpPause() {
    PAV_USER_EVENT("VoiceNoteRecorder -> pause");
    if (m_state == Recording)
        setControlState(PauseRecording);
    else if (m_state == Playing)
        setControlState(PausePlayback);
}

void VoiceNoteRecorder::onNpPlay() {
    PAV_USER_EVENT("VoiceNoteRecorder -> play");
    if (m_state == RecordingPaused)
        setControlState(StartRecording);
    else if (m_state == PlaybackPaused)
        setControlState(StartPlayback);
}

void VoiceNoteRecorder::onNpRevoked() {
    PAV_USER_EVENT("VoiceNoteRecorder -> revoked");
    m_acquired = false;
    if (m_recorder->mediaState() != MediaState::Unprepared)
        m_recorder->reset();
    else if (m_player->mediaState() != MediaState::Unprepared)
        m_player->reset();
    reset(true);
}

// Helpers.

QString VoiceNoteRecorder::prv_newFilePath() const {
    const QString directory = voiceDirectory();
    if (!QDir().mkpath(directory)) return QString();
    const QString stamp = m_clock().toString(Qt::ISODateWithMs).replace(QLatin1Char(':'), QLatin1Char('.'));
    const QString pattern = tr("Voice Note-%1.%2");
    // The name is taken by making the file, so no other note can have it.
    for (int n = 1; n < 1000; ++n) {
        const QString unique = n == 1 ? stamp : stamp + QLatin1Char('-') + QString::number(n);
        const QString path =
            directory + pav::FileSystemManager::lastPathComponent(pattern.arg(unique, QStringLiteral("amr")));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        if (!file.exists()) break;
    }
    return QString();
}

void VoiceNoteRecorder::prv_removeNote() {
    if (!m_filePath.isEmpty() && QFileInfo::exists(m_filePath)) QFile::remove(m_filePath);
}

bool VoiceNoteRecorder::prv_acquire() { return m_nowPlaying->acquire() == 0; }

bool VoiceNoteRecorder::prv_record() {
    if (m_recorder->mediaState() == MediaState::Started) return false;
    return prv_succeeded(m_recorder->record(), "VoiceNoteRecorder::record::error -> ");
}

bool VoiceNoteRecorder::prv_play() { return prv_succeeded(m_player->play(), "VoiceNoteRecorder::play::error -> "); }

void VoiceNoteRecorder::prv_showSlider(bool slider) {
    m_slider->setVisible(slider);
    m_progress->setVisible(!slider);
}

void VoiceNoteRecorder::prv_nowPlaying(int mediaState, bool withTitle) {
    if (withTitle) {
        m_nowPlaying->setIconUrl(QUrl(QLatin1String(st_noteIcon)));
        m_nowPlaying->setMetaData({{QLatin1String(st_titleKey), QFileInfo(m_filePath).fileName()}});
    }
    m_nowPlaying->setMediaState(mediaState);
}

void VoiceNoteRecorder::prv_setIcon(const char* name) {
    m_iconState->setImageSource(QUrl(QLatin1String(st_iconFolder) + QLatin1String(name)));
}

void VoiceNoteRecorder::prv_setStateText() {
    const QString* text = nullptr;
    switch (m_state) {
    case ReadyToRecord: text = &m_readyToRecordText; break;
    case Recording: text = &m_recordingText; break;
    case RecordingPaused: text = &m_recordingPausedText; break;
    case ReadyToSend: text = &m_readyToSendText; break;
    case Playing: text = &m_playingText; break;
    case PlaybackPaused: text = &m_playbackPausedText; break;
    default: return;
    }
    m_labelState->setText(*text);
}

void VoiceNoteRecorder::prv_retranslate() {
    m_readyToRecordText = tr("Ready to record");
    m_recordingText = tr("Recording voice note");
    m_recordingPausedText = tr("Recording paused");
    m_readyToSendText = tr("Ready to send");
    m_playingText = tr("Playing voice note");
    m_playbackPausedText = tr("Playback paused");
    prv_setStateText();
    LocaleManager::trackLocale();
}

QString VoiceNoteRecorder::prv_time(unsigned int ms) { return voiceNoteTime(int(ms)); }

}  // namespace pavui
