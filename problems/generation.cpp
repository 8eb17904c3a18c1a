// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation.h"

#include "candidate.h"

#include <stdexcept>
#include <utility>

namespace quorvel {

namespace {
    template <ComparedSlots compared> bool scanForDuplicate(const ProblemTables& tables, const Problem& c)
    {
        for (std::int32_t k = 1; k <= tables.ProblemIndex; ++k) {
            if (DuplicateIndex::sameSlots<compared>(row(tables.monai, k), c))
                return true;
        }
        return false;
    }

    template <ProblemType type, class Random>
    void runLoop(ProblemTables& tables, Random& random, AnswerLimits& limits, std::int32_t count, DuplicateCheck check)
    {
        constexpr TypeTraits t = traitsOf(type);
        const bool indexed = check == DuplicateCheck::Indexed;
        DuplicateIndex& index = tables.monaiIndex;
        if (indexed)
            index.clear();
        tables.ProblemIndex = 0;
        for (std::int32_t i = 0; i < count; ++i) {
            Problem c {};
            if (candidate::draw<type>(random, c) == candidate::Verdict::Rejected)
                continue;
            DuplicateIndex::Probe probe;
            if (indexed)
                probe = index.probe<t.compared>(tables.monai, c);
            else
                probe.found = scanForDuplicate<t.compared>(tables, c);
            if (probe.found)
                continue;
            // Read anew for each candidate that gets this far; the whole-part limit only after the first passed.
            if (c.AnsDen >= limits.denominatorLimit())
                continue;
            if (c.AnsWhole >= limits.wholeLimit())
                continue;
            const std::int32_t storageIndex = tables.ProblemIndex++;
            tables.monai[static_cast<std::size_t>(storageIndex)] = c;
            if (indexed)
                index.insert<t.compared>(tables.monai, probe, storageIndex);
        }
        tables.ValidCount = tables.ProblemIndex;
    }

    template <ProblemType type>
    void runAnySource(
        ProblemTables& tables, RandomSource& random, AnswerLimits& limits, std::int32_t count, DuplicateCheck check)
    {
        // The concrete generator lets every draw inline; any other source goes through R(n).
        if (auto* rng = dynamic_cast<Rng*>(&random))
            runLoop<type>(tables, *rng, limits, count, check);
        else
            runLoop<type>(tables, random, limits, count, check);
    }

    using Runner = void (*)(ProblemTables&, RandomSource&, AnswerLimits&, std::int32_t, DuplicateCheck);

    template <std::size_t... I> constexpr std::array<Runner, sizeof...(I)> makeRunners(std::index_sequence<I...>)
    {
        return { &runAnySource<AllProblemTypes[I]>... };
    }

    constexpr auto Runners = makeRunners(std::make_index_sequence<AllProblemTypes.size()>());
}

void runGeneration(ProblemTables& tables, ProblemType type, RandomSource& random, AnswerLimits& limits)
{
    runCandidates(tables, type, random, limits, drawCount(type));
}

void runCandidates(ProblemTables& tables, ProblemType type, RandomSource& random, AnswerLimits& limits,
    std::int32_t count, DuplicateCheck check)
{
    if (count < 0 || count > TableRows)
        throw std::out_of_range("candidate count outside the table");
    Runners[static_cast<std::size_t>(type)](tables, random, limits, count, check);
}

} // namespace quorvel
