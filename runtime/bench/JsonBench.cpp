// The JSON parser and writer against RapidJSON (and nlohmann) on a 1 MB list of small message
// objects, the shape of a message list sent to the UI. Among the texts are ones with quotes,
// backslashes and control characters to escape, and ones with two-, three- and four-byte UTF-8.
// What each side does is stated at each row below.
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Value.h"
#include "testing/bench/Pairs.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using pav::bench::require;

struct Message {
    std::uint64_t ordinal;
    std::string conversation;
    std::string status;
    std::string timestamp;
    std::string sender;
    bool incoming;
    std::string type;
    std::string text;
    std::int64_t size;
};

std::vector<Message> messages() {
    char const* const statuses[] = {"Delivered", "Read", "Sending", "Sent"};
    char const* const texts[] = {
        "hi",
        "Are we still on for lunch tomorrow?",
        "She said \"no\" \\ then left.\nSee you at 12:30, caf\xc3\xa9 on the corner",
        "ok",
        "Please bring the blue folder, the one with the contracts in it, and the charger for my phone.",
        "Tickets are \xe2\x82\xac"
        "45 each \xf0\x9f\x8e\x89\tkids go \"free\"\r\nGr\xc3\xbc\xc3\x9f"
        "e aus M\xc3\xbcnchen",
        "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82, \xe4\xbd\xa0\xe5\xa5\xbd \xf0\x9f\x98\x80"};
    std::vector<Message> list;
    std::size_t bytes = 0;
    for (std::uint64_t n = 1; bytes < 1024 * 1024; ++n) {
        Message m{n,
                  "c0nv" + std::to_string(n % 7),
                  statuses[n % 4],
                  std::to_string(1700000000 + n * 37),
                  "pavpim://user/" + std::to_string(100 + n % 13),
                  n % 3 == 0,
                  "Text",
                  texts[n % 7],
                  static_cast<std::int64_t>(n * 1013 % 100000)};
        bytes += 130 + m.text.size();
        list.push_back(std::move(m));
    }
    return list;
}

// Closes the array before the text is taken.
std::string writtenOurs(std::vector<Message> const& list) {
    std::string out;
    {
        orv::json::Array array(out);
        for (auto const& m : list) {
            orv::json::Object element = array.beginObject();
            element.addQuoted("id", m.ordinal);
            element.addString("conv", m.conversation);
            element.addString("status", m.status);
            element.addString("timestamp", m.timestamp);
            element.addString("senderUri", m.sender);
            element.addBool("incoming", m.incoming);
            element.addString("type", m.type);
            element.addString("message", m.text);
            element.add("size", m.size);
            element.addNull("fileTransferId");
        }
    }
    return out;
}

// RapidJSON has no quoted number: the digits go aside on the stack, as ours writes them, then in as
// a string.
template <class Writer>
void writeRapid(Writer& writer, std::vector<Message> const& list) {
    writer.StartArray();
    for (auto const& m : list) {
        writer.StartObject();
        char id[24];
        auto const idEnd = std::to_chars(id, id + sizeof id, m.ordinal).ptr;
        writer.Key("id");
        writer.String(id, static_cast<rapidjson::SizeType>(idEnd - id));
        writer.Key("conv");
        writer.String(m.conversation.data(), static_cast<rapidjson::SizeType>(m.conversation.size()));
        writer.Key("status");
        writer.String(m.status.data(), static_cast<rapidjson::SizeType>(m.status.size()));
        writer.Key("timestamp");
        writer.String(m.timestamp.data(), static_cast<rapidjson::SizeType>(m.timestamp.size()));
        writer.Key("senderUri");
        writer.String(m.sender.data(), static_cast<rapidjson::SizeType>(m.sender.size()));
        writer.Key("incoming");
        writer.Bool(m.incoming);
        writer.Key("type");
        writer.String(m.type.data(), static_cast<rapidjson::SizeType>(m.type.size()));
        writer.Key("message");
        writer.String(m.text.data(), static_cast<rapidjson::SizeType>(m.text.size()));
        writer.Key("size");
        writer.Int64(m.size);
        writer.Key("fileTransferId");
        writer.Null();
        writer.EndObject();
    }
    writer.EndArray();
}

std::string writtenRapid(std::vector<Message> const& list) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writeRapid(writer, list);
    return std::string(buffer.GetString(), buffer.GetSize());
}

nlohmann::json treeNlohmann(std::vector<Message> const& list) {
    nlohmann::json array = nlohmann::json::array();
    for (auto const& m : list) {
        array.push_back({{"id", std::to_string(m.ordinal)},
                         {"conv", m.conversation},
                         {"status", m.status},
                         {"timestamp", m.timestamp},
                         {"senderUri", m.sender},
                         {"incoming", m.incoming},
                         {"type", m.type},
                         {"message", m.text},
                         {"size", m.size},
                         {"fileTransferId", nullptr}});
    }
    return array;
}

std::string rapidText(rapidjson::Document const& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

int main(int argc, char** argv) {
    auto const list = std::make_shared<std::vector<Message> const>(messages());
    auto const text = std::make_shared<std::string const>(writtenOurs(*list));
    double const megabytes = static_cast<double>(text->size()) / 1e6;
    std::fprintf(stderr, "bench: %zu messages, %zu bytes of JSON\n", list->size(), text->size());

    // Same text written, same values parsed (each tree written back compactly).
    require(*text == writtenRapid(*list), "written by us and by RapidJSON");
    require(nlohmann::json::parse(*text) == treeNlohmann(*list), "written by us and built by nlohmann");
    {
        orv::json::parser::Value ours(*text);
        std::string oursBack;
        ours.write(oursBack);
        rapidjson::Document document;
        document.Parse(text->data(), text->size());
        require(!document.HasParseError(), "RapidJSON parses the list");
        require(oursBack == *text && rapidText(document) == *text, "parsed by us and by RapidJSON");
        require(ours.asArray().size() == list->size() &&
                    ours.asArray()[7].asObject().get("message").asString() == (*list)[7].text,
                "parsed message texts");
    }

    pav::bench::Pairs pairs;
    auto parseOurs = [text](benchmark::State& state) {
        for (auto _ : state) {
            orv::json::parser::Value value(*text);
            benchmark::DoNotOptimize(&value);
        }
    };
    auto writeOursBody = [list](benchmark::State& state) {
        for (auto _ : state) {
            std::string out = writtenOurs(*list);
            benchmark::DoNotOptimize(out.data());
        }
    };
    // Ours: the whole text to a tree of values, strings unescaped into their own storage, no UTF-8
    // check. RapidJSON: the same into a Document (its default flags check no UTF-8 either).
    pairs.add("json: parse 1 MB message list, RapidJSON", megabytes, "MB/s", parseOurs,
              [text](benchmark::State& state) {
                  for (auto _ : state) {
                      rapidjson::Document document;
                      document.Parse(text->data(), text->size());
                      benchmark::DoNotOptimize(&document);
                  }
              });
    // Both: the structs streamed into a new buffer that grows as it fills, texts escaped, UTF-8 passed
    // as it is (RapidJSON's default Writer checks none, nor does ours); the text stays in the
    // buffer it was written to (no copy on either side).
    pairs.add("json: write 1 MB message list, RapidJSON", megabytes, "MB/s", writeOursBody,
              [list](benchmark::State& state) {
                  for (auto _ : state) {
                      rapidjson::StringBuffer buffer;
                      rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
                      writeRapid(writer, *list);
                      benchmark::DoNotOptimize(buffer.GetString());
                  }
              });
    // nlohmann: the text to its tree of values, as ours.
    pairs.add("json: parse 1 MB message list, nlohmann", megabytes, "MB/s", parseOurs, [text](benchmark::State& state) {
        for (auto _ : state) {
            nlohmann::json value = nlohmann::json::parse(*text);
            benchmark::DoNotOptimize(&value);
        }
    });
    // nlohmann streams nothing from structs: it builds its tree of the list, then dumps it. More work
    // than ours, shown for scale only (no target).
    pairs.add("json: write 1 MB message list, nlohmann (tree, then dump)", megabytes, "MB/s", writeOursBody,
              [list](benchmark::State& state) {
                  for (auto _ : state) {
                      std::string out = treeNlohmann(*list).dump();
                      benchmark::DoNotOptimize(out.data());
                  }
              });
    return pairs.run(argc, argv);
}
