// Test helper: writes a compiled translation file (.qm) of a few messages, as lrelease would, so a
// test installs a translation it made itself.
#ifndef PAV_LIBPAV_TESTS_TRANSLATIONFILE_H
#define PAV_LIBPAV_TESTS_TRANSLATIONFILE_H

#include <QtCore/QByteArray>
#include <QtCore/QDataStream>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <utility>

namespace pav::test {

struct Translation {
    QByteArray context;
    QByteArray source;
    QString text;
};

// Writes the file; false when it cannot.
inline bool writeTranslationFile(const QString& path, const QList<Translation>& messages) {
    // The hash of the lookup table: ELF hash of source text and (empty) comment, never 0.
    const auto elfHash = [](const QByteArray& text) {
        quint32 h = 0;
        for (char c : text) {
            h = (h << 4) + quint8(c);
            const quint32 g = h & 0xf0000000;
            if (g) h ^= g >> 24;
            h &= ~g;
        }
        return h ? h : 1;
    };
    QByteArray body;
    QMultiMap<quint32, quint32> offsets;
    for (const Translation& m : messages) {
        offsets.insert(elfHash(m.source), quint32(body.size()));
        QDataStream out(&body, QIODevice::Append);
        out << quint8(3) << quint32(m.text.size() * 2);  // translation, UTF-16 big-endian
        for (QChar c : m.text) out << quint16(c.unicode());
        out << quint8(6) << quint32(m.source.size());  // source text
        out.writeRawData(m.source.constData(), m.source.size());
        out << quint8(7) << quint32(m.context.size());  // context
        out.writeRawData(m.context.constData(), m.context.size());
        out << quint8(1);  // end
    }
    QByteArray hashes;
    {
        QDataStream out(&hashes, QIODevice::WriteOnly);
        for (auto it = offsets.cbegin(); it != offsets.cend(); ++it) out << it.key() << it.value();
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QDataStream out(&file);
    const quint8 magic[] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                            0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
    out.writeRawData(reinterpret_cast<const char*>(magic), sizeof magic);
    for (const auto& block : {std::make_pair(quint8(0x42), hashes), std::make_pair(quint8(0x69), body)}) {
        out << block.first << quint32(block.second.size());
        out.writeRawData(block.second.constData(), block.second.size());
    }
    return out.status() == QDataStream::Ok;
}

}  // namespace pav::test

#endif
