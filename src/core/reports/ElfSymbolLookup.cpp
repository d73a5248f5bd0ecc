/*
 * Looks up function names in a 64-bit ELF file by reading it from disk a block at a time. Opening
 * walks the section headers, picks one symbol table and keeps only where it and its string table
 * lie. Each search then reads the symbols again from the file into the same block buffer, so one
 * object serves one caller at a time. A search needs a successful open first; a failed open leaves
 * the object closed, and searching it gives false.
 */
#include "core/reports/ElfSymbolLookup.hpp"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cadenzio {
namespace {

/// Files with more sections than this are not looked into.
constexpr std::uint64_t maxSections = 1 << 16;

// An undefined symbol only refers to a function in another file, and one of size 0 covers no
// address, so neither can answer a search.
bool isFunction(const Elf64_Sym& symbol) {
    const unsigned type = ELF64_ST_TYPE(symbol.st_info);
    return (type == STT_FUNC || type == STT_GNU_IFUNC) && symbol.st_shndx != SHN_UNDEF && symbol.st_size > 0;
}

} // namespace

// Fills the whole buffer or fails. A read may return fewer bytes than asked for, so the loop goes
// on from where it stopped; reaching the end of the file early counts as failure.
bool ElfSymbolLookup::readAt(std::uint64_t position, void* buffer, std::size_t size) const {
    if (::lseek(descriptor_, static_cast<off_t>(position), SEEK_SET) < 0) return false;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t read = ::read(descriptor_, bytes, size);
        // A signal that interrupts the read is no error: the same bytes are asked for again.
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) return false;
        bytes += read;
        size -= static_cast<std::size_t>(read);
    }
    return true;
}

void ElfSymbolLookup::close() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    // With no symbols counted, the offsets left over from the last file are not used.
    symbolCount_ = 0;
}

bool ElfSymbolLookup::open(const char* path) {
    close();
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here.
    descriptor_ = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor_ < 0) return false;
    Elf64_Ehdr header;
    if (!readAt(0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 ||
        header.e_shnum > maxSections) {
        close();
        return false;
    }
    // The full table when the file has one, else the dynamic one.
    Elf64_Shdr chosen{};
    // 64 section headers of 64 bytes fill the 4096-byte block exactly.
    constexpr std::size_t perBlock = sizeof block_ / sizeof(Elf64_Shdr);
    for (std::uint64_t first = 0; first < header.e_shnum; first += perBlock) {
        const std::size_t count =
            static_cast<std::size_t>(header.e_shnum - first < perBlock ? header.e_shnum - first : perBlock);
        if (!readAt(header.e_shoff + first * sizeof(Elf64_Shdr), block_, count * sizeof(Elf64_Shdr))) break;
        for (std::size_t at = 0; at < count; ++at) {
            Elf64_Shdr section;
            // Copied out, so that the header is not read through a pointer of another type into
            // the byte buffer.
            std::memcpy(&section, block_ + at * sizeof section, sizeof section);
            if (section.sh_type == SHT_SYMTAB || (section.sh_type == SHT_DYNSYM && chosen.sh_type != SHT_SYMTAB))
                chosen = section;
        }
    }
    // The sh_link of a symbol table is the index of the section holding its names. It is checked
    // against the section count before its header is read.
    Elf64_Shdr names{};
    if ((chosen.sh_type != SHT_SYMTAB && chosen.sh_type != SHT_DYNSYM) || chosen.sh_entsize != sizeof(Elf64_Sym) ||
        chosen.sh_link >= header.e_shnum ||
        !readAt(header.e_shoff + std::uint64_t{chosen.sh_link} * sizeof(Elf64_Shdr), &names, sizeof names) ||
        names.sh_type != SHT_STRTAB) {
        close();
        return false;
    }
    symbolsOffset_ = chosen.sh_offset;
    symbolCount_ = chosen.sh_size / sizeof(Elf64_Sym);
    namesOffset_ = names.sh_offset;
    namesSize_ = names.sh_size;
    return true;
}

// Linear search in table order; the first function that covers the address decides the result,
// even when its name turns out empty.
bool ElfSymbolLookup::find(std::uint64_t address, char* name, std::size_t capacity, std::uint64_t& offset) {
    if (descriptor_ < 0 || capacity == 0) return false;
    constexpr std::size_t perBlock = sizeof block_ / sizeof(Elf64_Sym);
    for (std::uint64_t first = 0; first < symbolCount_; first += perBlock) {
        const std::size_t count =
            static_cast<std::size_t>(symbolCount_ - first < perBlock ? symbolCount_ - first : perBlock);
        if (!readAt(symbolsOffset_ + first * sizeof(Elf64_Sym), block_, count * sizeof(Elf64_Sym))) return false;
        for (std::size_t at = 0; at < count; ++at) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, block_ + at * sizeof symbol, sizeof symbol);
            // Subtracting first avoids the overflow that st_value + st_size could have. A function
            // at 0x1000 of size 0x20 covers 0x101f (offset 0x1f) but not 0x1020.
            if (!isFunction(symbol) || address < symbol.st_value || address - symbol.st_value >= symbol.st_size)
                continue;
            if (symbol.st_name >= namesSize_) return false;
            // The name ends at its zero byte or where the table or the caller's room ends.
            std::size_t length = capacity - 1;
            // With a capacity of 256 and a name starting 10 bytes before the table's end, 10 bytes
            // are read and the zero goes to name[10].
            if (namesSize_ - symbol.st_name < length) length = static_cast<std::size_t>(namesSize_ - symbol.st_name);
            if (!readAt(namesOffset_ + symbol.st_name, name, length)) return false;
            name[length] = '\0';
            offset = address - symbol.st_value;
            return name[0] != '\0';
        }
    }
    return false;
}

} // namespace cadenzio
