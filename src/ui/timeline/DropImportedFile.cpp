/*
 * Reduces a dropped item to a file path by text work alone. The item's kind decides whether its
 * text is read as a URL or taken as a path. For a URL the characters are checked first, then
 * scheme, authority, query and fragment are cut away, and the escapes are decoded last, so that an
 * escaped delimiter is not mistaken for a real one.
 */
#include "ui/timeline/DropImportedFile.hpp"

#include "core/text/UnicodeText.hpp"

namespace cadenzio::DropImportedFile {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The characters a URL may hold as they stand (RFC 3986), besides "%" escapes.
bool isURLCharacter(char c) {
    if (isAlpha(c) || isDigit(c)) return true;
    constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=";
    return allowed.find(c) != std::string_view::npos;
}

/// The URL's scheme ends at its first ":" when only scheme characters come before it.
std::size_t schemeLength(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0])) return 0;
    for (std::size_t i = 1; i < colon; ++i)
        if (!isAlpha(url[i]) && !isDigit(url[i]) && url[i] != '+' && url[i] != '-' && url[i] != '.') return 0;
    return colon + 1;
}

// Decodes once, byte by byte, so "%2520" becomes "%20" and "%C3%A9" becomes two bytes; whether
// they form UTF-8 is left to the caller.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

} // namespace

std::optional<std::string> urlPath(std::string_view url) {
    if (url.empty()) return std::nullopt;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%') {
            if (i + 2 >= url.size() || hexValue(url[i + 1]) < 0 || hexValue(url[i + 2]) < 0) return std::nullopt;
        } else if (!isURLCharacter(url[i])) {
            return std::nullopt;
        }
    }
    std::string_view rest = url.substr(schemeLength(url));
    if (rest.starts_with("//")) {
        // The authority (a host, "localhost" or nothing for a file) is no part of the path.
        rest.remove_prefix(2);
        const std::size_t end = rest.find_first_of("/?#");
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::optional<std::string> path = percentDecoded(rest);
    if (!path || !isValidUtf8(*path)) return std::nullopt;
    while (path->size() > 1 && path->back() == '/') path->pop_back();
    return path;
}

std::optional<std::string> path(const std::optional<DroppedItem>& item) {
    if (!item) return std::nullopt;
    if (const auto* url = std::get_if<DroppedURL>(&*item)) return urlPath(url->text);
    if (const auto* data = std::get_if<DroppedData>(&*item))
        return urlPath(std::string_view(reinterpret_cast<const char*>(data->bytes.data()), data->bytes.size()));
    // Not decoded: a "%20" in a plain text stays part of the path.
    if (const auto* text = std::get_if<DroppedText>(&*item)) return text->text;
    return std::nullopt;
}

} // namespace cadenzio::DropImportedFile
