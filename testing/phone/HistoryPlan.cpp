#include "testing/phone/HistoryPlan.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace pav::testing::phone {

namespace {

using Side = HistoryPlan::Side;
using Item = HistoryPlan::Item;

char const* const st_words[] = {
    "the",         "harbour",  "boat",   "bread",  "coffee", "tomorrow", "tonight", "morning",    "rain",     "sun",
    "we",          "you",      "I",      "think",  "maybe",  "really",   "great",   "fine",       "call",     "later",
    "train",       "late",     "again",  "ok",     "sure",   "dinner",   "lunch",   "at",         "seven",    "eight",
    "and",         "but",      "so",     "then",   "just",   "still",    "never",   "always",     "here",     "there",
    "café",        "crème",    "naïve",  "déjà",   "vu",     "jalapeño", "über",    "façade",     "fiancée",  "piñata",
    "rowing",      "race",     "club",   "oars",   "crew",   "practice", "weather", "wind",       "tide",     "waves",
    "mum",         "dad",      "kids",   "school", "work",   "meeting",  "office",  "home",       "weekend",  "holiday",
    "photos",      "pictures", "saw",    "heard",  "told",   "asked",    "bring",   "forgot",     "remember", "please",
    "thanks",      "sorry",    "love",   "miss",   "soon",   "exactly",  "almost",  "nearly",     "whatever", "because",
    "smörgåsbord", "ferry",    "bridge", "market", "garden", "kitchen",  "station", "lighthouse", "island",   "beach",
};
char const* const st_endings[] = {". ", ". ", ". ", "? ", "! ", "... ", ", "};
char const* const st_short[] = {"k", "?", "!", "y", "x", "é", ":", "."};

char const* const st_firstNames[] = {"Ada",  "Ben",  "Cleo", "Dev",  "Edda", "Finn",  "Greta", "Hugo",  "Ines",
                                     "Jon",  "Kira", "Lars", "Mona", "Nils", "Olga",  "Pablo", "Quinn", "Rosa",
                                     "Sven", "Tara", "Ugo",  "Vera", "Wim",  "Xenia", "Yusuf"};
char const* const st_lastNames[] = {"Abbott", "Berg",   "Costa",  "Dahl",   "Eriksen",   "Fischer", "Garcia",
                                    "Holm",   "Ivanov", "Jansen", "Keller", "Lindqvist", "Moreau",  "Novak",
                                    "Okafor", "Petit",  "Quist",  "Rossi",  "Sato",      "Tanaka"};
char const* const st_adjectives[] = {"Spare", "Dry",   "Warm",  "Small", "Big",   "Blue",  "Red",
                                     "Old",   "New",   "Clean", "Extra", "Long",  "Short", "Light",
                                     "Heavy", "Cheap", "Soft",  "Hard",  "Round", "Flat"};
char const* const st_nouns[] = {"towels", "socks",         "gloves",    "rope",       "tape",
                                "snacks", "water bottles", "caps",      "jackets",    "bags",
                                "oars",   "blankets",      "batteries", "sandwiches", "sun cream"};
char const* const st_postTitles[] = {
    "Sourdough is back",      "Open late on Friday",  "New rye loaf", "Cinnamon buns at eight",
    "Closed for the holiday", "Harbour market stall", "Baking class", "Gluten-free corner",
    "Fresh croissants",       "Pie of the week",      "Cake orders",  "Summer hours"};

char const* const st_albumSubjects[] = {"The eight on the water",    "Oars on the jetty",       "Our boathouse",
                                        "The cox calling the start", "The finish line",         "Lunch on the bank",
                                        "The new coxless four",      "Medals at the clubhouse", "Rigging the boats",
                                        "Sunrise over the harbour"};
char const* const st_albumMoments[] = {"at dawn",     "before the race", "after practice",
                                       "in the rain", "on regatta day",  "at low tide"};

class Writer {
public:
    explicit Writer(unsigned seed) : m_random(seed) {}

    std::size_t below(std::size_t n) { return std::size_t(m_random() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }

    // A text of that many characters: sentences of words, paragraphs in long ones.
    std::string text(std::size_t length) {
        if (length == 1) return st_short[below(std::size(st_short))];
        std::string out;
        std::size_t count = 0;
        std::size_t paragraph = 0;
        bool capital = true;
        while (count < length) {
            std::string word = st_words[below(std::size(st_words))];
            if (capital && word[0] >= 'a' && word[0] <= 'z') word[0] = char(word[0] - 'a' + 'A');
            capital = false;
            std::string piece = word;
            if (chance(18)) {
                std::string const ending = st_endings[below(std::size(st_endings))];
                piece += ending;
                capital = ending[0] != ',';
            } else {
                piece += ' ';
            }
            if (paragraph > 300 && capital) {
                piece.back() = '\n';
                piece += '\n';
                paragraph = 0;
            }
            out += piece;
            count += HistoryPlan::characters(piece);
            paragraph += piece.size();
        }
        return cut(out, length);
    }

    // A length from how long chat texts are: most short, some long, a few at the limit.
    std::size_t chatLength() {
        std::size_t const pick = below(1000);
        if (pick < 20) return 1;
        if (pick < 570) return 2 + below(39);
        if (pick < 850) return 41 + below(160);
        if (pick < 960) return 201 + below(800);
        return 1001 + below(HistoryPlan::longestText - 1000);
    }

    // Texts in runs of one sender and then the other, a's first: the lengths from length().
    template <typename Length>
    std::vector<Item> runs(std::size_t count, std::size_t longestRun, Length length) {
        std::vector<Item> out;
        Side side = Side::A;
        while (out.size() < count) {
            std::size_t const run = 1 + below(longestRun);
            for (std::size_t i = 0; i < run && out.size() < count; ++i)
                out.push_back(Item{side, Item::Text, text(length()), ""});
            side = side == Side::A ? Side::B : Side::A;
        }
        return out;
    }

private:
    // The first `length` characters, cut at a whole word: a word cut short is dropped and the rest
    // filled with words that fit, the last with its full stop, as a person ends a text.
    static std::string cut(std::string const& text, std::size_t length) {
        std::size_t at = 0;
        for (std::size_t n = 0; n < length && at < text.size(); ++n) {
            ++at;
            while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
        }
        std::string out = text.substr(0, at);
        if (at == text.size() || text[at] == ' ' || text[at] == '\n') {
            if (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.back() = '.';
            return out;
        }
        out.erase(std::min(out.size(), out.find_last_of(" \n") + 1));
        while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
        std::size_t left = length - HistoryPlan::characters(out);
        while (left > 0) {
            std::size_t const space = out.empty() ? 0 : 1;
            if (left <= 2) {
                out += left == 1 ? "." : out.empty() ? "ok" : "?!";
                break;
            }
            // A word and its full stop that end it, else the longest word that leaves room for more.
            std::string const* last = nullptr;
            std::string const* longest = nullptr;
            for (std::string const& word : words()) {
                std::size_t const size = HistoryPlan::characters(word);
                if (size + space + 1 == left) last = &word;
                if (size + space + 2 < left && (!longest || size > HistoryPlan::characters(*longest))) longest = &word;
            }
            std::string const& word = last ? *last : *longest;
            out += (space ? " " : "") + word + (last ? "." : "");
            left -= HistoryPlan::characters(word) + space + (last ? 1 : 0);
        }
        return out;
    }
    static std::vector<std::string> const& words() { return HistoryPlan::words(); }

    std::mt19937 m_random;
};

std::string numbered(char const* format, std::size_t n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace

std::vector<std::string> const& HistoryPlan::words() {
    static std::vector<std::string> const all(std::begin(st_words), std::end(st_words));
    return all;
}

std::size_t HistoryPlan::characters(std::string const& text) {
    std::size_t count = 0;
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

HistoryPlan::Sizes HistoryPlan::newPhone() {
    Sizes sizes;
    sizes.bigChatTexts = 60;
    sizes.bigChatPictures = 3;
    sizes.bigChatFiles = 1;
    sizes.groupChatTexts = 20;
    sizes.listItems = 10;
    sizes.otherUsers = 6;
    sizes.otherChatCount = 4;
    sizes.statusChanges = 6;
    sizes.channelPosts = 10;
    sizes.commentedPost = 8;
    sizes.postComments = 6;
    sizes.albumPictures = 4;
    return sizes;
}

HistoryPlan::HistoryPlan(unsigned seed) : HistoryPlan(seed, Sizes()) {}

HistoryPlan::HistoryPlan(unsigned seed, Sizes const& sizes) : m_commentedPost(sizes.commentedPost) {
    std::size_t const bigChatTexts = sizes.bigChatTexts;
    std::size_t const bigChatPictures = sizes.bigChatPictures;
    std::size_t const bigChatFiles = sizes.bigChatFiles;
    std::size_t const otherUsers = sizes.otherUsers;
    std::size_t const albumPictures = sizes.albumPictures;
    Writer writer(seed);
    auto chatLength = [&writer] { return writer.chatLength(); };

    m_bigChat = writer.runs(bigChatTexts, 12, chatLength);
    m_bigChat.front().text = firstText();
    m_bigChat.back() = Item{Side::B, Item::Text, newestText(), ""};
    // One text at the limit, one of a single character, among the first screens' worth from the end.
    m_bigChat[bigChatTexts - 7].text = writer.text(longestText);
    m_bigChat[bigChatTexts - 12].text = writer.text(1);
    // Pictures and files among them, each from the sender of the text before it, never first or last.
    std::vector<std::size_t> places;
    std::size_t const apart = (bigChatTexts - 2) / (bigChatPictures + bigChatFiles + 1);
    for (std::size_t i = 0; i < bigChatPictures + bigChatFiles; ++i)
        places.push_back(1 + (i + 1) * (bigChatTexts - 2) / (bigChatPictures + bigChatFiles + 1) +
                         writer.below(std::min<std::size_t>(40, apart)));
    for (std::size_t i = places.size(); i-- > 0;) {
        bool const picture = i % 4 != 3;
        std::size_t const n = picture ? i - i / 4 + 1 : i / 4 + 1;
        Item item{m_bigChat[places[i] - 1].from, picture ? Item::Picture : Item::File,
                  writer.text(8 + writer.below(30)),
                  picture ? numbered("harbour-%02zu.jpg", n) : numbered("sea-shanty-%02zu.mp3", n)};
        m_bigChat.insert(m_bigChat.begin() + std::ptrdiff_t(places[i]), item);
    }

    m_groupChat =
        writer.runs(sizes.groupChatTexts, 8, [&writer] { return writer.chance(3) ? 1 : 2 + writer.below(300); });

    for (char const* adjective : st_adjectives)
        for (char const* noun : st_nouns) m_items.push_back(std::string(adjective) + " " + noun);
    m_items.resize(std::min(m_items.size(), sizes.listItems));

    for (std::size_t i = 0; i < otherUsers; ++i)
        m_others.push_back(Other{numbered("e0%06zx", i + 1), std::string(st_firstNames[i % std::size(st_firstNames)]) +
                                                                 " " + st_lastNames[i / std::size(st_firstNames)]});
    for (std::size_t i = 0; i < sizes.otherChatCount; ++i) {
        OtherChat chat{i, {}};
        Side side = writer.chance(50) ? Side::A : Side::B;
        std::size_t const count = 1 + writer.below(6);
        for (std::size_t n = 0; n < count; ++n) {
            chat.texts.push_back(Item{side, Item::Text, writer.text(1 + writer.below(120)), ""});
            if (writer.chance(60)) side = side == Side::A ? Side::B : Side::A;
        }
        m_otherChats.push_back(std::move(chat));
    }
    for (std::size_t i = 0; i < sizes.statusChanges; ++i)
        m_statuses.push_back(Status{(i * 7) % otherUsers, writer.text(5 + writer.below(60))});

    for (std::size_t i = 0; i < sizes.channelPosts; ++i)
        m_posts.push_back(Post{numbered("%zu. ", i + 1) + st_postTitles[writer.below(std::size(st_postTitles))],
                               writer.text(20 + writer.below(380))});
    Side side = Side::A;
    for (std::size_t i = 0; i < sizes.postComments; ++i) {
        m_comments.push_back(Item{side, Item::Text, writer.text(writer.chance(5) ? 1 : 2 + writer.below(300)), ""});
        if (writer.chance(55)) side = side == Side::A ? Side::B : Side::A;
    }

    // Drawn last, so that what comes before stays as each seed made it. Each caption its own.
    for (std::size_t i = 0; i < albumPictures; ++i)
        m_album.push_back(Picture{writer.chance(60) ? Side::A : Side::B,
                                  std::string(st_albumSubjects[i % std::size(st_albumSubjects)]) + " " +
                                      st_albumMoments[i / std::size(st_albumSubjects) * 2 + i % 2],
                                  numbered("regatta-%02zu.jpg", i + 1),
                                  {},
                                  false,
                                  false});
    Picture& middle = m_album[albumPictures / 2];
    middle.caption += ": " + writer.text(150);
    // The newest with comments and a like, the middle one liked, the oldest with neither; six more.
    auto const comment = [&writer](Picture& picture, std::size_t count) {
        for (std::size_t n = 0; n < count; ++n)
            picture.comments.push_back(
                Item{writer.chance(50) ? Side::A : Side::B, Item::Text, writer.text(4 + writer.below(90)), ""});
    };
    comment(m_album.back(), 3);
    m_album.back().likedByB = true;
    middle.likedByA = true;
    for (std::size_t n = 0; n < 6; ++n) {
        Picture& picture = m_album[1 + (n * 5 + writer.below(4)) % (albumPictures - 2)];
        if (&picture == &middle) continue;
        comment(picture, writer.below(4));
        picture.likedByA = picture.likedByA || writer.chance(40);
        picture.likedByB = picture.likedByB || writer.chance(40);
    }
}

}  // namespace pav::testing::phone
