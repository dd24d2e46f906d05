#include "run/ExitCodes.h"

#include <gtest/gtest.h>

using vx::ExitCode;
using vx::RunOutcome;

TEST(RunOutcome, DecidesTheExitCode) {
    struct Case {
        const char* label;
        void (*events)(RunOutcome&);
        ExitCode code;
    };
    const Case cases[] = {
        {"completed", [](RunOutcome& o) { o.Completed(); }, ExitCode::Installed},
        {"never ran (wizard closed)", [](RunOutcome&) {}, ExitCode::Cancelled},
        {"an entry failed, the run went on", [](RunOutcome& o) { o.EntryFailed(); o.Completed(); }, ExitCode::Failed},
        {"entry failed, then cancelled", [](RunOutcome& o) { o.EntryFailed(); }, ExitCode::Cancelled},
        {"failed in a step", [](RunOutcome& o) { o.Failed(false); }, ExitCode::Failed},
        {"damaged payload", [](RunOutcome& o) { o.Failed(true); }, ExitCode::DamagedPackage},
        {"no space before the run", [](RunOutcome& o) { o.NoSpace(); }, ExitCode::DiskFull},
        {"drive ran full during the run", [](RunOutcome& o) { o.EntryFailed(); o.NoSpace(); }, ExitCode::DiskFull},
        {"damaged, then a second run failed", [](RunOutcome& o) { o.Failed(true); o.Failed(false); },
         ExitCode::DamagedPackage},
        {"a file held open, found before anything was replaced", [](RunOutcome& o) { o.NotReplaceable(); },
         ExitCode::FileInUse},
    };
    for (const Case& c : cases) {
        RunOutcome outcome;
        c.events(outcome);
        EXPECT_EQ(outcome.Code(), c.code) << c.label;
    }
}

TEST(ExitCodes, AreTheDocumentedNumbers) {
    // Scripts rely on these values: they must never move.
    EXPECT_EQ(static_cast<int>(ExitCode::Installed), 0);
    EXPECT_EQ(static_cast<int>(ExitCode::Failed), 1);
    EXPECT_EQ(static_cast<int>(ExitCode::DamagedPackage), 2);
    EXPECT_EQ(static_cast<int>(ExitCode::Cancelled), 3);
    EXPECT_EQ(static_cast<int>(ExitCode::AlreadyRunning), 4);
    EXPECT_EQ(static_cast<int>(ExitCode::BadCommandLine), 5);
    EXPECT_EQ(static_cast<int>(ExitCode::DiskFull), 6);
    EXPECT_EQ(static_cast<int>(ExitCode::NewerInstalled), 7);
    EXPECT_EQ(static_cast<int>(ExitCode::InstalledElsewhere), 8);
    EXPECT_EQ(static_cast<int>(ExitCode::FileInUse), 10);
}
