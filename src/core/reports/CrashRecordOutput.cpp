/*
 * Gathers characters in a fixed buffer, which the formatting methods fill through put. With a
 * descriptor, a full buffer is written out and used again; without one, the buffer holds the
 * finished text and further characters are dropped. The first failed write is remembered, and
 * nothing is written after it.
 */
#include "core/reports/CrashRecordOutput.hpp"

#include "core/io/AtomicFile.hpp"

#include <unicode/utf8.h>

namespace cadenzio {

void CrashRecordOutput::put(char c) {
    if (used_ == capacity_) {
        if (descriptor_ < 0) return;
        flush();
    }
    text_[used_++] = c;
    // In this mode capacity_ is one less than the caller's buffer, so the zero byte fits even when
    // used_ equals capacity_.
    if (descriptor_ < 0) text_[used_] = '\0';
}

bool CrashRecordOutput::flush() {
    if (descriptor_ < 0) return true;
    if (used_ > 0 && !failed_) failed_ = !writeAll(descriptor_, std::string_view(text_, used_));
    // Emptied after a failed write too, so that put finds room again.
    used_ = 0;
    return !failed_;
}

CrashRecordOutput& CrashRecordOutput::raw(std::string_view text) {
    for (const char c : text) put(c);
    return *this;
}

CrashRecordOutput& CrashRecordOutput::decimal(std::uint64_t number) { return padded(number, 0); }

CrashRecordOutput& CrashRecordOutput::padded(std::uint64_t number, int width) {
    // The largest 64-bit number, 18446744073709551615, has 20 digits. They are stored last digit
    // first, 120 as 0, 2, 1, and put out backwards.
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    for (int missing = width - count; missing > 0; --missing) put('0');
    while (count > 0) put(digits[--count]);
    return *this;
}

CrashRecordOutput& CrashRecordOutput::hexadecimal(std::uint64_t number) {
    raw("0x");
    for (int shift = 60; shift >= 0; shift -= 4) put("0123456789abcdef"[(number >> shift) & 0xF]);
    return *this;
}

CrashRecordOutput& CrashRecordOutput::string(std::string_view text) {
    put('"');
    std::size_t at = 0;
    while (at < text.size()) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == '"' || c == '\\') {
            put('\\');
            put(static_cast<char>(c));
        } else if (c < 0x20) {
            raw("\\u00");
            // The high half of the byte, then the low one: a line feed, 0x0A, ends in "0a".
            put("0123456789abcdef"[c >> 4]);
            put("0123456789abcdef"[c & 0xF]);
        } else if (c >= 0x80) {
            // ICU's macro is plain inline code: nothing it does is unsafe in a signal handler.
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
            const auto start = static_cast<std::int32_t>(at);
            std::int32_t next = start;
            UChar32 character;
            // Moves next forward by at least one byte, even over an ill-formed sequence, for which
            // character turns negative; so the loop always advances.
            U8_NEXT(bytes, next, static_cast<std::int32_t>(text.size()), character);
            if (character < 0)
                raw("\\ufffd");
            else
                raw(text.substr(at, static_cast<std::size_t>(next - start)));
            at = static_cast<std::size_t>(next);
            continue;
        } else {
            put(static_cast<char>(c));
        }
        ++at;
    }
    put('"');
    return *this;
}

} // namespace cadenzio
