// Levels as Tiled maps, and compiled levels read back. A level in Tiled is an orthogonal map of
// 16 x 16 tiles, 12 rows high, with one tile layer over the tileset glump4.tsx (the tile sheet
// "blocks", 20 columns): a cell holds gid = code + 1, 0 is an empty cell. The map's properties
// carry the level's name, ground set and whether it is the title level.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mapc.h"
#include "xml.h"

// TILESET_TILES bounds both the gids that placeGids accepts and the codes that writeTmx exports.
// The grid allows codes up to MAX_CODE, so a code of 240 or more can be compiled but not written
// to a Tiled map.
enum { TILE_SIZE = 16, TILESET_TILES = 240 };

// Only the file name part of a tileset source is compared with this, so any directory in front of
// it passes. The export writes it with firstgid 1.
static const char *const TILESET_FILE = "glump4.tsx";
// Tiled keeps flips and rotations in the top bits of a gid; the game draws tiles only upright.
static const unsigned long FLIP_BITS = 0xF0000000ul;

// One cell of the layer as written, in Tiled's order (row by row from the top left).
struct Gid {
    // The raw value, flip bits included; placeGids refuses those bits.
    unsigned long gid;
    // For CSV this is the line the value stands on; for base64 it is the line where the data text
    // starts, because single values have no line there.
    int line;
};

// Always returns false, so a caller can write "return refuse(...)". The format takes at most two
// string arguments, and unused ones default to "".
static bool refuse(const Level &lv, const XmlElement &e, const char *fmt, const char *a = "",
                   const char *b = "") {
    reportLine(lv.path, e.line, fmt, a, b);
    return false;
}

// A whole unsigned decimal number no larger than max.
static bool parseNumber(const std::string &text, unsigned long max, unsigned long &value) {
    // Digits only, so a sign, a space or empty text is refused: "42" gives 42, while "-1" and "
    // 42" fail. The ten-digit cap bounds the text before strtoul reads it.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::strtoul(text.c_str(), nullptr, 10);
    return value <= max;
}

// Accepts any value up to 0xFFFFFFFF; each caller checks the range it needs.
static bool numberAttribute(const Level &lv, const XmlElement &e, const char *name, unsigned long &value) {
    const std::string *text = findAttribute(e, name);
    if (!text) return refuse(lv, e, "<%s> needs the attribute %s", e.name.c_str(), name);
    if (!parseNumber(*text, 0xFFFFFFFFul, value))
        return refuse(lv, e, "the attribute %s='%s' is not a whole number", name, text->c_str());
    return true;
}

// Orthogonal, 16 x 16 tiles, 12 rows, a fixed width the level file can hold.
static bool checkMapShape(Level &lv, const XmlElement &map, int &width) {
    // A missing orientation is reported as "without orientation" in the same message.
    const std::string *orientation = findAttribute(map, "orientation");
    if (!orientation || *orientation != "orthogonal")
        return refuse(lv, map, "the map is '%s'; a level is an orthogonal map",
                      orientation ? orientation->c_str() : "without orientation");
    const std::string *infinite = findAttribute(map, "infinite");
    // A map without the infinite attribute counts as finite.
    if (infinite && *infinite != "0")
        return refuse(lv, map, "an infinite map; a level has a fixed size (turn 'Infinite' off)");
    unsigned long w, h, tw, th;
    if (!numberAttribute(lv, map, "width", w) || !numberAttribute(lv, map, "height", h) ||
        !numberAttribute(lv, map, "tilewidth", tw) || !numberAttribute(lv, map, "tileheight", th))
        return false;
    if (tw != TILE_SIZE || th != TILE_SIZE) {
        reportLine(lv.path, map.line, "tiles of %lu x %lu pixels; the game's are 16 x 16", tw, th);
        return false;
    }
    if (h != ROWS) {
        reportLine(lv.path, map.line, "the map is %lu rows high; a level is 12", h);
        return false;
    }
    // 1 to MAX_COLUMNS matches the two width bytes of the level file, which hold the column count
    // minus one.
    if (w < 1 || w > MAX_COLUMNS) {
        reportLine(lv.path, map.line, "the map is %lu columns wide; a level is 1 to %d", w, MAX_COLUMNS);
        return false;
    }
    // w is at most 65536 here, so it fits in an int.
    width = static_cast<int>(w);
    return true;
}

// The three setters share one signature so that MAP_PROPERTIES can dispatch to them by name;
// setName does not use the element.
static bool setName(Level &lv, const XmlElement &, const std::string &value) {
    lv.name = value;
    return true;
}

// An unknown name leaves groundSet at -1 and fails the read.
static bool setGroundSet(Level &lv, const XmlElement &p, const std::string &value) {
    lv.groundSet = findGroundSet(value);
    if (lv.groundSet >= 0) return true;
    return refuse(lv, p, "unknown ground set '%s' (meadow castle ice forest desert factory)", value.c_str());
}

// Tiled writes a bool property as "true" or "false", not the "yes"/"no" of the text source.
static bool setTitle(Level &lv, const XmlElement &p, const std::string &value) {
    if (value != "true" && value != "false")
        return refuse(lv, p, "the property title is '%s', not true or false", value.c_str());
    lv.title = value == "true";
    return true;
}

// A property is matched by name, and then its type attribute must equal type. A property with no
// type attribute counts as "string".
static const struct {
    const char *name, *type;
    bool (*apply)(Level &, const XmlElement &, const std::string &);
} MAP_PROPERTIES[] = {{"name", "string", setName}, {"set", "string", setGroundSet}, {"title", "bool", setTitle}};

static bool readProperty(Level &lv, const XmlElement &p) {
    const std::string *name = findAttribute(p, "name"), *type = findAttribute(p, "type");
    const std::string *value = findAttribute(p, "value");
    // The value comes from the value attribute if there is one, otherwise from the element's text.
    if (p.name != "property" || !name || !p.children.empty())
        return refuse(lv, p, "<%s> is not a map property as Tiled writes it", p.name.c_str());
    for (const auto &known : MAP_PROPERTIES) {
        if (*name != known.name) continue;
        if ((type ? *type : std::string("string")) != known.type)
            return refuse(lv, p, "the property %s must be of the type %s", known.name, known.type);
        // A property given twice is applied twice, and the later one wins.
        return known.apply(lv, p, value ? *value : p.text);
    }
    return refuse(lv, p, "unknown map property '%s' (name, set, title)", name->c_str());
}

// An external tileset whose file is glump4.tsx; returns its first gid through firstGid.
static bool readTileset(const Level &lv, const XmlElement &tileset, unsigned long &firstGid) {
    // A tileset without a source, or with children of its own, is embedded in the map and refused.
    const std::string *source = findAttribute(tileset, "source");
    if (!source || !tileset.children.empty())
        return refuse(lv, tileset, "an embedded tileset; a level uses the tileset file %s", TILESET_FILE);
    // Both separators are cut off, so "tiles/glump4.tsx" and "..\glump4.tsx" both pass.
    size_t slash = source->find_last_of("/\\");
    std::string file = slash == std::string::npos ? *source : source->substr(slash + 1);
    if (file != TILESET_FILE)
        return refuse(lv, tileset, "the tileset is '%s'; a level uses %s", source->c_str(), TILESET_FILE);
    if (!numberAttribute(lv, tileset, "firstgid", firstGid)) return false;
    // With firstgid 0 the empty gid 0 would be a tile. Any larger value is allowed, and placeGids
    // subtracts it.
    if (firstGid < 1) return refuse(lv, tileset, "firstgid 0; Tiled counts gids from 1");
    return true;
}

// "1,0,0,\n0,42,..." with the line of every value.
static bool readCsv(const Level &lv, const XmlElement &data, std::vector<Gid> &cells) {
    // Values are separated by commas, and any whitespace around them is skipped, with each newline
    // counted into line. Example: "1,0,\n42" gives 1 and 0 on textLine and 42 on textLine + 1. An
    // empty token fails parseNumber, so a trailing comma, ",," and data text of only whitespace
    // are all refused.
    const std::string &text = data.text;
    int line = data.textLine;
    size_t i = 0;
    for (;;) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            if (text[i++] == '\n') line++;
        // A token also ends at whitespace, so "1 2" reads 1 and then fails on the missing comma.
        size_t end = text.find_first_of(", \t\r\n", i);
        if (end == std::string::npos) end = text.size();
        Gid cell{0, line};
        if (!parseNumber(text.substr(i, end - i), 0xFFFFFFFFul, cell.gid)) {
            reportLine(lv.path, line, "'%s' in the CSV layer data is not a gid",
                       text.substr(i, end - i).c_str());
            return false;
        }
        cells.push_back(cell);
        i = end;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            if (text[i++] == '\n') line++;
        // Success comes only after a value that has nothing but whitespace after it.
        if (i >= text.size()) return true;
        if (text[i] != ',') {
            reportLine(lv.path, line, "expected ',' between the gids of the CSV layer data");
            return false;
        }
        i++;
    }
}

static int base64Value(char c) {
    static const char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The NUL check is needed because strchr would find the alphabet's terminator for '\0'.
    // Otherwise the result is the index in the standard alphabet, from 'A' = 0 to '/' = 63.
    const char *p = c ? std::strchr(DIGITS, c) : nullptr;
    return p ? static_cast<int>(p - DIGITS) : -1;
}

// Each character adds 6 bits, and every fourth character flushes 24 bits as three bytes.
// Whitespace is skipped anywhere. '=' is counted as padding, and any digit after an '=' fails.
static bool decodeBase64(const std::string &text, std::vector<unsigned char> &bytes) {
    unsigned long bits = 0;
    int count = 0, padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            padding++;
            continue;
        }
        int v = base64Value(c);
        if (v < 0 || padding) return false;
        bits = (bits << 6) | static_cast<unsigned long>(v);
        if (++count % 4 == 0) {
            bytes.push_back(static_cast<unsigned char>(bits >> 16));
            bytes.push_back(static_cast<unsigned char>(bits >> 8));
            bytes.push_back(static_cast<unsigned char>(bits));
            bits = 0;
        }
    }
    // Leftover characters: 2 make 12 bits, one byte (shift 4), and need "=="; 3 make 18 bits, two
    // bytes (shift 10, then 2), and need one "="; 1 cannot make a byte. With none left over there
    // must be no padding. Example: "QQ==" gives bits 16·64+16 = 1040, and 1040 >> 4 = 65.
    int rest = count % 4;
    if (rest == 1 || (rest ? 4 - rest : 0) != padding) return false;
    if (rest >= 2) bytes.push_back(static_cast<unsigned char>(bits >> (rest == 2 ? 4 : 10)));
    if (rest == 3) bytes.push_back(static_cast<unsigned char>(bits >> 2));
    return true;
}

// A zlib (windowBits 15) or gzip (31) stream that must inflate to exactly `size` bytes.
static bool inflateExactly(const std::vector<unsigned char> &in, int windowBits, size_t size,
                           std::vector<unsigned char> &out) {
    // A stream longer than size spills into the spare byte, which makes total_out differ from
    // size. out is cut back to size whether or not the inflate succeeds.
    out.assign(size + 1, 0);  // one spare byte tells a longer stream
    z_stream z{};
    // windowBits 15 expects a zlib header, and 31 (15 + 16) a gzip header.
    if (inflateInit2(&z, windowBits) != Z_OK) return false;
    z.next_in = const_cast<unsigned char *>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // One call with Z_FINISH and the whole input. It succeeds only with Z_STREAM_END, exactly size
    // bytes out and no input left, so bytes after the stream are refused.
    int result = inflate(&z, Z_FINISH);
    bool ok = result == Z_STREAM_END && z.total_out == size && z.avail_in == 0;
    inflateEnd(&z);
    out.resize(size);
    return ok;
}

static const struct {
    const char *name;  // the data element's compression attribute; "" when it has none
    // The "" entry also matches a compression attribute that is present but empty.
    int windowBits;    // 0: stored as it is
} COMPRESSIONS[] = {{"", 0}, {"zlib", 15}, {"gzip", 31}};

static bool readBase64(const Level &lv, const XmlElement &data, size_t count, std::vector<Gid> &cells) {
    const std::string *compression = findAttribute(data, "compression");
    std::string method = compression ? *compression : "";
    std::vector<unsigned char> packed, bytes;
    // The text is decoded before the compression is looked at, so a base64 fault is reported
    // first.
    if (!decodeBase64(data.text, packed)) return refuse(lv, data, "the layer data is not base64");
    bool known = false;
    for (const auto &c : COMPRESSIONS) {
        if (method != c.name) continue;
        known = true;
        if (c.windowBits == 0) {
            bytes = packed;
        } else if (!inflateExactly(packed, c.windowBits, count * 4, bytes)) {
            return refuse(lv, data, "the %s layer data does not unpack to the map's %s gids", c.name,
                          std::to_string(count).c_str());
        }
    }
    if (!known)
        return refuse(lv, data, "the compression '%s' is not read (zlib, gzip or none)", method.c_str());
    // Stored data gets its size check only here; inflated data has already been checked by
    // inflateExactly.
    if (bytes.size() != count * 4)
        return refuse(lv, data, "the layer data holds %s bytes; the map's gids take %s",
                      std::to_string(bytes.size()).c_str(), std::to_string(count * 4).c_str());
    for (size_t i = 0; i < count; i++) {
        const unsigned char *b = &bytes[i * 4];
        // Little-endian: the bytes 2A 00 00 00 give gid 42. The top byte is widened to unsigned
        // long before the shift by 24.
        cells.push_back({b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned long>(b[3]) << 24),
                         data.textLine});
    }
    return true;
}

// The single <data> of the layer: CSV, or base64 with or without compression.
static bool readLayerData(const Level &lv, const XmlElement &layer, int width, std::vector<Gid> &cells) {
    unsigned long w, h;
    if (!numberAttribute(lv, layer, "width", w) || !numberAttribute(lv, layer, "height", h)) return false;
    // The layer must be exactly as large as the map that checkMapShape accepted.
    if (w != static_cast<unsigned long>(width) || h != ROWS)
        return refuse(lv, layer, "the layer is %s; the map is %s", (std::to_string(w) + " x " + std::to_string(h)).c_str(),
                      (std::to_string(width) + " x 12").c_str());
    if (layer.children.size() != 1 || layer.children[0].name != "data")
        return refuse(lv, layer, "a level's layer holds its <data> and nothing else");
    const XmlElement &data = layer.children[0];
    const std::string *encoding = findAttribute(data, "encoding");
    // A <data> with <tile> children, or with no encoding, is Tiled's XML tile format.
    if (!data.children.empty() || !encoding)
        return refuse(lv, data, "tiles written as XML elements; save the layer as CSV or Base64");
    // At most 65536 × 12 = 786432 cells.
    size_t count = static_cast<size_t>(width) * ROWS;
    if (*encoding == "base64") return readBase64(lv, data, count, cells);
    if (*encoding != "csv") return refuse(lv, data, "the encoding '%s' is not read (csv, base64)", encoding->c_str());
    if (findAttribute(data, "compression")) return refuse(lv, data, "a compressed CSV layer");
    if (!readCsv(lv, data, cells)) return false;
    // Unlike base64, CSV is counted only after every value has been read.
    if (cells.size() != count)
        return refuse(lv, data, "the layer data holds %s gids; the map has %s cells",
                      std::to_string(cells.size()).c_str(), std::to_string(count).c_str());
    return true;
}

// Each gid becomes the code of its cell, after the checks every level gets.
static bool placeGids(Level &lv, const std::vector<Gid> &cells, unsigned long firstGid) {
    // Tiled lists cells row by row, while grid and cellLine go column by column: with width 3, i =
    // 4 is column 1, row 1, and grid index 13. cellLine is filled for every cell first, so a fault
    // that placeCode reports names the cell's own line.
    int width = columnsOf(lv);
    lv.cellLine.assign(cells.size(), 0);
    for (size_t i = 0; i < cells.size(); i++)
        lv.cellLine[(i % width) * ROWS + i / width] = cells[i].line;
    for (size_t i = 0; i < cells.size(); i++) {
        int col = static_cast<int>(i % width), row = static_cast<int>(i / width);
        unsigned long gid = cells[i].gid;
        // Checked before the empty test, so a gid that holds only flip bits is refused too.
        if (gid & FLIP_BITS) {
            reportCell(lv, col, row, "a flipped or rotated tile; the game draws every tile upright");
            return false;
        }
        // Gid 0 leaves the 0 that readTmx put in the grid.
        if (gid == 0) continue;
        // With firstgid 1, gids 1..240 become codes 0..239.
        if (gid < firstGid || gid - firstGid >= TILESET_TILES) {
            reportCell(lv, col, row, "gid %lu lies outside the tileset (gids %lu..%lu)", gid, firstGid,
                       firstGid + TILESET_TILES - 1);
            return false;
        }
        // placeCode applies the shared checks (code 24 outside the title level) and stores a
        // closed door piece as open.
        if (!placeCode(lv, col, row, static_cast<int>(gid - firstGid))) return false;
    }
    return true;
}

// Tiled writes these for its own use; they say nothing about the level.
static const char *const EDITOR_ELEMENTS[] = {"editorsettings"};

static bool isEditorElement(const std::string &name) {
    for (const char *e : EDITOR_ELEMENTS)
        if (name == e) return true;
    return false;
}

bool readTmx(Level &lv) {
    XmlElement map;
    if (!readXml(lv.path, map)) return false;
    int width = 0;
    if (map.name != "map") return refuse(lv, map, "<%s> is not a Tiled map", map.name.c_str());
    if (!checkMapShape(lv, map, width)) return false;
    std::vector<const XmlElement *> tilesets, layers;
    // All children are scanned before anything is counted, so properties may stand anywhere in the
    // map. Any element other than properties, tileset, layer or an editor element, such as an
    // object group, ends the read.
    for (const XmlElement &child : map.children) {
        if (child.name == "properties") {
            for (const XmlElement &p : child.children)
                if (!readProperty(lv, p)) return false;
        } else if (child.name == "tileset") {
            tilesets.push_back(&child);
        } else if (child.name == "layer") {
            layers.push_back(&child);
        } else if (!isEditorElement(child.name)) {
            return refuse(lv, child, "<%s> is not part of a level, which is one tile layer", child.name.c_str());
        }
    }
    if (tilesets.size() != 1)
        return refuse(lv, map, "the map uses %s tilesets; a level uses %s alone",
                      std::to_string(tilesets.size()).c_str(), TILESET_FILE);
    if (layers.size() != 1)
        return refuse(lv, map, "the map has %s tile layers; a level has exactly one",
                      std::to_string(layers.size()).c_str());
    unsigned long firstGid = 0;
    std::vector<Gid> cells;
    // The tileset comes first because placeGids needs its firstgid.
    if (!readTileset(lv, *tilesets[0], firstGid) || !readLayerData(lv, *layers[0], width, cells)) return false;
    // columnLine only carries the column count here for columnsOf and the checks; faults are
    // located through cellLine. The zeroed grid keeps empty cells 0.
    lv.columnLine.assign(width, 0);
    lv.grid.assign(cells.size(), 0);
    return placeGids(lv, cells, firstGid);
}

// 2 + 65536 × 12 = 786434 bytes.
static const size_t LARGEST_LEVEL_FILE = 2 + static_cast<size_t>(MAX_COLUMNS) * ROWS;

// Stops past the largest level file, which is enough to tell that a file is too long.
static bool readFile(const char *path, std::vector<unsigned char> &bytes) {
    FILE *f = std::fopen(path, "rb");
    if (!f) return false;
    // Reads 64 KiB at a time and stops once it holds more than largest bytes. An oversized file is
    // therefore read only to under largest + 64 KiB, which is enough for readCompiled to refuse
    // it.
    const size_t largest = LARGEST_LEVEL_FILE;
    unsigned char buf[65536];
    size_t n;
    while (bytes.size() <= largest && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

// A level file as the game reads it. It keeps no name and no ground set; it is the title level
// when it holds no start, which only the title level may leave out.
bool readCompiled(Level &lv) {
    std::vector<unsigned char> bytes;
    if (!readFile(lv.path, bytes)) {
        reportLine(lv.path, 0, "cannot read the level file");
        return false;
    }
    if (bytes.size() > LARGEST_LEVEL_FILE) {
        reportLine(lv.path, 0, "over %zu bytes, the largest level file", LARGEST_LEVEL_FILE);
        return false;
    }
    // The width bytes are little-endian and hold columns minus one: 63 00 means 100 columns, which
    // need 2 + 1200 bytes, and FF FF means 65536.
    size_t columns = bytes.size() < 2 ? 0 : bytes[0] + bytes[1] * 256u + 1;
    if (bytes.size() < 2 || bytes.size() != 2 + columns * ROWS) {
        reportLine(lv.path, 0, "%zu bytes; a level file is 2 bytes of width and 12 codes a column",
                   bytes.size());
        return false;
    }
    std::string base = lv.path;
    // Takes the base name without its extension: "levels/L3.bin" gives "L3". With no '/', npos + 1
    // is 0 and the whole path is kept; with no '.', substr keeps the whole base.
    base = base.substr(base.find_last_of('/') + 1);
    lv.name = base.substr(0, base.rfind('.'));
    // The level is the title level unless some code byte is a start code.
    lv.title = 1;
    for (size_t i = 2; i < bytes.size(); i++)
        if (isStartCode(bytes[i])) lv.title = 0;
    // The line tables are all zeros, so a cell fault is reported as "FILE: cell (c, r): ..." with
    // no line.
    lv.columnLine.assign(columns, 0);
    lv.cellLine.assign(columns * ROWS, 0);
    lv.grid.assign(columns * ROWS, 0);
    // The file and grid share column-by-column order, so byte 2 + i goes to grid index i.
    // placeCode refuses bytes above MAX_CODE and a 24 in a level that has a start, and it opens
    // closed door pieces.
    for (size_t i = 0; i < columns * ROWS; i++)
        if (!placeCode(lv, static_cast<int>(i / ROWS), static_cast<int>(i % ROWS), bytes[2 + i])) return false;
    return true;
}

// The four escapes are enough for text inside a double-quoted attribute; an apostrophe is left as
// it is.
static std::string escapeXml(const std::string &text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The map as Tiled writes it, CSV rows top to bottom, so that a saved map differs from an
// exported one only where the designer changed it.
static std::string tmxText(const Level &lv) {
    int width = columnsOf(lv);
    std::string w = std::to_string(width), text;
    text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" + w +
            "\" height=\"12\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"2\" "
            "nextobjectid=\"1\">\n";
    text += " <properties>\n";
    // The name is always written, even when empty. The set is written only when it is known, and
    // title only when true, since a missing title reads back as false.
    text += "  <property name=\"name\" value=\"" + escapeXml(lv.name) + "\"/>\n";
    if (lv.groundSet >= 0)
        text += "  <property name=\"set\" value=\"" + std::string(groundSetName(lv.groundSet)) + "\"/>\n";
    if (lv.title) text += "  <property name=\"title\" type=\"bool\" value=\"true\"/>\n";
    text += " </properties>\n";
    // firstgid 1 makes gid = code + 1, which readTileset and placeGids turn back into the same
    // code.
    text += " <tileset firstgid=\"1\" source=\"" + std::string(TILESET_FILE) + "\"/>\n";
    text += " <layer id=\"1\" name=\"level\" width=\"" + w + "\" height=\"12\">\n";
    text += "  <data encoding=\"csv\">\n";
    for (int r = 0; r < ROWS; r++) {
        for (int c = 0; c < width; c++) {
            int code = lv.grid[c * ROWS + r];
            // Code 0 is written as the empty gid 0 rather than 1; both read back as 0. Every value
            // but the very last of the layer is followed by a comma, and each row gets its own
            // line.
            text += std::to_string(code ? code + 1 : 0);
            if (c + 1 < width || r + 1 < ROWS) text += ',';
        }
        text += '\n';
    }
    text += "</data>\n </layer>\n</map>\n";
    return text;
}

bool writeTmx(const Level &lv, const char *outPath) {
    for (size_t i = 0; i < lv.grid.size(); i++) {
        // Every code is checked before anything is written, so a refused level never creates OUT.
        if (lv.grid[i] < TILESET_TILES) continue;
        reportCell(lv, static_cast<int>(i / ROWS), static_cast<int>(i % ROWS),
                   "code %d has no picture in the tileset, so a Tiled map cannot hold it", lv.grid[i]);
        return false;
    }
    std::string text = tmxText(lv);
    FILE *f = std::fopen(outPath, "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f && std::fclose(f) != 0) ok = false;
    // A failed or short write removes the partly written file.
    if (!ok) {
        reportLine(outPath, 0, "cannot write the Tiled map");
        std::remove(outPath);
    }
    return ok;
}
