// BigNum sits on every hot path (production cycles, prices, redraws). Every benchmark runs over the same
// fixed operand set (mantissas 1..999, weights 0..8, from a fixed seed), so runs and builds compare.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/support/CountedLoop.h"
#include "engine/res/Resources.h"
#include "framework/foundations/BigNum.h"

namespace {

std::vector<BigNum::Value> Values(size_t n) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> mantissa(1, 999);
    std::uniform_int_distribution<int> weight(0, 8);
    std::vector<BigNum::Value> values(n);
    // Normal values, as the game holds them.
    for (auto& v : values) v = BigNum::Sort(mantissa(rng), static_cast<float>(weight(rng)));
    return values;
}

template <BigNum::Value (*Op)(const BigNum::Value&, const BigNum::Value&)>
void Binary(benchmark::State& state) {
    const auto values = Values(1024);
    size_t i = 0;
    bench::CountedLoop counted(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Op(values[i & 1023], values[(i + 7) & 1023]));
        ++i;
    }
}

void Compare(benchmark::State& state) {
    const auto values = Values(1024);
    size_t i = 0;
    bench::CountedLoop counted(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BigNum::CompareTo(values[i & 1023], values[(i + 7) & 1023]));
        ++i;
    }
}

void Sort(benchmark::State& state) {
    const auto values = Values(1024);
    size_t i = 0;
    bench::CountedLoop counted(state);
    for (auto _ : state) {
        const auto& v = values[i++ & 1023];
        benchmark::DoNotOptimize(BigNum::Sort(v[0] * 1234.5f, v[1]));
    }
}

// The text round trip the fast rounding replaces, for comparison.
void SortByText(benchmark::State& state) {
    const auto values = Values(1024);
    size_t i = 0;
    for (auto _ : state) {
        const auto& v = values[i++ & 1023];
        benchmark::DoNotOptimize(BigNum::SortByText(v[0] * 1234.5f, v[1]));
    }
}

// Doubles of 1 .. 10^27, as the price and production formulas hand them over.
void DoubleToArr(benchmark::State& state) {
    const auto values = Values(1024);
    std::vector<double> doubles;
    for (const auto& v : values) doubles.push_back(static_cast<double>(v[0]) * std::pow(1000.0, v[1]));
    size_t i = 0;
    bench::CountedLoop counted(state);
    for (auto _ : state) benchmark::DoNotOptimize(BigNum::DoubleToArr(doubles[i++ & 1023]));
}

// The shipped unit marks when the assets are built (otherwise Show takes its fallback text, which formats the
// same).
void LoadMarks() {
    static const bool loaded = [] {
        eng::Resources::SetRoot(IDLE_ASSETS_DIR);
        try {
            BigNum::LoadData();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }();
    (void)loaded;
}

void Show(benchmark::State& state) {
    LoadMarks();
    auto values = Values(1024);
    for (auto& v : values) v[1] = 0;
    size_t i = 0;
    bench::CountedLoop counted(state);
    for (auto _ : state) benchmark::DoNotOptimize(BigNum::Show(values[i++ & 1023]));
}

void ShowWithWeight(benchmark::State& state) {
    LoadMarks();
    const auto values = Values(1024);
    size_t i = 0;
    bench::CountedLoop counted(state);
    for (auto _ : state) benchmark::DoNotOptimize(BigNum::Show(values[i++ & 1023]));
}

}  // namespace

BENCHMARK(Binary<&BigNum::Add>)->Name("BigNum/Add");
BENCHMARK(Binary<&BigNum::Subtract>)->Name("BigNum/Subtract");
BENCHMARK(Binary<&BigNum::Multiply>)->Name("BigNum/Multiply");
BENCHMARK(Binary<&BigNum::Divide>)->Name("BigNum/Divide");
BENCHMARK(Compare)->Name("BigNum/Compare");
BENCHMARK(Sort)->Name("BigNum/Sort");
BENCHMARK(SortByText)->Name("BigNum/SortByText");
BENCHMARK(DoubleToArr)->Name("BigNum/DoubleToArr");
BENCHMARK(Show)->Name("BigNum/Show/weight0");
BENCHMARK(ShowWithWeight)->Name("BigNum/Show/weights0to8");
