// The XML loader: parse, then walk every element as the game's readers do.
#include "FuzzInput.h"

#include "core/CKEMXMLLoader.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWrite("input.xml", data, size);
    CKEMXMLLoader xml;
    if (!xml.Load(path.c_str()))
        return 0;
    // Iterative: a deeply nested document must not need a deep stack here.
    std::vector<pug::xml_node> pending{xml.GetRootNode()};
    while (!pending.empty()) {
        pug::xml_node node = pending.back();
        pending.pop_back();
        pug::xml_node child;
        for (xml.GetChildNode(node, "level", child); !child.empty(); xml.GetNextChildNode(node, "level", child))
            xml.GetAttributeInt(child, "id", 0);
        for (pug::xml_node c = node.first_child(); !c.empty(); c = c.next_sibling()) {
            pug::xml_node same = c;
            xml.GetNextChildNode(node, c.name(), same);
            xml.GetAttributeString(c, "name", "");
            xml.GetAttributeFloat(c, "x", 0.0f);
            xml.GetAttributeBool(c, "open", 0);
            pending.push_back(c);
        }
    }
    return 0;
}
