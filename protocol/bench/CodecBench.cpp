// The message codec against protobuf encoding and decoding the equivalent messages: a text message
// and a 200-contact list. The reference is proto2 (reference.proto), so both sides do the same work:
// neither checks the UTF-8 of a string, both check required fields when reading. What each side does
// is stated at each row below.
#include "protocol/orv_im/ContactListUpdateResponse.h"
#include "protocol/orv_im/TextMessage.h"
#include "reference.pb.h"
#include "testing/bench/Pairs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using pav::bench::require;
namespace im = orv::orv_im;

constexpr int contactCount = 200;

std::string const text = "Are we still on for lunch tomorrow? I can be there at half past twelve, call me if not.";

std::shared_ptr<im::TextMessage const> ourText() {
    return std::make_shared<im::TextMessage const>(4711, text, "Arthur Dent", std::string("c0nv1d2a"));
}

pavbench::TextMessage referenceText() {
    pavbench::TextMessage message;
    message.set_message_id(4711);
    message.set_message(text);
    message.set_conv_id("c0nv1d2a");
    message.set_display_name("Arthur Dent");
    return message;
}

std::string pinOf(int n) { return "2" + std::to_string(1000000 + n); }
std::string nameOf(int n) { return "Contact number " + std::to_string(n); }
std::string keyOf(int n) { return std::string(32, static_cast<char>('a' + n % 26)); }

std::shared_ptr<im::ContactListUpdateResponse const> ourList() {
    std::vector<std::unique_ptr<im::Contact>> contacts;
    for (int n = 0; n < contactCount; ++n)
        contacts.push_back(std::make_unique<im::Contact>(pinOf(n), nameOf(n), std::string("nick"), boost::none,
                                                         std::uint64_t(9000000000ull + n),
                                                         im::ClientVersion::Version10_0, boost::none, keyOf(n)));
    return std::make_shared<im::ContactListUpdateResponse const>(im::ResultCode::Ok, 17, std::move(contacts), 99);
}

pavbench::ContactListUpdateResponse referenceList() {
    pavbench::ContactListUpdateResponse list;
    list.set_result_code(0);
    list.set_contact_list_version(17);
    list.set_request_id(99);
    for (int n = 0; n < contactCount; ++n) {
        pavbench::Contact* contact = list.add_upgraded();
        contact->set_pins(pinOf(n));
        contact->set_display_name(nameOf(n));
        contact->set_nick_name("nick");
        contact->set_registration_id(9000000000ull + n);
        contact->set_client_version(im::ClientVersion::Version10_0);
        contact->set_encrypted_encryption_key(keyOf(n));
    }
    return list;
}

bool same(im::TextMessage const& ours, pavbench::TextMessage const& reference) {
    return static_cast<std::uint32_t>(ours.messageId()) == reference.message_id() &&
           ours.message() == reference.message() && ours.convId() && *ours.convId() == reference.conv_id() &&
           ours.displayName() == reference.display_name() && !ours.participants() && !reference.has_participants() &&
           !ours.subject() && !reference.has_subject();
}

bool same(im::ContactListUpdateResponse const& ours, pavbench::ContactListUpdateResponse const& reference) {
    if (ours.resultCode() != static_cast<im::ResultCode::type>(reference.result_code()) ||
        static_cast<std::uint32_t>(ours.contactListVersion()) != reference.contact_list_version() ||
        static_cast<std::uint32_t>(ours.requestId()) != reference.request_id() ||
        ours.upgraded().size() != static_cast<std::size_t>(reference.upgraded_size()))
        return false;
    for (int n = 0; n < reference.upgraded_size(); ++n) {
        im::Contact const& a = *ours.upgraded()[static_cast<std::size_t>(n)];
        pavbench::Contact const& b = reference.upgraded(n);
        if (a.pins() != b.pins() || !a.displayName() || *a.displayName() != b.display_name() || !a.nickName() ||
            *a.nickName() != b.nick_name() || !a.registrationId() ||
            static_cast<std::uint64_t>(*a.registrationId()) != b.registration_id() || !a.clientVersion() ||
            *a.clientVersion() != b.client_version() || !a.encryptedEncryptionKey() ||
            *a.encryptedEncryptionKey() != b.encrypted_encryption_key() || a.registrationPassword() ||
            b.has_registration_password() || a.oldRegistrationId() || b.has_old_registration_id())
            return false;
    }
    return true;
}

template <class Ours>
Ours decodeOurs(std::string const& bytes) {
    char const* position = bytes.data();
    return Ours(position, bytes.data() + bytes.size());
}

template <class Reference>
Reference decodeReference(std::string const& bytes) {
    Reference message;
    if (!message.ParseFromString(bytes)) {
        std::fprintf(stderr, "bench: protobuf could not parse its own bytes\n");
        std::exit(2);
    }
    return message;
}

// Encoding and decoding of one message both ways, checked to agree first.
template <class Ours, class Reference>
void addPairs(pav::bench::Pairs& pairs, std::string const& name, std::shared_ptr<Ours const> ours,
              std::shared_ptr<Reference const> reference) {
    std::string oursBytes, referenceBytes;
    ours->serialize(oursBytes);
    reference->SerializeToString(&referenceBytes);
    require(same(decodeOurs<Ours>(oursBytes), *reference), name + ": ours decoded");
    require(same(*ours, decodeReference<Reference>(referenceBytes)), name + ": protobuf decoded");
    std::fprintf(stderr, "bench: %s is %zu bytes, %zu with protobuf\n", name.c_str(), oursBytes.size(),
                 referenceBytes.size());

    // Both: the size of the whole message first, then every byte written once into a string kept
    // from round to round (cleared, its room kept); strings copied as they are.
    pairs.add(
        "codec: encode " + name, 1, "msg/s",
        [ours](benchmark::State& state) {
            std::string buffer;
            for (auto _ : state) {
                buffer.clear();
                ours->serialize(buffer);
                benchmark::DoNotOptimize(buffer.data());
            }
        },
        [reference](benchmark::State& state) {
            std::string buffer;
            for (auto _ : state) {
                buffer.clear();
                reference->SerializeToString(&buffer);
                benchmark::DoNotOptimize(buffer.data());
            }
        });
    // Both: a new message object from the bytes, every string copied into its own std::string, each
    // contact a new object on the heap, required fields checked; no UTF-8 checks.
    pairs.add(
        "codec: decode " + name, 1, "msg/s",
        [oursBytes](benchmark::State& state) {
            for (auto _ : state) {
                Ours message = decodeOurs<Ours>(oursBytes);
                benchmark::DoNotOptimize(&message);
            }
        },
        [referenceBytes](benchmark::State& state) {
            for (auto _ : state) {
                Reference message = decodeReference<Reference>(referenceBytes);
                benchmark::DoNotOptimize(&message);
            }
        });
}

}  // namespace

int main(int argc, char** argv) {
    pav::bench::Pairs pairs;
    addPairs(pairs, "text message", ourText(), std::make_shared<pavbench::TextMessage const>(referenceText()));
    addPairs(pairs, "200-contact list", ourList(),
             std::make_shared<pavbench::ContactListUpdateResponse const>(referenceList()));
    return pairs.run(argc, argv);
}
