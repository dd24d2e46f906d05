#include "platform/win/BackgroundJobs.h"

namespace vx::win {

namespace {
// Holds an SRW lock for a scope.
class Locked {
public:
    explicit Locked(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~Locked() { ReleaseSRWLockExclusive(&lock_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SRWLOCK& lock_;
};
}  // namespace

BackgroundJobs::BackgroundJobs(unsigned threads, std::size_t capacity)
    : capacity_(capacity == 0 ? 1 : capacity), threads_(threads) {}

// The workers start with the first job: a run that posts none (a sink made
// only to remove a file) starts no thread.
bool BackgroundJobs::StartWorkers() {
    if (started_) return !workers_.empty();
    started_ = true;
    for (unsigned i = 0; i < threads_; ++i) {
        UniqueHandle worker(CreateThread(nullptr, 64 * 1024, &BackgroundJobs::Work, this,
                                         STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
        if (!worker) break;  // fewer workers; with none, Post runs each job itself
        workers_.push_back(std::move(worker));
    }
    return !workers_.empty();
}

BackgroundJobs::~BackgroundJobs() {
    {
        Locked locked(lock_);
        stopping_ = true;
    }
    WakeAllConditionVariable(&changed_);
    for (const UniqueHandle& worker : workers_) WaitForSingleObject(worker.get(), INFINITE);
}

void BackgroundJobs::Run(std::function<void()>& job) {
    try {
        job();
    } catch (...) {
        Locked locked(lock_);
        if (!thrown_) thrown_ = std::current_exception();
    }
}

void BackgroundJobs::Post(std::function<void()> job) {
    if (!StartWorkers()) {
        Run(job);
        return;
    }
    {
        Locked locked(lock_);
        while (jobs_.size() >= capacity_) SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
        jobs_.push_back(std::move(job));
    }
    WakeAllConditionVariable(&changed_);
}

void BackgroundJobs::Wait() {
    std::exception_ptr thrown;
    {
        Locked locked(lock_);
        while (!jobs_.empty() || running_ > 0) SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
        std::swap(thrown, thrown_);
    }
    if (thrown) std::rethrow_exception(thrown);
}

DWORD WINAPI BackgroundJobs::Work(void* self) {
    auto& jobs = *static_cast<BackgroundJobs*>(self);
    for (;;) {
        std::function<void()> job;
        {
            Locked locked(jobs.lock_);
            while (!jobs.stopping_ && jobs.jobs_.empty()) SleepConditionVariableSRW(&jobs.changed_, &jobs.lock_, INFINITE, 0);
            if (jobs.jobs_.empty()) return 0;  // stopping, and nothing left to run
            job = std::move(jobs.jobs_.front());
            jobs.jobs_.pop_front();
            ++jobs.running_;
        }
        WakeAllConditionVariable(&jobs.changed_);  // room for Post
        jobs.Run(job);
        {
            Locked locked(jobs.lock_);
            --jobs.running_;
        }
        WakeAllConditionVariable(&jobs.changed_);  // maybe the last one, for Wait
    }
}

}  // namespace vx::win
