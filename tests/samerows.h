// Two plans' lines held against each other field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "planning/tables.h"

// Walks both lists in step and reports each differing field as a non-fatal failure, so one run
// shows all mismatches.
inline void expectsamerows(const std::vector<planning::planrow>& a, const std::vector<planning::planrow>& b)
{
    // Unequal sizes return from this helper alone, before b[i] could run past a shorter b; the
    // calling test carries on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Adds the row index to failures below, which otherwise wouldn't say which row differs.
        SCOPED_TRACE(i);
        const planning::planrow &x = a[i], &y = b[i];
        EXPECT_EQ(x.depth, y.depth);
        EXPECT_EQ(x.runtime, y.runtime);
        EXPECT_EQ(x.minutes, y.minutes);
        EXPECT_EQ(x.slot, y.slot);
        EXPECT_EQ(x.gas, y.gas);
        EXPECT_EQ(x.o2, y.o2);
        EXPECT_EQ(x.he, y.he);
        EXPECT_EQ(x.stop, y.stop);
        EXPECT_EQ(x.line, y.line);
        EXPECT_EQ(x.travel, y.travel);
    }
}
