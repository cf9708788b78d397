#include "pav/RandomUtil.h"

#include "pav/UserUri.h"

#include <QtCore/QRandomGenerator>

#include <limits>

namespace pav {

namespace {

RandomUtil::Source& source() {
    static RandomUtil::Source st_source;
    return st_source;
}

}  // namespace

quint64 RandomUtil::prv_next() {
    if (source()) return source()();
    return QRandomGenerator::system()->generate64();
}

QString RandomUtil::newConversationUri() {
    QString letters;
    letters.reserve(8);
    for (int i = 0; i < 8; ++i) letters += QChar(char16_t(u'a' + prv_next() % 25));
    return UserUri::conversationUri(letters);
}

qint64 RandomUtil::random64() { return qint64(prv_next() & quint64(std::numeric_limits<qint64>::max())); }

quint32 RandomUtil::random32() { return quint32(quint64(random64()) & 0xffffffffu); }

void RandomUtil::setSource(Source next) { source() = std::move(next); }

}  // namespace pav
