/*
 * Checks the text a name field holds while the user types, before it becomes a change of name. A
 * draft is opened for an owner number with the text shown, edited under that number, and closed by
 * finishing it or by opening another. Closing yields the owner and the name when there is
 * something to take, otherwise nothing. Calls made with a different owner must leave the open
 * draft alone.
 */
#include <gtest/gtest.h>

#include "editor/name_draft.h"

namespace {

struct Leaving {
    const char* what;
    bool typed;
    bool cancelled;
    bool entered;
    // The name handed over on leaving, or nothing when the draft is dropped.
    std::optional<std::string> taken;
};

TEST(NameDraft, WhatLeavingTheFieldKeeps)
{
    const Leaving cases[] = {
        {"typed, then a click elsewhere", true, false, false, "SHIP"},
        {"typed, then Enter", true, false, true, "SHIP"},
        {"typed, then Escape", true, true, false, std::nullopt},
        {"only entered and left", false, false, false, std::nullopt},
        {"Enter without typing takes the shown text", false, false, true, "VERYLONGPAL"},
    };
    for (const Leaving& c : cases) {
        NameDraft draft;
        // False because no earlier draft was open that this one would finish.
        EXPECT_FALSE(draft.begin(3, "VERYLONGPAL")) << c.what;
        if (c.typed)
            draft.edit(3, "SHIP");
        const auto change = draft.finish(3, c.cancelled, c.entered);
        // Fatal on a mismatch, so `taken` is read below only when it has a value.
        ASSERT_EQ(change.has_value(), c.taken.has_value()) << c.what;
        if (change) {
            EXPECT_EQ(change->owner, 3) << c.what;
            EXPECT_EQ(change->name, *c.taken) << c.what;
        }
        EXPECT_FALSE(draft.holds(3)) << c.what;
    }
}

TEST(NameDraft, ShowsTheDraftOnlyInItsOwnField)
{
    NameDraft draft;
    EXPECT_FALSE(draft.holds(0));
    draft.begin(1, "MSX1");
    draft.edit(1, "HERO");
    EXPECT_TRUE(draft.holds(1));
    EXPECT_FALSE(draft.holds(2));
    EXPECT_EQ(draft.text(), "HERO");
}

TEST(NameDraft, AnotherFieldTakingFocusFinishesTheOpenDraft)
{
    NameDraft draft;
    draft.begin(1, "MSX1");
    draft.edit(1, "HERO");
    const auto change = draft.begin(2, "MSX2");
    ASSERT_TRUE(change);
    EXPECT_EQ(change->owner, 1);
    EXPECT_EQ(change->name, "HERO");
    EXPECT_TRUE(draft.holds(2));
    EXPECT_EQ(draft.text(), "MSX2");
    EXPECT_FALSE(draft.finish(2, false, false)) << "the new field was not typed in";
}

TEST(NameDraft, EventsOfAnotherFieldChangeNothing)
{
    NameDraft draft;
    draft.begin(1, "MSX1");
    draft.edit(2, "WRONG");
    EXPECT_EQ(draft.text(), "MSX1");
    EXPECT_FALSE(draft.finish(2, false, true));
    EXPECT_TRUE(draft.holds(1));
    // An owner of -1 must not match a draft that was never opened.
    EXPECT_FALSE(NameDraft{}.finish(-1, false, true)) << "no draft open";
}

}  // namespace
