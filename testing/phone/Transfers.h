// What the stories of files between two phones share: the sender's file in its outbox, the
// receiver's folder for files, the two as contacts on a client that takes any file, and what a UI
// was told of a transfer.
#ifndef PAV_TESTING_PHONE_TRANSFERS_H
#define PAV_TESTING_PHONE_TRANSFERS_H

#include <cstddef>
#include <string>

namespace pav::testing {
class Script;
}

namespace pav::testing::phone {

class Phone;
class Server;
class UiClient;

// Bytes of a seeded generator: one seed, one content.
std::string randomBytes(std::size_t size, unsigned seed);
// Writes the file into the phone's outbox, the folder its core sends files from
// ($HOME/tmp/transfer): its path.
std::string writeOutboxFile(Phone& phone, std::string const& name, std::string const& bytes);
// The phone's core takes the files its user accepts into $HOME/received (from its next start): the
// folder, made here.
std::string receiveFolder(Phone& phone);
// The file's content; "<missing>" when it can't be read.
std::string readFile(std::string const& path);

// The value of the last "name":"..." the UI was told in its list messages of the type ("fileTransfer",
// "picture"); empty when none.
std::string lastTold(UiClient& ui, std::string const& listType, std::string const& name);
// The last "name": number of those messages; 0 when none.
long lastNumber(UiClient& ui, std::string const& listType, std::string const& name);

// The phones become each other's contacts on a client that takes any file and asks for larger
// pictures; done once each UI lists its contact.
void contactsTakingFiles(pav::testing::Script& script, Server& server, Phone& a, Phone& b);

}  // namespace pav::testing::phone

#endif
