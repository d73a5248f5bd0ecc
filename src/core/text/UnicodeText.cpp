#include "core/text/UnicodeText.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

namespace cadenzio {

std::string nfc(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(text);
    const auto source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (normalizer->isNormalized(source, status) && U_SUCCESS(status)) return std::string(text);
    status = U_ZERO_ERROR;
    const icu::UnicodeString normalized = normalizer->normalize(source, status);
    if (U_FAILURE(status)) return std::string(text);
    std::string out;
    normalized.toUTF8String(out);
    return out;
}

bool isValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int64_t>(text.size());
    std::int64_t at = 0;
    while (at < length) {
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) return false;
    }
    return true;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) return true;
    return nfc(a) == nfc(b);
}

std::size_t graphemeCount(std::string_view text) {
    const auto source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return static_cast<std::size_t>(source.countChar32());
    characters->setText(source);
    std::size_t count = 0;
    for (int32_t end = characters->next(); end != icu::BreakIterator::DONE; end = characters->next()) ++count;
    return count;
}

std::vector<std::string_view> graphemeClusters(std::string_view text) {
    std::vector<std::string_view> clusters;
    if (text.empty()) return clusters;
    UErrorCode status = U_ZERO_ERROR;
    // Over the UTF-8 bytes themselves, so that the boundaries are byte offsets.
    UText* utf8 = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status)) characters->setText(utf8, status);
    if (U_FAILURE(status)) {
        utext_close(utf8);
        clusters.push_back(text);
        return clusters;
    }
    std::size_t start = 0;
    for (int32_t end = characters->next(); end != icu::BreakIterator::DONE; end = characters->next()) {
        const auto stop = static_cast<std::size_t>(end);
        clusters.push_back(text.substr(start, stop - start));
        start = stop;
    }
    characters.reset();
    utext_close(utf8);
    if (start < text.size()) clusters.push_back(text.substr(start));
    return clusters;
}

std::string caseAndDiacriticFolded(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decomposition = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return std::string(text);
    const auto source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Canonical caseless form: decomposed, folded, decomposed again (folding can
    // bring back letters that decompose, such as "İ" into "i" and a dot above).
    icu::UnicodeString folded = decomposition->normalize(source, status);
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    folded = decomposition->normalize(folded, status);
    if (U_FAILURE(status)) return std::string(text);
    icu::UnicodeString bare;
    for (int32_t at = 0; at < folded.length();) {
        const UChar32 c = folded.char32At(at);
        if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
        at += U16_LENGTH(c);
    }
    std::string out;
    bare.toUTF8String(out);
    return out;
}

} // namespace cadenzio
