// The texts the screens show, by id, read from "media\\text\\text.xml", so
// that the game's language lives in one file. One table per process: the
// application base owns it, it registers itself as the process-wide instance
// when it is built, and the application's start-up fills it. Everyone else
// asks the instance for texts by id.
//
// Text file: every element named "string" (exact), at any depth, is one
// entry: its attribute "_locID" is the id, its first character-data child the
// text. Other elements only hold entries. Ids are compared as bytes (case
// matters); a repeated id keeps its first text and logs a warning.
#pragma once

#include "core/CKEMCore.h"

#include <map>
#include <string>

class CKEMStringTable : public CKEMSingleton<CKEMStringTable> {
public:
    CKEMStringTable() = default;
    ~CKEMStringTable();
    CKEMStringTable(const CKEMStringTable&) = delete;
    CKEMStringTable& operator=(const CKEMStringTable&) = delete;

    // Adds the entries of the file to those already held; a file that does
    // not load adds nothing and is not reported.
    void Load(const char* file);
    // The text of id; "???" for a null or unknown id. Valid while the table
    // lives (entries are never replaced).
    const char* GetString(const char* id) const;

private:
    void Walk(pug::xml_node node);
    void Add(const char* id, const char* text);

    std::map<std::string, std::string> strings;
};
