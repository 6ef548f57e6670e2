// Which control names the screens' code looks up, read from the sources
// themselves, and which dialog files lack them.
//
// A lookup is a call FindChild(name) or a comparison of a sender's name,
// strcmp(x->GetName(), name). Its names are found as follows:
// - a string literal is the name;
// - a name built from a pattern, FormatText("cloud%d", i) or
//   snprintf(name, sizeof name, "isle%d", k) in the lines just before, is
//   expanded by the rule of that pattern;
// - an identifier bound by a range-for over a braced list of literals in the
//   lines just before, for (const char* name : {"desc", "ok"}), takes each;
// - an element of an array, kIconNames[b], takes every literal of the array's
//   initialiser in the same source or its header;
// - any other argument needs a rule (by its text as written): the names of
//   the calls of a wrapper, the letters of a string constant, an array, or an
//   allowance with its reason.
// A lookup belongs to the class named like its source file (FMapDlg.cpp ->
// FMapDlg) and to every class derived from it; a dialog file is checked
// against the lookups of its root class. Only the root's direct children are
// found by FindChild, so only they count.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lookups {

struct Rule {
    enum Kind {
        VALUES,   // a pattern: each %d takes the numbers of its list, in every combination
        WRAPPERS, // the literal arguments of calls of these functions, for the calling source's class
        ARRAY,    // the literals of the initialiser of `symbol`
        LETTERS,  // each character of the string constant `symbol`
        ALLOWED,  // no names to check: `reason` says why
    };
    std::string file; // the source, "FMapDlg.cpp"
    std::string key;  // the pattern ("W%dLevel%d"), else the argument as written ("t.name")
    Kind kind = ALLOWED;
    std::vector<std::vector<int>> values;
    std::vector<std::pair<std::string, int>> wrappers; // function, argument index from 0
    std::string symbol;
    // The function holding the lookup when it runs on another screen's behalf:
    // classes whose sources call it get the names too.
    std::string via;
    std::string reason;
};

// A looked-up control that a dialog file may lack, with the reason.
struct Allowance {
    std::string cls;  // the class whose lookup it is
    std::string name; // the control
    std::string file; // one dialog file, or "" for every file of the class
    std::string reason;
};

// One line per fault: a dialog file without a control its class looks up,
// a lookup without a rule, a rule or allowance that no longer matches.
std::vector<std::string> Check(const std::filesystem::path& screens, const std::filesystem::path& dialogs,
                               const std::vector<Rule>& rules, const std::vector<Allowance>& allowances);

} // namespace lookups
