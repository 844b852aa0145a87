#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <set>
#include <string>

#include "modules/analytics/InsertId.h"

namespace MirelModules::Analytics {
namespace {

TEST(InsertId, IsAVersion4UuidAndNeverRepeats) {
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string id = NewInsertId();
        ASSERT_TRUE(std::regex_match(id, uuid)) << id;
        ASSERT_TRUE(seen.insert(id).second) << "repeated: " << id;
    }
}

// A forked child (a crash reporter, a test's writer process) makes ids of its own, not the ones
// its parent makes next.
TEST(InsertId, AForkedChildMakesOtherIdsThanItsParent) {
    NewInsertId();  // the parent's generator is seeded before the fork
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string ids;
        for (int i = 0; i < 8; ++i) ids += NewInsertId() + "\n";
        (void)!write(pipeEnds[1], ids.data(), ids.size());
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string childIds;
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        childIds.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    ASSERT_EQ(childIds.size(), 8u * 37u);
    for (int i = 0; i < 8; ++i) {
        const std::string parentId = NewInsertId();
        EXPECT_EQ(childIds.find(parentId), std::string::npos)
            << "the child made the parent's id " << parentId;
    }
}

}  // namespace
}  // namespace MirelModules::Analytics
