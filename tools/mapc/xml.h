// A small, strict reader for the XML that Tiled writes: one root element with attributes, nested
// elements, character data, comments and the XML declaration. Anything else (a document type,
// CDATA, processing instructions, unknown entities) is refused, never guessed at.
#ifndef MAPC_XML_H
#define MAPC_XML_H

#include <string>
#include <utility>
#include <vector>

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // entities resolved
    std::vector<XmlElement> children;
    std::string text;  // the character data directly inside, entities resolved
    int line = 0;      // the line of the start tag
    int textLine = 0;  // the line where the character data starts
};

// Reads the whole file; on a fault reports "path:line: ..." and returns false.
bool readXml(const char *path, XmlElement &root);

// The attribute's value, or nullptr when the element has none of that name.
const std::string *findAttribute(const XmlElement &e, const char *name);

#endif
