// Work on the setup program's worker threads: a job that throws (a bad_alloc
// where it had no memory left to report its failure with) never ends the
// program; the error reaches whoever waits for the jobs, once, and every
// other job still runs.
#include <gtest/gtest.h>

#include <atomic>
#include <new>

#include "platform/win/BackgroundJobs.h"

TEST(BackgroundJobs, AnErrorOfAJobReachesTheOneWhoWaits) {
    // 0 threads: no worker, each job runs in Post, as when none can start.
    for (const unsigned threads : {0u, 2u}) {
        vx::win::BackgroundJobs jobs(threads, 4);
        std::atomic<int> ran{0};
        for (int i = 0; i < 10; ++i)
            jobs.Post([&ran, i] {
                ++ran;
                if (i == 3 || i == 7) throw std::bad_alloc();
            });
        EXPECT_THROW(jobs.Wait(), std::bad_alloc) << threads;
        EXPECT_EQ(ran.load(), 10) << threads;
        EXPECT_NO_THROW(jobs.Wait()) << threads << ": told once";
        jobs.Post([&ran] { ++ran; });
        EXPECT_NO_THROW(jobs.Wait()) << threads;
        EXPECT_EQ(ran.load(), 11) << threads;
    }
}
