// Enum holders of the media classes (the app registers them in QML, uncreatable).
#ifndef WM_MULTIMEDIA_MEDIATYPES_H
#define WM_MULTIMEDIA_MEDIATYPES_H

#include <QObject>

namespace wm::multimedia {

class MediaState : public QObject {
    Q_OBJECT
public:
    enum Type { Unprepared = 0, Prepared = 1, Started = 2, Paused = 3, Stopped = 4 };
    Q_ENUM(Type)
};

class MediaError : public QObject {
    Q_OBJECT
public:
    enum Type {
        None = 0,
        Internal = 1,
        InvalidParameter = 2,
        InvalidState = 3,
        UnsupportedOperation = 4,
        SourceUnavailable = 5,
        OutputUnavailable = 6
    };
    Q_ENUM(Type)
};

class BufferStatus : public QObject {
    Q_OBJECT
public:
    enum Type { Idle = 0, Buffering = 1, Playing = 2 };
    Q_ENUM(Type)
};

class RepeatMode : public QObject {
    Q_OBJECT
public:
    enum Type { None = 0, Track = 1 };
    Q_ENUM(Type)
};

}  // namespace wm::multimedia

#endif
