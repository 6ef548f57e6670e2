#include "NativePath.h"

#include "FrameTrace.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` ignoring case, or "" when none does.
std::string FindNoCase(const std::string& dir, const std::string& name)
{
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return std::string();
    std::string found;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

} // namespace

std::string NativePath(const char* path)
{
    if (!path)
        return std::string();
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    Win32_NotePathNamed(p.c_str());
    if (p.empty() || Exists(p))
        return p;

    // Walk the components, matching each against the folder's entries.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        if (slash == std::string::npos)
            slash = p.size();
        parts.push_back(p.substr(start, slash - start));
        start = slash + 1;
    }
    std::string result = (p[0] == '/') ? "/" : "";
    bool matching = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (i == 0 && part.empty())
            continue; // the root of an absolute path, already in `result`
        std::string piece = part;
        if (matching && !part.empty() && part != "." && part != "..") {
            std::string candidate = result + part;
            if (!Exists(candidate)) {
                std::string dir = result.empty() ? "." : result;
                std::string match = FindNoCase(dir, part);
                if (!match.empty())
                    piece = match;
                else
                    matching = false; // the rest does not exist yet (a file about to be created)
            }
        }
        result += piece;
        if (i + 1 < parts.size())
            result += '/';
    }
    return result;
}
