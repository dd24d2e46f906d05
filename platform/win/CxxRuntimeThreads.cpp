// The two per-thread services of the C++ runtime, on Win32 alone: the guards
// of function-local statics and each thread's record of the exceptions it
// handles. The runtime's own versions go through winpthreads (once,
// condition variables, thread keys) and emulated thread-local storage, about
// 20 KB of the program. Linked into the program itself, so the runtime's
// versions are never pulled in.
#include <windows.h>

#include <cstdint>

namespace {
// A guard's first byte says "made" (the compiler tests it inline before
// calling here), its second "being made".
char* Made(std::uint64_t* guard) { return reinterpret_cast<char*>(guard); }
char* Busy(std::uint64_t* guard) { return reinterpret_cast<char*>(guard) + 1; }

// The runtime's __cxa_eh_globals.
struct ExceptionsOfThread {
    void* caught;
    unsigned uncaught;
};

void WINAPI Free(void* record) { HeapFree(GetProcessHeap(), 0, record); }
}  // namespace

// 1: the caller makes the static, then releases the guard (or aborts on an
// exception); 0: it is made. A thread that finds it being made yields until
// it is: threads almost never race for the same static here.
extern "C" int __cxa_guard_acquire(std::uint64_t* guard) {
    for (;;) {
        if (__atomic_load_n(Made(guard), __ATOMIC_ACQUIRE)) return 0;
        char idle = 0;
        if (__atomic_compare_exchange_n(Busy(guard), &idle, 1, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
            if (!__atomic_load_n(Made(guard), __ATOMIC_ACQUIRE)) return 1;
            __atomic_store_n(Busy(guard), 0, __ATOMIC_RELEASE);  // made while this thread looked
            return 0;
        }
        SwitchToThread();
    }
}

extern "C" void __cxa_guard_release(std::uint64_t* guard) {
    __atomic_store_n(Made(guard), 1, __ATOMIC_RELEASE);
    __atomic_store_n(Busy(guard), 0, __ATOMIC_RELEASE);
}

extern "C" void __cxa_guard_abort(std::uint64_t* guard) { __atomic_store_n(Busy(guard), 0, __ATOMIC_RELEASE); }

// Made on a thread's first throw or catch, freed when the thread ends. The
// last error survives: a handler may still read the error of the call that
// failed.
extern "C" ExceptionsOfThread* __cxa_get_globals() noexcept {
    static const DWORD slot = FlsAlloc(&Free);
    const DWORD error = GetLastError();
    auto* record = static_cast<ExceptionsOfThread*>(FlsGetValue(slot));
    if (!record) {
        record = static_cast<ExceptionsOfThread*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof *record));
        if (!record || !FlsSetValue(slot, record)) FatalAppExitW(0, L"out of memory");
    }
    SetLastError(error);
    return record;
}

extern "C" ExceptionsOfThread* __cxa_get_globals_fast() noexcept { return __cxa_get_globals(); }
