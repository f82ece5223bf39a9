/*
 * Checks that a data folder has one holder at a time, within a process and across processes, and
 * that the folder is free again once the holder lets go or is killed.
 */
#include "engine/storage/data_dir_lock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

using Engine::DataDirInUse;
using Engine::DataDirLock;

TEST(DataDirLockTest, ASecondHolderIsRefusedWithTheFolderNamed) {
    TestSupport::TempDir dir;
    auto first = std::make_unique<DataDirLock>(dir.path());
    EXPECT_TRUE(first->held());
    try {
        DataDirLock second(dir.path());
        FAIL() << "two holders of one data dir";
    } catch (const DataDirInUse& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("already running"), std::string::npos) << message;
        EXPECT_NE(message.find(dir.path().string()), std::string::npos) << message;
    }
    // Destroying the first holder must be enough to take the folder again.
    first.reset();
    EXPECT_TRUE(DataDirLock(dir.path()).held());
}

TEST(DataDirLockTest, AKilledHolderLeavesTheFolderFree) {
    TestSupport::TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataDirLock lock(dir.path());
        const char held = lock.held() ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        pause();
        _exit(0);
    }
    char held = 0;
    // This read blocks until the child has reported, so the parent does not try the folder too
    // early.
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    EXPECT_THROW(DataDirLock{dir.path()}, DataDirInUse);
    kill(child, SIGKILL);
    // Waiting ensures the killed child is gone, without having run its destructors, before the
    // folder is locked again.
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(DataDirLock(dir.path()).held());
    close(ready[0]);
    close(ready[1]);
}
