#include "app/updates/UpdateFeed.hpp"

#include "app/updates/HttpsClient.hpp"
#include "app/updates/UpdateError.hpp"
#include "app/updates/UpdateVersion.hpp"
#include "core/localization/Localization.hpp"
#include "core/text/Base64.hpp"
#include "core/text/UnicodeText.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace cadenzio {
namespace {

constexpr std::size_t signatureBytes = 64;

[[noreturn]] void refuse(const std::string& message) { throw UpdateError(UpdateError::Code::feedInvalid, message); }

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool isXmlCharacter(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

/// The character that the reference at the start of the text ("&#65;", "&#x41;")
/// stands for, however many digits it has; values past U+10FFFF all read as
/// U+110000. None when the text does not start with a reference (the XML parser
/// then keeps it as text).
std::optional<std::uint32_t> referencedCharacter(std::string_view text) {
    if (!text.starts_with("&#")) return std::nullopt;
    const bool hex = text.size() > 2 && text[2] == 'x';
    const std::uint32_t base = hex ? 16 : 10;
    const std::size_t first = hex ? 3 : 2;
    constexpr std::uint32_t beyondUnicode = 0x110000;
    std::uint32_t value = 0;
    std::size_t at = first;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            digit = static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
        else
            break;
        value = std::min(value * base + digit, beyondUnicode);
    }
    if (at == first || at == text.size() || text[at] != ';') return std::nullopt;
    return value;
}

/// Walks a document parsed in place with nothing decoded, in document order, to
/// the first text or attribute value that holds a reference to a character that
/// XML does not allow.
class ForbiddenReferenceWalker : public pugi::xml_tree_walker {
public:
    /// `document`: the buffer the document was parsed in.
    explicit ForbiddenReferenceWalker(const char* document) : document_(document) {}

    /// The byte of the reference in the document, once found.
    std::optional<std::size_t> found() const { return found_; }

    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_pcdata && holdsForbidden(node.value())) return false;
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            if (holdsForbidden(attribute.value())) return false;
        }
        return true;
    }

private:
    bool holdsForbidden(const char* value) {
        const std::string_view text(value);
        for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
            const auto character = referencedCharacter(text.substr(at));
            if (character && !isXmlCharacter(*character)) {
                found_ = static_cast<std::size_t>(value - document_) + at;
                return true;
            }
        }
        return false;
    }

    const char* document_;
    std::optional<std::size_t> found_;
};

/// Where the document holds a NUL byte, or a text or attribute value holds a
/// character reference to a character that XML does not allow (such as "&#0;",
/// which would cut the value short); none when it holds neither, or when it is
/// not XML (the parse that reads it then says where). The values are found by
/// the XML parser itself, so what it skips (comments, CDATA sections, processing
/// instructions, the DOCTYPE) is skipped here alike. Read as UTF-8: Latin-1, the
/// one other encoding the parser may read a document without NUL bytes in, has
/// the same bytes for all markup.
std::optional<std::size_t> firstForbiddenCharacter(std::string_view document) {
    if (const std::size_t nul = document.find('\0'); nul != std::string_view::npos) return nul;
    std::string bytes(document);
    pugi::xml_document xml;
    // Nothing decoded or converted: every value stays at its own place in `bytes`.
    if (!xml.load_buffer_inplace(bytes.data(), bytes.size(), pugi::parse_minimal, pugi::encoding_utf8)) {
        return std::nullopt;
    }
    ForbiddenReferenceWalker walker(bytes.data());
    xml.traverse(walker);
    return walker.found();
}

/// The prefix the root element declares for the layer's namespace.
std::optional<std::string> layerPrefix(const pugi::xml_node& root) {
    constexpr std::string_view declaration = "xmlns:";
    for (const pugi::xml_attribute& attribute : root.attributes()) {
        const std::string_view name = attribute.name();
        if (name.starts_with(declaration) && name.size() > declaration.size() &&
            attribute.value() == UpdateFeed::namespaceURI) {
            return std::string(name.substr(declaration.size()));
        }
    }
    return std::nullopt;
}

bool isDownloadAddress(std::string_view url) {
    return HttpsClient::isHTTPSAddress(url) && url.size() <= UpdateFeed::maxURLLength && !hasControlCharacters(url) &&
           url.find(' ') == std::string_view::npos;
}

std::optional<std::uint64_t> parseLength(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (error != std::errc() || end != text.data() + text.size() || length == 0) return std::nullopt;
    return length;
}

UpdateItem readItem(const pugi::xml_node& node, const std::string& prefix) {
    const auto version = UpdateVersion::parse(trimmed(node.child((prefix + ":version").c_str()).text().get()));
    if (!version) refuse(L("An entry of the update feed has no valid version number."));
    UpdateItem item;
    item.version = version->text();

    const std::string_view display = trimmed(node.child((prefix + ":displayVersion").c_str()).text().get());
    if (display.size() > UpdateFeed::maxDisplayVersionLength || hasControlCharacters(display)) {
        refuse(L("Version %@ in the update feed has no valid display version.", item.version));
    }
    item.displayVersion = display.empty() ? item.version : std::string(display);

    const pugi::xml_node enclosure = node.child("enclosure");
    const std::string_view url = trimmed(enclosure.attribute("url").value());
    if (!isDownloadAddress(url))
        refuse(L("Version %@ in the update feed has no HTTPS download address.", item.version));
    item.archiveURL = std::string(url);

    const auto length = parseLength(trimmed(enclosure.attribute("length").value()));
    if (!length) refuse(L("Version %@ in the update feed has no valid length.", item.version));
    if (*length > UpdateFeed::maxArchiveBytes) {
        refuse(L("Version %@ in the update feed is larger than %ld MiB.", item.version,
                 UpdateFeed::maxArchiveBytes >> 20));
    }
    item.length = *length;

    const auto signature = Base64::decode(trimmed(enclosure.attribute((prefix + ":signature").c_str()).value()));
    if (!signature || signature->size() != signatureBytes) {
        refuse(L("Version %@ in the update feed carries no valid signature.", item.version));
    }
    item.signature = *signature;

    const std::string_view notes = trimmed(node.child("description").text().get());
    if (notes.size() > UpdateFeed::maxReleaseNotesBytes) {
        refuse(L("The release notes of version %@ are longer than %ld KiB.", item.version,
                 UpdateFeed::maxReleaseNotesBytes >> 10));
    }
    // The notes are only shown: characters that would hide or reorder text go.
    item.releaseNotes = withoutControlCharacters(notes);
    return item;
}

} // namespace

std::vector<UpdateItem> UpdateFeed::parse(std::string_view document) {
    if (document.size() > maxFeedBytes) refuse(L("The update feed is larger than %ld MiB.", maxFeedBytes >> 20));
    if (const auto forbidden = firstForbiddenCharacter(document))
        refuse(L("The update feed is not XML (error at byte %ld).", static_cast<long>(*forbidden)));
    pugi::xml_document xml;
    // No DOCTYPE processing: entities other than the predefined ones are never expanded.
    const pugi::xml_parse_result result = xml.load_buffer(document.data(), document.size(), pugi::parse_default);
    if (!result) refuse(L("The update feed is not XML (error at byte %ld).", static_cast<long>(result.offset)));

    const pugi::xml_node root = xml.document_element();
    const auto prefix = layerPrefix(root);
    const pugi::xml_node channel = root.child("channel");
    if (std::string_view(root.name()) != "rss" || !prefix || !channel) {
        refuse(L("The update feed is not an RSS feed of versions."));
    }
    std::vector<UpdateItem> items;
    for (const pugi::xml_node& node : channel.children("item")) items.push_back(readItem(node, *prefix));
    return items;
}

} // namespace cadenzio
