// The per-user folder that holds the profiles: the application-data folder
// followed by KPLW\Quillmere\1.0.61\, made when missing. Found once by the
// application at start.
#pragma once

#include <string>

class FSaveFolder {
public:
    // The folder, ending with a backslash, or "." (the working directory)
    // when it cannot be had or made. Folders that exist already are kept.
    static std::string Make();
};
