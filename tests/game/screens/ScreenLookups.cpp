/*
 * Finds which control names each screen class looks up by reading the screens' source text, not by
 * running it, and reports the dialog files whose root lacks one. Scanner reads every header first
 * to learn each class's public base, then reads each .cpp and collects its FindChild and
 * sender-name strcmp sites. Each argument becomes names: a literal directly, a nearby snprintf
 * pattern or braced list, an array initialiser, or else the Rule matched by file and argument
 * text. Check then walks each dialog's root class up through its bases and reports missing names
 * unless an Allowance excuses them.
 */
#include "tests/game/screens/ScreenLookups.h"

#include "core/CKEMXMLLoader.h"
#include "tests/support/SourceText.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace lookups {

namespace {

// How far back a pattern or a braced list may stand from the lookup that uses it.
constexpr int kBindingLines = 8;

// Binary mode keeps every byte as it is, so offsets and line counts match the file. A file that
// cannot be opened reads as "".
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Dialog files may spell a class name in any case ("fpopuptwo" for FPopupTwo), so names are
// compared lowercased.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// An all-blank argument returns "" before the npos arithmetic below could run.
std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Used to reject a match that ends a longer name, so "MyFindChild(" is not taken for a FindChild
// call.
bool IsIdentChar(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

// The index just past the literal or bracket that starts at i.
size_t SkipLiteral(const std::string& text, size_t i)
{
    // The opening quote character is also the closing one. A backslash skips the character after
    // it, so an escaped quote does not end the literal. Example: for "a\"b" starting at 0, the
    // scan steps over the escaped quote and returns 6.
    const char quote = text[i];
    for (++i; i < text.size() && text[i] != quote; ++i)
        if (text[i] == '\\')
            ++i;
    return i + 1;
}

// The string literals between text[open] (a bracket) and its match.
std::vector<std::string> LiteralsInBrackets(const std::string& text, size_t open)
{
    // Literals are copied as written between their quotes, with escapes left undecoded.
    std::vector<std::string> out;
    // The bracket at `open` raises the depth to 1, and its match brings it back to 0 and ends the
    // scan. Brackets inside literals never count because literals are skipped whole.
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const size_t end = SkipLiteral(text, i);
            out.push_back(text.substr(i + 1, end - i - 2));
            i = end - 1;
        } else if (c == '\'') {
            i = SkipLiteral(text, i) - 1;
        } else if (c == '{' || c == '(' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ')' || c == ']') {
            if (--depth == 0)
                break;
        }
    }
    return out;
}

// One call site with its top-level arguments as written, trimmed. Literal arguments keep their
// quotes.
struct Call {
    size_t at = 0; // the function name's offset
    std::vector<std::string> args;
};

// Every call of fn in text (also definitions: their arguments are no literals).
std::vector<Call> FindCalls(const std::string& text, const std::string& fn)
{
    std::vector<Call> calls;
    // The search restarts one past each hit, so every occurrence of fn is tried.
    for (size_t at = text.find(fn); at != std::string::npos; at = text.find(fn, at + 1)) {
        // Hits after "->", "." or "::" still count. Only a preceding identifier character rules a
        // hit out.
        if (at > 0 && IsIdentChar(text[at - 1]))
            continue;
        size_t i = at + fn.size();
        while (i < text.size() && std::isspace((unsigned char)text[i]))
            ++i;
        // A bare mention of the name with no '(' after it is not a call.
        if (i >= text.size() || text[i] != '(')
            continue;
        Call call;
        call.at = at;
        std::string arg;
        int depth = 0;
        // Commas split arguments only at depth 0. Example: in FindChild(FormatText("row%d",
        // i).c_str()) the inner comma sits at depth 1, so the whole text is one argument.
        for (++i; i < text.size(); ++i) {
            const char c = text[i];
            // Literals are copied with their quotes, so IsLiteral can recognise them later and no
            // comma or bracket inside them splits or nests anything.
            if (c == '"' || c == '\'') {
                const size_t end = SkipLiteral(text, i);
                arg += text.substr(i, end - i);
                i = end - 1;
                continue;
            }
            // The ')' at depth 0 closes the call and adds the last argument.
            if (depth == 0 && (c == ',' || c == ')')) {
                call.args.push_back(Trim(arg));
                arg.clear();
                if (c == ')')
                    break;
                continue;
            }
            if (c == '(' || c == '{' || c == '[')
                ++depth;
            else if (c == ')' || c == '}' || c == ']')
                --depth;
            arg += c;
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

// The line is 1-based and counted in the comment-stripped text.
int LineOf(const std::string& text, size_t at) { return 1 + int(std::count(text.begin(), text.begin() + long(at), '\n')); }

bool IsLiteral(const std::string& arg) { return arg.size() >= 2 && arg.front() == '"' && arg.back() == '"'; }

// True for "name" but not for "t.name" or "kNames[i]", which Resolve handles in other ways.
bool IsIdentifier(const std::string& arg)
{
    return !arg.empty() && !std::isdigit((unsigned char)arg[0]) && std::all_of(arg.begin(), arg.end(), IsIdentChar);
}

// Puts a backslash before every regex metacharacter ($& is the whole match), so the symbol is
// matched literally.
std::string Escape(const std::string& s)
{
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(s, special, R"(\$&)");
}

// The literals of the initialiser "symbol[...] = {...}" in any of the texts.
std::vector<std::string> ArrayLiterals(const std::vector<const std::string*>& texts, const std::string& symbol)
{
    // Matches "kNames[] = {" or "kNames[3] = {". The match ends on the '{', which is why position
    // + length - 1 is taken as the opening bracket. The first text holding it wins, and the source
    // is searched before the header.
    const std::regex start("\\b" + Escape(symbol) + "\\s*\\[[^\\]]*\\]\\s*=\\s*\\{");
    for (const std::string* text : texts) {
        std::smatch m;
        if (std::regex_search(*text, m, start))
            return LiteralsInBrackets(*text, size_t(m.position(0) + m.length(0) - 1));
    }
    return {};
}

// Each character of the string constant "symbol = "..."".
std::vector<std::string> Letters(const std::vector<const std::string*>& texts, const std::string& symbol)
{
    // Matches "sym = "..."" or "sym[] = "...""; group 2 holds the characters between the quotes.
    const std::regex constant("\\b" + Escape(symbol) + "\\s*(\\[\\s*\\])?\\s*=\\s*\"([^\"]*)\"");
    for (const std::string* text : texts) {
        std::smatch m;
        if (std::regex_search(*text, m, constant)) {
            std::vector<std::string> out;
            for (char c : m[2].str())
                out.emplace_back(1, c);
            return out;
        }
    }
    return {};
}

// "cubes%d_count" with {{0, 1}} -> cubes0_count, cubes1_count; one list per %d.
std::vector<std::string> Expand(const std::string& pattern, const std::vector<std::vector<int>>& values)
{
    // Starts from one empty head so that the first slot's numbers multiply into it. Trace:
    // "W%dLevel%d" with {{1, 2}, {1}} gives W1 and W2, then W1Level1 and W2Level1, and the empty
    // tail is added last. A count of lists that differs from the count of %d, or an empty list,
    // gives no names, and Apply reports that as a fault.
    std::vector<std::string> out{""};
    size_t from = 0;
    size_t slot = 0;
    for (size_t at = pattern.find("%d"); at != std::string::npos; at = pattern.find("%d", from)) {
        if (slot >= values.size())
            return {};
        std::vector<std::string> next;
        for (const std::string& head : out)
            for (int v : values[slot])
                next.push_back(head + pattern.substr(from, at - from) + std::to_string(v));
        out = std::move(next);
        from = at + 2;
        ++slot;
    }
    if (slot != values.size())
        return {};
    for (std::string& s : out)
        s += pattern.substr(from);
    return out;
}

// One screen source. header holds the text of the header with the same stem, or "" when there is
// none.
struct Source {
    std::string file; // "FMapDlg.cpp"
    std::string cls;  // its class, "" when no header declares one of that name
    std::string text; // comments stripped
    std::string header;
};

// One resolved name, with the class it is filed under and its file:line.
struct Lookup {
    std::string owner; // the class whose code looks it up
    std::string name;
    std::string where; // "FMapDlg.cpp:265"
};

class Scanner {
public:
    // Headers are read first so that bases is complete before each .cpp is assigned a class. Only
    // "class X : public Y" (with optional final) is recognised, so a class with no public base
    // gets cls "" and all its lookups are dropped. rules is held by reference, so the vector must
    // outlive the Scanner.
    Scanner(const fs::path& screens, const std::vector<Rule>& rules) : rules(rules), used(rules.size(), false)
    {
        std::map<std::string, std::string> headers;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(screens))
            files.push_back(entry.path());
        // Files are sorted so that the lookups in byClass come in a fixed order, and with it the
        // first site that Check names for a missing control.
        std::sort(files.begin(), files.end());
        static const std::regex declaration(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(\w+))");
        for (const fs::path& file : files) {
            if (file.extension() != ".h")
                continue;
            const std::string text = testsupport::WithoutComments(ReadFile(file));
            headers[file.stem().string()] = text;
            for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it)
                bases[(*it)[1].str()] = (*it)[2].str();
        }
        for (const fs::path& file : files) {
            if (file.extension() != ".cpp")
                continue;
            Source source;
            source.file = file.filename().string();
            const std::string stem = file.stem().string();
            source.cls = bases.count(stem) ? stem : "";
            source.text = testsupport::WithoutComments(ReadFile(file));
            source.header = headers[stem];
            sources.push_back(std::move(source));
        }
        // Scanning waits until every source is read, because WRAPPERS and via rules search all
        // sources.
        for (const Source& source : sources)
            Scan(source);
        // A rule that no lookup used is reported, so a rule left stale by an edit shows up.
        for (size_t r = 0; r < rules.size(); ++r)
            if (!used[r])
                faults.push_back("rule for " + rules[r].file + " \"" + rules[r].key + "\" matches no lookup");
    }

    // Maps each class declared in a screens header to its public base. Its keys are the only
    // classes Check recognises.
    std::map<std::string, std::string> bases;
    std::map<std::string, std::vector<Lookup>> byClass;
    std::vector<std::string> faults;

private:
    // Lookups from a source with no class of its own go nowhere.
    void Add(const std::string& cls, const std::string& name, const std::string& where)
    {
        if (!cls.empty())
            byClass[cls].push_back({cls, name, where});
    }

    // strcmp sites count only with exactly two arguments, one ending in "GetName()". The other
    // argument is the name. Example: strcmp(s->GetName(), "why") gives the site "why".
    void Scan(const Source& source)
    {
        std::vector<std::pair<size_t, std::string>> sites;
        for (const Call& call : FindCalls(source.text, "FindChild"))
            if (!call.args.empty())
                sites.emplace_back(call.at, call.args[0]);
        // 9 is the length of "GetName()".
        auto namesASender = [](const std::string& arg) {
            return arg.size() >= 9 && arg.compare(arg.size() - 9, 9, "GetName()") == 0;
        };
        for (const Call& call : FindCalls(source.text, "strcmp")) {
            if (call.args.size() != 2)
                continue;
            if (namesASender(call.args[0]))
                sites.emplace_back(call.at, call.args[1]);
            else if (namesASender(call.args[1]))
                sites.emplace_back(call.at, call.args[0]);
        }
        for (const auto& [at, arg] : sites)
            Resolve(source, at, arg);
    }

    // The nearest pattern or braced list that binds identifier x in the lines before `at`.
    bool Bound(const Source& source, size_t at, const std::string& x, std::string* pattern,
               std::vector<std::string>* list) const
    {
        // Steps back over up to kBindingLines line breaks. The window is those earlier lines plus
        // the start of the lookup's own line up to `at`, so a binding after the lookup is never
        // seen.
        size_t from = at;
        for (int n = 0; n < kBindingLines && from > 0; ++n) {
            const size_t lineBreak = source.text.rfind('\n', from - 1);
            from = lineBreak == std::string::npos ? 0 : lineBreak;
        }
        const std::string window = source.text.substr(from, at - from);
        // Matches both snprintf(name, sizeof name, "...") and sizeof(name). x needs no escaping
        // because Resolve only passes identifiers here.
        const std::regex formatted("snprintf\\s*\\(\\s*" + x + "\\s*,\\s*sizeof\\s*\\(?\\s*" + x +
                                   "\\s*\\)?\\s*,\\s*\"([^\"]*)\"");
        // Matches "for (const char* name : {". Excluding ; : and parentheses before x keeps the
        // match inside a single range-for header.
        const std::regex braced("for\\s*\\([^;:()]*\\b" + x + "\\s*:\\s*\\{");
        // The match that starts latest wins across both kinds, so the binding nearest the lookup
        // counts. Only one of pattern and list is left filled.
        long best = -1;
        for (std::sregex_iterator it(window.begin(), window.end(), formatted), end; it != end; ++it)
            if (it->position(0) > best) {
                best = it->position(0);
                *pattern = (*it)[1].str();
                list->clear();
            }
        for (std::sregex_iterator it(window.begin(), window.end(), braced), end; it != end; ++it)
            if (it->position(0) > best) {
                best = it->position(0);
                pattern->clear();
                *list = LiteralsInBrackets(window, size_t(it->position(0) + it->length(0) - 1));
            }
        return best >= 0;
    }

    // Matches on file and key together and marks the first matching rule as used. A second
    // identical rule stays unused and is reported.
    const Rule* FindRule(const Source& source, const std::string& key)
    {
        for (size_t r = 0; r < rules.size(); ++r)
            if (rules[r].file == source.file && rules[r].key == key) {
                used[r] = true;
                return &rules[r];
            }
        return nullptr;
    }

    void Resolve(const Source& source, size_t at, const std::string& arg)
    {
        const std::string where = source.file + ":" + std::to_string(LineOf(source.text, at));
        if (IsLiteral(arg)) {
            Add(source.cls, arg.substr(1, arg.size() - 2), where);
            return;
        }
        std::string key = arg;
        std::vector<std::string> list;
        // 12 is the length of FormatText("; the key becomes the format string. Example:
        // FormatText("row%d", i).c_str() gives the key "row%d".
        const size_t format = arg.find("FormatText(\"");
        if (format != std::string::npos) {
            const size_t open = format + 12;
            key = arg.substr(open, arg.find('"', open) - open);
        } else if (IsIdentifier(arg)) {
            std::string pattern;
            // A braced list gives its names at once. A snprintf pattern becomes the key for a
            // VALUES rule. With no binding, the key stays the identifier as written.
            if (Bound(source, at, arg, &pattern, &list)) {
                if (pattern.empty()) {
                    for (const std::string& name : list)
                        Add(source.cls, name, where);
                    return;
                }
                key = pattern;
            }
        } else if (const size_t bracket = arg.find('['); bracket != std::string::npos && IsIdentifier(arg.substr(0, bracket))) {
            const std::vector<std::string> names = ArrayLiterals({&source.text, &source.header}, arg.substr(0, bracket));
            if (!names.empty()) {
                for (const std::string& name : names)
                    Add(source.cls, name, where);
                return;
            }
        }
        // Anything still unresolved needs a rule keyed by the pattern or by the argument text.
        const Rule* rule = FindRule(source, key);
        if (!rule) {
            faults.push_back(where + ": the lookup of " + arg + " computes its name: give it a rule");
            return;
        }
        Apply(source, *rule, key, where);
    }

    void Apply(const Source& source, const Rule& rule, const std::string& key, const std::string& where)
    {
        std::vector<std::string> names;
        switch (rule.kind) {
        case Rule::VALUES:
            names = Expand(key, rule.values);
            if (names.empty())
                faults.push_back(where + ": the rule's numbers do not fit the pattern \"" + key + "\"");
            break;
        case Rule::ARRAY:
            names = ArrayLiterals({&source.text, &source.header}, rule.symbol);
            break;
        case Rule::LETTERS:
            names = Letters({&source.text, &source.header}, rule.symbol);
            break;
        // Each literal argument at the given 0-based index is filed under the calling source's
        // class and its own line. This case returns early, so via does not apply to it.
        case Rule::WRAPPERS:
            for (const auto& [fn, index] : rule.wrappers)
                for (const Source& caller : sources)
                    for (const Call& call : FindCalls(caller.text, fn))
                        if (index < int(call.args.size()) && IsLiteral(call.args[size_t(index)])) {
                            const std::string& lit = call.args[size_t(index)];
                            Add(caller.cls, lit.substr(1, lit.size() - 2),
                                caller.file + ":" + std::to_string(LineOf(caller.text, call.at)));
                        }
            return;
        // The rule only marks the lookup as accounted for; it adds no names.
        case Rule::ALLOWED:
            return;
        }
        if ((rule.kind == Rule::ARRAY || rule.kind == Rule::LETTERS) && names.empty())
            faults.push_back(where + ": the rule names " + rule.symbol + ", which has no literals here");
        // With via set, every source that calls that function adds its class, including the source
        // defining it. Sources with no class are dropped later by Add.
        std::set<std::string> classes{source.cls};
        if (!rule.via.empty())
            for (const Source& caller : sources)
                if (!FindCalls(caller.text, rule.via).empty())
                    classes.insert(caller.cls);
        for (const std::string& cls : classes)
            for (const std::string& name : names)
                Add(cls, name, where);
    }

    const std::vector<Rule>& rules;
    std::vector<bool> used;
    std::vector<Source> sources;
};

// One dialog file: its root classname and the names of the root's direct children.
struct Dialog {
    std::string file;
    std::string rootClass;
    std::set<std::string> children;
};

// The dialog files with a class root: their class and the names of the root's direct children.
std::vector<Dialog> ReadDialogs(const fs::path& folder)
{
    std::vector<Dialog> out;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".xml")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        CKEMXMLLoader xml;
        // A file that fails to load is skipped without a fault.
        if (!xml.Load(file.string().c_str()))
            continue;
        pug::xml_node root;
        // The root is the first "class" node under the document root. A file whose root has no
        // classname is not checked.
        if (!xml.GetChildNode(xml.GetRootNode(), "class", root) || !xml.HasAttribute(root, "classname"))
            continue;
        Dialog dialog;
        dialog.file = file.filename().string();
        dialog.rootClass = xml.GetAttributeString(root, "classname", "");
        pug::xml_node child;
        // Only children that carry both classname and name are kept. Grandchildren are never
        // visited.
        for (int more = xml.GetChildNode(root, "class", child); more; more = xml.GetNextChildNode(root, "class", child))
            if (xml.HasAttribute(child, "classname") && xml.HasAttribute(child, "name"))
                dialog.children.insert(xml.GetAttributeString(child, "name", ""));
        out.push_back(std::move(dialog));
    }
    return out;
}

} // namespace

std::vector<std::string> Check(const fs::path& screens, const fs::path& dialogs, const std::vector<Rule>& rules,
                               const std::vector<Allowance>& allowances)
{
    Scanner scanner(screens, rules);
    // Starts from the Scanner's own faults: lookups without a rule and rules that matched nothing.
    std::vector<std::string> faults = scanner.faults;
    // The lowercased keys let the dialog's classname match in any case.
    std::map<std::string, std::string> classByLowerName;
    for (const auto& [cls, base] : scanner.bases)
        classByLowerName[Lower(cls)] = cls;

    std::vector<bool> allowed(allowances.size(), false);
    for (const Dialog& dialog : ReadDialogs(dialogs)) {
        const auto known = classByLowerName.find(Lower(dialog.rootClass));
        // A dialog whose root class is not one of the screens' classes is skipped.
        if (known == classByLowerName.end())
            continue;
        // Each missing name is reported once per dialog, at the first site met (the root class's
        // own lookups before its bases'). Names the file holds never enter this set.
        std::set<std::string> reported;
        // Walks up through the bases until reaching a class with no recorded base. Example:
        // FPopupTwo goes to FPopup, then CKEMUIDialog, which has no entry, so the walk stops
        // there.
        for (std::string cls = known->second; !cls.empty();) {
            for (const Lookup& lookup : scanner.byClass[cls]) {
                if (dialog.children.count(lookup.name) || !reported.insert(lookup.name).second)
                    continue;
                bool excused = false;
                // An allowance matches the owning class, which may be a base of the root class,
                // not the root itself. An empty file matches every dialog. Every matching
                // allowance is marked as used.
                for (size_t a = 0; a < allowances.size(); ++a) {
                    const Allowance& allowance = allowances[a];
                    if (allowance.cls == lookup.owner && allowance.name == lookup.name &&
                        (allowance.file.empty() || allowance.file == dialog.file)) {
                        allowed[a] = true;
                        excused = true;
                    }
                }
                if (!excused)
                    faults.push_back(dialog.file + ": " + lookup.owner + " looks up \"" + lookup.name + "\" (" +
                                     lookup.where + "), which the file does not hold");
            }
            const auto base = scanner.bases.find(cls);
            cls = base == scanner.bases.end() ? "" : base->second;
        }
    }
    // An allowance that excused nothing is reported, so one left stale by an edit shows up.
    for (size_t a = 0; a < allowances.size(); ++a)
        if (!allowed[a])
            faults.push_back("allowance for " + allowances[a].cls + " \"" + allowances[a].name + "\"" +
                             (allowances[a].file.empty() ? "" : " in " + allowances[a].file) +
                             " is not needed: no file lacks it");
    // Sorting makes the result independent of folder order, so tests can compare exact lists.
    std::sort(faults.begin(), faults.end());
    return faults;
}

} // namespace lookups
