// How long a voice note plays, read from its AMR file (narrow or wide band): every frame lasts 20 ms
// and its header says how long it is.
#ifndef PAVUI_VOICENOTELENGTH_H
#define PAVUI_VOICENOTELENGTH_H

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace pavui {

// Milliseconds of the AMR data (its "#!AMR" header first); -1 when it is no AMR data. A frame cut
// short at the end does not count.
int amrDurationMs(const QByteArray& data);

// A voice note's time as the recorder and the bubble both show it: the whole seconds, "mm:ss"
// (5 900 ms is 00:05).
QString voiceNoteTime(int ms);

// voiceNoteTime of the file's length, as the recorder showed it: a note that ran to the two-minute
// limit reads 01:59; empty when it can't be read as AMR.
QString voiceNoteLength(const QString& path);

}  // namespace pavui

#endif
