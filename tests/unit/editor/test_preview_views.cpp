/*
 * Checks a store of preview offsets indexed by Sprite GFX: keep() sets or replaces an entry,
 * find() returns null where none is kept, and erase() closes the gap so that later entries still
 * match their Sprite GFX.
 */
#include <gtest/gtest.h>

#include "editor/preview_views.h"

TEST(PreviewViews, EachSpriteGfxKeepsItsOwnOffsets)
{
    PreviewViews views;
    EXPECT_EQ(views.find(0), nullptr);
    views.keep(0, {10, 20});
    views.keep(3, {1, 2});
    ASSERT_NE(views.find(0), nullptr);
    EXPECT_EQ(*views.find(0), (PreviewOffsets{10, 20}));
    EXPECT_EQ(*views.find(3), (PreviewOffsets{1, 2}));
    EXPECT_EQ(views.find(1), nullptr) << "never shown";
    EXPECT_EQ(views.find(-1), nullptr);
    EXPECT_EQ(views.find(99), nullptr);
    views.keep(0, {5, 6});
    EXPECT_EQ(*views.find(0), (PreviewOffsets{5, 6}));
    views.keep(-1, {7, 7});  // no such Sprite GFX: nothing kept
    views.keep(100, {7, 7});
    EXPECT_EQ(views.find(100), nullptr);
    views.clear();
    EXPECT_EQ(views.find(0), nullptr);
}

TEST(PreviewViews, ADeletionMovesTheLaterViewsDown)
{
    PreviewViews views;
    views.keep(0, {0, 0});
    views.keep(1, {1, 1});
    views.keep(2, {2, 2});
    // Entry 2 moves into place 1, which leaves place 2 empty.
    views.erase(1);
    EXPECT_EQ(*views.find(0), (PreviewOffsets{0, 0}));
    EXPECT_EQ(*views.find(1), (PreviewOffsets{2, 2}));
    EXPECT_EQ(views.find(2), nullptr);
    views.erase(7);  // beyond the kept ones: nothing moves
    EXPECT_EQ(*views.find(1), (PreviewOffsets{2, 2}));
}
