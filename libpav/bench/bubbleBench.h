// What the bubble row benchmarks share: a chat's texts in runs of three by one sender, the rows'
// sources, and the median of a round's figures.
#ifndef LIBPAV_BENCH_BUBBLEBENCH_H
#define LIBPAV_BENCH_BUBBLEBENCH_H

#include "pav/Contact.h"
#include "pavui/bubbles/BubbleList.h"

#include <algorithm>
#include <vector>

namespace bubbleBench {

// Text number of chat "c1", sent a minute after the one before by one of senders users.
inline pav::Message text(qint64 number, bool incoming, int senders) {
    const QString sender = QStringLiteral("pavpim://user/id/%1").arg(number / 3 % senders);
    pav::Message m = pav::Message::create(QString::number(number), incoming, pav::MessageStatus::Delivered, sender,
                                          pav::MessageType::Text, 1781092800 + number * 60);
    m.editFields().conv = QStringLiteral("c1");
    m.editFields().payload = QStringLiteral("message %1").arg(number);
    return m;
}

inline pavui::BubbleList::RowSources sources(bool conference, unsigned flags) {
    pavui::BubbleList::RowSources s;
    s.conversationUri = QStringLiteral("pavpim://conversation/c1");
    s.senderContact = [](const pav::Message& m) {
        pav::Contact contact;
        contact.editFields().uri = m.senderUri();
        return contact;
    };
    s.senderAvatar = [](const pav::Contact&) { return QSharedPointer<wm::rillwork::Image>(); };
    s.isConference = [conference] { return conference; };
    s.flags = [flags] { return flags; };
    return s;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace bubbleBench

#endif
