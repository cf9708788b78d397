#include "testing/phone/AppScenes.h"

#include "testing/LoopRunner.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"

#include <gtest/gtest.h>

namespace pav::testing::phone {

void registerTestApp(pav::testing::Script& script, Phone const& phone, int gid, std::string const& uuid,
                     std::unique_ptr<TestApp>& app) {
    script.step(
        "the application registers",
        [&phone, gid, uuid, &app] {
            app = std::make_unique<TestApp>(phone, gid);
            ASSERT_TRUE(app->ok());
            ASSERT_TRUE(app->send(request("registrationRequest", {{"uuid", uuid}})));
        },
        [&app] { return app && app->saw(R"("registrationState":"Success")"); });
}

void addBoxEntries(pav::testing::Script& script, std::unique_ptr<TestApp>& app, std::vector<BoxEntry> const& entries) {
    script.step(
        entries.size() == 1 ? "an entry goes into the application's box" : "entries go into the application's box",
        [&app, entries] {
            ASSERT_TRUE(app);
            for (BoxEntry const& entry : entries) {
                const std::string sent =
                    entry.imageId.empty()
                        ? request("createProfileBoxItem", {{"text", entry.text}})
                        : request("createProfileBoxItem", {{"text", entry.text}, {"imageId", entry.imageId}});
                ASSERT_TRUE(app->send(sent));
            }
        },
        [&app, entries] {
            for (BoxEntry const& entry : entries)
                if (!app || !app->saw("\"text\":" + Json(entry.text).text())) return false;
            return true;
        });
}

}  // namespace pav::testing::phone
