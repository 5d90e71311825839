/*
 * Turns typed names and folder listings into the path a file chooser returns. Model holds the
 * state from open to close: each change of folder goes through show and refresh, which reread the
 * directory and derive the visible list from it. A typed path enters through goToPath, which moves
 * to its folder and hands the bare file name to confirm. Confirm either enters a folder, refuses,
 * parks the target for an overwrite question, or calls finish. A finished chooser still counts as
 * showing, so close must run before open succeeds again.
 */
#include "app/core/chooser_model.h"

#include <algorithm>
#include <cstdlib>

namespace fs = std::filesystem;

namespace chooser {
namespace {

// Only ASCII letters are folded, whatever the locale; bytes of multibyte characters pass through
// unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// <0, 0, >0 like strcmp, letters without case.
int compareNoCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes above 0x7F sort after ASCII whether or not char is
        // signed.
        const unsigned char ca = static_cast<unsigned char>(lower(a[i]));
        const unsigned char cb = static_cast<unsigned char>(lower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // One name is a prefix of the other here, and the shorter comes first: "ab" before "abc".
    return a.size() < b.size() ? -1 : 1;
}

bool isDirectory(const fs::path& path)
{
    // The error_code overload does not throw; a path that cannot be examined counts as no folder.
    std::error_code error;
    return fs::is_directory(path, error);
}

// Anything by that name, a dangling link included.
bool anythingAt(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

}  // namespace

bool matchesFilter(const std::string& name, const std::string& filter)
{
    // The length test also keeps the subtraction below from wrapping around; for "Game.VEDRAK" and
    // ".vedrak" it gives 11 - 7 = 4, where the suffix starts.
    if (filter.empty() || name.size() < filter.size())
        return false;
    return compareNoCase(name.substr(name.size() - filter.size()), filter) == 0;
}

bool isHidden(const Entry& entry) { return !entry.name.empty() && entry.name[0] == '.'; }

void sortEntries(std::vector<Entry>& entries)
{
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (isHidden(a) != isHidden(b))
            return !isHidden(a);
        if (a.isDirectory != b.isDirectory)
            return a.isDirectory;
        const int order = compareNoCase(a.name, b.name);
        // std::sort is not stable, so names that differ only in case need this tie-break to keep a
        // fixed order.
        return order != 0 ? order < 0 : a.name < b.name;
    });
}

std::vector<Entry> listDirectory(const fs::path& dir, const std::string& filter, std::error_code& error, Files files)
{
    std::vector<Entry> entries;
    error.clear();
    fs::directory_iterator it(dir, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        // Kept apart from error, so that one entry whose type cannot be read is treated as a file
        // instead of ending the listing.
        std::error_code typeError;
        const bool folder = it->is_directory(typeError);  // follows links
        std::string name = it->path().filename().string();
        if (folder)
            entries.push_back({std::move(name), true});
        else if (files == Files::All || matchesFilter(name, filter))
            entries.push_back({std::move(name), false});
    }
    sortEntries(entries);
    return entries;
}

std::string withExtension(const std::string& name, const std::string& filter)
{
    if (filter.empty() || name.empty() || fs::path(name).filename().empty())
        return name;
    // With the filter ".vedrak", "game.v2" already has an extension and stays, while ".git" has
    // none by the rules of fs::path and becomes ".git.vedrak".
    if (!fs::path(name).extension().empty())
        return name;
    return name + filter;
}

std::string expandHome(const std::string& typed)
{
    // "~name/x" is left alone, as only the current user's home is known here.
    if (typed.empty() || typed[0] != '~' || (typed.size() > 1 && typed[1] != '/'))
        return typed;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        return typed;
    return std::string(home) + typed.substr(1);
}

fs::path normalDirectory(const fs::path& path)
{
    std::error_code error;
    fs::path result = fs::absolute(path, error);
    if (error)
        result = path;
    result = result.lexically_normal();
    // Normalizing "/a/b/.." leaves "/a/", whose file name is empty; its parent is "/a". The root
    // has no relative part and is kept.
    if (result.has_relative_path() && result.filename().empty())
        result = result.parent_path();
    return result;
}

fs::path joinPath(const fs::path& dir, const std::string& name) { return normalDirectory(dir / fs::path(name)); }

fs::path startDirectory(const std::string& startPath)
{
    fs::path candidate = normalDirectory(startPath.empty() ? fs::path(".") : fs::path(startPath));
    while (!isDirectory(candidate)) {
        // The root is its own parent, which ends the climb when no ancestor is a folder.
        fs::path parent = candidate.parent_path();
        if (parent == candidate || parent.empty()) {
            std::error_code error;
            fs::path cwd = fs::current_path(error);
            return error ? fs::path("/") : normalDirectory(cwd);
        }
        candidate = parent;
    }
    return candidate;
}

std::string pathText(const fs::path& path) { return path.generic_string(); }

bool Model::open(const std::string& key, const std::string& title, const std::string& filter,
                 const std::string& startPath, int flags)
{
    if (isShowing)
        return false;
    isShowing = true;
    isFinished = false;
    isOk = false;
    chooserKey = key;
    chooserTitle = title;
    chooserFilter = filter;
    chooserFlags = flags;
    // Results of the previous chooser last until here, since close leaves chosenPath and
    // chosenDirectory alone.
    pendingTarget.clear();
    chosenPath.clear();
    chosenDirectory.clear();
    noticeText.clear();
    show(startDirectory(startPath));
    return true;
}

void Model::close()
{
    isShowing = false;
    isFinished = false;
    isOk = false;
    chooserKey.clear();
    read.clear();
    list.clear();
    noticeText.clear();
    ++listGeneration;
    pendingTarget.clear();
}

void Model::refresh()
{
    read = listDirectory(dir, chooserFilter, listError, directoryMode() ? Files::All : Files::Matching);
    list.clear();
    for (const Entry& entry : read)
        if (hiddenShown || !isHidden(entry))
            list.push_back(entry);
    // Raised even if the entries came out the same, so a generation seen earlier means the list
    // has been rebuilt since.
    ++listGeneration;
}

void Model::setShowHidden(bool show)
{
    if (show == hiddenShown)
        return;
    hiddenShown = show;
    if (isShowing)
        refresh();
}

void Model::show(const fs::path& folder)
{
    dir = folder;
    refresh();
}

void Model::enterFolder(const std::string& name)
{
    const fs::path target = joinPath(dir, name);
    if (!isDirectory(target)) {
        refresh();  // the entry was removed or changed since the listing was made
        return;
    }
    noticeText.clear();
    show(target);
}

void Model::goUp()
{
    const fs::path parent = dir.parent_path();
    if (parent.empty() || parent == dir)
        return;
    noticeText.clear();
    show(parent);
}

fs::path Model::loadTarget(const fs::path& typed) const
{
    // With the filter ".vedrak", typing "game" picks an existing "game" first and otherwise gives
    // "game.vedrak".
    if (anythingAt(typed))
        return typed;
    return fs::path(withExtension(pathText(typed), chooserFilter));
}

Model::Confirm Model::goToPath(const std::string& typedPath, std::string& chosenName)
{
    if (!isShowing || isFinished || typedPath.empty())
        return Confirm::Refused;
    const fs::path target = joinPath(dir, expandHome(typedPath));
    if (isDirectory(target)) {
        noticeText.clear();
        chosenName.clear();
        show(target);
        return Confirm::EnteredFolder;
    }
    const fs::path folder = target.parent_path();
    if (directoryMode() || !isDirectory(folder)) {
        noticeText = "There is no folder " + pathText(directoryMode() ? target : folder) + ".";
        return Confirm::NoSuchFolder;
    }
    // The folder must be shown before confirm runs, because confirm resolves the bare name against
    // dir.
    show(folder);
    chosenName = target.filename().string();
    return confirm(chosenName);
}

Model::Confirm Model::confirm(const std::string& typedName)
{
    if (!isShowing || isFinished)
        return Confirm::Refused;
    if (directoryMode()) {
        finish(dir, dir);
        return Confirm::Finished;
    }
    if (typedName.empty())
        return Confirm::Refused;
    const std::string name = expandHome(typedName);
    const fs::path typed = joinPath(dir, name);
    // Tested before any extension is added, so a typed folder name opens that folder in save mode
    // too.
    if (isDirectory(typed)) {
        noticeText.clear();
        show(typed);
        return Confirm::EnteredFolder;
    }
    // Saving does not look for the name as typed: "game" becomes "game.vedrak" even where a file
    // "game" exists.
    const fs::path target = saveMode() ? joinPath(dir, withExtension(name, chooserFilter)) : loadTarget(typed);
    if (isDirectory(target)) {  // "x" where "x.vedrak" is a folder: never take a folder for a file
        noticeText = pathText(target) + " is a folder.";
        return Confirm::Refused;
    }
    if (!isDirectory(target.parent_path())) {
        noticeText = "There is no folder " + pathText(target.parent_path()) + ".";
        return Confirm::NoSuchFolder;
    }
    noticeText.clear();
    std::error_code error;
    if (saveMode() && fs::exists(target, error)) {
        // The chooser stays unfinished while the question is open; acceptOverwrite finishes with
        // this path, rejectOverwrite drops it and the user can go on choosing.
        pendingTarget = target;
        return Confirm::AskOverwrite;
    }
    finish(target, target.parent_path());
    return Confirm::Finished;
}

void Model::acceptOverwrite()
{
    // An empty pendingTarget means no question is open, so there is nothing to accept.
    if (pendingTarget.empty() || isFinished)
        return;
    finish(pendingTarget, pendingTarget.parent_path());
}

void Model::rejectOverwrite() { pendingTarget.clear(); }

void Model::cancel()
{
    if (!isShowing || isFinished)
        return;
    // Cancelling also finishes the chooser; callers tell it from a choice by ok().
    isFinished = true;
    isOk = false;
    pendingTarget.clear();
}

void Model::finish(const fs::path& path, const fs::path& folder)
{
    isFinished = true;
    isOk = true;
    chosenPath = pathText(path);
    chosenDirectory = pathText(folder);
    // Must come last: acceptOverwrite passes pendingTarget itself as path, by reference, so
    // clearing it earlier would empty chosenPath.
    pendingTarget.clear();
}

}  // namespace chooser
