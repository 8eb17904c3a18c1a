// SPDX-License-Identifier: GPL-3.0-or-later
// One full generation run per problem type, the clear of monai included as in a click:
//   quorvel_bench --benchmark_filter=GenerationRun
#include "generation.h"
#include "random.h"
#include "tables.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace quorvel;

namespace {

// Called anew for each pair of arguments that allTypes registers: the first picks the problem type
// by its index, the second sets the limit. The tables are the program's own, shared from call to
// call, so each iteration clears monai before it generates.
void GenerationRun(benchmark::State& state)
{
    const ProblemType type = AllProblemTypes[static_cast<std::size_t>(state.range(0))];
    const auto limit = static_cast<std::int32_t>(state.range(1));
    // A limit of 0 means the program's two defaults, which differ from each other; another value
    // serves as both.
    FixedAnswerLimits limits(limit == 0 ? DefaultDenominatorLimit : limit, limit == 0 ? DefaultWholeLimit : limit);
    Rng random;
    std::uint64_t seed = 1;
    ProblemTables& tables = programTables();
    for (auto _ : state) {
        tables.clearMonai();
        // Seeds run 1, 2, 3 and so on from each call's start, so iterations differ but a rerun
        // repeats them.
        random.reseed(seed++);
        runGeneration(tables, type, random, limits);
        benchmark::DoNotOptimize(tables.ValidCount);
    }
    state.SetLabel(std::string(handlerName(type)) + (limit == 0 ? " 36/25" : " 9999/9999"));
    // The count left by the last iteration, not an average.
    state.counters["kept"] = tables.ValidCount;
}

void allTypes(benchmark::internal::Benchmark* b)
{
    for (int limit : { 0, 9999 }) {
        for (std::size_t i = 0; i < AllProblemTypes.size(); ++i)
            b->Args({ static_cast<std::int64_t>(i), limit });
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(GenerationRun)->Apply(allTypes);

} // namespace
