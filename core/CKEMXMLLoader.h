// The engine's reading interface over the pug XML kit: load (or adopt) a
// parsed document, find child elements by name ignoring case, and read typed
// attributes with defaults. Nothing throws or logs: a file that does not load
// is Load's 0, a missing node is the null node and 0, a missing attribute
// gives the default. The interface loader and the game's XML readers build
// on it.
#pragma once

#include "core/CKEMExport.h"
#include "platform/pugxml/PugXml.h"

#include <cstdint>

class CKEM_API CKEMXMLLoader {
public:
    CKEMXMLLoader();
    // A copy shares the document and never owns it, so that only the loader
    // that parsed it releases it. Callers copy loaders only to pass them on.
    CKEMXMLLoader(const CKEMXMLLoader& other);
    CKEMXMLLoader& operator=(const CKEMXMLLoader& other);
    virtual ~CKEMXMLLoader();

    // 1 when the file parsed (the root is then its document node), else 0
    // with the null root. A document loaded before is released.
    int Load(const char* path);
    // Adopts a document parsed elsewhere; owns != 0 hands over its release.
    void SetParser(pug::xml_parser* parser, int32_t owns);
    void Destroy();

    pug::xml_node GetRootNode();
    // The first child of node named name, ignoring case.
    int GetChildNode(pug::xml_node node, const char* name, pug::xml_node& out);
    // The next child of node after inout named name, ignoring case; 0 and the
    // null node at the end, or when inout is not a child of node.
    int GetNextChildNode(pug::xml_node node, const char* name, pug::xml_node& inout);

    int HasAttribute(pug::xml_node node, const char* name); // exact name
    // Valid while the document lives.
    const char* GetAttributeString(pug::xml_node node, const char* name, const char* def);
    // The number at the start of the value ("12ab" is 12, "" is 0).
    int32_t GetAttributeInt(pug::xml_node node, const char* name, int32_t def);
    float GetAttributeFloat(pug::xml_node node, const char* name, float def);
    // "true"/"1" and "false"/"0" in any case; anything else gives def.
    int32_t GetAttributeBool(pug::xml_node node, const char* name, int32_t def);

    pug::xml_parser* parser;
    pug::xml_node root;
    int32_t ownsParser;

private:
    void ReleaseParser();
};
