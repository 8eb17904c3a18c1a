#include "generation.h"

#include "candidate.h"
#include "duplicateindex.h"
#include "problemtypes.h"
#include "tables.h"

#include <stdexcept>
#include <utility>

namespace quorvel {

namespace {
    DuplicateIndex s_index;

    template <ComparedSlots compared> bool scanForDuplicate(const Problem& c)
    {
        for (std::int32_t k = 1; k <= ProblemIndex; ++k) {
            if (DuplicateIndex::sameSlots<compared>(row(monai, k), c))
                return true;
        }
        return false;
    }

    template <ProblemType type, class Random>
    void runLoop(Random& random, AnswerLimits& limits, std::int32_t count, DuplicateCheck check)
    {
        constexpr TypeTraits t = traitsOf(type);
        const bool indexed = check == DuplicateCheck::Indexed;
        if (indexed)
            s_index.clear();
        ProblemIndex = 0;
        for (std::int32_t i = 0; i < count; ++i) {
            Problem c {};
            if (candidate::draw<type>(random, c))
                continue;
            if (indexed ? s_index.contains<t.compared>(c) : scanForDuplicate<t.compared>(c))
                continue;
            // Read anew for each candidate that gets this far; the whole-part limit only after the first passed.
            if (c.AnsDen >= limits.denominatorLimit())
                continue;
            if (c.AnsWhole >= limits.wholeLimit())
                continue;
            ++ProblemIndex;
            row(monai, ProblemIndex) = c;
            if (indexed)
                s_index.insertLast<t.compared>(ProblemIndex - 1);
        }
        ValidCount = ProblemIndex;
    }

    template <ProblemType type>
    void runAnySource(RandomSource& random, AnswerLimits& limits, std::int32_t count, DuplicateCheck check)
    {
        // The concrete generator lets every draw inline; any other source goes through R(n).
        if (auto* rng = dynamic_cast<Rng*>(&random))
            runLoop<type>(*rng, limits, count, check);
        else
            runLoop<type>(random, limits, count, check);
    }

    using Runner = void (*)(RandomSource&, AnswerLimits&, std::int32_t, DuplicateCheck);

    template <std::size_t... I> constexpr std::array<Runner, sizeof...(I)> makeRunners(std::index_sequence<I...>)
    {
        return { &runAnySource<AllProblemTypes[I]>... };
    }

    constexpr auto Runners = makeRunners(std::make_index_sequence<AllProblemTypes.size()>());
}

std::string_view handlerName(ProblemType type) { return traitsOf(type).handler; }

std::optional<ProblemType> typeByHandler(std::string_view handler)
{
    for (ProblemType type : AllProblemTypes) {
        if (traitsOf(type).handler == handler)
            return type;
    }
    return std::nullopt;
}

std::int32_t drawCount(ProblemType type) { return traitsOf(type).drawCount; }

void runGeneration(ProblemType type, RandomSource& random, AnswerLimits& limits)
{
    runCandidates(type, random, limits, drawCount(type));
}

void runCandidates(
    ProblemType type, RandomSource& random, AnswerLimits& limits, std::int32_t count, DuplicateCheck check)
{
    if (count < 0 || count > TableRows)
        throw std::out_of_range("candidate count outside the table");
    Runners[static_cast<std::size_t>(type)](random, limits, count, check);
}

} // namespace quorvel
