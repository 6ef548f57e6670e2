// The player profiles of the save folder: the list file "profiles" and one
// file per profile, "profile" followed by a number. Reading keeps every
// profile that can be read: an entry of the list whose file holds no profile
// is left out, and a profile file of the folder that the list does not name
// (the list was damaged, lost or never written) joins the end. A path too long
// for the list is listed by its file name, which names a file of the folder.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class FProfile;

class FProfileFolder {
public:
    // The folder as the game writes it: ending with a backslash, or ".".
    explicit FProfileFolder(std::string folder) : folder(std::move(folder)) {}

    struct Contents {
        std::vector<FProfile*> profiles; // owned by the caller
        int32_t current = -1;            // index into profiles, -1 for none
        std::vector<std::string> repairs; // what was left out or taken in, for the log
    };
    // The current profile is the one the list names; where the list is
    // damaged or its current entry was left out, the first profile.
    Contents Load() const;
    // Writes the list; false (errno telling why) when it cannot be written.
    bool WriteList(const std::vector<FProfile*>& profiles, const FProfile* current) const;
    // The first profile file path that neither a file of the folder nor one
    // of profiles uses.
    std::string NewProfilePath(const std::vector<FProfile*>& profiles) const;
    std::string GetListPath() const { return PathOf("profiles"); }

private:
    std::string PathOf(const std::string& fileName) const { return folder + "\\" + fileName; }
    // The profile files of the folder, by number.
    std::vector<std::string> FindProfileFiles() const;

    std::string folder;
};
