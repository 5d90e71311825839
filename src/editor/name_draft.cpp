/*
 * Holds one owner's typed name until finish turns it into a change; begin finishes another owner's
 * open draft first.
 */
#include "editor/name_draft.h"

std::optional<NameDraft::Change> NameDraft::begin(int owner, const std::string& shown)
{
    std::optional<Change> open;
    if (draftOwner >= 0 && draftOwner != owner)
        open = finish(draftOwner, false, false);
    draftOwner = owner;
    draftText = shown;
    edited = false;
    return open;
}

void NameDraft::edit(int owner, const std::string& text)
{
    if (owner != draftOwner)
        return;
    draftText = text;
    edited = true;
}

std::optional<NameDraft::Change> NameDraft::finish(int owner, bool cancelled, bool entered)
{
    if (draftOwner < 0 || owner != draftOwner)
        return std::nullopt;
    // Closing comes before the tests, so a cancelled draft ends too and a second finish returns
    // nothing.
    draftOwner = -1;
    if (cancelled || !(edited || entered))
        return std::nullopt;
    return Change{owner, draftText};
}
