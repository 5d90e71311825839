// The text a name field holds while it is being typed in. The name takes it
// when the field is left (Enter, Tab, a click elsewhere, another name field);
// Escape leaves the name as it was. A field only entered and left changes
// nothing, not even a stored name longer than the field holds.
#pragma once

#include <optional>
#include <string>

class NameDraft {
public:
    // The name the palette `owner` is to take.
    struct Change {
        int owner = -1;
        std::string name;
    };

    // The field of `owner` became active showing `shown`. A draft of another
    // field still open is finished first and comes back.
    std::optional<Change> begin(int owner, const std::string& shown);
    void edit(int owner, const std::string& text);
    // The field of `owner` was left; the change to make, if any. `entered`:
    // left by Enter, which takes the field's text even when it was not edited.
    std::optional<Change> finish(int owner, bool cancelled, bool entered);

    // The text the field of `owner` shows: the draft while there is one.
    bool holds(int owner) const { return owner == draftOwner; }
    const std::string& text() const { return draftText; }

private:
    int draftOwner = -1;
    std::string draftText;
    bool edited = false;
};
