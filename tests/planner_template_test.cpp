// The interactive planner as a template: it takes the model alone, its
// compartment count comes from the model, and its fields under the planner's
// names are the engine's own, so that a planner can be neither copied nor
// moved, which would leave them referring into another planner's plan.
#include <gtest/gtest.h>

#include <type_traits>

#include "planner/plan12.h"
#include "planner/plan16.h"
#include "tests/plansession.h"

namespace {

// True when Template<Model, Extra...> names a type.
template <template <class, auto...> class Template, class Model, auto... Extra>
concept instantiable = requires { typename Template<Model, Extra...>; };

static_assert(instantiable<planner, tiss12>);
static_assert(instantiable<planner, tiss16>);
// A count beside the model could disagree with it.
static_assert(!instantiable<planner, tiss12, 16>);
static_assert(!instantiable<planner, tiss16, 16>);

static_assert(!std::is_copy_constructible_v<plan16> && !std::is_copy_assignable_v<plan16>);
static_assert(!std::is_move_constructible_v<plan16> && !std::is_move_assignable_v<plan16>);
static_assert(!std::is_copy_constructible_v<plan12> && !std::is_move_constructible_v<plan12>);

template <class Model>
void expectfieldsoftheengine()
{
    plansession<Model> s;
    s.start("", [](planner<Model>&) {});
    ASSERT_TRUE(s.plan.has_value());
    const planner<Model>& p = *s.plan;
    EXPECT_EQ(&p.tptr, &p.plan.tptr);
    EXPECT_EQ(&p.m, &p.plan.m);
    EXPECT_EQ(&p.runtime, &p.plan.runtime);
    EXPECT_EQ(&p.output, &p.plan.output);
    EXPECT_EQ(&p.tableplace, &p.plan.tableplace);
    EXPECT_EQ(&p.lastmixpick, &p.plan.lastmixpick);
    EXPECT_EQ(p.tptr, &s.body);
}

TEST(PlannerTemplate, FieldsAreThoseOfItsOwnEngine)
{
    expectfieldsoftheengine<tiss12>();
    expectfieldsoftheengine<tiss16>();
}

}  // namespace
