#pragma once
// Wraps a benchmark's timed loop so callgrind counts only that loop: times on a shared machine wander,
// instruction counts repeat. bench/count.sh runs a benchmark under callgrind and divides by the iterations
// reported here. Outside valgrind it does nothing.
#include <benchmark/benchmark.h>

#include <cstdio>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define IDLE_TOGGLE_COUNT() CALLGRIND_TOGGLE_COLLECT
#define IDLE_UNDER_VALGRIND() (RUNNING_ON_VALGRIND != 0)
#else
#define IDLE_TOGGLE_COUNT() ((void)0)
#define IDLE_UNDER_VALGRIND() false
#endif

namespace bench {

class CountedLoop {
  public:
    explicit CountedLoop(benchmark::State& state) : state_(state) { IDLE_TOGGLE_COUNT(); }
    ~CountedLoop() {
        IDLE_TOGGLE_COUNT();
        Total().n += static_cast<long long>(state_.iterations());
    }
    CountedLoop(const CountedLoop&) = delete;
    CountedLoop& operator=(const CountedLoop&) = delete;

  private:
    struct Count {
        long long n = 0;
        ~Count() {
            if (IDLE_UNDER_VALGRIND()) std::fprintf(stderr, "counted iterations: %lld\n", n);
        }
    };
    static Count& Total() {
        static Count c;
        return c;
    }
    benchmark::State& state_;
};

}  // namespace bench
