// What a file transfer manager needs around it in a test: its folders under one root (staging,
// automatic receipts, a folder files are sent from and one they are accepted into), an image
// processor and the configuration naming them. Time-outs are short, injected delays.
#ifndef PAV_CORE_TESTS_FILETRANSFERSETUP_H
#define PAV_CORE_TESTS_FILETRANSFERSETUP_H

#include "pavcore/core/core/FileTransferManager.h"
#include "pavcore/core/core/detail/ImageProcessor.h"

#include <boost/filesystem/operations.hpp>

#include <unistd.h>
#include <string>

namespace pav::test {

struct FileTransferSetup {
    explicit FileTransferSetup(std::string const& rootPath)
        : root(prepare(rootPath)), images((boost::filesystem::path(root) / "images").string()) {
        config.stagingDirectory = dir("staging");
        config.autoReceiveDirectory = dir("auto");
        config.transmitWhitelist = core::DirectoryWhitelist({dir("send") + "/"});
        config.receiveWhitelist = core::DirectoryWhitelist({dir("receive") + "/"});
        for (core::detail::FilePolicy* policy : {&config.transmit, &config.receive, &config.autoReceive}) {
            policy->uid = ::geteuid();
            policy->gid = ::getegid();
        }
    }
    std::string dir(char const* name) const { return (boost::filesystem::path(root) / name).string(); }
    std::string sendPath(std::string const& name) const { return dir("send") + "/" + name; }
    std::string receivePath(std::string const& name) const { return dir("receive") + "/" + name; }

    static std::string prepare(std::string const& path) {
        for (char const* name : {"images", "send", "receive"})
            boost::filesystem::create_directories(boost::filesystem::path(path) / name);
        return path;
    }

    std::string root;
    core::detail::ImageProcessor images;
    core::FileTransferManager::Config config;
};

}  // namespace pav::test

#endif
