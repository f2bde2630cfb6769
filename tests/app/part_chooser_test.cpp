// The part chooser tries every part of a station once, then keeps to what paid best.
#include "app/part_chooser.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(PartChooserTest, TriesEachPartOnceThenTakesTheBestPaying) {
    app::PartChooser chooser(7);
    std::set<int> tried;
    for (int i = 0; i < 3; ++i) {
        const int part = chooser.Choose(0, 3);
        ASSERT_GE(part, 0);
        ASSERT_LT(part, 3);
        tried.insert(part);
        chooser.Learn(0, part, part == 1 ? 300 : 100);
    }
    EXPECT_EQ(tried.size(), 3u) << "each part once before any twice";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(chooser.Choose(0, 3), 1);
    }
    // Stations learn apart from one another; a station without parts gets part 0.
    EXPECT_NE(chooser.Choose(1, 3), -1);
    EXPECT_EQ(chooser.Choose(2, 0), 0);
}

TEST(PartChooserTest, TheSameSeedMakesTheSameChoices) {
    app::PartChooser a(42);
    app::PartChooser b(42);
    for (int i = 0; i < 4; ++i) {
        const int part = a.Choose(i % 2, 4);
        EXPECT_EQ(b.Choose(i % 2, 4), part);
        a.Learn(i % 2, part, 10);
        b.Learn(i % 2, part, 10);
    }
}

}  // namespace
