// SPDX-License-Identifier: GPL-3.0-or-later
// The shuffle of monai's valid rows, pinned draw by draw and over many passes.

#include "shuffle.h"
#include "tables.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace quorvel;
using test::fillMonaiTagged;
using test::tagsOf;

namespace {

TEST(Shuffle, ExchangesEachRowWithAPartnerFromTheFirstNMinusTwo)
{
    test::OwnTables t;
    struct Case {
        const char* why;
        std::int32_t validCount;
        test::Script draws; // each R(n) must ask for the scripted n
        std::vector<std::int32_t> expected; // tags of rows 1..validCount + 1 afterwards
    };
    const Case cases[] = {
        { "no rows: nothing drawn, nothing moves", 0, {}, { 0 } },
        { "1 row stays", 1, {}, { 1, 0 } },
        { "2 rows, draw 0: they stay", 2, { { 2, 0 } }, { 1, 2, 0 } },
        { "2 rows, draw 1: they exchange", 2, { { 2, 1 } }, { 2, 1, 0 } },
        // p = 1 every time: (1 1) nothing, (2 1) b a c, (3 1) c a b.
        { "3 rows: every partner is row 1", 3, { { 1, 0 }, { 1, 0 }, { 1, 0 } }, { 3, 1, 2, 0 } },
        // p = 1, 1, 2, 2: a b c d -> b a c d -> b c a d -> b d a c; row 5 is not touched.
        { "4 rows: partners only among rows 1 and 2", 4, { { 2, 0 }, { 2, 0 }, { 2, 1 }, { 2, 1 } },
            { 2, 4, 1, 3, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fillMonaiTagged(*t, c.validCount);
        test::ScriptedRandom random(c.draws);

        shuffleValidRows(*t, random);

        EXPECT_EQ(tagsOf(*t, c.validCount + 1), c.expected);
        EXPECT_EQ(random.errors(), "");
        EXPECT_TRUE(random.finished());
    }
}

TEST(Shuffle, KeepsTheRowsAPermutationAndLeavesLaterRowsAlone)
{
    test::OwnTables t;
    fillMonaiTagged(*t, 40);
    t->ValidCount = 37; // rows 38 to 40 must stay where they are
    Rng random(11);
    std::vector<std::int32_t> identity = tagsOf(*t, 37);

    for (int pass = 0; pass < 20; ++pass)
        shuffleValidRows(*t, random);

    std::vector<std::int32_t> after = tagsOf(*t, 40);
    EXPECT_EQ(std::vector<std::int32_t>(after.begin() + 37, after.end()), (std::vector<std::int32_t> { 38, 39, 40 }));
    after.resize(37);
    EXPECT_NE(after, identity);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, identity);
}

} // namespace
