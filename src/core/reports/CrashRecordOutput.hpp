// Writes the text of a crash record from inside a signal handler: to a file
// descriptor through a fixed buffer and write(2), or into a caller's fixed text
// buffer, with numbers and JSON strings formatted by hand (no locale, no
// allocation, no stdio).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cadenzio {

class CrashRecordOutput {
public:
    /// Writes to the descriptor.
    explicit CrashRecordOutput(int descriptor) : descriptor_(descriptor), text_(buffer_), capacity_(sizeof buffer_) {}
    /// Collects into `text`, always ended by a zero byte; what does not fit is left out.
    CrashRecordOutput(char* text, std::size_t capacity) : text_(text), capacity_(capacity - 1) { text_[0] = '\0'; }
    ~CrashRecordOutput() { flush(); }
    CrashRecordOutput(const CrashRecordOutput&) = delete;
    CrashRecordOutput& operator=(const CrashRecordOutput&) = delete;

    CrashRecordOutput& raw(std::string_view text);
    CrashRecordOutput& decimal(std::uint64_t number);
    /// The digits of a number with at least `width` digits, zeros in front.
    CrashRecordOutput& padded(std::uint64_t number, int width);
    /// "0x" and 16 lower-case hexadecimal digits.
    CrashRecordOutput& hexadecimal(std::uint64_t number);
    /// The text as a JSON string, in quotes: quotes, backslashes and control
    /// characters escaped, and each ill-formed UTF-8 sequence written as U+FFFD, so
    /// that the record always parses.
    CrashRecordOutput& string(std::string_view text);

    /// Writes what the buffer holds to the descriptor; false when a write failed.
    bool flush();

private:
    void put(char c);

    int descriptor_ = -1;
    bool failed_ = false;
    char* text_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    char buffer_[2048];
};

} // namespace cadenzio
