// Ids the UI makes up itself: conversation URIs and 64-bit values that nobody can guess from the
// time the application started. Draws from the system's secure generator.
#ifndef PAV_RANDOMUTIL_H
#define PAV_RANDOMUTIL_H

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <functional>

namespace pav {

class RandomUtil {
public:
    // Yields 64 random bits per call.
    using Source = std::function<quint64()>;

    // The conversation URI of eight letters from a to y.
    static QString newConversationUri();
    // Non-negative: the sign bit is cleared.
    static qint64 random64();
    // The low 32 bits of random64.
    static quint32 random32();

    // Tests replace the source; an empty one restores the system's generator.
    static void setSource(Source source);

private:
    static quint64 prv_next();
};

}  // namespace pav

#endif
