// Parses BMFont text files and keeps the parsed fonts in a cache by path.
#include "engine/data/BitmapFont.h"

#include "engine/base/Log.h"
#include "engine/data/NumberParsing.h"
#include "engine/platform/AssetFiles.h"

#include <climits>
#include <map>
#include <optional>
#include <utility>

namespace engine {

namespace {

// One line of a .fnt file: its tag and its key=value pairs, quotes removed from values.
struct FntLine {
    // The tag and the pairs are views into the text being parsed, valid only as long as that text;
    // what the font keeps is copied into strings.
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;

    // The first match wins: with "id=3 id=5" the answer is 3. nullopt means the key is absent,
    // which differs from a key with an empty value.
    std::optional<std::string_view> find(std::string_view key) const
    {
        for (const auto& [k, v] : pairs)
            if (k == key) return v;
        return std::nullopt;
    }
};

// Splits a line into its tag and pairs; false (with the reason) for an unclosed quote. A word
// without '=' is ignored.
bool splitLine(std::string_view line, FntLine& out, std::string& why)
{
    // Shared by both lambdas and the loop below, and only ever moved forward.
    size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < line.size() && isBlank(line[pos])) ++pos;
    };
    auto word = [&] {
        const size_t start = pos;
        while (pos < line.size() && !isBlank(line[pos]) && line[pos] != '=') ++pos;
        return line.substr(start, pos - start);
    };
    skipBlanks();
    // A blank line gives an empty tag and no pairs, which the parser passes over.
    out.tag = word();
    // The caller reuses one FntLine for the whole file, so pairs of the previous line must go.
    out.pairs.clear();
    while (true) {
        skipBlanks();
        if (pos >= line.size()) return true;
        const std::string_view key = word();
        // A word followed by a blank or the line's end is dropped: in "char foo id=65" only id=65
        // is stored.
        if (pos >= line.size() || line[pos] != '=') {
            if (key.empty()) ++pos; // a stray '=' would otherwise stop us here
            continue;
        }
        ++pos; // '='
        std::string_view value;
        // Quotes let a value hold blanks. There is no escape: the next quote ends it.
        if (pos < line.size() && line[pos] == '"') {
            const size_t close = line.find('"', pos + 1);
            if (close == std::string_view::npos) {
                why = "unclosed quote in the value of " + std::string(key);
                return false;
            }
            // For face="My Font" taken as the whole line, the opening quote is at 5 and the
            // closing one at 13, so 7 characters from 6 on are the value, and reading resumes at
            // 14.
            value = line.substr(pos + 1, close - pos - 1);
            pos = close + 1;
        } else {
            // Only a blank ends a bare value, so it may contain '=': file=a=b.png gives "a=b.png".
            const size_t start = pos;
            while (pos < line.size() && !isBlank(line[pos])) ++pos;
            value = line.substr(start, pos - start);
        }
        out.pairs.emplace_back(key, value);
    }
}

// The cache: full file-system path -> parsed font.
std::map<std::string, std::shared_ptr<const BitmapFont>>& cache()
{
    // Built on the first call, so it does not depend on the order in which static objects are
    // initialised.
    static std::map<std::string, std::shared_ptr<const BitmapFont>> fonts;
    return fonts;
}

} // namespace

// Reads one font file line by line into a BitmapFont.
class BitmapFontParser final {
public:
    // Both references must outlive the parser, which fills them in place.
    BitmapFontParser(BitmapFont& f, std::string& e) : font(f), error(e) {}

    // One pass over the lines fills the font and collects the pages and char lines; the checks
    // that need the whole file come after it. The first fault ends parsing with `error` set and
    // the font half filled, so a caller must discard it.
    bool parse(std::string_view text)
    {
        // Left in place, the mark would become part of the first tag, and that line would be
        // ignored.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // a UTF-8 byte-order mark
        bool haveCommon = false;
        bool haveCharsLine = false;
        // -1 stands for "not declared", here and for the chars count, so that a declared 0 can be
        // told apart.
        int declaredPages = -1;
        int declaredChars = -1;
        std::map<int, BitmapFontPage> pageById;
        std::vector<std::pair<int, uint32_t>> charLines; // line number, char id: for the final checks
        FntLine fields;
        for (size_t start = 0; start < text.size(); ++lineNumber) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view line = text.substr(start, end - start);
            // For a last line without a newline this goes one past the end, which stops the loop.
            // A final newline adds no empty line.
            start = end + 1;
            std::string why;
            if (!splitLine(line, fields, why)) return failAt(lineNumber, why);
            const std::string_view tag = fields.tag;
            if (tag == "info") {
                font.face = std::string(fields.find("face").value_or(""));
                if (!number(fields, "size", font.fontSize)) return false;
            } else if (tag == "common") {
                haveCommon = true;
                if (!required(fields, "lineHeight", font.lineHeight) || !number(fields, "base", font.base) ||
                    !required(fields, "scaleW", font.scaleW) || !required(fields, "scaleH", font.scaleH))
                    return false;
                // number() would write 0 for a missing key, and that would count as zero declared
                // pages. Asking find() first keeps the -1.
                if (fields.find("pages") && !number(fields, "pages", declaredPages)) return false;
            } else if (tag == "page") {
                BitmapFontPage page;
                // The fallback of -1 lets the next check refuse a missing id together with a
                // negative one.
                if (!number(fields, "id", page.id, -1)) return false;
                if (page.id < 0) return failAt(lineNumber, "page without a valid id");
                page.file = std::string(fields.find("file").value_or(""));
                if (page.file.empty()) return failAt(lineNumber, "page " + std::to_string(page.id) + " names no file");
                page.path = AssetFiles::getInstance().resolveRelative(font.path, page.file);
                if (page.path.empty())
                    return failAt(lineNumber, "page file '" + page.file + "' leaves the font's folder");
                // Filed by id, so page lines may come in any order; a repeated id keeps its last
                // line.
                pageById[page.id] = std::move(page);
            } else if (tag == "chars") {
                haveCharsLine = true;
                if (!number(fields, "count", declaredChars)) return false;
            } else if (tag == "char") {
                if (!haveCharsLine) return failAt(lineNumber, "char line before the chars line");
                BitmapFontChar c;
                if (!readChar(fields, c)) return false;
                // Recorded per line, repeats included, since the declared count is compared with
                // lines and not with distinct ids.
                charLines.emplace_back(lineNumber, c.id);
                font.chars[c.id] = c; // a repeated id keeps its last line
            } else if (tag == "kerning") {
                int first = -1, second = -1, amount = 0;
                // A missing first or second becomes -1 and is refused below, while a missing
                // amount simply means 0.
                if (!number(fields, "first", first, -1) || !number(fields, "second", second, -1) ||
                    !number(fields, "amount", amount))
                    return false;
                if (first < 0 || second < 0) return failAt(lineNumber, "kerning without first and second");
                font.kernings[BitmapFont::kerningKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second))] =
                    amount;
            }
            // "kernings" (a count), blank lines and tags of newer writers carry nothing we need.
        }

        // The page size on the common line is what the char rectangles are checked against.
        if (!haveCommon) return fail("no common line");
        if (pageById.empty()) return fail("no page");
        // Without a declared count the number of distinct ids serves. Pages 0 and 2 alone then
        // give a count of 2, and page 2 is refused as beyond it.
        const int pageCount = declaredPages >= 0 ? declaredPages : static_cast<int>(pageById.size());
        for (const auto& [id, page] : pageById)
            if (id >= pageCount)
                return fail("page " + std::to_string(id) + " beyond pages=" + std::to_string(pageCount));
        // Together with the loop above this makes the ids exactly 0 to pageCount - 1, so a page's
        // index in font.pages equals its id. With pages=3 and only 0 and 2 present, it fails at 1.
        for (int id = 0; id < pageCount; ++id) {
            const auto it = pageById.find(id);
            if (it == pageById.end()) return fail("page " + std::to_string(id) + " is missing");
            font.pages.push_back(it->second);
        }
        // Left until now because common and page lines may follow the char lines that depend on
        // them.
        for (const auto& [line, id] : charLines) {
            // at() finds the id, since each line recorded in charLines also stored its char.
            const BitmapFontChar& c = font.chars.at(id);
            if (c.page < 0 || c.page >= pageCount)
                return failAt(line, "char " + std::to_string(id) + " on page " + std::to_string(c.page) +
                                        ", which the font does not have");
            // A char may touch the page's edge: with scaleW=256 a right edge of 256 passes and 257
            // fails.
            if (c.rect.getMinX() < 0 || c.rect.getMinY() < 0 || c.rect.getMaxX() > static_cast<float>(font.scaleW) ||
                c.rect.getMaxY() > static_cast<float>(font.scaleH))
                return failAt(line, "char " + std::to_string(id) + " lies outside its " + std::to_string(font.scaleW) +
                                        " x " + std::to_string(font.scaleH) + " page");
        }
        // A wrong count is only worth a warning, as the char lines themselves have been read and
        // checked.
        if (declaredChars >= 0 && static_cast<size_t>(declaredChars) != charLines.size()) {
            Log::warning("font", "%s: chars count=%d but %zu char lines", font.path.c_str(), declaredChars,
                         charLines.size());
        }
        return true;
    }

private:
    bool readChar(const FntLine& fields, BitmapFontChar& c)
    {
        int id = -1, x = 0, y = 0, w = 0, h = 0;
        // Apart from id, a key that is missing reads as 0, so a char line without page= lands on
        // page 0.
        if (!number(fields, "id", id, -1) || !number(fields, "x", x) || !number(fields, "y", y) ||
            !number(fields, "width", w) || !number(fields, "height", h) || !number(fields, "xoffset", c.xOffset) ||
            !number(fields, "yoffset", c.yOffset) || !number(fields, "xadvance", c.xAdvance) ||
            !number(fields, "page", c.page) || !number(fields, "chnl", c.channel))
            return false;
        // 0x10FFFF is the last Unicode code point. A refused id fails the whole font, not just
        // this char.
        if (id < 0 || id > 0x10FFFF) return failAt(lineNumber, "char without a valid id");
        if (w < 0 || h < 0) return failAt(lineNumber, "char " + std::to_string(id) + " has a negative size");
        c.id = static_cast<uint32_t>(id);
        c.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
        return true;
    }

    // An int value; a missing key leaves `fallback`, a malformed one is a fault.
    bool number(const FntLine& fields, std::string_view key, int& out, int fallback = 0)
    {
        const auto text = fields.find(key);
        if (!text) {
            out = fallback;
            return true;
        }
        // The range is tested before narrowing, so 3000000000 is reported as a bad number instead
        // of wrapping to a negative int.
        const auto v = parseInteger(*text);
        if (!v || *v < INT_MIN || *v > INT_MAX)
            return failAt(lineNumber, "bad number '" + std::string(*text) + "' for " + std::string(key));
        out = static_cast<int>(*v);
        return true;
    }

    // An int value that must be there and be positive.
    bool required(const FntLine& fields, std::string_view key, int& out)
    {
        // With a fallback of 0 a missing key fails the same test as a zero or negative value.
        if (!number(fields, key, out, 0)) return false;
        if (out <= 0) return failAt(lineNumber, std::string(fields.tag) + " line needs a positive " + std::string(key));
        return true;
    }

    // For faults of the file as a whole, where no single line is to blame.
    bool fail(const std::string& message)
    {
        error = font.path + ": " + message;
        return false;
    }

    // Takes the line as an argument because the final checks report earlier lines, when lineNumber
    // has already run past the last one.
    bool failAt(int line, const std::string& message)
    {
        error = font.path + ":" + std::to_string(line) + ": " + message;
        return false;
    }

    BitmapFont& font;
    std::string& error;
    // Counts from 1 and is advanced by parse() without being reset, so a parser serves for one
    // text.
    int lineNumber = 1;
};

// Nothing is read from `path`: it prefixes the error messages and is the base that page files are
// resolved against. The cache is not involved. *error is written only on failure.
std::shared_ptr<const BitmapFont> BitmapFont::parseString(std::string_view text, const std::string& path,
                                                          std::string* error)
{
    std::shared_ptr<BitmapFont> font(new BitmapFont());
    font->path = path;
    std::string why;
    BitmapFontParser parser(*font, why);
    if (!parser.parse(text)) {
        if (error) *error = why;
        return nullptr;
    }
    return font;
}

std::shared_ptr<const BitmapFont> BitmapFont::parseFile(const std::string& path, std::string* error)
{
    const auto data = AssetFiles::getInstance().getDataFromFile(path);
    if (!data) {
        if (error) *error = path + ": file not found";
        return nullptr;
    }
    // The view borrows the bytes of `data`, which live until the parse is over.
    return parseString(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), path, error);
}

// A font already in the cache is returned without reading the file again, and *error is then left
// alone.
std::shared_ptr<const BitmapFont> BitmapFont::get(const std::string& path, std::string* error)
{
    // Keyed by the file the path leads to, so two spellings share one font and a changed asset
    // root never hands back a font of the old one.
    const std::string full = AssetFiles::getInstance().fullPathForFilename(path);
    if (full.empty()) {
        if (error) *error = path + ": file not found";
        return nullptr;
    }
    auto& fonts = cache();
    if (const auto it = fonts.find(full); it != fonts.end()) return it->second;
    // The path goes in as the caller spelled it, so the shared font and its messages carry the
    // spelling of the first request.
    auto font = parseFile(path, error);
    // Failures are not cached, so the next request tries the file again.
    if (font) fonts.emplace(full, font);
    return font;
}

// Fonts still held by callers live on through their shared pointers; a later get() parses the file
// anew and returns a different object.
void BitmapFont::purgeCache() { cache().clear(); }

// The pointer leads into the font's own map, so it is valid only while the font is alive. Null
// means the font has no such char.
const BitmapFontChar* BitmapFont::getChar(uint32_t id) const
{
    const auto it = chars.find(id);
    return it == chars.end() ? nullptr : &it->second;
}

// A pair without an entry gives 0, so a caller can add the result without a test; an explicit
// amount=0 looks the same.
int BitmapFont::getKerning(uint32_t first, uint32_t second) const
{
    const auto it = kernings.find(kerningKey(first, second));
    return it == kernings.end() ? 0 : it->second;
}

} // namespace engine
