// The time text switches from minutes to hours at one hour.
#include "game/app/helper_time_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeStringTest, MinutesBelowAnHourHoursFromThenOn) {
    struct Case {
        unsigned seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "0:00"},         {9, "0:09"},
        {75, "1:15"},        {3599, "59:59"},
        {3600, "1:00:00"},   {3661, "1:01:01"},
        {36000, "10:00:00"}, {4294967295u, "1193046:28:15"},  // the largest count keeps every digit
    };
    for (const Case& c : cases) EXPECT_EQ(CxHelper::getTimeString(c.seconds), c.text) << c.seconds;
}

}  // namespace
