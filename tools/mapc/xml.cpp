// The XML reader of the level compiler. It reads the whole document into a tree of elements and
// stops at the first thing it does not understand, naming the file and the line.
#include "xml.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "mapc.h"

// Tiled nests a map five elements deep; anything far deeper is not a map. A level of 65,536 x 12
// cells takes under 9 MiB even as CSV of ten-digit gids, and its map a dozen elements, so
// anything far larger is refused before it can eat the machine's memory.
enum { MAX_DEPTH = 32, MAX_DOCUMENT = 16 << 20, MAX_ELEMENTS = 1024 };

static const char *xmlPath;
static std::string doc;
static size_t pos;
static int line;
static int elements;

static bool fault(const char *what, const char *detail = "") {
    reportLine(xmlPath, line, "%s%s", what, detail);
    return false;
}

static bool atText(const char *s) { return doc.compare(pos, std::strlen(s), s) == 0; }

static void advance(size_t n) {
    for (size_t end = pos + n; pos < end && pos < doc.size(); pos++)
        if (doc[pos] == '\n') line++;
}

static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

static void skipSpace() {
    while (pos < doc.size() && isSpace(doc[pos])) advance(1);
}

static bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

static bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

static bool readName(std::string &name) {
    if (pos >= doc.size() || !isNameStart(doc[pos])) return fault("expected a name");
    size_t start = pos;
    while (pos < doc.size() && isNameChar(doc[pos])) pos++;
    name = doc.substr(start, pos - start);
    return true;
}

// Appends the character numbered code as UTF-8.
static void appendUtf8(std::string &out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

static const struct {
    const char *name;
    char ch;
} ENTITIES[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};

// At '&': appends the character it stands for.
static bool readEntity(std::string &out) {
    size_t end = doc.find(';', pos);
    if (end == std::string::npos || end - pos > 10) return fault("an '&' that starts no entity");
    std::string name = doc.substr(pos + 1, end - pos - 1);
    advance(end + 1 - pos);
    for (const auto &e : ENTITIES) {
        if (name == e.name) {
            out += e.ch;
            return true;
        }
    }
    bool hex = name.size() > 2 && name[0] == '#' && name[1] == 'x';
    size_t digits = hex ? 2 : 1;
    if (name.size() > digits && name[0] == '#' &&
        name.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789", digits) == std::string::npos) {
        unsigned long code = std::strtoul(name.c_str() + digits, nullptr, hex ? 16 : 10);
        if (code > 0 && code <= 0x10FFFF) {
            appendUtf8(out, code);
            return true;
        }
    }
    return fault("unknown entity &", (name + ";").c_str());
}

// Character data up to the next '<' (or, in an attribute, up to the closing quote).
static bool readData(std::string &out, char stop) {
    while (pos < doc.size() && doc[pos] != stop && doc[pos] != '<') {
        if (doc[pos] == '&') {
            if (!readEntity(out)) return false;
        } else {
            out += doc[pos];
            advance(1);
        }
    }
    if (stop != '<' && (pos >= doc.size() || doc[pos] != stop))
        return fault("an attribute value holding '<' or without its closing quote");
    return true;
}

static bool skipComment() {
    size_t end = doc.find("-->", pos + 4);
    if (end == std::string::npos) return fault("a comment without its end '-->'");
    advance(end + 3 - pos);
    return true;
}

// seen: the names of the element's attributes so far, so a repeated one is found at once
static bool readAttribute(XmlElement &e, std::unordered_set<std::string> &seen) {
    std::string name, value;
    if (!readName(name)) return false;
    skipSpace();
    if (pos >= doc.size() || doc[pos] != '=') return fault("expected '=' after the attribute ", name.c_str());
    advance(1);
    skipSpace();
    if (pos >= doc.size() || (doc[pos] != '"' && doc[pos] != '\''))
        return fault("expected a quoted value for the attribute ", name.c_str());
    char quote = doc[pos];
    advance(1);
    if (!readData(value, quote)) return false;
    advance(1);
    if (!seen.insert(name).second) return fault("a second attribute ", name.c_str());
    e.attributes.emplace_back(name, value);
    return true;
}

static bool readElement(XmlElement &e, int depth);

// Everything between a start tag and its end tag.
static bool readContent(XmlElement &e, int depth) {
    for (;;) {
        if (pos >= doc.size()) return fault("the document ends inside <", (e.name + ">").c_str());
        if (doc[pos] != '<') {
            if (e.text.empty()) e.textLine = line;
            if (!readData(e.text, '<')) return false;
        } else if (atText("</")) {
            advance(2);
            std::string name;
            if (!readName(name)) return false;
            skipSpace();
            if (name != e.name || pos >= doc.size() || doc[pos] != '>')
                return fault("expected the end tag of <", (e.name + ">").c_str());
            advance(1);
            return true;
        } else if (atText("<!--")) {
            if (!skipComment()) return false;
        } else if (atText("<!") || atText("<?")) {
            return fault("CDATA, declarations and processing instructions are not understood here");
        } else {
            e.children.emplace_back();
            if (!readElement(e.children.back(), depth + 1)) return false;
        }
    }
}

// At '<' of a start tag: the whole element.
static bool readElement(XmlElement &e, int depth) {
    if (depth > MAX_DEPTH) return fault("elements nested too deep");
    if (++elements > MAX_ELEMENTS) return fault("more elements than a level's map ever has");
    e.line = line;
    advance(1);
    if (!readName(e.name)) return false;
    std::unordered_set<std::string> seen;
    for (;;) {
        size_t before = pos;
        skipSpace();
        if (pos >= doc.size()) return fault("the document ends inside a tag");
        if (atText("/>")) {
            advance(2);
            return true;
        }
        if (doc[pos] == '>') {
            advance(1);
            return readContent(e, depth);
        }
        if (pos == before) return fault("expected a space, '>' or '/>' in <", (e.name + ">").c_str());
        if (!readAttribute(e, seen)) return false;
    }
}

// The quoted value after name= in a declaration's text; false when it is not there whole.
static bool declaredValue(const std::string &text, const char *name, std::string &value) {
    size_t at = text.find(name);
    if (at == std::string::npos) return true;
    at += std::strlen(name);
    while (at < text.size() && isSpace(text[at])) at++;
    if (at >= text.size() || text[at] != '=') return false;
    at++;
    while (at < text.size() && isSpace(text[at])) at++;
    if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return false;
    size_t close = text.find(text[at], at + 1);
    if (close == std::string::npos) return false;
    value = text.substr(at + 1, close - at - 1);
    return true;
}

// "<?xml version="1.0" encoding="UTF-8"?>": UTF-8 is the only encoding read.
static bool readDeclaration() {
    size_t end = doc.find("?>");
    if (end == std::string::npos) return fault("an XML declaration without its end '?>'");
    std::string text = doc.substr(0, end), encoding = "UTF-8";
    if (!declaredValue(text, "encoding", encoding)) return fault("a damaged XML declaration");
    for (char &c : encoding) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (encoding != "UTF-8") return fault("only UTF-8 documents are read");
    advance(end + 2);
    return true;
}

// Comments and white space before and after the root element.
static bool skipMisc() {
    for (;;) {
        skipSpace();
        if (!atText("<!--")) return true;
        if (!skipComment()) return false;
    }
}

static bool readDocument(XmlElement &root) {
    if (atText("<?xml") && !readDeclaration()) return false;
    if (!skipMisc()) return false;
    if (pos >= doc.size() || doc[pos] != '<' || atText("<!") || atText("<?"))
        return fault("expected the root element");
    if (!readElement(root, 0) || !skipMisc()) return false;
    if (pos < doc.size()) return fault("something after the root element");
    return true;
}

bool readXml(const char *path, XmlElement &root) {
    xmlPath = path;
    line = 0;
    FILE *f = std::fopen(path, "rb");
    if (!f) return fault("cannot read the file");
    doc.clear();
    char buf[65536];
    size_t n;
    while (doc.size() <= MAX_DOCUMENT && (n = std::fread(buf, 1, sizeof buf, f)) > 0) doc.append(buf, n);
    std::fclose(f);
    pos = 0;
    line = 1;
    elements = 0;
    if (doc.size() > MAX_DOCUMENT) {
        advance(MAX_DOCUMENT);
        doc.clear();
        return fault("the file goes on past 16 MiB; a level's map is far smaller");
    }
    bool ok = readDocument(root);
    doc.clear();
    return ok;
}

const std::string *findAttribute(const XmlElement &e, const char *name) {
    for (const auto &a : e.attributes)
        if (a.first == name) return &a.second;
    return nullptr;
}
