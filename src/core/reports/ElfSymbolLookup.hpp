// Finds the function that covers an address in a 64-bit ELF file on disk (an
// executable or a shared library), from its full symbol table or, in a stripped
// file, from its dynamic one. Made for the crash writer, which runs inside a
// signal handler: it only opens, seeks, reads and closes, works in buffers of its
// own and never allocates.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cadenzio {

class ElfSymbolLookup {
public:
    ElfSymbolLookup() = default;
    ~ElfSymbolLookup() { close(); }
    ElfSymbolLookup(const ElfSymbolLookup&) = delete;
    ElfSymbolLookup& operator=(const ElfSymbolLookup&) = delete;

    /// Opens the file and finds its symbol table; false when it is not a readable
    /// 64-bit ELF file that has one.
    bool open(const char* path);
    void close();

    /// The function symbol whose range holds `address` (an address in the file's own
    /// layout, that is, the run-time address less the load bias): its name, cut to
    /// `capacity` - 1 bytes and ended by a zero byte, and the offset of `address`
    /// into it. False when no function covers the address.
    bool find(std::uint64_t address, char* name, std::size_t capacity, std::uint64_t& offset);

private:
    bool readAt(std::uint64_t position, void* buffer, std::size_t size) const;

    int descriptor_ = -1;
    std::uint64_t symbolsOffset_ = 0;
    std::uint64_t symbolCount_ = 0;
    std::uint64_t namesOffset_ = 0;
    std::uint64_t namesSize_ = 0;
    /// Room for a block of symbols or section headers at a time.
    alignas(8) unsigned char block_[4096];
};

} // namespace cadenzio
