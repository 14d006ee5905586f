// Value's number conversions at the edges: reals beyond the int or float range, NaN and numeric
// text come out held to the range, never as an undefined conversion.
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using engine::Value;

TEST(ValueTest, NumbersOutsideTheRangeAreHeldToIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        Value value;
        int asInt;
        float asFloat;
    } cases[] = {
        {Value(2.9), 2, 2.9f},
        {Value(-2.9), -2, -2.9f},
        {Value(2147483647.5), INT_MAX, 2147483648.0f},
        {Value(1e300), INT_MAX, HUGE_VALF},
        {Value(-1e300), INT_MIN, -HUGE_VALF},
        {Value(HUGE_VAL), INT_MAX, HUGE_VALF},
        {Value("-1e300"), INT_MIN, -HUGE_VALF},
        {Value("3000000000"), INT_MAX, 3e9f},
        {Value("abc"), 0, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.asInt(), c.asInt) << c.value.asString();
        EXPECT_EQ(c.value.asFloat(), c.asFloat) << c.value.asString();
    }
    EXPECT_EQ(Value(nan).asInt(), 0);
    EXPECT_TRUE(std::isnan(Value(nan).asFloat()));
}
