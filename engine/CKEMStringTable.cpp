/*
 * Reads the text file through the XML loader and walks its whole tree depth-first, adding each
 * "string" element's id and its text to one map, which GetString then answers from.
 */
#include "engine/CKEMStringTable.h"

#include <cstring>

namespace {

const char* const kMissing = "???";

} // namespace

CKEMStringTable::~CKEMStringTable()
{
    strings.clear();
}

void CKEMStringTable::Load(const char* file)
{
    CKEMXMLLoader xml;
    if (!file || !xml.Load(file))
        return;
    Walk(xml.GetRootNode());
}

const char* CKEMStringTable::GetString(const char* id) const
{
    if (!id)
        return kMissing;
    const auto found = strings.find(id);
    return found == strings.end() ? kMissing : found->second.c_str();
}

void CKEMStringTable::Walk(pug::xml_node node)
{
    // Elements are matched by exact name; every other node, including the document node, is only
    // descended into.
    if (node.type() == pug::node_element && strcmp(node.name(), "string") == 0) {
        // A "string" element's own children are never entries.
        if (!node.has_attribute("_locID") || node.children() == 0)
            return;
        for (pug::xml_node child = node.first_child(); !child.empty(); child = child.next_sibling())
            if (child.type() == pug::node_pcdata) {
                // Only the first character-data child is taken; a "string" element holding only
                // comments or elements adds nothing.
                Add(node.attribute("_locID").value(), child.value());
                return;
            }
        return;
    }
    for (pug::xml_node child = node.first_child(); !child.empty(); child = child.next_sibling())
        Walk(child);
}

void CKEMStringTable::Add(const char* id, const char* text)
{
    if (!id || !text)
        return;
    // emplace leaves an existing entry untouched, so the first text read for an id wins; the
    // warning is skipped when no log instance exists.
    if (!strings.emplace(id, text).second)
        if (CKEMLog* log = CKEMSingleton<CKEMLog>::GetSingletonPtr())
            log->PrintWarning("_locID %s is not unique!!!", id);
}
