#pragma once
// A few worker threads for jobs that wait on the disk rather than the
// processor, run in no particular order. Post blocks while `capacity` jobs
// wait, so a producer cannot run far ahead of the workers. When no worker
// thread can be started, each job runs at once in Post: slower, never lost.
// Win32 threads and locks, not the C++ ones: the setup program stays small.
#include <windows.h>

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <vector>

#include "platform/win/Handles.h"

namespace vx::win {

class BackgroundJobs {
public:
    BackgroundJobs(unsigned threads, std::size_t capacity);
    // Runs every job posted so far, then ends the workers.
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    // A job reports its own failures; one that throws all the same (no
    // memory left to report with) is kept for Wait, never ends the program.
    void Post(std::function<void()> job);
    // Returns once every job posted so far has run; what they wrote is
    // visible to the caller then. Throws the first error a job threw since
    // the last Wait.
    void Wait();

private:
    static DWORD WINAPI Work(void* self);
    // Runs a job; keeps what it throws.
    void Run(std::function<void()>& job);
    // True when there is a worker; starts them on the first call.
    bool StartWorkers();

    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
    std::deque<std::function<void()>> jobs_;
    std::size_t capacity_;
    std::size_t running_ = 0;
    std::exception_ptr thrown_;  // the first error a job threw, under the lock
    bool stopping_ = false;
    unsigned threads_;
    bool started_ = false;  // only the posting thread starts and reads this
    std::vector<UniqueHandle> workers_;
};

}  // namespace vx::win
