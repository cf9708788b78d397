// The chats of the long-chat and chat-cap benchmarks, as the played core holds them and the UI must
// show them: one-to-one chats with one contact, whose texts are numbered 1 to the chat's size (the
// newest is the size). A text is made from its distance to the newest, so that the newest screens of
// every chat are alike: runs of both senders, three texts in four of 1 to 160 characters and one in
// four of 1 to 2,000, words of a fixed passage. The chat of pictures holds what a year's chat holds:
// 5,000 texts, 20 of them received or sent pictures (640 x 480) spread through it, never the first
// or the last.
#ifndef LIBPAV_BENCH_CHATTEXTS_H
#define LIBPAV_BENCH_CHATTEXTS_H

#include <cstdint>
#include <string>

namespace chatTexts {

constexpr char const* kSelfUri = "pavpim://user/id/0";
constexpr char const* kPeerUri = "pavpim://user/id/1";
constexpr char const* kChatUriPrefix = "pavpim://conversation/";
// The newest text's time; each older one a minute before.
constexpr std::int64_t kNewestTime = 1781092800;

struct Chat {
    char const* id;
    int size;
};
// Opened first in each process, so that what a first open loads once is loaded before the measure.
constexpr Chat kWarmUp{"warm", 3};
constexpr Chat kSmall{"small", 10};
constexpr Chat kThousand{"thousand", 1000};
constexpr Chat kLarge{"large", 10000};
constexpr Chat kPictured{"pictured", 5000};
constexpr Chat kChats[] = {kWarmUp, kSmall, kThousand, kLarge, kPictured};
constexpr int kPictures = 20;
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

inline std::string uriOf(Chat const& chat) { return std::string(kChatUriPrefix) + chat.id; }

// The chat of that id, null for none.
inline Chat const* chatOf(std::string const& id) {
    for (Chat const& chat : kChats)
        if (id == chat.id) return &chat;
    return nullptr;
}

inline std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Whether text `number` of the chat came from the contact: each six texts (from the newest) split
// in two runs, one by each sender.
inline bool incoming(Chat const& chat, int number) {
    int const k = chat.size - number;
    std::uint64_t const h = mix(std::uint64_t(k / 6) + 7);
    bool const first = (h >> 8) & 1;
    return k % 6 < int(1 + h % 5) ? first : !first;
}

// The picture (0 to kPictures - 1) that text `number` of the chat is; -1 for a text.
inline int pictureAt(Chat const& chat, int number) {
    if (std::string(chat.id) != kPictured.id) return -1;
    for (int i = 0; i < kPictures; ++i)
        if (number == 1 + (i + 1) * (chat.size - 2) / (kPictures + 1)) return i;
    return -1;
}

// The id of a picture's transfer, as its message names it.
inline std::string pictureId(int picture) { return std::to_string(picture + 1); }

inline std::string text(Chat const& chat, int number) {
    static char const kPassage[] =
        "the ferry left at nine and we watched the harbour lights fade behind the rain while someone "
        "on the upper deck played an old song about the sea and nobody minded that it was out of tune ";
    std::uint64_t const h = mix(std::uint64_t(chat.size - number));
    std::size_t const length = 1 + (h % 4 == 0 ? (h >> 8) % 2000 : (h >> 8) % 160);
    std::size_t const passage = sizeof kPassage - 1;
    std::string out;
    out.reserve(length);
    for (std::size_t at = (h >> 24) % passage; out.size() < length; at = (at + 1) % passage) out += kPassage[at];
    return out;
}

// What the message of text `number` carries: its text, or its picture's id.
inline std::string payload(Chat const& chat, int number) {
    int const picture = pictureAt(chat, number);
    return picture < 0 ? text(chat, number) : pictureId(picture);
}

}  // namespace chatTexts

#endif
