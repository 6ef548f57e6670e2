/*
 * Reads and writes the folder's set of profiles. Load reads the list through FProfileList and
 * reads each listed path as a profile. It then scans the folder for profile files the list left
 * out, and adds a log line for each entry dropped or taken in. WriteList turns the profiles back
 * into list paths plus the index of the current one, and NewProfilePath picks an unused numbered
 * file name. Each profile Load returns is made with new and handed to the caller, and paths are
 * compared through the file system so that two spellings of one file count once.
 */
#include "game/FProfileFolder.h"

#include "game/FProfile.h"
#include "game/FProfileList.h"
#include "platform/win32/NativePath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

const char* const kProfilePrefix = "profile";
// Far more profiles than the profile screens hold.
constexpr int32_t kMaxProfileNumber = 100000;

// "profile" followed by one or more digits: the files NewProfilePath names.
bool IsProfileFileName(const std::string& name)
{
    // The name must be longer than the prefix, so "profile" alone is rejected; for example
    // "profile12" passes and "profile1a" fails.
    const size_t prefix = std::char_traits<char>::length(kProfilePrefix);
    return name.size() > prefix && name.compare(0, prefix, kProfilePrefix) == 0 &&
           std::all_of(name.begin() + long(prefix), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool HasSeparator(const std::string& path) { return path.find_first_of("\\/") != std::string::npos; }

std::string FileNameOf(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    // The error_code overload of equivalent returns false when either path cannot be examined, so
    // missing files match only when their strings are equal.
    return a == b || std::filesystem::equivalent(NativePath(a), NativePath(b), error);
}

// A profile read from path, or null when the file holds none (no name).
FProfile* ReadProfile(const std::string& path)
{
    FProfile* profile = new FProfile();
    profile->SetPath(path.c_str());
    profile->Load();
    // An empty name marks a file that holds no profile; the caller owns any profile returned.
    if (profile->GetName()[0])
        return profile;
    delete profile;
    return nullptr;
}

} // namespace

std::vector<std::string> FProfileFolder::FindProfileFiles() const
{
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened, or a failed step, ends the scan with the names found so far.
    for (std::filesystem::directory_iterator it(NativePath(folder), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (IsProfileFileName(name) && it->is_regular_file(error))
            names.push_back(name);
    }
    // By number: a longer run of digits is the larger number.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Names of equal length compare by their digits, so "profile9" < "profile10" <
        // "profile11".
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

FProfileFolder::Contents FProfileFolder::Load() const
{
    Contents out;
    std::vector<std::string> listed;
    int32_t current = -1;
    bool whole = false;
    // found is false only when the list cannot be opened; a damaged list still yields the entries
    // read before the damage.
    const bool found = FProfileList::Read(GetListPath().c_str(), &listed, &current, &whole);
    if (found && !whole)
        out.repairs.push_back("The profile list " + GetListPath() + " is damaged: the profile files of " + folder +
                              " are read as well");
    // Where the list cannot say which profile was current, the first one is.
    bool currentLost = !found || !whole;
    for (size_t i = 0; i < listed.size(); ++i) {
        // A path too long for the list is stored by its file name.
        const std::string path = HasSeparator(listed[i]) ? listed[i] : PathOf(listed[i]);
        // The list itself is no profile, however its bytes read.
        const bool twice = SameFile(path, GetListPath()) ||
                           std::any_of(out.profiles.begin(), out.profiles.end(),
                                       [&](const FProfile* p) { return SameFile(p->GetPath(), path); });
        FProfile* profile = twice ? nullptr : ReadProfile(path);
        if (!profile) {
            out.repairs.push_back("The profile list names " + path +
                                  (twice ? " again or itself: left out" : ", which holds no profile: left out"));
            // If the current entry is dropped, the first profile takes its place at the end.
            currentLost = currentLost || int32_t(i) == current;
            continue;
        }
        // List and output indices differ once entries are dropped: with list A, B, C, current 2
        // and B dropped, C lands at index 1.
        if (int32_t(i) == current)
            out.current = int32_t(out.profiles.size());
        out.profiles.push_back(profile);
    }
    // Unlisted files are read after the list so they join the end in numeric order; a file holding
    // no profile is passed over without a log line.
    for (const std::string& name : FindProfileFiles()) {
        const std::string path = PathOf(name);
        if (std::any_of(out.profiles.begin(), out.profiles.end(),
                        [&](const FProfile* p) { return SameFile(p->GetPath(), path); }))
            continue;
        if (FProfile* profile = ReadProfile(path)) {
            out.repairs.push_back("The profile of \"" + std::string(profile->GetName()) + "\" in " + path +
                                  " was not in the profile list: listed again");
            out.profiles.push_back(profile);
        }
    }
    // A whole list that names no current entry (-1) leaves no profile current.
    if (out.current < 0 && currentLost && !out.profiles.empty())
        out.current = 0;
    return out;
}

bool FProfileFolder::WriteList(const std::vector<FProfile*>& profiles, const FProfile* current) const
{
    std::vector<std::string> paths;
    for (const FProfile* p : profiles) {
        const std::string path = p->GetPath();
        // kMaxPathBytes counts the terminating zero, so a path of 259 bytes is the longest kept
        // whole; a longer one is stored by file name, which Load resolves back into this folder.
        paths.push_back(int32_t(path.size()) < FProfileList::kMaxPathBytes ? path : FileNameOf(path));
    }
    // A null current, or one not in profiles, is written as -1.
    auto it = std::find(profiles.begin(), profiles.end(), current);
    return FProfileList::Write(GetListPath().c_str(), paths, it == profiles.end() ? -1 : int32_t(it - profiles.begin()));
}

std::string FProfileFolder::NewProfilePath(const std::vector<FProfile*>& profiles) const
{
    // Tries profile0, profile1, and so on, taking the first name that is free both on disk and
    // among the profiles not yet written.
    for (int32_t n = 0; n < kMaxProfileNumber; ++n) {
        const std::string path = PathOf(kProfilePrefix + std::to_string(n));
        // Any entry of that name is in use, whatever it is: nothing is opened to find out.
        std::error_code error;
        // symlink_status does not follow links, and any status other than not_found (including an
        // error) counts as taken.
        if (std::filesystem::symlink_status(NativePath(path), error).type() != std::filesystem::file_type::not_found)
            continue;
        if (std::none_of(profiles.begin(), profiles.end(), [&](const FProfile* p) { return path == p->GetPath(); }))
            return path;
    }
    // Reached only when every number below the limit is taken; this name is returned without
    // checks.
    return PathOf(kProfilePrefix + std::to_string(kMaxProfileNumber));
}
