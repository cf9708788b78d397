// The path the PPS client asks zeld for: resolved as text, and an application's private PPS folder
// placed in the namespace.
#include "platform/pps/client.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectPathTest, ResolvesThePathAndPlacesPrivateFoldersInTheNamespace) {
    struct Case {
        char const* given;
        char const* asked;
    } const cases[] = {
        {"/pps/services/pavcore/pav", "/pps/services/pavcore/pav"},
        {"/pps/services/pavcore/pav?server,cred,backlog=2048", "/pps/services/pavcore/pav?server,cred,backlog=2048"},
        {"/pps/services/./x//y/../pav", "/pps/services/x/pav"},
        // The default private folder of both services, "$HOME/../pps", and the same folder by its
        // resolved name reach one object.
        {"/accounts/1000/appdata/app/data/../pps/proxy?server",
         "/pps/.private/accounts/1000/appdata/app/pps/proxy?server"},
        {"/accounts/1000/appdata/app/pps/proxy", "/pps/.private/accounts/1000/appdata/app/pps/proxy"},
        {"/tmp/h/../pps/sub/object", "/pps/.private/tmp/pps/sub/object"},
        {"/pps/.private/tmp/pps/object", "/pps/.private/tmp/pps/object"},
        {"/h/../pps/proxy", "/pps/proxy"},
        // Outside the namespace: only resolved, for zeld to refuse.
        {"/pps/../../etc/passwd", "/etc/passwd"},
        {"/etc/passwd", "/etc/passwd"},
        {"/tmp/pps", "/tmp/pps"},
        {"/tmp/pps/", "/tmp/pps/"},
        {"/pps/x/", "/pps/x/"},
        {"/", "/"},
        {"relative/pps/x", "relative/pps/x"},
        {"", ""},
    };
    for (auto const& c : cases) EXPECT_EQ(c.asked, zel::pps::objectPath(c.given)) << c.given;
}

}  // namespace
